#!/usr/bin/env python3
"""Draws the player character's avatar parts, its mesh and its rig.

The character is one skinned mesh cut into pieces (head, hair, limbs, a cloak
strip, two muffler tails...). Every piece owns one rectangle of a common
picture layout, and every avatar part is one picture of that layout (plus its
colour map) that paints the pieces it dresses; the game lays the five parts
over one another and tints them. This script writes:

  assets/Avatars/<type>/<name>.png       the part's picture (RGBA, layout size)
  assets/Avatars/<type>/<name>_map.png   its colour map: red = hair tint,
                                         green = light skin, blue = dark skin,
                                         alpha = eye tint (0..255 weights)
  assets/Avatars/<type>/<name>.json      the part's description (AvatarParts)
  assets/Avatars/avatar_mesh.json        the mesh: vertices, uv, triangles,
                                         bone weights and bind poses
  assets/Avatars/avatar_rig.json         the character template: bones, the
                                         skinned renderer, the avatar material
                                         and the spring bones

Tinted areas are painted light (white for skin, near-white greys for hair) so
that the tint gives their colour. The mesh keeps the back-hair quad at vertex
38, the hair quad at 102 and the front-hair quad at 130, which the game masks
when head equipment covers the hair.

Standard library only and deterministic. Usage: python3 scripts/make_avatar_art.py
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "art"))

from raster import Canvas, Gradient, as_color, circle_pts, ellipse_pts, hex_color, rrect_pts, shade, write_png  # noqa: E402

ASSETS = os.path.join(HERE, "..", "assets")
OUTDIR = os.path.join(ASSETS, "Avatars")
PPU = 112          # layout pixels per world unit
PAD = 2            # transparent pixels around each piece
LAYOUT_W = 256
SS = 3             # supersampling of the drawing
OUT = hex_color("#2a2035")
LW = 0.022         # outline width in world units
WHITE = (1.0, 1.0, 1.0, 1.0)

# ------------------------------------------------------------------ rig
# name, parent, local position (world units). Model space: origin at the feet,
# y up, the character faces left (its back is +x).
BONES = [
    ("root", None, (0.0, 0.0)),
    ("hips", "root", (0.0, 0.42)),
    ("legBack", "hips", (0.07, -0.02)),
    ("legFront", "hips", (-0.07, -0.02)),
    ("chest", "hips", (0.0, 0.04)),
    ("armBack", "chest", (0.17, 0.28)),
    ("armFront", "chest", (-0.17, 0.28)),
    ("head", "chest", (0.0, 0.34)),
    ("hairBack", "head", (0.0, 0.38)),
    ("hairBackTip", "hairBack", (0.0, -0.5)),
    ("hairFront", "head", (0.0, 0.45)),
    ("hairFrontTip", "hairFront", (0.0, -0.2)),
]
CLOAK_ROWS, MUF_A_ROWS, MUF_B_ROWS = 9, 9, 10


def chain(prefix, parent, start, step, rows):
    out = [(prefix + "0", parent, start)]
    for k in range(1, rows):
        out.append(("%s%d" % (prefix, k), "%s%d" % (prefix, k - 1), step))
    return out


BONES += chain("cloak", "chest", (0.05, 0.32), (0.004, -0.07), CLOAK_ROWS)
BONES += chain("mufflerA", "chest", (0.13, 0.3), (0.045, -0.045), MUF_A_ROWS)
BONES += chain("mufflerB", "chest", (0.11, 0.28), (0.03, -0.055), MUF_B_ROWS)
BONE_INDEX = {b[0]: i for i, b in enumerate(BONES)}


def bone_model_pos(name):
    x = y = 0.0
    while name:
        _, parent, (lx, ly) = BONES[BONE_INDEX[name]]
        x += lx
        y += ly
        name = parent
    return x, y


def bone_path(name):
    parts = []
    while name != "root":
        parts.append(name)
        name = BONES[BONE_INDEX[name]][1]
    return "/".join(reversed(parts))


# ------------------------------------------------------------------ pieces
class Piece:
    """A rectangle of the layout. Quads and limb strips take their uv from their
    model rectangle; tails and the cloak are strips drawn in their own
    (across, along) space: s runs -w/2..w/2 across, t runs 0..length down."""

    def __init__(self, name, bone, rect=None, rows=2, strip=None):
        self.name, self.bone, self.rect, self.rows, self.strip = name, bone, rect, rows, strip
        if strip:
            self.w = max(strip["widths"])
            self.h = strip["length"]
        else:
            self.w = rect[2] - rect[0]
            self.h = rect[3] - rect[1]
        self.pw = int(math.ceil(self.w * PPU))
        self.ph = int(math.ceil(self.h * PPU))
        self.ax = self.ay = 0

    def to_px(self, x, y):
        """Drawing coordinates -> pixels of this piece's own canvas (y down)."""
        if self.strip:
            return (x + self.w / 2) * PPU, y * PPU
        return (x - self.rect[0]) * PPU, (self.rect[3] - y) * PPU


def strip_piece(name, chain_prefix, rows, widths):
    starts = [bone_model_pos("%s%d" % (chain_prefix, k)) for k in range(rows)]
    length = sum(math.dist(starts[k], starts[k + 1]) for k in range(rows - 1))
    return Piece(name, chain_prefix, strip={"prefix": chain_prefix, "rows": rows, "widths": widths,
                                            "length": length, "starts": starts})


def lerp_widths(w0, w1, n):
    return [w0 + (w1 - w0) * k / (n - 1) for k in range(n)]


# Vertex order (fixed): the game finds the hair quads by their first vertex.
PIECES = [
    Piece("legBack", "legBack", (0.0, 0.06, 0.15, 0.44), rows=3),        # 0..5
    Piece("legFront", "legFront", (-0.15, 0.06, 0.0, 0.44), rows=3),     # 6..11
    Piece("armBack", "armBack", (0.12, 0.48, 0.25, 0.8), rows=3),        # 12..17
    Piece("armFront", "armFront", (-0.25, 0.48, -0.12, 0.8), rows=3),    # 18..23
    Piece("torso", "chest", (-0.23, 0.4, 0.23, 0.84), rows=3),           # 24..29
    Piece("mufflerWrap", "chest", (-0.24, 0.68, 0.24, 0.88)),            # 30..33
    Piece("skirt", "hips", (-0.27, 0.12, 0.27, 0.5)),                    # 34..37
    Piece("backHair", "hairBack", (-0.5, 0.44, 0.5, 1.38)),              # 38..41
    Piece("head", "head", (-0.4, 0.76, 0.4, 1.5)),                       # 42..45
    strip_piece("cloak", "cloak", CLOAK_ROWS, lerp_widths(0.42, 0.62, CLOAK_ROWS)),   # 46..63
    strip_piece("mufflerTailA", "mufflerA", MUF_A_ROWS, lerp_widths(0.11, 0.09, MUF_A_ROWS)),  # 64..81
    strip_piece("mufflerTailB", "mufflerB", MUF_B_ROWS, lerp_widths(0.11, 0.09, MUF_B_ROWS)),  # 82..101
    Piece("hair", "head", (-0.44, 0.84, 0.44, 1.66)),                    # 102..105
    Piece("hat", "head", (-0.5, 1.0, 0.5, 1.86)),                        # 106..109
    Piece("handBack", "armBack", (0.12, 0.4, 0.26, 0.54)),               # 110..113
    Piece("handFront", "armFront", (-0.26, 0.4, -0.12, 0.54)),           # 114..117
    Piece("footBack", "legBack", (-0.02, 0.0, 0.21, 0.13)),              # 118..121
    Piece("footFront", "legFront", (-0.22, 0.0, 0.01, 0.13)),            # 122..125
    Piece("hatBack", "head", (-0.46, 0.7, 0.46, 1.52)),                  # 126..129
    Piece("frontHair", "hairFront", (-0.3, 1.0, 0.3, 1.5)),              # 130..133
]
PIECE = {p.name: p for p in PIECES}
# Back to front.
DRAW_ORDER = ["cloak", "mufflerTailB", "backHair", "hatBack", "armBack", "handBack", "legBack",
              "footBack", "legFront", "footFront", "skirt", "torso", "mufflerWrap", "mufflerTailA",
              "head", "hair", "hat", "frontHair", "armFront", "handFront"]


def pack_layout():
    """Skyline packing, tallest first: each piece goes where it sits lowest."""
    sky = [0] * LAYOUT_W
    for p in sorted(PIECES, key=lambda p: (-p.ph, -p.pw, p.name)):
        w, h = p.pw + 2 * PAD, p.ph + 2 * PAD
        best = None
        for x in range(0, LAYOUT_W - w + 1):
            y = max(sky[x:x + w])
            if best is None or y < best[1]:
                best = (x, y)
        x, y = best
        p.ax, p.ay = x + PAD, y + PAD
        for i in range(x, x + w):
            sky[i] = y + h
    height = int(math.ceil(max(sky) / 32.0)) * 32
    # Hidden hair quads sample texel (0, 0), the bottom-left corner: it must stay empty.
    assert sky[0] < height, "the layout's bottom-left corner is covered"
    return height


LAYOUT_H = pack_layout()


# ------------------------------------------------------------------ painting
TINTS = {None: (0, 0, 0, 0), "hair": (1, 0, 0, 0), "skin": (0, 1, 0, 0), "shade": (0, 0, 1, 0),
         "eye": (0, 0, 0, 1)}


class Painter:
    """Draws one piece of one part: the picture and the two halves of the colour map."""

    def __init__(self, piece):
        self.p = piece
        self.pic = Canvas(piece.pw, piece.ph, SS, 1.0)
        self.rgb = Canvas(piece.pw, piece.ph, SS, 1.0)   # hair, light skin, dark skin weights
        self.eye = Canvas(piece.pw, piece.ph, SS, 1.0)   # eye weight
        self.used = False

    def _pts(self, pts):
        return [self.p.to_px(x, y) for x, y in pts]

    def fill(self, pts, paint, tint=None, alpha=None):
        self.used = True
        px = self._pts(pts)
        if isinstance(paint, VGrad):
            a = 1.0 if alpha is None else alpha
            (x0, y0), (x1, y1) = self.p.to_px(*paint.src[0]), self.p.to_px(*paint.src[1])
            self.pic.fill([px], Gradient((x0, y0), (x1, y1), paint.c0, paint.c1))
        else:
            c = as_color(paint)
            a = c[3] if alpha is None else alpha
            self.pic.fill([px], c)
        w = TINTS[tint] if isinstance(tint, str) or tint is None else tint
        self.rgb.fill([px], (w[0], w[1], w[2], a))
        self.eye.fill([px], (w[3], w[3], w[3], a))

    # shapes in world units
    def poly(self, pts, paint, tint=None):
        self.fill(pts, paint, tint)

    def circle(self, x, y, r, paint, tint=None):
        self.fill(circle_pts(x, y, r), paint, tint)

    def ellipse(self, x, y, rx, ry, paint, tint=None, rot=0.0):
        self.fill(ellipse_pts(x, y, rx, ry, rot), paint, tint)

    def rrect(self, x0, y0, x1, y1, r, paint, tint=None):
        self.fill(rrect_pts(x0, y0, x1 - x0, y1 - y0, r), paint, tint)

    def line(self, pts, width, paint, tint=None):
        """A stroked open path (round joins), as one filled outline per segment."""
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            dx, dy = x1 - x0, y1 - y0
            d = math.hypot(dx, dy) or 1e-6
            nx, ny = -dy / d * width / 2, dx / d * width / 2
            self.fill([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], paint, tint)
        for x, y in pts:
            self.fill(circle_pts(x, y, width / 2, 20), paint, tint)

    # outlined shapes: a dark rim, then the fill
    def o_poly(self, pts, paint, tint=None, w=LW):
        self.fill(grow(pts, w), OUT)
        self.fill(pts, paint, tint)

    def o_ellipse(self, x, y, rx, ry, paint, tint=None, rot=0.0, w=LW):
        self.ellipse(x, y, rx + w, ry + w, OUT, rot=rot)
        self.ellipse(x, y, rx, ry, paint, tint, rot)

    def o_circle(self, x, y, r, paint, tint=None, w=LW):
        self.o_ellipse(x, y, r, r, paint, tint, 0.0, w)

    def o_rrect(self, x0, y0, x1, y1, r, paint, tint=None, w=LW):
        self.rrect(x0 - w, y0 - w, x1 + w, y1 + w, r + w, OUT)
        self.rrect(x0, y0, x1, y1, r, paint, tint)


class VGrad(Gradient):
    """A vertical gradient in world units (top colour to bottom colour)."""

    def __init__(self, y_top, y_bottom, c_top, c_bottom):
        super().__init__((0, y_top), (0, y_bottom), c_top, c_bottom)
        self.src = ((0.0, y_top), (0.0, y_bottom))


def grow(pts, w):
    """The polygon pushed out by w (mitred, limited at sharp corners), for outlines."""
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    out = []
    for i in range(n):
        (x0, y0), (x1, y1), (x2, y2) = pts[i - 1], pts[i], pts[(i + 1) % n]
        ax, ay = x1 - x0, y1 - y0
        bx, by = x2 - x1, y2 - y1
        la, lb = math.hypot(ax, ay) or 1e-6, math.hypot(bx, by) or 1e-6
        nax, nay = sign * ay / la, -sign * ax / la
        nbx, nby = sign * by / lb, -sign * bx / lb
        mx, my = nax + nbx, nay + nby
        lm = math.hypot(mx, my)
        if lm < 1e-6:
            mx, my, lm = nax, nay, 1.0
        mx, my = mx / lm, my / lm
        k = w / max(0.5, mx * nax + my * nay)
        out.append((x1 + mx * k, y1 + my * k))
    return out


def arc(cx, cy, rx, ry, a0, a1, n=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


class Part:
    def __init__(self):
        self.painters = {}

    def on(self, piece):
        if piece not in self.painters:
            self.painters[piece] = Painter(PIECE[piece])
        return self.painters[piece]

    def render(self):
        pic = [bytearray(LAYOUT_W * 4) for _ in range(LAYOUT_H)]
        cmap = [bytearray(LAYOUT_W * 4) for _ in range(LAYOUT_H)]
        for name, pt in self.painters.items():
            if not pt.used:
                continue
            p = pt.p
            rows_pic, rows_rgb, rows_eye = pt.pic.pixels(), pt.rgb.pixels(), pt.eye.pixels()
            for r in range(p.ph):
                y = p.ay + r
                pic[y][p.ax * 4:(p.ax + p.pw) * 4] = rows_pic[r]
                line = bytearray(p.pw * 4)
                rr, er = rows_rgb[r], rows_eye[r]
                for x in range(p.pw):
                    if rows_pic[r][x * 4 + 3] == 0:
                        continue
                    line[x * 4:x * 4 + 3] = rr[x * 4:x * 4 + 3]
                    line[x * 4 + 3] = er[x * 4]
                cmap[y][p.ax * 4:(p.ax + p.pw) * 4] = line
        return pic, cmap


# ------------------------------------------------------------------ heads
SKIN_SHADOW = 0.45   # weight of the dark skin in shaded skin
HAIR_BASE = (1.0, 1.0, 1.0, 1.0)
HAIR_DARK = (0.74, 0.72, 0.78, 1.0)
HEAD_C = (-0.02, 1.12)
HEAD_R = (0.33, 0.31)

# style: back hair (isUseBack, posBack head-local), front hair (isUseFront, posFront head-local)
HEAD_STYLES = [
    ("short", None, None),
    ("spiky", None, None),
    ("bob", None, None),
    ("long", (0.04, 0.32), None),
    ("ponytail", (0.3, 0.42), None),
    ("twintails", (0.0, 0.4), None),
    ("bun", (0.1, 0.7), None),
    ("mohawk", None, (0.02, 0.66)),
    ("curly", None, None),
    ("sidepart", None, (-0.12, 0.36)),
    ("braid", (0.24, 0.18), None),
    ("buzz", None, None),
]


def hair_fill(pt, pts):
    pt.o_poly(pts, HAIR_BASE, "hair")


def hair_strands(pt, lines):
    for ln in lines:
        pt.line(ln, 0.014, HAIR_DARK, "hair")


def hair_shine(pt, x, y, rx, ry, rot=-0.4):
    pt.ellipse(x, y, rx, ry, (1, 1, 1, 0.55), None, rot)


def draw_face(part):
    f = part.on("head")
    cx, cy = HEAD_C
    # ear on the far side, neck below the chin
    f.o_rrect(-0.08, 0.74, 0.06, 0.9, 0.04, WHITE, "skin")
    f.rrect(-0.08, 0.84, 0.06, 0.9, 0.0, WHITE, (0, 1 - SKIN_SHADOW, SKIN_SHADOW, 0))
    f.o_ellipse(0.27, 1.1, 0.06, 0.08, WHITE, "skin")
    f.ellipse(0.28, 1.1, 0.03, 0.045, WHITE, (0, 0.4, 0.6, 0))
    f.o_ellipse(cx, cy, HEAD_R[0], HEAD_R[1], WHITE, "skin")
    # soft shade on the back of the head
    f.ellipse(cx + 0.24, cy - 0.1, 0.07, 0.16, (1, 1, 1, 0.5), (0, 0.8, 0.2, 0), 0.3)
    # eyes: white, tinted iris, pupil, catch-light (the near eye is larger)
    for ex, s in ((-0.15, 1.0), (0.07, 0.85)):
        ey = 1.08
        f.o_ellipse(ex, ey, 0.05 * s, 0.068 * s, WHITE, None, w=0.014)
        f.ellipse(ex - 0.008, ey - 0.006, 0.037 * s, 0.056 * s, WHITE, "eye")
        f.ellipse(ex - 0.01, ey - 0.01, 0.018 * s, 0.03 * s, OUT)
        f.circle(ex - 0.022, ey + 0.022, 0.012 * s, WHITE)
    # brows, blush and mouth
    f.line([(-0.2, 1.17), (-0.11, 1.18)], 0.014, OUT)
    f.line([(0.03, 1.175), (0.1, 1.165)], 0.012, OUT)
    f.ellipse(-0.2, 1.0, 0.045, 0.022, hex_color("#ff8a8a", 0.45))
    f.ellipse(0.11, 1.0, 0.035, 0.02, hex_color("#ff8a8a", 0.4))
    f.line([(-0.08, 0.96), (-0.05, 0.95), (-0.02, 0.962)], 0.012, OUT)


def cap_points(style):
    cx, cy = HEAD_C
    top = arc(cx, cy + 0.02, 0.37, 0.39, 0, 180, 28)          # right to left over the top
    if style == "bob":
        return top + [(-0.39, 0.9), (-0.29, 0.88), (-0.28, 1.12), (-0.2, 1.2), (0.0, 1.21),
                      (0.2, 1.16), (0.3, 1.0), (0.36, 0.88), (0.4, 0.9)]
    if style == "sidepart":
        return top + [(-0.38, 1.06), (-0.3, 1.16), (-0.05, 1.26), (0.2, 1.2), (0.33, 1.1),
                      (0.37, 1.02)]
    if style in ("buzz", "mohawk"):
        return arc(cx, cy + 0.03, 0.35, 0.34, -5, 185, 28) + [(-0.3, 1.18), (0.0, 1.28), (0.28, 1.18)]
    # short, long, ponytail, twintails, bun, braid: a fringe with three points
    return top + [(-0.37, 1.06), (-0.3, 1.14), (-0.24, 1.1), (-0.16, 1.2), (-0.08, 1.14),
                  (0.02, 1.22), (0.1, 1.16), (0.22, 1.2), (0.33, 1.1), (0.37, 1.02)]


def draw_hair_cap(part, style):
    h = part.on("hair")
    cx, cy = HEAD_C
    if style == "spiky":
        pts = []
        for i in range(11):
            a = math.pi * i / 10
            r = 0.5 if i % 2 else 0.36
            pts.append((cx + r * math.cos(a) * 0.95, cy + 0.04 + r * math.sin(a) * 0.95))
        pts += [(-0.36, 1.04), (-0.24, 1.16), (-0.1, 1.12), (0.04, 1.2), (0.18, 1.14), (0.34, 1.06)]
        hair_fill(h, pts)
        hair_strands(h, [[(-0.1, 1.45), (-0.05, 1.3)], [(0.12, 1.44), (0.08, 1.3)]])
        hair_shine(h, -0.12, 1.42, 0.1, 0.03)
        return
    if style == "curly":
        for i in range(11):
            a = math.radians(-10 + 200 * i / 10)
            h.o_circle(cx + 0.34 * math.cos(a), cy + 0.06 + 0.32 * math.sin(a), 0.1, HAIR_BASE, "hair",
                       w=0.016)
        h.ellipse(cx, cy + 0.2, 0.3, 0.16, HAIR_BASE, "hair")
        for i in range(5):
            a = math.radians(20 + 140 * i / 4)
            h.circle(cx + 0.2 * math.cos(a), cy + 0.12 + 0.22 * math.sin(a), 0.05, HAIR_DARK, "hair")
        hair_shine(h, -0.12, 1.42, 0.08, 0.03)
        return
    pts = cap_points(style)
    if style == "buzz":
        h.poly(pts, (0.9, 0.9, 0.92, 0.85), "hair")
        h.line(arc(cx, cy + 0.03, 0.35, 0.34, -5, 185, 28), 0.012, OUT)
        return
    hair_fill(h, pts)
    if style == "mohawk":
        h.poly([(-0.32, 1.18), (0.3, 1.18), (0.32, 1.3), (-0.3, 1.3)], (0.82, 0.8, 0.86, 0.6), "hair")
        return
    hair_strands(h, [[(-0.18, 1.4), (-0.22, 1.24)], [(0.02, 1.46), (0.0, 1.28)], [(0.2, 1.4), (0.24, 1.24)]])
    hair_shine(h, -0.13, 1.4, 0.11, 0.035)


def draw_back_hair(part, style):
    """Drawn around the hairBack bone's bind place; the game moves the bone to pos."""
    b = part.on("backHair")
    bx, by = bone_model_pos("hairBack")

    def P(x, y):
        return (bx + x, by + y)

    if style == "long":
        pts = [P(-0.38, 0.1), P(-0.36, -0.3), P(-0.4, -0.62), P(-0.2, -0.7), P(0.0, -0.62), P(0.22, -0.72),
               P(0.42, -0.6), P(0.38, -0.2), P(0.36, 0.12), P(0.0, 0.18)]
        b.o_poly(pts, HAIR_BASE, "hair")
        hair_strands(b, [[P(-0.2, -0.1), P(-0.22, -0.55)], [P(0.2, -0.1), P(0.22, -0.58)]])
    elif style == "ponytail":
        pts = [P(-0.08, 0.06), P(0.1, 0.12), P(0.26, -0.05), P(0.34, -0.35), P(0.3, -0.62), P(0.2, -0.72),
               P(0.16, -0.5), P(0.1, -0.28), P(-0.04, -0.12)]
        b.o_poly(pts, HAIR_BASE, "hair")
        b.o_ellipse(bx - 0.02, by - 0.02, 0.06, 0.05, hex_color("#e8434b"))
        hair_strands(b, [[P(0.16, -0.12), P(0.24, -0.5)]])
    elif style == "twintails":
        for side in (-1, 1):
            pts = [P(side * 0.3, 0.02), P(side * 0.44, -0.1), P(side * 0.48, -0.42), P(side * 0.38, -0.62),
                   P(side * 0.32, -0.4), P(side * 0.24, -0.14)]
            b.o_poly(pts, HAIR_BASE, "hair")
            b.o_circle(bx + side * 0.28, by + 0.0, 0.045, hex_color("#f2c14e"))
    elif style == "bun":
        b.o_circle(bx, by - 0.02, 0.14, HAIR_BASE, "hair")
        hair_strands(b, [arc(bx, by - 0.02, 0.08, 0.08, 200, 340, 10)])
        hair_shine(b, bx - 0.05, by + 0.05, 0.05, 0.02)
    elif style == "braid":
        for k in range(5):
            b.o_ellipse(bx + 0.02 * k, by - 0.02 - 0.11 * k, 0.07 - 0.005 * k, 0.065, HAIR_BASE, "hair",
                        w=0.016)
        b.o_circle(bx + 0.1, by - 0.58, 0.04, hex_color("#5a8ee0"))
        b.line([P(0.06, -0.6), P(0.12, -0.72)], 0.05, HAIR_BASE, "hair")


def draw_front_hair(part, style):
    fh = part.on("frontHair")
    bx, by = bone_model_pos("hairFront")
    if style == "mohawk":
        pts = [(bx - 0.09, by - 0.16), (bx - 0.05, by + 0.1), (bx + 0.02, by + 0.22), (bx + 0.1, by + 0.1),
               (bx + 0.12, by - 0.16)]
        fh.o_poly(pts, HAIR_BASE, "hair")
        fh.line([(bx + 0.01, by + 0.12), (bx + 0.02, by - 0.12)], 0.014, HAIR_DARK, "hair")
    elif style == "sidepart":
        pts = [(bx + 0.2, by + 0.06), (bx - 0.04, by + 0.02), (bx - 0.2, by - 0.06), (bx - 0.26, by - 0.2),
               (bx - 0.14, by - 0.12), (bx + 0.04, by - 0.06), (bx + 0.18, by - 0.04)]
        fh.o_poly(pts, HAIR_BASE, "hair")
        hair_shine(fh, bx - 0.04, by - 0.01, 0.07, 0.02, -0.2)


def make_head(index):
    style, back, front = HEAD_STYLES[index]
    part = Part()
    draw_face(part)
    draw_hair_cap(part, style)
    if back:
        draw_back_hair(part, style)
    if front:
        draw_front_hair(part, style)
    desc = {"partType": "Head", "isUseBack": back is not None, "isUseFront": front is not None}
    if back:
        desc["posBack"] = list(back)
    if front:
        desc["posFront"] = list(front)
    return part, desc


# ------------------------------------------------------------------ bodies
def draw_limbs(part, sleeve, trousers, boots, hands_skin=True, glove=None, sleeve_dark=None):
    for side, arm, hand in (("Back", "armBack", "handBack"), ("Front", "armFront", "handFront")):
        a = part.on(arm)
        x0, y0, x1, y1 = PIECE[arm].rect
        k = -0.25 if side == "Back" else 0.0
        a.o_rrect(x0 + 0.02, y0 + 0.02, x1 - 0.02, y1 - 0.02, 0.05, shade(sleeve, k))
        if sleeve_dark:
            a.rrect(x0 + 0.02, y0 + 0.02, x1 - 0.02, y0 + 0.08, 0.03, shade(sleeve_dark, k))
        h = part.on(hand)
        hx = (PIECE[hand].rect[0] + PIECE[hand].rect[2]) / 2
        if glove:
            h.o_circle(hx, 0.47, 0.05, shade(glove, k))
        else:
            h.o_circle(hx, 0.47, 0.05, WHITE, "skin" if side == "Front" else (0, 1 - SKIN_SHADOW, SKIN_SHADOW, 0))
    for side, leg, foot in (("Back", "legBack", "footBack"), ("Front", "legFront", "footFront")):
        lg = part.on(leg)
        x0, y0, x1, y1 = PIECE[leg].rect
        k = -0.25 if side == "Back" else 0.0
        lg.o_rrect(x0 + 0.025, y0 + 0.02, x1 - 0.025, y1 - 0.02, 0.04, shade(trousers, k))
        ft = part.on(foot)
        fx0, fy0, fx1, fy1 = PIECE[foot].rect
        ft.o_poly([(fx0 + 0.02, fy0 + 0.02), (fx1 - 0.03, fy0 + 0.02), (fx1 - 0.03, fy1 - 0.02),
                   (fx0 + 0.08, fy1 - 0.02), (fx0 + 0.02, fy0 + 0.06)], shade(boots, k))


def torso_shape():
    return [(-0.2, 0.44), (0.2, 0.44), (0.21, 0.74), (0.12, 0.8), (-0.12, 0.8), (-0.21, 0.74)]


def make_body(kind):
    part = Part()
    t = part.on("torso")
    sk = part.on("skirt")
    if kind == "plain":
        shirt, trousers, boots = hex_color("#f2efe6"), hex_color("#6e5a48"), hex_color("#7a4a2a")
        draw_limbs(part, shirt, trousers, boots)
        sk.o_poly([(-0.2, 0.34), (0.2, 0.34), (0.21, 0.47), (-0.21, 0.47)], trousers)
        t.o_poly(torso_shape(), VGrad(0.8, 0.44, shirt, shade(shirt, -0.12)))
        t.line([(-0.2, 0.47), (0.2, 0.47)], 0.05, hex_color("#7a4a2a"))
        t.circle(-0.02, 0.47, 0.025, hex_color("#f2c14e"))
        t.poly([(-0.07, 0.8), (0.07, 0.8), (0.0, 0.72)], WHITE, (0, 1 - SKIN_SHADOW, SKIN_SHADOW, 0))
    elif kind == "leather":
        shirt, leather, dark = hex_color("#e8e2d4"), hex_color("#a66a3a"), hex_color("#6e4428")
        draw_limbs(part, shirt, hex_color("#5a4a3a"), dark)
        sk.o_poly([(-0.22, 0.3), (0.22, 0.3), (0.22, 0.48), (-0.22, 0.48)], leather)
        sk.line([(-0.22, 0.34), (0.22, 0.34)], 0.02, dark)
        t.o_poly(torso_shape(), shirt)
        t.o_poly([(-0.2, 0.44), (0.2, 0.44), (0.21, 0.74), (0.1, 0.8), (0.03, 0.6), (-0.05, 0.6), (-0.12, 0.8),
                  (-0.21, 0.74)], VGrad(0.8, 0.44, shade(leather, 0.15), shade(leather, -0.15)))
        for y in (0.56, 0.66):
            t.circle(-0.07, y, 0.018, hex_color("#f2c14e"))
        t.line([(-0.2, 0.47), (0.2, 0.47)], 0.05, dark)
    elif kind == "robe":
        robe, trim = hex_color("#6a5acd"), hex_color("#ffd84a")
        draw_limbs(part, robe, shade(robe, -0.3), hex_color("#4a3a6a"), sleeve_dark=trim)
        sk.o_poly([(-0.2, 0.48), (0.2, 0.48), (0.26, 0.14), (-0.26, 0.14)], VGrad(0.48, 0.14, robe, shade(robe, -0.2)))
        sk.rrect(-0.26, 0.14, 0.26, 0.19, 0.0, trim)
        t.o_poly(torso_shape(), VGrad(0.8, 0.44, shade(robe, 0.15), robe))
        t.poly([(-0.08, 0.8), (0.08, 0.8), (0.0, 0.6)], trim)
        t.poly([(-0.05, 0.8), (0.05, 0.8), (0.0, 0.66)], WHITE, (0, 1 - SKIN_SHADOW, SKIN_SHADOW, 0))
        t.line([(-0.2, 0.48), (0.2, 0.48)], 0.04, trim)
    elif kind in ("iron", "knight"):
        metal = hex_color("#b8c0cc") if kind == "iron" else hex_color("#dfe6f0")
        accent = hex_color("#8d8a94") if kind == "iron" else hex_color("#3a6ac2")
        gold = hex_color("#f2c14e")
        draw_limbs(part, metal, shade(metal, -0.35), shade(metal, -0.3), glove=shade(metal, -0.1),
                   sleeve_dark=accent)
        if kind == "knight":
            sk.o_poly([(-0.14, 0.48), (0.14, 0.48), (0.16, 0.18), (0.0, 0.12), (-0.16, 0.18)], accent)
            sk.line([(0.0, 0.46), (0.0, 0.18)], 0.03, gold)
        else:
            sk.o_poly([(-0.22, 0.3), (0.22, 0.3), (0.22, 0.48), (-0.22, 0.48)], shade(metal, -0.15))
            for x in (-0.12, 0.0, 0.12):
                sk.line([(x, 0.46), (x, 0.32)], 0.012, OUT)
        t.o_poly(torso_shape(), VGrad(0.8, 0.44, shade(metal, 0.35), shade(metal, -0.2)))
        t.line([(-0.02, 0.76), (-0.02, 0.5)], 0.02, shade(metal, -0.35))
        t.ellipse(-0.1, 0.68, 0.05, 0.025, (1, 1, 1, 0.6), None, -0.3)
        t.rrect(-0.2, 0.45, 0.2, 0.5, 0.01, gold if kind == "knight" else accent)
        if kind == "knight":
            t.o_poly([(-0.06, 0.66), (0.02, 0.66), (0.02, 0.6), (-0.02, 0.56), (-0.06, 0.6)], accent, w=0.012)
    return part, {"partType": "Body"}


# ------------------------------------------------------------------ head equipment
def fringe_under(part, y):
    """A hair fringe under a brim (tinted by the hair colour), for hats that hide the hair."""
    h = part.on("hat")
    pts = [(-0.36, y), (0.36, y), (0.34, y - 0.08), (0.24, y - 0.12), (0.12, y - 0.07), (0.0, y - 0.13),
           (-0.12, y - 0.07), (-0.24, y - 0.12), (-0.36, y - 0.06)]
    h.o_poly(pts, HAIR_BASE, "hair")


def make_hat(kind):
    part = Part()
    desc = {"partType": "HeadExt"}
    if kind == "none":
        return part, desc
    h = part.on("hat")
    cx, cy = HEAD_C
    if kind == "cap":
        c, band = hex_color("#5a8ee0"), hex_color("#ffffff")
        fringe_under(part, 1.27)
        dome = arc(cx + 0.02, 1.26, 0.33, 0.3, 0, 180, 24)
        h.o_poly(dome, VGrad(1.56, 1.26, shade(c, 0.2), shade(c, -0.1)))
        h.rrect(-0.33, 1.26, 0.37, 1.33, 0.0, band)
        h.o_ellipse(-0.26, 1.26, 0.2, 0.045, shade(c, -0.2), None, -0.05)
        h.ellipse(-0.08, 1.48, 0.08, 0.025, (1, 1, 1, 0.5), None, -0.3)
        desc.update({"isHideHair": True, "yPosHideHair": 0.5})
    elif kind == "hood":
        c = hex_color("#5c8a4a")
        back = part.on("hatBack")
        back.o_poly([(-0.36, 0.86), (0.44, 0.8), (0.42, 1.3), (0.2, 1.5), (-0.3, 1.46), (-0.4, 1.2)],
                    shade(c, -0.25))
        outer = arc(cx, cy + 0.02, 0.4, 0.42, -20, 200, 30)
        inner = arc(cx - 0.04, cy - 0.01, 0.3, 0.31, 200, -20, 30)
        h.o_poly(outer + [(-0.36, 0.96)] + inner + [(0.36, 0.96)], VGrad(1.56, 0.96, shade(c, 0.15), shade(c, -0.15)))
        fringe_under(part, 1.27)
        h.ellipse(-0.14, 1.46, 0.09, 0.025, (1, 1, 1, 0.4), None, -0.4)
        desc.update({"isHideHair": True, "yPosHideHair": 0.3})
    elif kind in ("helm", "horned"):
        c = hex_color("#b8c0cc") if kind == "helm" else hex_color("#9aa6b8")
        if kind == "horned":
            horn = hex_color("#f1ead6")
            h.o_poly([(-0.26, 1.4), (-0.46, 1.72), (-0.42, 1.5), (-0.3, 1.34)], horn)
            h.o_poly([(0.26, 1.4), (0.46, 1.72), (0.42, 1.5), (0.3, 1.34)], horn)
        dome = arc(cx, 1.22, 0.36, 0.36, -5, 185, 28)
        h.o_poly(dome + [(-0.38, 1.06), (-0.3, 1.02), (-0.3, 1.2), (0.3, 1.2), (0.34, 1.02), (0.38, 1.06)],
                 VGrad(1.58, 1.02, shade(c, 0.35), shade(c, -0.25)))
        h.rrect(-0.34, 1.18, 0.34, 1.24, 0.02, shade(c, -0.35))
        h.rrect(-0.06, 1.3, 0.0, 1.56, 0.02, shade(c, -0.3))
        h.ellipse(-0.16, 1.46, 0.08, 0.03, (1, 1, 1, 0.55), None, -0.5)
        desc.update({"isHideHair": True, "yPosHideHair": 0.3 if kind == "helm" else 0.25})
    return part, desc


# ------------------------------------------------------------------ cloaks and mufflers
def make_cloak(kind):
    part = Part()
    desc = {"partType": "Cloak"}
    if kind is None:
        return part, desc
    base, clasp = kind
    cl = part.on("cloak")
    L = PIECE["cloak"].h
    pts = [(-0.2, 0.02), (0.2, 0.02), (0.29, L - 0.05), (0.16, L - 0.1), (0.06, L - 0.02), (-0.06, L - 0.1),
           (-0.18, L - 0.03), (-0.29, L - 0.06)]
    cl.o_poly(pts, VGrad(0.0, L, shade(base, 0.1), shade(base, -0.35)))
    for x in (-0.1, 0.08):
        cl.line([(x * 0.6, 0.08), (x, L - 0.12)], 0.02, shade(base, -0.45))
    cl.o_circle(-0.14, 0.06, 0.035, clasp, None, w=0.014)
    return part, desc


def make_muffler(kind):
    part = Part()
    desc = {"partType": "Muffler"}
    if kind is None:
        return part, desc
    base, stripe = kind
    w = part.on("mufflerWrap")
    w.o_rrect(-0.2, 0.72, 0.22, 0.84, 0.06, VGrad(0.84, 0.72, shade(base, 0.15), shade(base, -0.15)))
    w.line([(-0.16, 0.75), (0.18, 0.75)], 0.014, shade(base, -0.35))
    for name in ("mufflerTailA", "mufflerTailB"):
        t = part.on(name)
        p = PIECE[name]
        L = p.h
        k = -0.2 if name == "mufflerTailB" else 0.0
        hw = p.w / 2 - 0.01
        t.o_poly([(-hw, 0.0), (hw, 0.0), (hw * 0.9, L - 0.02), (0.0, L - 0.06), (-hw * 0.9, L - 0.02)],
                 shade(base, k))
        if stripe:
            for y in (L * 0.35, L * 0.6):
                t.rrect(-hw, y, hw, y + 0.045, 0.0, shade(stripe, k))
    return part, desc


# ------------------------------------------------------------------ mesh and rig
def build_mesh():
    verts, uvs, weights = [], [], []
    starts = {}
    W, H = float(LAYOUT_W), float(LAYOUT_H)

    def uv_of(p, px, py):
        return ((p.ax + px) / W, 1.0 - (p.ay + py) / H)

    for p in PIECES:
        starts[p.name] = len(verts)
        b = BONE_INDEX[p.bone] if not p.strip else None
        if p.strip:
            s = p.strip
            pos = s["starts"]
            t = 0.0
            for k in range(s["rows"]):
                if k > 0:
                    t += math.dist(pos[k - 1], pos[k])
                # across direction: perpendicular to the chain at this row
                a, c = pos[max(0, k - 1)], pos[min(s["rows"] - 1, k + 1)]
                dx, dy = c[0] - a[0], c[1] - a[1]
                d = math.hypot(dx, dy) or 1.0
                nx, ny = -dy / d, dx / d            # left of "down the chain"
                half = s["widths"][k] / 2
                bone = BONE_INDEX["%s%d" % (s["prefix"], k)]
                for side in (-1, 1):
                    # s across: -half (left) .. +half; the picture's x runs the same way
                    verts.append((pos[k][0] - side * nx * half, pos[k][1] - side * ny * half))
                    uvs.append(uv_of(p, (side * half + p.w / 2) * PPU, t * PPU))
                    weights.append(bone)
        else:
            x0, y0, x1, y1 = p.rect
            for r in range(p.rows):
                y = y0 + (y1 - y0) * r / (p.rows - 1)
                for x in (x0, x1):
                    verts.append((x, y))
                    px, py = p.to_px(x, y)
                    uvs.append(uv_of(p, px, py))
                    weights.append(b)
    assert starts["backHair"] == 38 and starts["hair"] == 102 and starts["frontHair"] == 130, starts
    tris = []
    for name in DRAW_ORDER:
        p = PIECE[name]
        s0 = starts[name]
        rows = p.strip["rows"] if p.strip else p.rows
        for r in range(rows - 1):
            a, b, c, d = s0 + 2 * r, s0 + 2 * r + 1, s0 + 2 * r + 2, s0 + 2 * r + 3
            tris += [a, b, c, b, d, c]
    bind = []
    for name, _, _ in BONES:
        x, y = bone_model_pos(name)
        bind += [1, 0, 0, 1, round(-x, 5), round(-y, 5)]
    bw = []
    for b in weights:
        bw += [b, 1, 0, 0, 0, 0, 0, 0]
    r5 = lambda v: round(v, 5)  # noqa: E731
    return {
        "vertices": [r5(c) for v in verts for c in v],
        "uv": [r5(c) for v in uvs for c in v],
        "triangles": tris,
        "boneWeights": bw,
        "bindposes": bind,
    }


def build_rig(default_parts):
    def obj(name):
        _, _, (x, y) = BONES[BONE_INDEX[name]]
        node = {"name": name, "position": [round(x, 5), round(y, 5)]}
        kids = [obj(b[0]) for b in BONES if b[1] == name]
        if kids:
            node["children"] = kids
        return node

    rig = obj("root")
    rig["name"] = "Avatar"
    rig["components"] = [
        {"type": "SkinnedMeshRenderer", "mesh": "Avatars/avatar_mesh", "sortingLayerName": "Default",
         "sortingOrder": 10, "lit": True, "bones": [bone_path(b[0]) if b[0] != "root" else "." for b in BONES],
         "rootBone": "."},
        {"type": "AvatarMaterial", "targetRenderer": ".", "m_HairBackTransform": bone_path("hairBack"),
         "m_HarFrontTransform": bone_path("hairFront"), "m_AvatarParts": default_parts,
         "m_ColorHair": "#fffff0", "m_ColorSkinLight": "#ffaa78", "m_ColorSkinDark": "#642800",
         "m_ColorEye": "#058ca6"},
        {"type": "SpringBone2D", "m_Spring": 60, "m_Damp": 0.85, "m_DeltaDamping": 0.05, "m_Gravity": 9.8,
         "m_RootBones": [bone_path(n) for n in ("hairBack", "hairFront", "cloak0", "mufflerA0", "mufflerB0")]},
    ]
    return rig


# ------------------------------------------------------------------ output
def write_part(folder, name, part, desc):
    d = os.path.join(OUTDIR, folder)
    os.makedirs(d, exist_ok=True)
    pic, cmap = part.render()
    write_png(os.path.join(d, name + ".png"), LAYOUT_W, LAYOUT_H, pic)
    write_png(os.path.join(d, name + "_map.png"), LAYOUT_W, LAYOUT_H, cmap)
    with open(os.path.join(d, name + ".json"), "w") as f:
        json.dump(desc, f, indent=1)
        f.write("\n")
    print("Avatars/%s/%s" % (folder, name))


BODIES = {"equip_b000": "plain", "equip_b001": "leather", "equip_b002": "robe", "equip_b003": "iron",
          "equip_b004": "knight"}
HATS = {"equip_h000": "none", "equip_h001": "cap", "equip_h002": "hood", "equip_h003": "helm",
        "equip_h004": "horned"}
CLOAKS = {"equip_c000": None, "equip_c001": (hex_color("#c2403a"), hex_color("#f2c14e")),
          "equip_c002": (hex_color("#3a6ac2"), hex_color("#c8ccd6")),
          "equip_c003": (hex_color("#3a3550"), hex_color("#9b7bf0"))}
MUFFLERS = {"equip_m000": None, "equip_m001": (hex_color("#e8a33c"), None),
            "equip_m002": (hex_color("#4a8ee0"), hex_color("#dfe6f0")),
            "equip_m003": (hex_color("#c2403a"), hex_color("#f6f0dc"))}


def main():
    only = sys.argv[1] if len(sys.argv) > 1 else None
    os.makedirs(OUTDIR, exist_ok=True)
    with open(os.path.join(OUTDIR, "avatar_mesh.json"), "w") as f:
        json.dump(build_mesh(), f, separators=(",", ":"))
        f.write("\n")
    defaults = ["Avatars/Head/avatar_h000", "Avatars/Body/equip_b000", "Avatars/HeadExt/equip_h000",
                "Avatars/Cloak/equip_c000", "Avatars/Muffler/equip_m000"]
    with open(os.path.join(OUTDIR, "avatar_rig.json"), "w") as f:
        json.dump(build_rig(defaults), f, indent=1)
        f.write("\n")
    print("layout %dx%d" % (LAYOUT_W, LAYOUT_H))
    jobs = [("Head", "avatar_h%03d" % i, lambda i=i: make_head(i)) for i in range(len(HEAD_STYLES))]
    jobs += [("Body", n, lambda k=k: make_body(k)) for n, k in BODIES.items()]
    jobs += [("HeadExt", n, lambda k=k: make_hat(k)) for n, k in HATS.items()]
    jobs += [("Cloak", n, lambda k=k: make_cloak(k)) for n, k in CLOAKS.items()]
    jobs += [("Muffler", n, lambda k=k: make_muffler(k)) for n, k in MUFFLERS.items()]
    for folder, name, make in jobs:
        if only and only != name:
            continue
        part, desc = make()
        write_part(folder, name, part, desc)


if __name__ == "__main__":
    main()
