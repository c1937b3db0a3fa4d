"""A small anti-aliased rasteriser and PNG writer (standard library only).

Shapes are filled by scanline on a supersampled canvas (every shape becomes
polygon contours, filled even-odd), then averaged down, which gives smooth
edges. Colours are premultiplied while drawing so blending and the final
averaging stay correct for transparent pixels.
"""

import math
import struct
import zlib


def hex_color(text, alpha=1.0):
    """'#rrggbb' or '#rrggbbaa' -> (r, g, b, a) floats in 0..1."""
    t = text.lstrip("#")
    r, g, b = (int(t[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    a = int(t[6:8], 16) / 255.0 if len(t) >= 8 else 1.0
    return (r, g, b, a * alpha)


def as_color(c):
    if isinstance(c, str):
        return hex_color(c)
    if len(c) == 3:
        return (c[0], c[1], c[2], 1.0)
    return tuple(c)


def mix(c1, c2, t):
    c1, c2 = as_color(c1), as_color(c2)
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(c, k):
    """k > 0 lightens toward white, k < 0 darkens toward black."""
    c = as_color(c)
    if k >= 0:
        return (c[0] + (1 - c[0]) * k, c[1] + (1 - c[1]) * k, c[2] + (1 - c[2]) * k, c[3])
    k = -k
    return (c[0] * (1 - k), c[1] * (1 - k), c[2] * (1 - k), c[3])


def with_alpha(c, a):
    c = as_color(c)
    return (c[0], c[1], c[2], c[3] * a)


class Gradient:
    """A linear gradient from point p0 (colour c0) to p1 (colour c1)."""

    def __init__(self, p0, p1, c0, c1):
        self.p0, self.c0, self.c1 = p0, as_color(c0), as_color(c1)
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        d2 = dx * dx + dy * dy or 1.0
        self.dx, self.dy = dx / d2, dy / d2

    def at(self, x, y):
        t = (x - self.p0[0]) * self.dx + (y - self.p0[1]) * self.dy
        t = 0.0 if t < 0 else 1.0 if t > 1 else t
        return tuple(a + (b - a) * t for a, b in zip(self.c0, self.c1))


class Canvas:
    """RGBA canvas of w x h pixels drawn at `ss` samples per pixel side."""

    def __init__(self, w, h, ss=4, unit=1.0):
        self.w, self.h, self.ss = w, h, ss
        self.unit = unit
        self.k = ss * unit  # samples per drawing unit
        self.sw, self.sh = w * ss, h * ss
        n = self.sw * self.sh
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n
        self.clip = None  # optional list of contours limiting drawing

    # -- filling -----------------------------------------------------------

    def fill(self, contours, paint, union=False):
        """Fills polygon contours (lists of (x, y) in units).

        By default the even-odd rule applies, so an inner contour cuts a hole.
        With union, every contour is turned to the same orientation and the
        non-zero rule applies: the result is the union of all contours."""
        ss = self.k
        edges = []
        ymin, ymax = 1e9, -1e9
        for pts in contours:
            if union and signed_area(pts) < 0:
                pts = pts[::-1]
            n = len(pts)
            for i in range(n):
                x0, y0 = pts[i]
                x1, y1 = pts[(i + 1) % n]
                x0, y0, x1, y1 = x0 * ss, y0 * ss, x1 * ss, y1 * ss
                if y0 == y1:
                    continue
                wind = 1
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                    wind = -1
                edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), wind))
                ymin = min(ymin, y0)
                ymax = max(ymax, y1)
        if not edges:
            return
        row0 = max(0, int(math.floor(ymin)))
        row1 = min(self.sh - 1, int(math.ceil(ymax)))
        grad = paint if isinstance(paint, Gradient) else None
        solid = None if grad else as_color(paint)
        for row in range(row0, row1 + 1):
            yc = row + 0.5
            xs = [(x0 + (yc - y0) * k, w) for (y0, y1, x0, k, w) in edges if y0 <= yc < y1]
            if len(xs) < 2:
                continue
            xs.sort()
            base = row * self.sw
            if union:
                spans = []
                count = 0
                for x, w in xs:
                    before = count
                    count += w
                    if before == 0 and count != 0:
                        start = x
                    elif before != 0 and count == 0:
                        spans.append((start, x))
            else:
                spans = [(xs[j][0], xs[j + 1][0]) for j in range(0, len(xs) - 1, 2)]
            for xa, xb in spans:
                a = max(0, int(math.ceil(xa - 0.5)))
                b = min(self.sw - 1, int(math.floor(xb - 0.5)))
                if b < a:
                    continue
                self._span(base, row, a, b, solid, grad)

    def _span(self, base, row, a, b, solid, grad):
        R, G, B, A = self.r, self.g, self.b, self.a
        if solid is not None and grad is None:
            cr, cg, cb, ca = solid
            if ca >= 0.999:
                n = b - a + 1
                R[base + a:base + b + 1] = [cr] * n
                G[base + a:base + b + 1] = [cg] * n
                B[base + a:base + b + 1] = [cb] * n
                A[base + a:base + b + 1] = [1.0] * n
                return
            pr, pg, pb, inv = cr * ca, cg * ca, cb * ca, 1.0 - ca
            for i in range(base + a, base + b + 1):
                R[i] = pr + R[i] * inv
                G[i] = pg + G[i] * inv
                B[i] = pb + B[i] * inv
                A[i] = ca + A[i] * inv
            return
        ss = self.k
        y = (row + 0.5) / ss
        for x in range(a, b + 1):
            cr, cg, cb, ca = grad.at((x + 0.5) / ss, y)
            i = base + x
            inv = 1.0 - ca
            R[i] = cr * ca + R[i] * inv
            G[i] = cg * ca + G[i] * inv
            B[i] = cb * ca + B[i] * inv
            A[i] = ca + A[i] * inv

    # -- shapes --------------------------------------------------------------

    def poly(self, pts, paint):
        self.fill([pts], paint)

    def circle(self, cx, cy, r, paint):
        self.fill([circle_pts(cx, cy, r)], paint)

    def ellipse(self, cx, cy, rx, ry, paint, rot=0.0):
        self.fill([ellipse_pts(cx, cy, rx, ry, rot)], paint)

    def ring(self, cx, cy, r_out, r_in, paint):
        self.fill([circle_pts(cx, cy, r_out), circle_pts(cx, cy, r_in)], paint)

    def rrect(self, x, y, w, h, r, paint):
        self.fill([rrect_pts(x, y, w, h, r)], paint)

    def rrect_frame(self, x, y, w, h, r, width, paint):
        self.fill([rrect_pts(x, y, w, h, r),
                   rrect_pts(x + width, y + width, w - 2 * width, h - 2 * width,
                             max(0.0, r - width))], paint)

    def line(self, x0, y0, x1, y1, width, paint, cap=True):
        contours = [quad_pts(x0, y0, x1, y1, width)]
        if cap:
            contours += [circle_pts(x0, y0, width / 2), circle_pts(x1, y1, width / 2)]
        self.fill(contours, paint, union=True)

    def polyline(self, pts, width, paint, closed=False):
        """A stroked path with round joins and caps, filled as one union so a
        translucent stroke does not darken where its pieces overlap."""
        segs = list(zip(pts, pts[1:] + (pts[:1] if closed else [])))
        contours = [circle_pts(x, y, width / 2, 24) for (x, y) in pts]
        for (x0, y0), (x1, y1) in segs:
            contours.append(quad_pts(x0, y0, x1, y1, width))
        self.fill(contours, paint, union=True)

    # -- output --------------------------------------------------------------

    def pixels(self):
        """Averages the samples down; returns rows of (r, g, b, a) bytes."""
        ss, sw = self.ss, self.sw
        k = 1.0 / (ss * ss)
        rows = []
        R, G, B, A = self.r, self.g, self.b, self.a
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                sr = sg = sb = sa = 0.0
                for yy in range(y * ss, y * ss + ss):
                    base = yy * sw + x * ss
                    for i in range(base, base + ss):
                        sr += R[i]
                        sg += G[i]
                        sb += B[i]
                        sa += A[i]
                sa *= k
                if sa <= 0.0:
                    row += b"\0\0\0\0"
                    continue
                inv = k / sa
                row += bytes((to_byte(sr * inv), to_byte(sg * inv), to_byte(sb * inv),
                              to_byte(sa)))
            rows.append(row)
        return rows


def to_byte(v):
    v = int(round(v * 255.0))
    return 0 if v < 0 else 255 if v > 255 else v


def signed_area(pts):
    n = len(pts)
    return 0.5 * sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1]
                     for i in range(n))


def quad_pts(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    d = math.hypot(dx, dy) or 1e-6
    nx, ny = -dy / d * width / 2, dx / d * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def circle_pts(cx, cy, r, n=None):
    n = n or 72
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def ellipse_pts(cx, cy, rx, ry, rot=0.0, n=None):
    n = n or 72
    c, s = math.cos(rot), math.sin(rot)
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def rrect_pts(x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    if r <= 0.01:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    pts = []
    steps = 12
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
                       (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def transform(pts, dx=0.0, dy=0.0, scale=1.0, rot=0.0, cx=0.0, cy=0.0):
    """Rotates (degrees) and scales around (cx, cy), then moves by (dx, dy)."""
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for x, y in pts:
        x, y = (x - cx) * scale, (y - cy) * scale
        out.append((cx + x * c - y * s + dx, cy + x * s + y * c + dy))
    return out


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw += b"\0" + row
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
