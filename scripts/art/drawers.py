"""Drawing routines for the game's icons, badges, panels and area pictures.

Every routine takes a canvas whose drawing unit is the sprite's size (so
coordinates run 0..1 across the sprite) and the sprite's entry from
scripts/art/icons.json, whose optional colour fields ("color", "color2",
"color3") tint the drawing. The entry's "draw" field picks the routine.
"""

import math
import random

from raster import (Gradient, as_color, circle_pts, ellipse_pts, hex_color, mix, rrect_pts,
                    shade, star_pts, transform, with_alpha)

OUT = hex_color("#2a2035")          # outline colour of every icon
WHITE = (1.0, 1.0, 1.0, 1.0)
LW = 0.05                           # outline width in sprite units


def col(e, key, default):
    v = e.get(key)
    return as_color(v) if v else as_color(default)


# ------------------------------------------------------------ outlined shapes

def o_poly(cv, pts, fill, w=LW, out=OUT):
    cv.polyline(pts, w, out, closed=True)
    cv.poly(pts, fill)


def o_circle(cv, x, y, r, fill, w=LW, out=OUT):
    cv.circle(x, y, r + w / 2, out)
    cv.circle(x, y, r, fill)


def o_ellipse(cv, x, y, rx, ry, fill, rot=0.0, w=LW, out=OUT):
    cv.ellipse(x, y, rx + w / 2, ry + w / 2, out, rot)
    cv.ellipse(x, y, rx, ry, fill, rot)


def o_rrect(cv, x, y, w_, h, r, fill, w=LW, out=OUT):
    cv.rrect(x - w / 2, y - w / 2, w_ + w, h + w, r + w / 2, out)
    cv.rrect(x, y, w_, h, r, fill)


def o_line(cv, x0, y0, x1, y1, width, fill, w=LW, out=OUT):
    cv.line(x0, y0, x1, y1, width + w, out)
    cv.line(x0, y0, x1, y1, width, fill)


def shine(cv, x, y, rx, ry, a=0.45, rot=-0.6):
    cv.ellipse(x, y, rx, ry, (1, 1, 1, a), rot)


def vgrad(y0, y1, c0, c1):
    return Gradient((0, y0), (0, y1), c0, c1)


# ------------------------------------------------------------ items

def d_coin(cv, e):
    c = col(e, "color", "#f6c33b")
    o_circle(cv, 0.5, 0.52, 0.36, vgrad(0.16, 0.88, shade(c, 0.35), shade(c, -0.2)))
    cv.ring(0.5, 0.52, 0.28, 0.235, shade(c, -0.28))
    cv.rrect(0.455, 0.33, 0.09, 0.38, 0.04, shade(c, -0.28))
    shine(cv, 0.38, 0.34, 0.08, 0.04)


def d_gem(cv, e):
    c = col(e, "color", "#3fc6f0")
    top = [(0.24, 0.36), (0.36, 0.2), (0.64, 0.2), (0.76, 0.36)]
    body = top + [(0.5, 0.84)]
    cv.polyline(body, LW, OUT, closed=True)
    cv.poly(body, shade(c, -0.15))
    cv.poly([(0.24, 0.36), (0.76, 0.36), (0.5, 0.84)], c)
    cv.poly([(0.36, 0.36), (0.64, 0.36), (0.5, 0.84)], shade(c, 0.25))
    cv.poly(top, shade(c, 0.45))
    cv.poly([(0.36, 0.2), (0.5, 0.36), (0.64, 0.2)], shade(c, 0.7))
    shine(cv, 0.4, 0.27, 0.05, 0.025, 0.7)


def d_potion(cv, e):
    c = col(e, "color", "#e8434b")
    glass = (0.86, 0.93, 1.0, 1.0)
    o_circle(cv, 0.5, 0.62, 0.26, glass)
    o_rrect(cv, 0.41, 0.2, 0.18, 0.24, 0.03, glass)
    cv.fill([circle_pts(0.5, 0.62, 0.22)], vgrad(0.45, 0.85, shade(c, 0.2), shade(c, -0.25)))
    cv.rrect(0.3, 0.4, 0.4, 0.1, 0.0, glass)  # liquid surface line
    cv.ellipse(0.5, 0.5, 0.19, 0.04, shade(c, 0.35))
    o_rrect(cv, 0.39, 0.12, 0.22, 0.1, 0.03, hex_color("#b27a46"))
    shine(cv, 0.4, 0.58, 0.05, 0.1, 0.6, 0.4)
    if e.get("mark") == "bolt":
        bolt(cv, 0.5, 0.64, 0.14, WHITE)
    if e.get("mark") == "heart":
        heart(cv, 0.5, 0.65, 0.12, WHITE)


def d_key(cv, e):
    c = col(e, "color", "#f2c14e")
    dark = shade(c, -0.3)
    pts = transform([(0.0, 0.0)], 0, 0)
    del pts
    cv.ring(0.32, 0.34, 0.2 + LW / 2, 0.09 - LW / 2, OUT)
    o_line(cv, 0.44, 0.46, 0.8, 0.82, 0.1, c)
    o_line(cv, 0.62, 0.64, 0.52, 0.74, 0.08, c)
    o_line(cv, 0.74, 0.76, 0.64, 0.86, 0.08, c)
    cv.ring(0.32, 0.34, 0.2, 0.09, c)
    cv.ring(0.32, 0.34, 0.2, 0.16, dark)
    shine(cv, 0.25, 0.24, 0.05, 0.025, 0.6)


def lumpy(cx, cy, r, seed, n=9, jag=0.18):
    rng = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.2, 0.2)
        rr = r * (1 + rng.uniform(-jag, jag))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.85))
    return pts


def d_ore(cv, e):
    c = col(e, "color", "#8d8a94")
    speck = col(e, "color2", "#e0813b")
    rock = lumpy(0.5, 0.56, 0.33, e.get("seed", 3))
    o_poly(cv, rock, vgrad(0.25, 0.85, shade(c, 0.2), shade(c, -0.3)))
    rng = random.Random(e.get("seed", 3) + 1)
    for _ in range(5):
        x, y = 0.5 + rng.uniform(-0.18, 0.18), 0.56 + rng.uniform(-0.14, 0.14)
        s = rng.uniform(0.04, 0.07)
        cv.poly([(x, y - s), (x + s, y), (x, y + s), (x - s, y)], speck)
        cv.poly([(x, y - s), (x + s * 0.5, y - s * 0.3), (x, y)], shade(speck, 0.5))
    shine(cv, 0.38, 0.38, 0.08, 0.03, 0.35)


def d_ingot(cv, e):
    c = col(e, "color", "#c8ccd6")
    front = [(0.18, 0.7), (0.82, 0.7), (0.72, 0.46), (0.28, 0.46)]
    o_poly(cv, front, vgrad(0.46, 0.7, shade(c, 0.1), shade(c, -0.25)))
    top = [(0.28, 0.46), (0.72, 0.46), (0.64, 0.36), (0.36, 0.36)]
    o_poly(cv, top, shade(c, 0.4))
    shine(cv, 0.42, 0.41, 0.08, 0.02, 0.6, 0)


def d_wood(cv, e):
    c = col(e, "color", "#a66a3a")
    pts = transform(rrect_pts(0.14, 0.38, 0.64, 0.26, 0.13), rot=-25, cx=0.5, cy=0.5)
    o_poly(cv, pts, c)
    stripe = transform([(0.2, 0.46), (0.66, 0.46), (0.66, 0.49), (0.2, 0.49)], rot=-25,
                       cx=0.5, cy=0.5)
    cv.poly(stripe, shade(c, -0.25))
    end_x, end_y = transform([(0.72, 0.51)], rot=-25, cx=0.5, cy=0.5)[0]
    o_ellipse(cv, end_x, end_y, 0.1, 0.13, hex_color("#e9c28a"), rot=-0.44)
    cv.ellipse(end_x, end_y, 0.05, 0.07, shade(hex_color("#e9c28a"), -0.2), rot=-0.44)
    o_ellipse(cv, 0.3, 0.72, 0.1, 0.05, hex_color("#6fae3f"), rot=-0.4, w=0.035)


def d_cloth(cv, e):
    c = col(e, "color", "#5a8ee0")
    back = [(0.2, 0.3), (0.78, 0.22), (0.82, 0.62), (0.24, 0.72)]
    o_poly(cv, back, shade(c, -0.2))
    fold = [(0.2, 0.42), (0.8, 0.36), (0.84, 0.78), (0.24, 0.84)]
    o_poly(cv, fold, c)
    cv.poly([(0.22, 0.55), (0.82, 0.5), (0.82, 0.56), (0.22, 0.61)], shade(c, 0.4))
    cv.poly([(0.23, 0.68), (0.83, 0.63), (0.83, 0.66), (0.23, 0.71)], shade(c, 0.4))


def d_leather(cv, e):
    c = col(e, "color", "#9b6235")
    pts = [(0.22, 0.22), (0.4, 0.3), (0.6, 0.3), (0.78, 0.22), (0.74, 0.5), (0.8, 0.78),
           (0.6, 0.72), (0.4, 0.72), (0.2, 0.78), (0.26, 0.5)]
    o_poly(cv, pts, c)
    cv.polyline([(0.34, 0.4), (0.66, 0.4), (0.66, 0.62), (0.34, 0.62)], 0.02,
                shade(c, 0.35), closed=True)


def d_crystal(cv, e):
    c = col(e, "color", "#9b7bf0")
    for (x, h, w, lean) in ((0.34, 0.42, 0.13, -12), (0.64, 0.38, 0.13, 14),
                            (0.5, 0.58, 0.16, 0)):
        base = 0.82
        pts = [(x - w, base), (x - w, base - h), (x, base - h - 0.12), (x + w, base - h),
               (x + w, base)]
        pts = transform(pts, rot=lean, cx=x, cy=base)
        o_poly(cv, pts, vgrad(base - h, base, shade(c, 0.35), shade(c, -0.2)))
        face = transform([(x - w, base - h), (x, base - h - 0.12), (x, base), (x - w, base)],
                         rot=lean, cx=x, cy=base)
        cv.poly(face, with_alpha(WHITE, 0.25))
    cv.ellipse(0.5, 0.84, 0.32, 0.05, with_alpha(OUT, 0.5))


def d_bone(cv, e):
    c = col(e, "color", "#f1ead6")
    def shape(canvas, paint, grow):
        for (x, y) in ((0.24, 0.3), (0.32, 0.22), (0.76, 0.7), (0.68, 0.78)):
            canvas.circle(x, y, 0.09 + grow, paint)
        canvas.line(0.28, 0.26, 0.72, 0.74, 0.14 + 2 * grow, paint)
    shape(cv, OUT, LW / 2)
    shape(cv, c, 0.0)
    cv.line(0.34, 0.3, 0.66, 0.66, 0.03, shade(c, -0.15))


def d_herb(cv, e):
    c = col(e, "color", "#58b94a")
    o_line(cv, 0.5, 0.86, 0.5, 0.4, 0.05, shade(c, -0.3))
    for (x, y, rot) in ((0.34, 0.52, 0.7), (0.66, 0.52, -0.7), (0.38, 0.34, 0.9),
                        (0.62, 0.34, -0.9), (0.5, 0.22, 1.57)):
        o_ellipse(cv, x, y, 0.15, 0.07, c, rot=rot, w=0.04)
        cv.ellipse(x, y, 0.12, 0.015, shade(c, -0.25), rot=rot)


def d_mushroom(cv, e):
    c = col(e, "color", "#e0483e")
    o_rrect(cv, 0.4, 0.46, 0.2, 0.34, 0.08, hex_color("#f3e6cf"))
    cap = [(0.5 + 0.34 * math.cos(a), 0.5 - 0.32 * math.sin(a))
           for a in [math.pi * i / 24 for i in range(25)]]
    o_poly(cv, cap, c)
    for (x, y, r) in ((0.38, 0.36, 0.05), (0.6, 0.3, 0.06), (0.7, 0.44, 0.04)):
        cv.circle(x, y, r, WHITE)


def d_scroll(cv, e):
    c = col(e, "color", "#efe0b9")
    o_rrect(cv, 0.24, 0.22, 0.52, 0.56, 0.02, c)
    o_rrect(cv, 0.18, 0.16, 0.64, 0.1, 0.05, shade(c, -0.15))
    o_rrect(cv, 0.18, 0.74, 0.64, 0.1, 0.05, shade(c, -0.15))
    for y in (0.36, 0.46, 0.56, 0.64):
        cv.rrect(0.32, y, 0.36 if y < 0.6 else 0.22, 0.03, 0.015, shade(c, -0.45))
    if e.get("mark") == "hammer":
        o_circle(cv, 0.66, 0.62, 0.12, hex_color("#d2563f"), w=0.04)
        cv.rrect(0.6, 0.56, 0.12, 0.05, 0.01, WHITE)
        cv.rrect(0.645, 0.6, 0.03, 0.1, 0.01, WHITE)


def d_feather(cv, e):
    c = col(e, "color", "#7fd0f0")
    o_ellipse(cv, 0.52, 0.44, 0.14, 0.32, c, rot=0.6)
    cv.ellipse(0.52, 0.44, 0.07, 0.24, shade(c, 0.4), rot=0.6)
    o_line(cv, 0.3, 0.8, 0.62, 0.3, 0.03, hex_color("#f5f0e0"), w=0.03)


def d_fang(cv, e):
    c = col(e, "color", "#f6f0dc")
    pts = [(0.3, 0.2), (0.7, 0.2), (0.64, 0.44), (0.52, 0.7), (0.42, 0.84), (0.4, 0.6),
           (0.34, 0.4)]
    o_poly(cv, pts, vgrad(0.2, 0.84, c, shade(c, -0.25)))
    o_rrect(cv, 0.26, 0.14, 0.48, 0.1, 0.04, hex_color("#b06e59"))


def d_shell(cv, e):
    c = col(e, "color", "#f4a3b4")
    fan = [(0.5, 0.82)] + [(0.5 + 0.36 * math.cos(a), 0.56 - 0.36 * math.sin(a))
                           for a in [math.pi * (0.05 + 0.9 * i / 20) for i in range(21)]]
    o_poly(cv, fan, c)
    for k in range(1, 6):
        a = math.pi * (0.05 + 0.9 * k / 6)
        cv.line(0.5, 0.8, 0.5 + 0.33 * math.cos(a), 0.56 - 0.33 * math.sin(a), 0.025,
                shade(c, -0.25))
    o_rrect(cv, 0.4, 0.76, 0.2, 0.08, 0.03, shade(c, -0.1), w=0.035)


def d_gel(cv, e):
    c = col(e, "color", "#6ad36a")
    blob = [(0.5 + 0.34 * math.cos(a), 0.62 - (0.34 if math.sin(a) > 0 else 0.16) *
             math.sin(a)) for a in [2 * math.pi * i / 48 for i in range(48)]]
    blob = [(x, y) for (x, y) in blob]
    o_poly(cv, blob, with_alpha(c, 0.95))
    shine(cv, 0.38, 0.46, 0.08, 0.045, 0.6)
    cv.circle(0.42, 0.6, 0.035, OUT)
    cv.circle(0.58, 0.6, 0.035, OUT)


def d_star_item(cv, e):
    c = col(e, "color", "#ffd84a")
    pts = star_pts(0.5, 0.52, 0.38, 0.17)
    o_poly(cv, pts, vgrad(0.14, 0.9, shade(c, 0.35), shade(c, -0.15)))
    shine(cv, 0.42, 0.4, 0.06, 0.03, 0.6)


def d_box(cv, e):
    c = col(e, "color", "#b4733c")
    band = col(e, "color2", "#f2c14e")
    if e.get("open"):
        # Lid thrown back, light rising out of the box.
        cv.circle(0.5, 0.36, 0.3, hex_color("#ffec9670"))
        o_rrect(cv, 0.16, 0.42, 0.68, 0.4, 0.04, vgrad(0.42, 0.82, c, shade(c, -0.25)))
        cv.rrect(0.2, 0.42, 0.6, 0.06, 0.02, hex_color("#fff4be"))
        o_rrect(cv, 0.14, 0.08, 0.72, 0.16, 0.08, shade(c, 0.15))
        cv.rrect(0.44, 0.08, 0.12, 0.16, 0.0, band)
        cv.rrect(0.44, 0.48, 0.12, 0.34, 0.0, band)
        return
    o_rrect(cv, 0.16, 0.42, 0.68, 0.4, 0.04, vgrad(0.42, 0.82, c, shade(c, -0.25)))
    o_rrect(cv, 0.14, 0.24, 0.72, 0.22, 0.1, shade(c, 0.15))
    cv.rrect(0.44, 0.24, 0.12, 0.58, 0.0, band)
    o_rrect(cv, 0.43, 0.4, 0.14, 0.14, 0.03, shade(band, 0.3), w=0.035)


# ------------------------------------------------------------ equipment

def upright(pts, rot=45):
    """Weapons are drawn pointing up and shown tilted at 45 degrees."""
    return transform(pts, rot=rot, cx=0.5, cy=0.5)


def d_sword(cv, e):
    blade = col(e, "color", "#d9e1ec")
    hilt = col(e, "color2", "#8a5a2b")
    guard = col(e, "color3", "#f2c14e")
    w = e.get("width", 0.07)
    tip = e.get("length", 0.7)
    top = 0.5 - tip / 2 - 0.05
    blade_pts = upright([(0.5 - w, 0.62), (0.5 - w, top + 0.1), (0.5, top),
                         (0.5 + w, top + 0.1), (0.5 + w, 0.62)])
    o_poly(cv, blade_pts, blade)
    cv.poly(upright([(0.5, top + 0.02), (0.5 + w * 0.9, top + 0.11), (0.5 + w * 0.9, 0.62),
                     (0.5, 0.62)]), shade(blade, -0.18))
    o_poly(cv, upright([(0.5 - 0.2, 0.62), (0.5 + 0.2, 0.62), (0.5 + 0.2, 0.68),
                        (0.5 - 0.2, 0.68)]), guard)
    o_poly(cv, upright([(0.46, 0.68), (0.54, 0.68), (0.54, 0.84), (0.46, 0.84)]), hilt)
    px, py = upright([(0.5, 0.88)])[0]
    o_circle(cv, px, py, 0.05, guard)


def d_spear(cv, e):
    head = col(e, "color", "#d9e1ec")
    shaft = col(e, "color2", "#9b6a3c")
    o_poly(cv, upright([(0.47, 0.32), (0.53, 0.32), (0.53, 0.95), (0.47, 0.95)]), shaft)
    kind = e.get("head", "leaf")
    if kind == "leaf":
        pts = [(0.5, 0.04), (0.58, 0.2), (0.55, 0.34), (0.45, 0.34), (0.42, 0.2)]
    elif kind == "trident":
        pts = [(0.36, 0.1), (0.4, 0.1), (0.4, 0.26), (0.47, 0.26), (0.47, 0.06), (0.5, 0.0),
               (0.53, 0.06), (0.53, 0.26), (0.6, 0.26), (0.6, 0.1), (0.64, 0.1), (0.64, 0.34),
               (0.36, 0.34)]
    else:  # halberd
        pts = [(0.5, 0.03), (0.54, 0.12), (0.54, 0.16), (0.7, 0.14), (0.68, 0.34),
               (0.54, 0.3), (0.54, 0.36), (0.46, 0.36), (0.46, 0.12)]
    o_poly(cv, upright(pts), head)
    o_poly(cv, upright([(0.44, 0.34), (0.56, 0.34), (0.56, 0.39), (0.44, 0.39)]),
           col(e, "color3", "#f2c14e"))


def d_rod(cv, e):
    orb = col(e, "color", "#5fd0ff")
    wood = col(e, "color2", "#8a5a2b")
    o_poly(cv, upright([(0.47, 0.3), (0.53, 0.3), (0.55, 0.95), (0.45, 0.95)]), wood)
    kind = e.get("head", "orb")
    hx, hy = upright([(0.5, 0.2)])[0]
    if kind == "crescent":
        cv.ring(hx, hy, 0.15 + LW / 2, 0.09, OUT)
        cv.ring(hx, hy, 0.15, 0.1, col(e, "color3", "#f2c14e"))
        o_circle(cv, hx, hy, 0.07, orb)
    elif kind == "star":
        o_poly(cv, star_pts(hx, hy, 0.16, 0.07, rot=-45), orb)
    else:
        cv.polyline(upright([(0.4, 0.3), (0.36, 0.16), (0.5, 0.06), (0.64, 0.16),
                             (0.6, 0.3)]), 0.05, col(e, "color3", "#f2c14e"))
        o_circle(cv, hx, hy, 0.11, orb)
    shine(cv, hx - 0.03, hy - 0.04, 0.04, 0.02, 0.7)


def d_helmet(cv, e):
    c = col(e, "color", "#b8c0cc")
    kind = e.get("kind", "helm")
    if kind == "hood":
        hood = [(0.5 + 0.34 * math.cos(a), 0.56 - 0.38 * math.sin(a))
                for a in [math.pi * i / 24 for i in range(25)]]
        hood += [(0.14, 0.82), (0.86, 0.82)][::-1]
        o_poly(cv, hood, c)
        cv.ellipse(0.5, 0.62, 0.2, 0.18, shade(c, -0.55))
        return
    if kind == "cap":
        o_ellipse(cv, 0.5, 0.7, 0.4, 0.08, shade(c, -0.15))
        dome = [(0.5 + 0.26 * math.cos(a), 0.7 - 0.36 * math.sin(a))
                for a in [math.pi * i / 24 for i in range(25)]]
        o_poly(cv, dome, c)
        cv.rrect(0.24, 0.6, 0.52, 0.07, 0.0, col(e, "color2", "#e8434b"))
        return
    dome = [(0.5 + 0.32 * math.cos(a), 0.56 - 0.36 * math.sin(a))
            for a in [math.pi * i / 24 for i in range(25)]]
    dome += [(0.18, 0.84), (0.82, 0.84)][::-1]
    if kind == "horned":
        horn = col(e, "color2", "#f1ead6")
        o_poly(cv, [(0.22, 0.42), (0.06, 0.12), (0.3, 0.32)], horn)
        o_poly(cv, [(0.78, 0.42), (0.94, 0.12), (0.7, 0.32)], horn)
    o_poly(cv, dome, vgrad(0.2, 0.84, shade(c, 0.3), shade(c, -0.25)))
    cv.rrect(0.3, 0.52, 0.4, 0.08, 0.03, OUT)
    cv.rrect(0.47, 0.2, 0.06, 0.3, 0.03, shade(c, -0.3))
    shine(cv, 0.36, 0.32, 0.06, 0.03, 0.5)


def d_armor(cv, e):
    c = col(e, "color", "#9aa6b8")
    trim = col(e, "color2", "#f2c14e")
    pts = [(0.3, 0.16), (0.42, 0.22), (0.58, 0.22), (0.7, 0.16), (0.88, 0.3), (0.8, 0.46),
           (0.72, 0.42), (0.72, 0.84), (0.28, 0.84), (0.28, 0.42), (0.2, 0.46), (0.12, 0.3)]
    o_poly(cv, pts, vgrad(0.16, 0.84, shade(c, 0.25), shade(c, -0.25)))
    cv.line(0.5, 0.3, 0.5, 0.78, 0.03, shade(c, -0.35))
    cv.rrect(0.28, 0.62, 0.44, 0.06, 0.0, trim)
    if e.get("kind") == "robe":
        cv.poly([(0.42, 0.22), (0.5, 0.46), (0.58, 0.22)], trim)


def d_cloak(cv, e):
    c = col(e, "color", "#c2403a")
    pts = [(0.36, 0.16), (0.64, 0.16), (0.8, 0.84), (0.66, 0.78), (0.5, 0.86), (0.34, 0.78),
           (0.2, 0.84)]
    o_poly(cv, pts, vgrad(0.16, 0.86, shade(c, 0.2), shade(c, -0.3)))
    cv.poly([(0.5, 0.2), (0.56, 0.8), (0.5, 0.84), (0.44, 0.8)], shade(c, -0.2))
    o_circle(cv, 0.5, 0.18, 0.06, col(e, "color2", "#f2c14e"), w=0.035)


def d_muffler(cv, e):
    c = col(e, "color", "#e8a33c")
    stripe = col(e, "color2", "#ffffff")
    o_ellipse(cv, 0.5, 0.34, 0.32, 0.14, c)
    cv.ellipse(0.5, 0.32, 0.2, 0.06, shade(c, -0.35))
    tail = [(0.56, 0.4), (0.72, 0.42), (0.74, 0.86), (0.58, 0.84)]
    o_poly(cv, tail, c)
    for y in (0.56, 0.7):
        cv.poly([(0.57, y), (0.73, y + 0.01), (0.73, y + 0.05), (0.57, y + 0.04)], stripe)


def d_ring(cv, e):
    band = col(e, "color", "#f2c14e")
    stone = col(e, "color2", "#e8434b")
    cv.ring(0.5, 0.6, 0.27 + LW / 2, 0.19 - LW / 2, OUT)
    cv.ring(0.5, 0.6, 0.27, 0.19, band)
    o_poly(cv, [(0.5, 0.14), (0.64, 0.3), (0.5, 0.42), (0.36, 0.3)], stone)
    cv.poly([(0.5, 0.14), (0.64, 0.3), (0.5, 0.3)], shade(stone, 0.35))


def d_amulet(cv, e):
    chain = col(e, "color", "#f2c14e")
    stone = col(e, "color2", "#3fc6f0")
    pts = [(0.5 + 0.3 * math.cos(a), 0.3 + 0.24 * math.sin(a))
           for a in [math.pi * (1 + i / 16) for i in range(17)]]
    pts = [(0.5 + 0.3 * math.cos(a), 0.32 - 0.2 * math.sin(a))
           for a in [math.pi * i / 16 for i in range(17)]]
    cv.polyline(pts[::-1] + [(0.5, 0.6)], 0.05, OUT)
    cv.polyline(pts[::-1], 0.03, chain)
    cv.line(0.8, 0.32, 0.54, 0.56, 0.03, chain)
    cv.line(0.2, 0.32, 0.46, 0.56, 0.03, chain)
    o_circle(cv, 0.5, 0.66, 0.16, chain)
    o_circle(cv, 0.5, 0.66, 0.1, stone, w=0.03)
    shine(cv, 0.46, 0.62, 0.035, 0.02, 0.7)


def d_bracelet(cv, e):
    c = col(e, "color", "#c8ccd6")
    gem = col(e, "color2", "#6ad36a")
    o_ellipse(cv, 0.5, 0.52, 0.36, 0.24, c)
    cv.ellipse(0.5, 0.5, 0.24, 0.12, (0, 0, 0, 0))
    cv.fill([ellipse_pts(0.5, 0.52, 0.36, 0.24), ellipse_pts(0.5, 0.5, 0.26, 0.14)],
            shade(c, -0.1))
    cv.fill([ellipse_pts(0.5, 0.5, 0.26 + LW / 2, 0.14 + LW / 2),
             ellipse_pts(0.5, 0.5, 0.26, 0.14)], OUT)
    for x in (0.28, 0.5, 0.72):
        o_circle(cv, x, 0.7 if x == 0.5 else 0.66, 0.05, gem, w=0.03)


def d_shield(cv, e):
    c = col(e, "color", "#4d7fd6")
    pts = [(0.2, 0.2), (0.5, 0.12), (0.8, 0.2), (0.76, 0.56), (0.5, 0.88), (0.24, 0.56)]
    o_poly(cv, pts, vgrad(0.12, 0.88, shade(c, 0.25), shade(c, -0.25)))
    cv.poly([(0.45, 0.22), (0.55, 0.22), (0.55, 0.76), (0.45, 0.76)],
            col(e, "color2", "#f2c14e"))
    cv.poly([(0.28, 0.4), (0.72, 0.4), (0.72, 0.48), (0.28, 0.48)], col(e, "color2", "#f2c14e"))


# ------------------------------------------------------------ glyphs (white symbols)

def heart(cv, x, y, r, paint):
    cv.circle(x - r * 0.5, y - r * 0.3, r * 0.55, paint)
    cv.circle(x + r * 0.5, y - r * 0.3, r * 0.55, paint)
    cv.poly([(x - r * 1.02, y - r * 0.15), (x + r * 1.02, y - r * 0.15), (x, y + r * 1.0)],
            paint)


def bolt(cv, x, y, r, paint):
    pts = [(0.1, -1.0), (-0.55, 0.15), (-0.05, 0.15), (-0.2, 1.0), (0.55, -0.2), (0.05, -0.2),
           (0.3, -1.0)]
    cv.poly([(x + px * r, y + py * r) for px, py in pts], paint)


def arrow(cv, x, y, r, paint, rot=0):
    pts = [(-0.8, -0.25), (0.1, -0.25), (0.1, -0.7), (0.9, 0.0), (0.1, 0.7), (0.1, 0.25),
           (-0.8, 0.25)]
    cv.poly(transform([(x + px * r, y + py * r) for px, py in pts], rot=rot, cx=x, cy=y), paint)


def gear(cv, x, y, r, paint, hole):
    pts = []
    n = 8
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.72
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    cv.fill([pts, circle_pts(x, y, r * 0.32)], paint)
    del hole


def glyph(cv, name, paint, x=0.5, y=0.5, s=1.0):
    """White symbols on skill icons, tab icons and emoji (sized by s)."""
    def P(px, py):
        return (x + (px - 0.5) * s, y + (py - 0.5) * s)

    def L(x0, y0, x1, y1, w):
        a, b = P(x0, y0), P(x1, y1)
        cv.line(a[0], a[1], b[0], b[1], w * s, paint)

    def C(cx, cy, r):
        a = P(cx, cy)
        cv.circle(a[0], a[1], r * s, paint)

    def G(pts):
        cv.poly([P(px, py) for px, py in pts], paint)

    if name == "sword":
        G([(0.44, 0.62), (0.44, 0.22), (0.5, 0.1), (0.56, 0.22), (0.56, 0.62)])
        L(0.32, 0.66, 0.68, 0.66, 0.09)
        L(0.5, 0.68, 0.5, 0.86, 0.09)
    elif name == "swords":
        for rot in (-35, 35):
            pts = [(0.45, 0.6), (0.45, 0.2), (0.5, 0.1), (0.55, 0.2), (0.55, 0.6),
                   (0.64, 0.6), (0.64, 0.67), (0.545, 0.67), (0.545, 0.86), (0.455, 0.86),
                   (0.455, 0.67), (0.36, 0.67), (0.36, 0.6)]
            cv.poly(transform([P(px, py) for px, py in pts], rot=rot, cx=x, cy=y), paint)
    elif name == "shield":
        G([(0.24, 0.22), (0.5, 0.14), (0.76, 0.22), (0.72, 0.56), (0.5, 0.86), (0.28, 0.56)])
    elif name == "boot":
        G([(0.34, 0.16), (0.56, 0.16), (0.56, 0.56), (0.8, 0.66), (0.82, 0.82), (0.3, 0.82)])
        L(0.12, 0.4, 0.26, 0.4, 0.05)
        L(0.08, 0.56, 0.24, 0.56, 0.05)
    elif name == "heart":
        a = P(0.5, 0.52)
        heart(cv, a[0], a[1], 0.3 * s, paint)
    elif name == "star":
        a = P(0.5, 0.52)
        cv.poly(star_pts(a[0], a[1], 0.36 * s, 0.16 * s), paint)
    elif name == "wing":
        for k in range(3):
            a = P(0.52 - k * 0.08, 0.34 + k * 0.14)
            cv.ellipse(a[0], a[1], 0.3 * s - k * 0.05 * s, 0.07 * s, paint, rot=-0.35)
        C(0.68, 0.36, 0.08)
    elif name == "dive":
        L(0.5, 0.14, 0.5, 0.6, 0.1)
        G([(0.26, 0.52), (0.74, 0.52), (0.5, 0.86)])
    elif name == "wave":
        for k, yy in enumerate((0.38, 0.58)):
            pts = [P(0.12 + i * 0.76 / 20, yy + 0.08 * math.sin(i / 20 * 2 * math.pi * 1.5))
                   for i in range(21)]
            cv.polyline(pts, 0.08 * s, paint)
        G([(0.3, 0.8), (0.7, 0.8), (0.5, 0.7)])
    elif name == "roll":
        pts = [P(0.5 + 0.28 * math.cos(a), 0.5 + 0.28 * math.sin(a))
               for a in [math.radians(-60 + 290 * i / 24) for i in range(25)]]
        cv.polyline(pts, 0.09 * s, paint)
        G([(0.58, 0.1), (0.82, 0.24), (0.58, 0.36)])
    elif name == "magnet":
        pts = [P(0.5 + 0.24 * math.cos(a), 0.5 + 0.24 * math.sin(a))
               for a in [math.radians(180 * i / 16) for i in range(17)]]
        cv.polyline([P(0.74, 0.2)] + pts + [P(0.26, 0.2)], 0.14 * s, paint)
    elif name == "clover":
        for (cx, cy) in ((0.5, 0.3), (0.3, 0.5), (0.7, 0.5), (0.5, 0.7)):
            C(cx, cy, 0.14)
        L(0.5, 0.6, 0.62, 0.88, 0.06)
    elif name == "coin":
        a = P(0.5, 0.5)
        cv.fill([circle_pts(a[0], a[1], 0.32 * s), circle_pts(a[0], a[1], 0.22 * s)], paint)
        L(0.5, 0.36, 0.5, 0.64, 0.08)
    elif name == "up":
        G([(0.5, 0.12), (0.82, 0.46), (0.62, 0.46), (0.62, 0.84), (0.38, 0.84), (0.38, 0.46),
           (0.18, 0.46)])
    elif name == "clock":
        a = P(0.5, 0.52)
        cv.fill([circle_pts(a[0], a[1], 0.34 * s), circle_pts(a[0], a[1], 0.25 * s)], paint)
        L(0.5, 0.52, 0.5, 0.34, 0.07)
        L(0.5, 0.52, 0.64, 0.6, 0.07)
    elif name == "cross":
        L(0.5, 0.2, 0.5, 0.8, 0.2)
        L(0.2, 0.5, 0.8, 0.5, 0.2)
    elif name == "fist":
        cv.rrect(*P(0.24, 0.3), 0.52 * s, 0.44 * s, 0.1 * s, paint)
        for k in range(4):
            C(0.3 + k * 0.13, 0.3, 0.08)
    elif name == "spikes":
        G([(0.1, 0.8), (0.22, 0.36), (0.34, 0.8)])
        G([(0.34, 0.8), (0.5, 0.22), (0.66, 0.8)])
        G([(0.66, 0.8), (0.78, 0.36), (0.9, 0.8)])
    elif name == "target":
        a = P(0.5, 0.5)
        cv.fill([circle_pts(a[0], a[1], 0.36 * s), circle_pts(a[0], a[1], 0.27 * s),
                 circle_pts(a[0], a[1], 0.18 * s), circle_pts(a[0], a[1], 0.09 * s)], paint)
    elif name == "eye":
        a = P(0.5, 0.5)
        cv.fill([ellipse_pts(a[0], a[1], 0.38 * s, 0.22 * s),
                 ellipse_pts(a[0], a[1], 0.3 * s, 0.15 * s)], paint)
        C(0.5, 0.5, 0.1)
    elif name == "bolt":
        a = P(0.5, 0.5)
        bolt(cv, a[0], a[1], 0.36 * s, paint)
    elif name == "flame":
        pts = [P(0.5 + 0.26 * math.cos(a), 0.6 + 0.24 * math.sin(a))
               for a in [math.radians(-30 + 240 * i / 20) for i in range(21)]]
        G_pts = pts + [P(0.5, 0.1)]
        cv.poly(G_pts, paint)
    elif name == "drop":
        pts = [P(0.5 + 0.24 * math.cos(a), 0.62 + 0.24 * math.sin(a))
               for a in [math.radians(-30 + 240 * i / 20) for i in range(21)]]
        cv.poly(pts + [P(0.5, 0.14)], paint)
    elif name == "snow":
        for rot in (0, 60, 120):
            pts = transform([P(0.5, 0.16), P(0.5, 0.84)], rot=rot, cx=x, cy=y)
            cv.line(pts[0][0], pts[0][1], pts[1][0], pts[1][1], 0.07 * s, paint)
    elif name == "book":
        G([(0.16, 0.24), (0.48, 0.3), (0.48, 0.84), (0.16, 0.76)])
        G([(0.52, 0.3), (0.84, 0.24), (0.84, 0.76), (0.52, 0.84)])
    elif name == "lock":
        a = P(0.5, 0.36)
        cv.fill([circle_pts(a[0], a[1], 0.22 * s), circle_pts(a[0], a[1], 0.13 * s)], paint)
        cv.rrect(*P(0.22, 0.4), 0.56 * s, 0.44 * s, 0.06 * s, paint)
    elif name == "bag":
        cv.rrect(*P(0.2, 0.34), 0.6 * s, 0.5 * s, 0.1 * s, paint)
        a = P(0.5, 0.34)
        cv.fill([circle_pts(a[0], a[1], 0.18 * s), circle_pts(a[0], a[1], 0.11 * s)], paint)
    elif name == "flag":
        L(0.26, 0.14, 0.26, 0.88, 0.08)
        G([(0.3, 0.16), (0.8, 0.3), (0.3, 0.48)])
    elif name == "house":
        G([(0.5, 0.14), (0.88, 0.46), (0.78, 0.46), (0.78, 0.84), (0.22, 0.84), (0.22, 0.46),
           (0.12, 0.46)])
    elif name == "gear":
        a = P(0.5, 0.5)
        gear(cv, a[0], a[1], 0.38 * s, paint, None)
    elif name == "play":
        G([(0.34, 0.2), (0.8, 0.5), (0.34, 0.8)])
    elif name == "guts":
        a = P(0.5, 0.52)
        heart(cv, a[0], a[1], 0.3 * s, paint)
        cv.poly([P(0.56, 0.22), P(0.4, 0.5), P(0.52, 0.5), P(0.44, 0.76), P(0.62, 0.44),
                 P(0.5, 0.44), P(0.62, 0.22)], (0, 0, 0, 0.35))
    elif name == "chest":
        cv.rrect(*P(0.16, 0.42), 0.68 * s, 0.4 * s, 0.04 * s, paint)
        cv.rrect(*P(0.14, 0.22), 0.72 * s, 0.18 * s, 0.08 * s, paint)
    elif name == "double":
        G([(0.14, 0.2), (0.48, 0.5), (0.14, 0.8)])
        G([(0.5, 0.2), (0.84, 0.5), (0.5, 0.8)])
    elif name == "pause":
        cv.rrect(*P(0.24, 0.18), 0.18 * s, 0.64 * s, 0.05 * s, paint)
        cv.rrect(*P(0.58, 0.18), 0.18 * s, 0.64 * s, 0.05 * s, paint)
    elif name == "door":
        a = P(0.5, 0.42)
        cv.circle(a[0], a[1], 0.28 * s, paint)
        cv.rrect(*P(0.22, 0.42), 0.56 * s, 0.44 * s, 0.0, paint)
    elif name == "key":
        a = P(0.32, 0.36)
        cv.fill([circle_pts(a[0], a[1], 0.2 * s), circle_pts(a[0], a[1], 0.09 * s)], paint)
        L(0.44, 0.48, 0.8, 0.84, 0.12)
        L(0.64, 0.68, 0.54, 0.78, 0.1)
    elif name == "wall":
        for row in range(4):
            off = 0.0 if row % 2 == 0 else 0.2
            for k in range(3):
                x0 = 0.12 + off + k * 0.4 - (0.2 if row % 2 else 0)
                x0 = max(0.12, x0)
                x1 = min(0.88, 0.12 + off + k * 0.4 + 0.34 - (0.2 if row % 2 else 0))
                if x1 > x0:
                    cv.rrect(*P(x0, 0.14 + row * 0.19), (x1 - x0) * s, 0.15 * s, 0.02 * s,
                             paint)
    elif name == "rope":
        L(0.5, 0.08, 0.5, 0.92, 0.12)
        for yy in (0.3, 0.55, 0.8):
            L(0.38, yy - 0.06, 0.62, yy + 0.06, 0.08)
    elif name == "leaf":
        a = P(0.5, 0.5)
        cv.ellipse(a[0], a[1], 0.36 * s, 0.18 * s, paint, rot=-0.8)
        L(0.26, 0.74, 0.5, 0.5, 0.05)
    elif name == "question":
        pts = [P(0.5 + 0.2 * math.cos(a), 0.34 + 0.18 * math.sin(a))
               for a in [math.radians(190 + 250 * i / 20) for i in range(21)]]
        cv.polyline(pts + [P(0.5, 0.62)], 0.12 * s, paint)
        C(0.5, 0.8, 0.07)
    else:
        raise ValueError("unknown glyph " + name)


def d_skill(cv, e):
    c = col(e, "color", "#4d7fd6")
    o_rrect(cv, 0.06, 0.06, 0.88, 0.88, 0.18, vgrad(0.06, 0.94, shade(c, 0.25), shade(c, -0.3)),
            w=0.05)
    cv.rrect(0.12, 0.12, 0.76, 0.36, 0.14, with_alpha(WHITE, 0.14))
    glyph_shadow = with_alpha(OUT, 0.45)
    glyph(cv, e["glyph"], glyph_shadow, 0.5, 0.53, 0.72)
    glyph(cv, e["glyph"], col(e, "color2", "#ffffff"), 0.5, 0.5, 0.72)


# ------------------------------------------------------------ system images

def d_badge(cv, e):
    """Rarity marks: a faceted jewel in the rarity's colour."""
    c = col(e, "color", "#cccccc")
    pts = [(0.5, 0.06), (0.92, 0.5), (0.5, 0.94), (0.08, 0.5)]
    o_poly(cv, pts, c, w=0.1)
    cv.poly([(0.5, 0.06), (0.92, 0.5), (0.5, 0.5)], shade(c, 0.4))
    cv.poly([(0.5, 0.94), (0.08, 0.5), (0.5, 0.5)], shade(c, -0.25))
    cv.poly([(0.5, 0.28), (0.72, 0.5), (0.5, 0.72), (0.28, 0.5)], shade(c, 0.15))


def d_glyph_icon(cv, e):
    """A plain symbol with an outline (tab icons, lock, close, arrows...)."""
    c = col(e, "color", "#ffffff")
    name = e["glyph"]
    # outline: the glyph drawn thicker in the outline colour underneath
    for dx, dy in ((-0.03, 0), (0.03, 0), (0, -0.03), (0, 0.03), (0.022, 0.022),
                   (-0.022, 0.022), (0.022, -0.022), (-0.022, -0.022)):
        glyph(cv, name, OUT, 0.5 + dx, 0.5 + dy, 0.9)
    glyph(cv, name, c, 0.5, 0.5, 0.9)


def d_close(cv, e):
    c = col(e, "color", "#e8434b")
    o_circle(cv, 0.5, 0.5, 0.4, c, w=0.08)
    cv.line(0.34, 0.34, 0.66, 0.66, 0.1, WHITE)
    cv.line(0.66, 0.34, 0.34, 0.66, 0.1, WHITE)


def d_check(cv, e):
    c = col(e, "color", "#4cc36a")
    o_circle(cv, 0.5, 0.5, 0.4, c, w=0.08)
    cv.polyline([(0.3, 0.52), (0.44, 0.66), (0.7, 0.36)], 0.1, WHITE)


def d_arrow(cv, e):
    c = col(e, "color", "#ffffff")
    rot = e.get("rot", 0)
    pts = [(0.1, 0.38), (0.5, 0.38), (0.5, 0.16), (0.9, 0.5), (0.5, 0.84), (0.5, 0.62),
           (0.1, 0.62)]
    o_poly(cv, transform(pts, rot=rot, cx=0.5, cy=0.5), c, w=0.08)


def d_star(cv, e):
    c = col(e, "color", "#ffd84a")
    pts = star_pts(0.5, 0.53, 0.44, 0.2)
    if e.get("empty"):
        o_poly(cv, pts, with_alpha(OUT, 0.5), w=0.07)
    else:
        o_poly(cv, pts, vgrad(0.1, 0.95, shade(c, 0.35), shade(c, -0.15)), w=0.07)


def d_stamina(cv, e):
    c = col(e, "color", "#7ee04a")
    o_circle(cv, 0.5, 0.5, 0.42, vgrad(0.08, 0.92, shade(c, 0.2), shade(c, -0.3)), w=0.07)
    for dx, dy in ((-0.025, 0), (0.025, 0), (0, 0.025), (0, -0.025)):
        bolt(cv, 0.5 + dx, 0.5 + dy, 0.3, OUT)
    bolt(cv, 0.5, 0.5, 0.3, hex_color("#fff6a0"))


def d_heart_icon(cv, e):
    c = col(e, "color", "#ef4b5b")
    heart(cv, 0.5, 0.52, 0.4, OUT)
    heart(cv, 0.5, 0.52, 0.33, c)
    shine(cv, 0.36, 0.36, 0.06, 0.035, 0.6)


def d_exp_icon(cv, e):
    c = col(e, "color", "#5fd0ff")
    o_circle(cv, 0.5, 0.5, 0.42, c, w=0.07)
    glyph(cv, "star", WHITE, 0.5, 0.5, 0.8)


def d_panel(cv, e):
    """Nine-slice friendly rounded squares: corners in the outer quarter, flat centre."""
    c = col(e, "color", "#fdf8ee")
    border = col(e, "color2", "#2a2035")
    r = e.get("radius", 0.25)
    bw = e.get("border", 0.06)
    style = e.get("style", "panel")
    if style == "frame":
        cv.rrect_frame(0.02, 0.02, 0.96, 0.96, r, bw, border)
        return
    if style == "button":
        cv.rrect(0.02, 0.02, 0.96, 0.96, r, border)
        cv.rrect(0.02 + bw, 0.02 + bw, 0.96 - 2 * bw, 0.96 - 2 * bw, r - bw, shade(c, -0.25))
        cv.rrect(0.02 + bw, 0.02 + bw, 0.96 - 2 * bw, 0.96 - 2 * bw - 0.1, r - bw, c)
        return
    cv.rrect(0.02, 0.02, 0.96, 0.96, r, border)
    cv.rrect(0.02 + bw, 0.02 + bw, 0.96 - 2 * bw, 0.96 - 2 * bw, max(0.0, r - bw), c)


def d_tail(cv, e):
    """The downward point under a speech balloon, filled like a panel."""
    c = col(e, "color", "#fdf8ee")
    o_poly(cv, [(0.12, 0.08), (0.88, 0.08), (0.5, 0.9)], c, w=0.07)


def d_solid(cv, e):
    c = col(e, "color", "#ffffff")
    cv.rrect(0, 0, 1, 1, e.get("radius", 0.0), c)


def d_dot(cv, e):
    c = col(e, "color", "#e8434b")
    o_circle(cv, 0.5, 0.5, 0.38, c, w=0.12, out=WHITE)


def d_ad(cv, e):
    c = col(e, "color", "#f28c28")
    o_rrect(cv, 0.1, 0.2, 0.8, 0.6, 0.12, c, w=0.07)
    cv.poly([(0.42, 0.34), (0.64, 0.5), (0.42, 0.66)], WHITE)


def d_gauge(cv, e):
    c = col(e, "color", "#4cc36a")
    if e.get("style") == "back":
        cv.rrect(0.0, 0.0, 1.0, 1.0, 0.5, OUT)
        cv.rrect(0.1, 0.1, 0.8, 0.8, 0.4, shade(OUT, 0.25))
    else:
        cv.rrect(0.0, 0.0, 1.0, 1.0, 0.5, vgrad(0.0, 1.0, shade(c, 0.3), shade(c, -0.2)))
        cv.rrect(0.15, 0.15, 0.7, 0.25, 0.12, with_alpha(WHITE, 0.4))


# ------------------------------------------------------------ hair styles

def d_hair(cv, e):
    hair = col(e, "color", "#d9cfc4")
    dark = shade(hair, -0.3)
    skin = hex_color("#f6d7bd")
    style = e.get("style", "short")
    # behind the head
    if style in ("long", "straight"):
        o_rrect(cv, 0.18, 0.3, 0.64, 0.6, 0.2, hair)
    if style == "ponytail":
        o_ellipse(cv, 0.82, 0.56, 0.12, 0.24, hair, rot=0.3)
    if style == "twintails":
        o_ellipse(cv, 0.12, 0.6, 0.1, 0.24, hair, rot=-0.3)
        o_ellipse(cv, 0.88, 0.6, 0.1, 0.24, hair, rot=0.3)
    if style == "bun":
        o_circle(cv, 0.5, 0.14, 0.13, hair)
    if style == "braid":
        for k in range(4):
            o_ellipse(cv, 0.76 + k * 0.02, 0.58 + k * 0.1, 0.07, 0.06, hair, w=0.04)
    # head
    o_ellipse(cv, 0.5, 0.56, 0.28, 0.3, skin)
    cv.circle(0.4, 0.62, 0.03, OUT)
    cv.circle(0.6, 0.62, 0.03, OUT)
    # hair on top
    cap = [(0.5 + 0.31 * math.cos(a), 0.52 - 0.33 * math.sin(a))
           for a in [math.pi * i / 24 for i in range(25)]]
    if style == "spiky":
        spikes = []
        for i in range(9):
            a = math.pi * i / 8
            r = 0.42 if i % 2 else 0.3
            spikes.append((0.5 + r * math.cos(a), 0.5 - r * math.sin(a) * 1.05))
        o_poly(cv, spikes + [(0.22, 0.5), (0.78, 0.5)][::-1], hair)
        return
    if style == "mohawk":
        o_poly(cv, [(0.42, 0.3), (0.5, 0.04), (0.58, 0.3), (0.56, 0.42), (0.44, 0.42)], hair)
        cv.ellipse(0.5, 0.36, 0.26, 0.08, with_alpha(hair, 0.35))
        return
    if style == "buzz":
        cv.fill([cap + [(0.2, 0.46), (0.8, 0.46)][::-1]], with_alpha(hair, 0.75))
        return
    if style == "curly":
        for i in range(9):
            a = math.pi * i / 8
            o_circle(cv, 0.5 + 0.3 * math.cos(a), 0.46 - 0.3 * math.sin(a), 0.1, hair,
                     w=0.035)
        cv.ellipse(0.5, 0.3, 0.2, 0.1, hair)
        return
    fringe = cap + [(0.8, 0.52), (0.66, 0.42), (0.5, 0.46), (0.34, 0.42), (0.2, 0.52)][::-1]
    if style == "sidepart":
        fringe = cap + [(0.8, 0.5), (0.62, 0.4), (0.36, 0.5), (0.2, 0.56)][::-1]
    if style == "bob":
        fringe = cap + [(0.82, 0.74), (0.72, 0.74), (0.72, 0.44), (0.28, 0.44), (0.28, 0.74),
                        (0.18, 0.74)][::-1]
    o_poly(cv, fringe, vgrad(0.18, 0.6, shade(hair, 0.2), hair))
    cv.ellipse(0.42, 0.3, 0.1, 0.035, with_alpha(WHITE, 0.5), -0.4)
    del dark


# ------------------------------------------------------------ area thumbnails

def d_landscape(cv, e):
    """A 16:9 landscape: sky, far layer, near layer, features."""
    W, H = cv.w / cv.unit, cv.h / cv.unit
    kind = e.get("kind", "meadow")
    sky = e.get("sky", ["#8fd3ff", "#e6f6ff"])
    far = as_color(e.get("far", "#7fb86a"))
    near = as_color(e.get("near", "#4f9a45"))
    rng = random.Random(e.get("seed", 1))
    cv.rrect(0, 0, W, H, 0, Gradient((0, 0), (0, H * 0.75), sky[0], sky[1]))

    def hills(base, amp, color, freq, phase):
        pts = [(0, H)]
        for i in range(41):
            x = W * i / 40
            y = base + amp * math.sin(freq * x / W * 2 * math.pi + phase) \
                + amp * 0.4 * math.sin(freq * 2.3 * x / W * 2 * math.pi + phase * 1.7)
            pts.append((x, y))
        pts.append((W, H))
        cv.poly(pts, color)

    def mountains(base, height, color, n, snow=None):
        pts = [(0, H), (0, base)]
        xs = sorted(rng.uniform(0, W) for _ in range(n))
        for x in xs:
            pts.append((x - W * 0.07, base))
            pts.append((x, base - height * rng.uniform(0.6, 1.0)))
            pts.append((x + W * 0.07, base))
        pts += [(W, base), (W, H)]
        cv.poly(pts, color)
        if snow:
            for k in range(len(xs)):
                px, py = pts[3 + 3 * k]
                cv.poly([(px, py), (px + W * 0.025, py + H * 0.06), (px - W * 0.025,
                                                                        py + H * 0.06)],
                        as_color(snow))

    def tree(x, y, s, color):
        cv.rrect(x - s * 0.08, y - s * 0.3, s * 0.16, s * 0.3, 0, hex_color("#6b4426"))
        cv.poly([(x - s * 0.35, y - s * 0.25), (x, y - s * 1.1), (x + s * 0.35, y - s * 0.25)],
                color)

    if e.get("sun"):
        cv.circle(W * 0.8, H * 0.22, H * 0.1, as_color(e["sun"]))
    if e.get("moon"):
        cv.circle(W * 0.78, H * 0.22, H * 0.16, with_alpha(e["moon"], 0.15))
        cv.circle(W * 0.78, H * 0.22, H * 0.09, as_color(e["moon"]))
        for _ in range(30):
            cv.circle(rng.uniform(0, W), rng.uniform(0, H * 0.5), rng.uniform(0.5, 1.3),
                      (1, 1, 1, rng.uniform(0.4, 0.9)))
    if e.get("clouds"):
        for _ in range(4):
            x, y = rng.uniform(0, W), rng.uniform(H * 0.1, H * 0.35)
            for k in range(3):
                cv.ellipse(x + k * 14 - 14, y + (4 if k != 1 else 0), 18, 9,
                           with_alpha(WHITE, 0.85))

    if kind in ("meadow", "forest", "swamp"):
        hills(H * 0.55, H * 0.06, far, 1.5, rng.uniform(0, 6))
        hills(H * 0.72, H * 0.05, near, 2.2, rng.uniform(0, 6))
        if kind == "forest":
            for _ in range(14):
                tree(rng.uniform(0, W), H * rng.uniform(0.7, 0.95), rng.uniform(36, 60),
                     shade(near, rng.uniform(-0.35, -0.1)))
        if kind == "swamp":
            cv.ellipse(W * 0.35, H * 0.86, W * 0.28, H * 0.07, as_color(e.get("water",
                                                                               "#4e6b5c")))
            for _ in range(6):
                x = rng.uniform(0, W)
                cv.line(x, H * 0.8, x + rng.uniform(-4, 4), H * 0.62, 2, shade(near, -0.4))
        if kind == "meadow":
            for _ in range(20):
                cv.circle(rng.uniform(0, W), H * rng.uniform(0.78, 0.98), 2.2,
                          as_color(rng.choice(["#ffffff", "#ffd84a", "#f49ac1"])))
    elif kind in ("mountain", "snow"):
        mountains(H * 0.7, H * 0.5, far, 5, snow=e.get("snow"))
        hills(H * 0.8, H * 0.04, near, 1.6, rng.uniform(0, 6))
        if kind == "snow":
            for _ in range(60):
                cv.circle(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(0.6, 1.6),
                          (1, 1, 1, 0.85))
            for _ in range(6):
                tree(rng.uniform(0, W), H * rng.uniform(0.85, 0.98), rng.uniform(30, 46),
                     hex_color("#2f6b57"))
    elif kind == "desert":
        hills(H * 0.62, H * 0.05, far, 1.2, 1.0)
        hills(H * 0.78, H * 0.06, near, 1.8, 2.0)
        for _ in range(4):
            x, y = rng.uniform(0, W), H * rng.uniform(0.8, 0.92)
            cc = hex_color("#4f9a45")
            cv.rrect(x - 3, y - 26, 6, 26, 3, cc)
            cv.rrect(x - 11, y - 18, 4, 10, 2, cc)
            cv.rrect(x + 7, y - 22, 4, 10, 2, cc)
            cv.rrect(x - 11, y - 10, 10, 4, 2, cc)
            cv.rrect(x + 1, y - 14, 10, 4, 2, cc)
    elif kind in ("cave", "crystal", "dungeon"):
        if kind == "dungeon":
            for row in range(8):
                for k in range(11):
                    off = 13 if row % 2 else 0
                    cv.rrect(k * 26 - off + 1, row * 18 + 1, 24, 16, 2,
                             shade(far, rng.uniform(-0.15, 0.1)))
            for x in (W * 0.25, W * 0.75):
                cv.rrect(x - 3, H * 0.3, 6, 14, 2, hex_color("#6b4426"))
                cv.ellipse(x, H * 0.27, 6, 10, hex_color("#ffb347"))
                cv.circle(x, H * 0.27, 26, (1.0, 0.7, 0.3, 0.15))
            cv.rrect(0, H * 0.8, W, H * 0.2, 0, near)
        else:
            cv.rrect(0, 0, W, H, 0, (0, 0, 0, 0.25))
            top = [(0, 0)] + [(W * i / 12, H * (0.12 + 0.1 * rng.random()) if i % 2 else
                               H * 0.04) for i in range(13)] + [(W, 0)]
            cv.poly(top, far)
            for i in range(7):
                x = rng.uniform(0, W)
                cv.poly([(x - 8, 0), (x + 8, 0), (x, H * rng.uniform(0.2, 0.4))], far)
            hills(H * 0.8, H * 0.05, near, 2.0, 0.5)
            if kind == "crystal":
                for _ in range(7):
                    x, y = rng.uniform(0, W), H * rng.uniform(0.78, 0.95)
                    s = rng.uniform(10, 22)
                    cc = as_color(e.get("accent", "#9b7bf0"))
                    cv.poly([(x - s * 0.3, y), (x - s * 0.3, y - s), (x, y - s * 1.5),
                             (x + s * 0.3, y - s), (x + s * 0.3, y)], cc)
                    cv.circle(x, y - s * 0.7, s * 1.2, with_alpha(cc, 0.15))
    elif kind == "volcano":
        cv.poly([(W * 0.2, H * 0.75), (W * 0.44, H * 0.25), (W * 0.56, H * 0.25),
                 (W * 0.8, H * 0.75)], far)
        cv.poly([(W * 0.44, H * 0.25), (W * 0.56, H * 0.25), (W * 0.53, H * 0.4),
                 (W * 0.5, H * 0.32), (W * 0.47, H * 0.42)], hex_color("#ff7a2f"))
        for k in range(4):
            cv.circle(W * (0.46 + 0.04 * k), H * (0.18 - 0.03 * k), 10 + 4 * k,
                      (0.3, 0.25, 0.25, 0.5))
        hills(H * 0.8, H * 0.04, near, 2.0, 0.5)
        cv.line(0, H * 0.9, W, H * 0.86, 4, hex_color("#ff7a2f"))
    elif kind == "ocean":
        cv.rrect(0, H * 0.55, W, H * 0.45, 0, Gradient((0, H * 0.55), (0, H), far, shade(far,
                                                                                       -0.3)))
        for _ in range(12):
            x, y = rng.uniform(0, W), H * rng.uniform(0.6, 0.95)
            cv.line(x, y, x + 14, y, 1.5, (1, 1, 1, 0.6))
        cv.ellipse(W * 0.25, H * 0.78, W * 0.2, H * 0.07, near)
        x = W * 0.25
        cv.line(x, H * 0.75, x + 6, H * 0.5, 3, hex_color("#8a5a2b"))
        for rot in (-2.6, -1.9, -1.2, -0.5):
            cv.ellipse(x + 6 + 12 * math.cos(rot), H * 0.5 + 6 * math.sin(rot), 14, 4,
                       hex_color("#4f9a45"), rot)
    elif kind == "castle":
        hills(H * 0.7, H * 0.04, far, 1.3, 0.2)
        cx = W * 0.55
        body = shade(as_color(e.get("accent", "#8d8a94")), 0)
        cv.rrect(cx - 50, H * 0.38, 100, H * 0.36, 0, body)
        for tx in (cx - 58, cx + 38):
            cv.rrect(tx, H * 0.24, 20, H * 0.5, 0, shade(body, -0.1))
            cv.poly([(tx - 4, H * 0.24), (tx + 10, H * 0.1), (tx + 24, H * 0.24)],
                    hex_color("#c2403a"))
        for k in range(5):
            cv.rrect(cx - 46 + k * 20, H * 0.34, 12, 8, 0, body)
        cv.rrect(cx - 12, H * 0.56, 24, H * 0.18, 10, shade(body, -0.5))
        hills(H * 0.82, H * 0.03, near, 2.0, 0.5)
    elif kind == "sky":
        for (x, y, w_) in ((W * 0.25, H * 0.55, 70), (W * 0.7, H * 0.4, 90), (W * 0.5, H * 0.8,
                                                                               60)):
            cv.ellipse(x, y, w_ * 0.5, 10, near)
            cv.poly([(x - w_ * 0.45, y), (x + w_ * 0.45, y), (x, y + 28)], shade(far, -0.3))
            tree(x - w_ * 0.15, y - 4, 26, shade(near, -0.3))
    if e.get("tint"):
        cv.rrect(0, 0, W, H, 0, as_color(e["tint"]))
    if kind == "coming_soon":
        cv.rrect(0, 0, W, H, 0, Gradient((0, 0), (0, H), "#3a3550", "#1d1a2a"))
        for _ in range(40):
            cv.circle(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(0.5, 1.4),
                      (1, 1, 1, rng.uniform(0.2, 0.7)))
        # a big question mark
        pts = [(W / 2 + 26 * math.cos(a), H * 0.38 + 24 * math.sin(a))
               for a in [math.radians(190 + 250 * i / 24) for i in range(25)]]
        pts += [(W / 2, H * 0.62)]
        cv.polyline(pts, 14, with_alpha(WHITE, 0.85))
        cv.circle(W / 2, H * 0.8, 8, with_alpha(WHITE, 0.85))
    # frame edge darkening for depth
    cv.rrect_frame(0, 0, W, H, 0, 3, (0, 0, 0, 0.25))


# ------------------------------------------------------------ inline text icons

def d_emoji(cv, e):
    """Tiny icons laid into help text; kept to bold, simple silhouettes."""
    c = col(e, "color", "#ffffff")
    g = e["glyph"]
    if g == "coin_e":
        cv.circle(0.5, 0.5, 0.46, OUT)
        cv.circle(0.5, 0.5, 0.36, c)
        cv.rrect(0.44, 0.3, 0.12, 0.4, 0.05, shade(c, -0.35))
        return
    if g == "gem_e":
        cv.poly([(0.5, 0.94), (0.02, 0.38), (0.24, 0.1), (0.76, 0.1), (0.98, 0.38)], OUT)
        cv.poly([(0.5, 0.8), (0.14, 0.38), (0.3, 0.2), (0.7, 0.2), (0.86, 0.38)], c)
        return
    if g in ("tapL", "tapR"):
        cv.rrect(0.04, 0.04, 0.92, 0.92, 0.2, OUT)
        left = g == "tapL"
        cv.rrect(0.14 if left else 0.52, 0.14, 0.34, 0.72, 0.1, c)
        cv.rrect(0.52 if left else 0.14, 0.14, 0.34, 0.72, 0.1, with_alpha(WHITE, 0.25))
        return
    # a coloured silhouette with a dark rim reads better at this size than a
    # symbol on a disc
    for dx, dy in ((-0.07, 0), (0.07, 0), (0, -0.07), (0, 0.07), (0.05, 0.05),
                   (-0.05, 0.05), (0.05, -0.05), (-0.05, -0.05)):
        glyph(cv, g, OUT, 0.5 + dx, 0.5 + dy, 1.0)
    glyph(cv, g, c, 0.5, 0.5, 1.0)


# ------------------------------------------------------------ title screen

# 5 x 7 block letters of the title logo; "#" is one block.
BLOCK_FONT = {
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
}


def block_cells(word, x, y, s, gap):
    """The top-left corners (and rows) of the blocks of a word of block letters."""
    cells = []
    for ch in word:
        rows = BLOCK_FONT[ch]
        for j, line in enumerate(rows):
            for i, c in enumerate(line):
                if c == "#":
                    cells.append((x + i * s, y + j * s, j))
        x += (len(rows[0]) + gap) * s
    return cells


def block_word(cv, word, x, y, s, gap, top0, top1, side):
    """A word of bevelled blocks joined by one dark outline; the top colour runs from top0
    (first row) to top1 (last row)."""
    cells = block_cells(word, x, y, s, gap)
    ow = s * 0.16
    for (cx, cy, _) in cells:
        cv.rrect(cx - ow, cy - ow + s * 0.08, s + 2 * ow, s + 2 * ow, s * 0.3, with_alpha(OUT, 0.35))
    for (cx, cy, _) in cells:
        cv.rrect(cx - ow, cy - ow, s + 2 * ow, s + 2 * ow, s * 0.3, OUT)
    for (cx, cy, row) in cells:
        t = row / 6.0
        k = s * 0.92
        ox = (s - k) / 2
        cv.rrect(cx + ox, cy + ox, k, k, k * 0.2, shade(side, -0.1 * t))
        cv.rrect(cx + ox, cy + ox, k, k * 0.76, k * 0.2, mix(top0, top1, t))
        cv.rrect(cx + ox + k * 0.14, cy + ox + k * 0.12, k * 0.4, k * 0.16, k * 0.08,
                 with_alpha(WHITE, 0.55))


def d_title_logo(cv, e):
    """The game's name in bevelled blocks: BLOCK over RUN, with speed lines."""
    W = cv.w / cv.unit
    s1 = e.get("cell", 18)
    w1 = (5 * 5 + 4) * s1
    x1 = (W - w1) / 2
    block_word(cv, "BLOCK", x1, 8, s1, 1, "#ffe066", "#ff9f1c", "#c8581a")
    s2 = s1 * 1.2
    w2 = (3 * 5 + 2) * s2
    x2 = (W - w2) / 2 + s2 * 0.9
    y2 = 8 + 7 * s1 + 16
    for k, (yy, ln) in enumerate(((1.5, 2.8), (3.5, 3.6), (5.5, 2.4))):
        cv.line(x2 - s2 * (ln + 0.7), y2 + yy * s2, x2 - s2 * 0.8, y2 + yy * s2, s2 * 0.5, OUT)
        cv.line(x2 - s2 * (ln + 0.7), y2 + yy * s2, x2 - s2 * 0.8, y2 + yy * s2, s2 * 0.3,
                hex_color("#fff4d6"))
    block_word(cv, "RUN", x2, y2, s2, 1, "#ff7b7b", "#e63946", "#8f1d28")


def d_studio_logo(cv, e):
    """The maker's mark: three rising blocks and a spark inside a ring."""
    teal, coral, ink = hex_color("#1f9e9a"), hex_color("#ff7a59"), hex_color("#24303f")
    cv.ring(0.5, 0.5, 0.47, 0.41, ink)
    cv.circle(0.5, 0.5, 0.40, hex_color("#fbf7ef"))
    base = 0.70
    for (x, h), c in zip(((0.25, 0.16), (0.41, 0.27), (0.57, 0.38)),
                         (teal, hex_color("#f4b942"), coral)):
        cv.rrect(x, base - h, 0.15, h, 0.035, ink)
        cv.rrect(x + 0.02, base - h + 0.02, 0.11, h - 0.04, 0.025, c)
    cv.poly(star_pts(0.70, 0.27, 0.075, 0.03, 4, -90.0), coral)
    cv.rrect(0.22, base + 0.025, 0.56, 0.035, 0.017, ink)


def d_title_bg(cv, e):
    """The title's backdrop: a morning sky over hills and a block-built ground."""
    W, H = cv.w / cv.unit, cv.h / cv.unit
    rng = random.Random(e.get("seed", 7))
    cv.rrect(0, 0, W, H, 0, Gradient((0, 0), (0, H * 0.62), "#3fa9e6", "#c9efff"))
    cv.circle(W * 0.78, H * 0.14, W * 0.16, with_alpha("#fff6c8", 0.25))
    cv.circle(W * 0.78, H * 0.14, W * 0.09, hex_color("#fff3b0"))
    for _ in range(5):
        x, y = rng.uniform(-20, W), rng.uniform(H * 0.06, H * 0.4)
        sc = rng.uniform(0.7, 1.3)
        for k in range(4):
            cv.ellipse(x + (k - 1.5) * 20 * sc, y + (0 if k in (1, 2) else 6 * sc),
                       24 * sc, 12 * sc, with_alpha(WHITE, 0.8))

    def hills(base, amp, color, freq, phase):
        pts = [(0, H)]
        for i in range(49):
            x = W * i / 48
            y = base + amp * math.sin(freq * x / W * 2 * math.pi + phase) \
                + amp * 0.35 * math.sin(freq * 2.7 * x / W * 2 * math.pi + phase * 1.3)
            pts.append((x, y))
        pts.append((W, H))
        cv.poly(pts, color)

    hills(H * 0.56, H * 0.035, hex_color("#8ccf8a"), 1.3, 0.8)
    hills(H * 0.62, H * 0.03, hex_color("#5fb36a"), 2.1, 2.4)

    cell = W / 9.0
    ground = H * 0.68
    soil, soil_dark = hex_color("#6b4630"), hex_color("#4e3222")
    grass, grass_dark = hex_color("#67c23a"), hex_color("#3e8e2a")
    # Steps of blocks rising to the right, as a run would climb them.
    heights = [0, 0, 1, 1, 0, 2, 2, 1, 3]
    for i, hgt in enumerate(heights):
        x = i * cell
        top = ground - hgt * cell
        cv.rrect(x, top, cell, H - top, 0, soil)
        for j in range(int((H - top) / cell) + 1):
            y = top + j * cell
            cv.rrect_frame(x + 1, y + 1, cell - 2, cell - 2, cell * 0.12, 2.5, soil_dark)
            if rng.random() < 0.25:
                cv.circle(x + cell * rng.uniform(0.3, 0.7), y + cell * rng.uniform(0.3, 0.7),
                          cell * 0.07, shade(soil, 0.18))
        cv.rrect(x, top - cell * 0.05, cell, cell * 0.28, cell * 0.1, grass)
        cv.rrect(x, top + cell * 0.17, cell, cell * 0.08, 0, grass_dark)
    # A trail of coins over the steps, where a jump would carry the runner.
    for (bx, by) in ((1.6, 1.5), (2.5, 2.3), (3.4, 2.6), (4.3, 2.4), (5.5, 3.3), (6.5, 3.6)):
        x, y = bx * cell, ground - by * cell
        cv.circle(x, y, cell * 0.2, OUT)
        cv.circle(x, y, cell * 0.15, hex_color("#ffd23f"))
        cv.ellipse(x - cell * 0.04, y - cell * 0.05, cell * 0.05, cell * 0.08, with_alpha(WHITE, 0.7))
    # One block floating where the logo leaves the sky free.
    x, y = 0.6 * cell, ground - 3.9 * cell
    cv.rrect(x - 2, y - 2, cell + 4, cell + 4, cell * 0.16, OUT)
    cv.rrect(x, y, cell, cell, cell * 0.14, hex_color("#f4a261"))
    cv.rrect(x, y, cell, cell * 0.74, cell * 0.14, hex_color("#ffc36b"))
    # Darken toward the bottom so light text stays readable there.
    cv.rrect(0, H * 0.72, W, H * 0.28, 0, Gradient((0, H * 0.72), (0, H), (0, 0, 0, 0.0),
                                                   (0.08, 0.04, 0.02, 0.55)))


def d_loading_dot(cv, e):
    c = col(e, "color", "#ffffff")
    cv.circle(0.5, 0.52, 0.44, with_alpha(OUT, 0.45))
    cv.circle(0.5, 0.5, 0.38, c)
    cv.circle(0.42, 0.4, 0.12, with_alpha(WHITE, 0.7))


DRAWERS = {name[2:]: fn for name, fn in globals().items()
           if name.startswith("d_") and callable(fn)}
