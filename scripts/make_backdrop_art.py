#!/usr/bin/env python3
"""Draws the stage surroundings: sky pictures, parallax backdrop strips, plant parts and floors.

Writes, in the flat style of scripts/make_art.py (soft gradients, plain shapes, a lighter rim on
near ground, dark outlines only on the small props), these sprite decks:

  assets/Images/sky.png/.json               nine sky pictures: <weather>_<step>, 8 x 14 units
  assets/Images/Backdrops/<deck>.png/.json  strips far, mid, near for every stage deck, 8 units
                                            wide, bottom pivot, seamless when laid side by side
  assets/Images/plants.png/.json            stems (vertical, read top to bottom) and leaves
                                            (pivot at the stalk)
  assets/Images/floors.png/.json            moving floor platforms

Backdrop strips are packed with their edge pixels repeated into the padding, so filtering never
draws a seam between two copies. Standard library only (the rasteriser of scripts/art) and
deterministic: running it again rewrites the same bytes.
Usage: python3 scripts/make_backdrop_art.py [--only sky|backdrops|plants|floors] [--out DIR]
"""

import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "art"))

from raster import (Canvas, Gradient, as_color, hex_color, mix, shade,  # noqa: E402
                    with_alpha, write_png)

ASSETS = os.path.join(HERE, "..", "assets")
OUT = hex_color("#2a2035")  # the icons' outline colour
WHITE = (1.0, 1.0, 1.0, 1.0)
PAD = 2

# Pictures are drawn in design units and rendered at SCALE pixels per unit.
SKY_W, SKY_H, SKY_SCALE = 256, 448, 1.5       # 384 x 672 px at 48 px per world unit: 8 x 14 units
SKY_PPU = 48
STRIP_W, STRIP_SCALE = 400, 1.28              # 512 px at 64 px per world unit: 8 units wide
STRIP_PPU = 64
STRIP_H = {"far": 340, "mid": 270, "near": 200}  # 6.8, 5.4 and 4 units; bottoms 6 units below the camera


# ------------------------------------------------------------------ shared shapes

def periodic(x, W, terms, phase):
    """A profile that repeats every W: a sum of sines with whole frequencies."""
    y = 0.0
    for k, (freq, amp) in enumerate(terms):
        y += amp * math.sin(2 * math.pi * freq * x / W + phase * (k + 1.3))
    return y


def ridge(cv, W, H, base, terms, paint, phase=0.0, steps=80):
    pts = [(0, H + 2)]
    for i in range(steps + 1):
        x = W * i / steps
        pts.append((x, base + periodic(x, W, terms, phase)))
    pts.append((W, H + 2))
    cv.poly(pts, paint)
    return pts


def ridge_rim(cv, W, base, terms, paint, width, phase=0.0, steps=80):
    """A lighter band along the top of a ridge (grass or snow on its crest)."""
    pts = [(W * i / steps, base + periodic(W * i / steps, W, terms, phase)) for i in range(steps + 1)]
    cv.polyline(pts, width, paint)


def wrapped(W, x, fn, margin=80):
    """Draws a feature at x, and again one strip width away when it reaches over an edge."""
    fn(x)
    if x < margin:
        fn(x + W)
    if x > W - margin:
        fn(x - W)


def spread(rng, W, n, jitter=0.35):
    """n x positions spread evenly over the strip with some jitter (even spread keeps the wrap
    looking like the rest)."""
    step = W / n
    return [step * (i + 0.5 + rng.uniform(-jitter, jitter)) for i in range(n)]


def pine(cv, x, y, s, color, snow=None):
    cv.rrect(x - s * 0.07, y - s * 0.28, s * 0.14, s * 0.3, 0, hex_color("#5b3b25"))
    for k in range(3):
        yy = y - s * (0.25 + 0.28 * k)
        ww = s * (0.42 - 0.1 * k)
        cv.poly([(x - ww, yy), (x, yy - s * 0.42), (x + ww, yy)], shade(color, 0.06 * k))
        if snow:
            cv.poly([(x - ww * 0.45, yy - s * 0.23), (x, yy - s * 0.42), (x + ww * 0.45, yy - s * 0.23)],
                    as_color(snow))


def round_tree(cv, x, y, s, color):
    cv.rrect(x - s * 0.08, y - s * 0.45, s * 0.16, s * 0.47, s * 0.04, hex_color("#6b4426"))
    cv.circle(x, y - s * 0.7, s * 0.36, color)
    cv.circle(x - s * 0.22, y - s * 0.55, s * 0.24, color)
    cv.circle(x + s * 0.24, y - s * 0.57, s * 0.25, color)
    cv.circle(x - s * 0.1, y - s * 0.82, s * 0.14, shade(color, 0.18))


def cloud(cv, x, y, s, paint):
    for (dx, dy, r) in ((-0.9, 0.15, 0.55), (-0.3, -0.2, 0.75), (0.4, -0.05, 0.65), (1.0, 0.2, 0.45)):
        cv.ellipse(x + dx * s, y + dy * s, r * s * 1.25, r * s, paint)
    cv.rrect(x - 1.3 * s, y + 0.05 * s, 2.6 * s, 0.55 * s, 0.27 * s, paint)


def cactus(cv, x, y, s, color):
    cv.rrect(x - s * 0.11, y - s, s * 0.22, s, s * 0.11, color)
    cv.rrect(x - s * 0.42, y - s * 0.72, s * 0.16, s * 0.36, s * 0.08, color)
    cv.rrect(x - s * 0.42, y - s * 0.44, s * 0.36, s * 0.14, s * 0.07, color)
    cv.rrect(x + s * 0.26, y - s * 0.82, s * 0.16, s * 0.38, s * 0.08, color)
    cv.rrect(x + s * 0.06, y - s * 0.52, s * 0.36, s * 0.14, s * 0.07, color)
    cv.rrect(x - s * 0.03, y - s * 0.95, s * 0.05, s * 0.85, s * 0.02, shade(color, 0.15))


def crystal(cv, x, y, s, color):
    cv.circle(x, y - s * 0.6, s * 1.1, with_alpha(color, 0.14))
    cv.poly([(x - s * 0.28, y), (x - s * 0.28, y - s * 0.8), (x, y - s * 1.25), (x + s * 0.28, y - s * 0.8),
             (x + s * 0.28, y)], color)
    cv.poly([(x, y), (x, y - s * 1.25), (x + s * 0.28, y - s * 0.8), (x + s * 0.28, y)], shade(color, -0.2))


def column(cv, x, y, w, h, color, broken=False, rng=None):
    top = y - h
    cv.rrect(x - w / 2, top, w, h, 0, color)
    for k in range(1, 4):
        cv.rrect(x - w / 2 + w * k / 4 - 1, top + 6, 2, h - 12, 0, shade(color, -0.12))
    if broken:
        jag = [(x - w / 2, top), (x - w / 4, top - 7), (x, top + 3), (x + w / 5, top - 9), (x + w / 2, top)]
        cv.poly(jag + [(x + w / 2, top + 2), (x - w / 2, top + 2)], color)
    else:
        cv.rrect(x - w * 0.7, top - 8, w * 1.4, 10, 2, shade(color, 0.08))
    cv.rrect(x - w * 0.7, y - 8, w * 1.4, 8, 2, shade(color, -0.08))


# ------------------------------------------------------------------ backdrops

def backdrop_meadow(cv, layer, W, H, rng):
    if layer == "far":
        ridge(cv, W, H, H * 0.34, [(1, 16), (3, 7)], hex_color("#a9dcae"), 0.4)
        ridge(cv, W, H, H * 0.46, [(2, 12), (5, 4)], hex_color("#8ccf8a"), 1.7)
    elif layer == "mid":
        terms = [(2, 14), (3, 6)]
        ridge(cv, W, H, H * 0.4, terms, hex_color("#5fb36a"), 2.4)
        for x in spread(rng, W, 5):
            y = H * 0.4 + periodic(x, W, terms, 2.4) + 10
            wrapped(W, x, lambda xx, y=y, s=rng.uniform(44, 60): round_tree(cv, xx, y, s, hex_color("#3f9a52")))
        ridge_rim(cv, W, H * 0.4, terms, with_alpha("#8ddc7e", 0.9), 5, 2.4)
    else:
        terms = [(2, 8), (4, 4)]
        ridge(cv, W, H, H * 0.3, terms, hex_color("#4a9f45"), 0.9)
        ridge_rim(cv, W, H * 0.3, terms, hex_color("#79c95a"), 7, 0.9)
        ridge(cv, W, H, H * 0.62, [(3, 5), (1, 4)], hex_color("#3d8a3c"), 1.9)
        for x in spread(rng, W, 36, 0.45):
            y = H * 0.3 + periodic(x, W, terms, 0.9) + rng.uniform(14, 60)
            c = rng.choice(["#ffffff", "#ffd84a", "#f49ac1", "#ffb0d0"])
            wrapped(W, x, lambda xx, y=y, c=c: (cv.circle(xx, y, 3.2, as_color(c)),
                                                 cv.circle(xx, y, 1.2, hex_color("#ffef9a"))), 8)


def backdrop_cave(cv, layer, W, H, rng):
    if layer == "far":
        pts = [(0, H + 2)]
        for i in range(33):
            x = W * i / 32
            up = H * (0.12 + 0.14 * ((i * 7) % 5) / 4.0) if i % 2 else H * 0.36
            pts.append((x, up + periodic(x, W, [(1, 10)], 0.3)))
        pts[-1] = (W, pts[1][1])
        pts.append((W, H + 2))
        cv.poly(pts, hex_color("#4b3f63"))
        ridge(cv, W, H, H * 0.55, [(2, 12), (5, 5)], hex_color("#3d3354"), 1.1)
        for x in spread(rng, W, 6):
            wrapped(W, x, lambda xx, s=rng.uniform(12, 20): crystal(cv, xx, H * 0.58 + periodic(xx, W, [(2, 12), (5, 5)], 1.1) + 6, s,
                                                                     hex_color("#9b7bf0")))
    elif layer == "mid":
        terms = [(2, 16), (3, 7)]
        ridge(cv, W, H, H * 0.4, terms, hex_color("#4f5a48"), 0.6)
        ridge_rim(cv, W, H * 0.4, terms, hex_color("#6f9a52"), 6, 0.6)
        for x in spread(rng, W, 4):
            y = H * 0.4 + periodic(x, W, terms, 0.6) + 18
            wrapped(W, x, lambda xx, y=y: crystal(cv, xx, y, 18, hex_color("#7fd7e8")))
    else:
        terms = [(3, 7), (5, 3)]
        ridge(cv, W, H, H * 0.32, terms, hex_color("#3b4337"), 2.2)
        ridge_rim(cv, W, H * 0.32, terms, hex_color("#5f8c45"), 7, 2.2)
        for x in spread(rng, W, 7):
            y = H * 0.32 + periodic(x, W, terms, 2.2) + 8

            def shroom(xx, y=y, s=rng.uniform(10, 16), c=rng.choice(["#e86a5c", "#f0a04b", "#b48ae8"])):
                cv.rrect(xx - s * 0.18, y - s * 0.9, s * 0.36, s * 0.95, s * 0.15, hex_color("#efe3cf"))
                cv.ellipse(xx, y - s * 0.9, s * 0.7, s * 0.42, hex_color(c))
                cv.circle(xx - s * 0.25, y - s * 1.0, s * 0.1, with_alpha(WHITE, 0.8))
            wrapped(W, x, shroom, 20)


def backdrop_ruins(cv, layer, W, H, rng):
    if layer == "far":
        ridge(cv, W, H, H * 0.5, [(1, 8), (3, 4)], hex_color("#9fb0c8"), 0.5)
        for x in spread(rng, W, 5):
            h = rng.uniform(60, 120)
            wrapped(W, x, lambda xx, h=h, b=rng.random() < 0.5: column(cv, xx, H * 0.52, 20, h, hex_color("#aab8cc"), b))
        cv.rrect(0, H * 0.5, W, H * 0.5 + 2, 0, hex_color("#9fb0c8"))
    elif layer == "mid":
        terms = [(2, 8), (1, 6)]
        ridge(cv, W, H, H * 0.55, terms, hex_color("#7f9a74"), 1.3)
        # A broken arcade across the strip.
        x0 = rng.uniform(40, 120)
        for k in range(4):
            x = x0 + k * 62
            wrapped(W, x, lambda xx, k=k: column(cv, xx, H * 0.58, 26, 150 - (k % 3) * 30, hex_color("#b9b3a8"),
                                                  k == 3))
        for k in range(3):
            ax = x0 + k * 62 + 31
            wrapped(W, ax, lambda xx, k=k: (cv.rrect(xx - 45, H * 0.58 - 150 + (k % 2) * 0, 90, 18, 3,
                                                      hex_color("#c8c2b6")) if k < 2 else None))
        ridge_rim(cv, W, H * 0.55, terms, hex_color("#9fbd86"), 5, 1.3)
    else:
        terms = [(2, 6), (5, 3)]
        ridge(cv, W, H, H * 0.35, terms, hex_color("#5d7d52"), 0.2)
        ridge_rim(cv, W, H * 0.35, terms, hex_color("#88b267"), 7, 0.2)
        for x in spread(rng, W, 5):
            y = H * 0.35 + periodic(x, W, terms, 0.2) + 12
            wrapped(W, x, lambda xx, y=y, s=rng.uniform(16, 26), r=rng.uniform(-0.4, 0.4): (
                cv.rrect(xx - s, y - s * 0.8, s * 2, s * 0.9, 4, hex_color("#a8a196")),
                cv.rrect(xx - s, y - s * 0.8, s * 2, s * 0.25, 4, hex_color("#c4bdb1"))), 40)


def backdrop_desert(cv, layer, W, H, rng):
    if layer == "far":
        ridge(cv, W, H, H * 0.5, [(1, 10), (2, 6)], hex_color("#f3cf98"), 0.8)
        for x in spread(rng, W, 2, 0.2):
            def mesa(xx, w=rng.uniform(70, 110), h=rng.uniform(50, 80)):
                base = H * 0.52
                cv.poly([(xx - w, base), (xx - w * 0.75, base - h), (xx + w * 0.7, base - h), (xx + w, base)],
                        hex_color("#e0a86e"))
                cv.rrect(xx - w * 0.75, base - h, w * 1.45, 8, 2, hex_color("#eab985"))
            wrapped(W, x, mesa, 120)
        cv.rrect(0, H * 0.52, W, H * 0.48 + 2, 0, hex_color("#f3cf98"))
    elif layer == "mid":
        terms = [(2, 14), (3, 5)]
        ridge(cv, W, H, H * 0.42, terms, hex_color("#e8b56c"), 1.9)
        ridge_rim(cv, W, H * 0.42, terms, hex_color("#f6d39a"), 5, 1.9)
        for x in spread(rng, W, 4):
            y = H * 0.42 + periodic(x, W, terms, 1.9) + 16
            wrapped(W, x, lambda xx, y=y, s=rng.uniform(34, 48): cactus(cv, xx, y, s, hex_color("#4f9a45")))
    else:
        terms = [(2, 9), (3, 4)]
        ridge(cv, W, H, H * 0.3, terms, hex_color("#d99a55"), 0.3)
        ridge_rim(cv, W, H * 0.3, terms, hex_color("#ecbd7b"), 7, 0.3)
        for x in spread(rng, W, 6):
            y = H * 0.3 + periodic(x, W, terms, 0.3) + rng.uniform(20, 70)
            wrapped(W, x, lambda xx, y=y, s=rng.uniform(6, 12): (
                cv.ellipse(xx, y, s * 1.4, s * 0.8, hex_color("#b7793f")),
                cv.ellipse(xx - s * 0.3, y - s * 0.3, s * 0.6, s * 0.3, hex_color("#c98d50"))), 20)


def backdrop_snow(cv, layer, W, H, rng):
    if layer == "far":
        pts = [(0, H + 2)]
        xs = spread(rng, W, 4, 0.2)
        peaks = []
        for x in xs:
            peaks.append((x, H * rng.uniform(0.08, 0.22)))
        base = H * 0.55
        profile = []
        for i in range(161):
            x = W * i / 160
            y = base
            for (px, py) in peaks:
                for off in (-W, 0, W):
                    d = abs(x - (px + off))
                    y = min(y, py + d * 1.25)
            profile.append((x, y))
        cv.poly([(0, H + 2)] + profile + [(W, H + 2)], hex_color("#8fa3c4"))
        for (px, py) in peaks:
            def cap(xx, py=py):
                cv.poly([(xx, py), (xx - 36, py + 45), (xx - 18, py + 38), (xx - 4, py + 50), (xx + 14, py + 36),
                         (xx + 36, py + 45)], hex_color("#f4f8ff"))
            wrapped(W, px, cap)
        ridge(cv, W, H, H * 0.6, [(2, 8), (3, 3)], hex_color("#b9c8de"), 0.6)
    elif layer == "mid":
        terms = [(2, 12), (1, 6)]
        ridge(cv, W, H, H * 0.45, terms, hex_color("#dce7f4"), 1.4)
        for x in spread(rng, W, 7):
            y = H * 0.45 + periodic(x, W, terms, 1.4) + 12
            wrapped(W, x, lambda xx, y=y, s=rng.uniform(40, 58): pine(cv, xx, y, s, hex_color("#2f6b57"), "#f4f8ff"))
    else:
        terms = [(2, 7), (3, 4)]
        ridge(cv, W, H, H * 0.3, terms, hex_color("#eef4fb"), 2.0)
        ridge_rim(cv, W, H * 0.3, terms, hex_color("#ffffff"), 6, 2.0)
        ridge(cv, W, H, H * 0.55, [(3, 5)], hex_color("#d6e2f0"), 0.7)
        for x in spread(rng, W, 3):
            y = H * 0.3 + periodic(x, W, terms, 2.0) + 16
            wrapped(W, x, lambda xx, y=y, s=rng.uniform(52, 66): pine(cv, xx, y, s, hex_color("#2a5d4c"), "#ffffff"))


def backdrop_volcano(cv, layer, W, H, rng):
    if layer == "far":
        ridge(cv, W, H, H * 0.5, [(2, 8), (1, 5)], hex_color("#5a3438"), 0.2)
        x = W * 0.5
        top = H * 0.3
        cv.circle(x, top, 48, (1.0, 0.45, 0.2, 0.18))
        for k in range(4):
            cv.circle(x - 10 + 14 * k, top - 18 - 16 * k, 10 + 5 * k, (0.25, 0.18, 0.2, 0.45))
        cv.poly([(x - 150, H * 0.62), (x - 30, top), (x + 30, top), (x + 150, H * 0.62)], hex_color("#4a2a30"))
        cv.poly([(x - 30, top), (x + 30, top), (x + 16, top + 30), (x + 4, top + 14), (x - 10, top + 36),
                 (x - 20, top + 16)], hex_color("#ff7a2f"))
    elif layer == "mid":
        terms = [(2, 14), (3, 6)]
        ridge(cv, W, H, H * 0.36, terms, hex_color("#3c2529"), 1.2)
        ridge_rim(cv, W, H * 0.36, terms, hex_color("#6a3a34"), 5, 1.2)
        for x in spread(rng, W, 3):
            y = H * 0.36 + periodic(x, W, terms, 1.2)

            def flow(xx, y=y):
                pts = [(xx + 5 * math.sin(t * 0.6), y + 2 + t * 9) for t in range(7)]
                cv.polyline(pts, 12, (1.0, 0.45, 0.18, 0.25))
                cv.polyline(pts, 6, hex_color("#ff8a3d"))
                cv.polyline(pts, 2.5, hex_color("#ffd27a"))
                cv.ellipse(xx + 5 * math.sin(3.6), y + 62, 16, 5, hex_color("#ff8a3d"))
            wrapped(W, x, flow, 20)
    else:
        terms = [(3, 6), (2, 4)]
        ridge(cv, W, H, H * 0.3, terms, hex_color("#2b1c21"), 0.5)
        ridge_rim(cv, W, H * 0.3, terms, hex_color("#5b2e2c"), 6, 0.5)
        crack = [(W * i / 40, H * 0.5 + periodic(W * i / 40, W, [(4, 6), (7, 3)], 0.9)) for i in range(41)]
        cv.polyline(crack, 7, (1.0, 0.45, 0.18, 0.5))
        cv.polyline(crack, 3, hex_color("#ffb347"))


def backdrop_sky(cv, layer, W, H, rng):
    if layer == "far":
        for x in spread(rng, W, 3, 0.25):
            def island(xx, y=H * rng.uniform(0.2, 0.35), w=rng.uniform(40, 60)):
                cv.ellipse(xx, y, w, 8, hex_color("#8fc5a0"))
                cv.poly([(xx - w * 0.9, y), (xx + w * 0.9, y), (xx + w * 0.1, y + w * 0.7)], hex_color("#9a90b6"))
            wrapped(W, x, island)
        for x in spread(rng, W, 6):
            wrapped(W, x, lambda xx, y=H * rng.uniform(0.62, 0.7), s=rng.uniform(26, 36): cloud(cv, xx, y, s,
                                                                                          hex_color("#e9eefb")))
        cv.rrect(0, H * 0.72, W, H * 0.28 + 2, 0, hex_color("#e9eefb"))
    elif layer == "mid":
        for x in spread(rng, W, 5):
            wrapped(W, x, lambda xx, y=H * rng.uniform(0.42, 0.5), s=rng.uniform(30, 42): cloud(cv, xx, y, s,
                                                                                          hex_color("#f6f8ff")))
        cv.rrect(0, H * 0.55, W, H * 0.45 + 2, 0, hex_color("#f6f8ff"))
        x = rng.uniform(60, W - 60)
        cv.ellipse(x, H * 0.2, 46, 9, hex_color("#7dbb8c"))
        cv.poly([(x - 42, H * 0.2), (x + 42, H * 0.2), (x + 6, H * 0.2 + 40)], hex_color("#8a7fa8"))
        pine(cv, x - 14, H * 0.2 - 2, 30, hex_color("#3f8a62"))
        pine(cv, x + 16, H * 0.2 - 2, 24, hex_color("#3f8a62"))
    else:
        for x in spread(rng, W, 4):
            wrapped(W, x, lambda xx, y=H * rng.uniform(0.28, 0.36), s=rng.uniform(38, 50): cloud(cv, xx, y, s,
                                                                                           hex_color("#ffffff")))
        cv.rrect(0, H * 0.42, W, H * 0.58 + 2, 0, hex_color("#ffffff"))
        ridge(cv, W, H, H * 0.7, [(3, 5), (2, 3)], hex_color("#e3e9f8"), 1.0)


BACKDROPS = {
    "meadow": (backdrop_meadow, "#8fd3ff"),
    "cave": (backdrop_cave, "#3b3450"),
    "ruins": (backdrop_ruins, "#a9c3e0"),
    "desert": (backdrop_desert, "#f6c987"),
    "snow": (backdrop_snow, "#c9d9ee"),
    "volcano": (backdrop_volcano, "#4a2428"),
    "sky": (backdrop_sky, "#9fc8f5"),
}


# ------------------------------------------------------------------ skies

SKIES = {
    # weather: step: (top, horizon, extras)
    "sunny": {"noon": ("#3fa9e6", "#c9efff", "sun"), "evening": ("#5a5fa8", "#ffb27a", "low_sun"),
              "night": ("#141a3a", "#3a4a7e", "moon")},
    "cloudy": {"noon": ("#7f9bb8", "#d5dee8", "clouds"), "evening": ("#5e5878", "#d99a86", "clouds_dusk"),
               "night": ("#1b2030", "#3d4458", "clouds_night")},
    "red": {"noon": ("#a8322e", "#f0a070", "red_sun"), "evening": ("#6a1f2e", "#e8703e", "red_sun"),
            "night": ("#2a0c14", "#8a2a22", "red_moon")},
}


def draw_sky(cv, top, horizon, extra, rng):
    W, H = SKY_W, SKY_H
    cv.rrect(0, 0, W, H, 0, Gradient((0, 0), (0, H * 0.72), top, horizon))
    if extra == "sun":
        cv.circle(W * 0.68, H * 0.28, 32, with_alpha("#fff6c8", 0.25))
        cv.circle(W * 0.68, H * 0.28, 18, hex_color("#fff3b0"))
        for _ in range(4):
            cloud(cv, rng.uniform(20, W - 20), rng.uniform(H * 0.1, H * 0.5), rng.uniform(14, 20),
                  with_alpha(WHITE, 0.82))
    elif extra == "low_sun":
        cv.circle(W * 0.34, H * 0.6, 56, with_alpha("#ffd28a", 0.22))
        cv.circle(W * 0.34, H * 0.6, 24, hex_color("#ffe08a"))
        for _ in range(3):
            y = rng.uniform(H * 0.25, H * 0.5)
            cv.rrect(rng.uniform(-40, W - 80), y, rng.uniform(90, 150), 8, 4, with_alpha("#ffc9a8", 0.7))
    elif extra in ("moon", "red_moon"):
        stars = 70 if extra == "moon" else 30
        for _ in range(stars):
            cv.circle(rng.uniform(0, W), rng.uniform(0, H * 0.6), rng.uniform(0.6, 1.5),
                      (1, 1, 1, rng.uniform(0.35, 0.9)))
        moon = "#fff3c8" if extra == "moon" else "#ff9a7a"
        cv.circle(W * 0.66, H * 0.28, 32, with_alpha(moon, 0.15))
        cv.circle(W * 0.66, H * 0.28, 16, hex_color(moon))
        cv.circle(W * 0.66 + 5, H * 0.28 - 4, 4, with_alpha(shade(moon, -0.12), 0.8))
        cv.circle(W * 0.66 - 6, H * 0.28 + 5, 3, with_alpha(shade(moon, -0.12), 0.8))
    elif extra == "red_sun":
        for _ in range(5):
            cloud(cv, rng.uniform(0, W), rng.uniform(H * 0.05, H * 0.5), rng.uniform(14, 22),
                  (0.25, 0.12, 0.14, 0.35))
        cv.circle(W * 0.62, H * 0.32, 50, with_alpha("#ff9a5a", 0.2))
        cv.circle(W * 0.62, H * 0.32, 21, hex_color("#ffc07a"))
    if extra.startswith("clouds"):
        tone = {"clouds": ("#eef2f6", "#b9c4d2"), "clouds_dusk": ("#f2c6b8", "#8f7f9c"),
                "clouds_night": ("#58607a", "#3a4058")}[extra]
        if extra == "clouds_night":
            cv.circle(W * 0.66, H * 0.27, 20, with_alpha("#dfe4f0", 0.55))
        for _ in range(9):
            x, y, s = rng.uniform(0, W), rng.uniform(H * 0.03, H * 0.62), rng.uniform(14, 26)
            cloud(cv, x, y + s * 0.2, s, as_color(tone[1]))
            cloud(cv, x, y, s, as_color(tone[0]))


# ------------------------------------------------------------------ plants and floors

def draw_stem(cv, e):
    W, H = cv.w, cv.h
    c = as_color(e["color"])
    cv.rrect(0, 0, W, H, 0, shade(c, -0.45))
    cv.rrect(W * 0.16, 0, W * 0.68, H, 0, c)
    cv.rrect(W * 0.28, 0, W * 0.2, H, 0, shade(c, 0.25))
    for k in range(3):
        cv.rrect(W * 0.16, H * (0.3 + 0.2 * k), W * 0.68, 2, 0, shade(c, -0.2))


def draw_leaf(cv, e):
    W, H = cv.w, cv.h
    c = as_color(e["color"])
    kind = e.get("kind", "leaf")
    if kind == "leaf":
        pts = [(W * 0.5, H * 0.98)] + [(W * 0.5 + W * 0.36 * math.sin(math.pi * t / 20) * (1 if side else -1),
                                        H * 0.98 - H * 0.9 * t / 20) for side in (True,) for t in range(21)]
        pts += [(W * 0.5 - W * 0.36 * math.sin(math.pi * t / 20), H * 0.98 - H * 0.9 * t / 20) for t in
                range(20, -1, -1)]
        cv.polyline(pts, 3, OUT, closed=True)
        cv.poly(pts, c)
        cv.line(W * 0.5, H * 0.95, W * 0.5, H * 0.2, 2, shade(c, -0.3))
        cv.ellipse(W * 0.38, H * 0.45, W * 0.07, H * 0.15, with_alpha(WHITE, 0.35))
    elif kind == "flower":
        cv.line(W * 0.5, H * 0.98, W * 0.5, H * 0.55, 3, hex_color("#3e8e2a"))
        cx, cy, r = W * 0.5, H * 0.38, W * 0.2
        for k in range(5):
            a = 2 * math.pi * k / 5 - math.pi / 2
            cv.circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.85, OUT)
        for k in range(5):
            a = 2 * math.pi * k / 5 - math.pi / 2
            cv.circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.72, c)
        cv.circle(cx, cy, r * 0.6, OUT)
        cv.circle(cx, cy, r * 0.48, hex_color("#ffd84a"))
    else:  # bud
        cv.line(W * 0.5, H * 0.98, W * 0.5, H * 0.5, 3, hex_color("#3e8e2a"))
        cv.ellipse(W * 0.5, H * 0.36, W * 0.26, H * 0.24, OUT)
        cv.ellipse(W * 0.5, H * 0.36, W * 0.2, H * 0.19, c)
        cv.ellipse(W * 0.44, H * 0.3, W * 0.06, H * 0.06, with_alpha(WHITE, 0.5))


def draw_floor(cv, e):
    W, H = cv.w, cv.h
    top, side = as_color(e["color"]), as_color(e["color2"])
    cv.rrect(1, 1, W - 2, H - 2, 7, OUT)
    cv.rrect(4, 4, W - 8, H - 8, 5, side)
    cv.rrect(4, 4, W - 8, (H - 8) * 0.55, 5, top)
    cv.rrect(10, 7, W - 20, 3, 1.5, with_alpha(WHITE, 0.45))
    for x in (12, W - 12):
        cv.circle(x, H * 0.68, 3.2, shade(side, -0.35))
        cv.circle(x - 0.8, H * 0.68 - 0.8, 1.2, with_alpha(WHITE, 0.5))
    n = int((W - 40) / 24)
    for k in range(n):
        x = 20 + (W - 40) * (k + 0.5) / n
        cv.rrect(x - 1, H * 0.6, 2, H * 0.25, 1, shade(side, -0.25))


PLANT_SPRITES = [
    {"name": "stem_green", "size": [16, 64], "draw": draw_stem, "color": "#4f9a45"},
    {"name": "stem_moss", "size": [16, 64], "draw": draw_stem, "color": "#6f8f3a"},
    {"name": "stem_wood", "size": [16, 64], "draw": draw_stem, "color": "#8a5a2b"},
    {"name": "leaf_green", "size": [32, 48], "draw": draw_leaf, "color": "#67c23a", "pivotY": 0.02},
    {"name": "leaf_dark", "size": [32, 48], "draw": draw_leaf, "color": "#3e8e2a", "pivotY": 0.02},
    {"name": "leaf_frost", "size": [32, 48], "draw": draw_leaf, "color": "#9fd8d0", "pivotY": 0.02},
    {"name": "flower_pink", "size": [40, 48], "draw": draw_leaf, "kind": "flower", "color": "#f49ac1", "pivotY": 0.02},
    {"name": "flower_white", "size": [40, 48], "draw": draw_leaf, "kind": "flower", "color": "#ffffff",
     "pivotY": 0.02},
    {"name": "bud_red", "size": [32, 40], "draw": draw_leaf, "kind": "bud", "color": "#e8434b", "pivotY": 0.02},
]

FLOOR_SPRITES = [
    {"name": "floor_stone", "size": [128, 32], "draw": draw_floor, "color": "#c9c2b4", "color2": "#8f877a"},
    {"name": "floor_wood", "size": [128, 32], "draw": draw_floor, "color": "#e0a460", "color2": "#9a6232"},
    {"name": "floor_cloud", "size": [128, 32], "draw": draw_floor, "color": "#ffffff", "color2": "#b9c8e8"},
]


# ------------------------------------------------------------------ decks

def render(w, h, fn, ss=2, scale=1.0):
    """Draws fn in design units on a canvas of (w, h) design units, `scale` pixels each."""
    cv = Canvas(int(round(w * scale)), int(round(h * scale)), ss, scale)
    fn(cv)
    return cv.pixels()


def write_deck(out_root, path, sprites, ppu, extrude=False, columns=1):
    """sprites: list of (name, w, h, rows, pivotX, pivotY). Laid out in rows of `columns` cells
    (each as large as the largest sprite) in order, with PAD pixels around each (transparent, or
    the edge pixels repeated)."""
    cell_w = max(w for _, w, _, _, _, _ in sprites) + 2 * PAD
    cell_h = max(h for _, _, h, _, _, _ in sprites) + 2 * PAD
    if columns == 1:
        heights = [h + 2 * PAD for _, _, h, _, _, _ in sprites]
    else:
        heights = [cell_h] * len(sprites)
    rows_n = (len(sprites) + columns - 1) // columns
    width = cell_w * min(columns, len(sprites))
    tops = []
    y = 0
    for i in range(len(sprites)):
        if i % columns == 0 and i:
            y += max(heights[i - columns:i])
        tops.append(y)
    height = y + max(heights[(rows_n - 1) * columns:])
    atlas = [bytearray(width * 4) for _ in range(height)]
    desc = []
    for i, (name, w, h, rows, px, py) in enumerate(sprites):
        left = (i % columns) * cell_w + PAD
        top = tops[i] + PAD
        for r in range(-PAD if extrude else 0, h + (PAD if extrude else 0)):
            src = rows[min(max(r, 0), h - 1)]
            line = atlas[top + r]
            line[left * 4:(left + w) * 4] = src
            if extrude:
                line[(left - PAD) * 4:left * 4] = src[0:4] * PAD
                line[(left + w) * 4:(left + w + PAD) * 4] = src[(w - 1) * 4:w * 4] * PAD
        desc.append({"name": name, "x": left, "y": top, "w": w, "h": h, "pivotX": px, "pivotY": py})
    base = os.path.join(out_root, path)
    os.makedirs(os.path.dirname(base), exist_ok=True)
    write_png(base + ".png", width, height, atlas)
    with open(base + ".json", "w") as f:
        json.dump({"texture": os.path.basename(path) + ".png", "pixelsPerUnit": ppu, "sprites": desc}, f, indent=1)
        f.write("\n")
    print("%-32s %3d sprites  %4dx%-4d" % (path, len(desc), width, height))


def build_sky(out_root):
    sprites = []
    for weather, steps in SKIES.items():
        for step, (top, horizon, extra) in steps.items():
            rng = random.Random("%s-%s" % (weather, step))
            rows = render(SKY_W, SKY_H, lambda cv: draw_sky(cv, top, horizon, extra, rng), scale=SKY_SCALE)
            sprites.append(("%s_%s" % (weather, step), len(rows[0]) // 4, len(rows), rows, 0.5, 0.5))
    write_deck(out_root, "Images/sky", sprites, SKY_PPU, extrude=True, columns=3)


def build_backdrops(out_root):
    for deck, (fn, _) in BACKDROPS.items():
        sprites = []
        for layer in ("far", "mid", "near"):
            rng = random.Random("%s-%s" % (deck, layer))
            h = STRIP_H[layer]
            rows = render(STRIP_W, h, lambda cv: fn(cv, layer, STRIP_W, h, rng), scale=STRIP_SCALE)
            # Rows that are clear all the way across are left out (the pivot is at the bottom, so
            # the strip stays in place): every drawn pixel costs the game a fill, seen or not.
            while len(rows) > 1 and not any(rows[0][3::4]):
                rows = rows[1:]
            sprites.append((layer, len(rows[0]) // 4, len(rows), rows, 0.5, 0.0))
        write_deck(out_root, "Images/Backdrops/" + deck, sprites, STRIP_PPU, extrude=True)


def build_small(out_root, path, entries, ppu):
    sprites = []
    for e in entries:
        w, h = e["size"]
        rows = render(w, h, lambda cv: e["draw"](cv, e), ss=4)
        sprites.append((e["name"], w, h, rows, e.get("pivotX", 0.5), e.get("pivotY", 0.5)))
    write_deck(out_root, path, sprites, ppu)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", choices=["sky", "backdrops", "plants", "floors"])
    ap.add_argument("--out", default=ASSETS, help="asset root to write into (default: assets/)")
    args = ap.parse_args()
    if args.only in (None, "sky"):
        build_sky(args.out)
    if args.only in (None, "backdrops"):
        build_backdrops(args.out)
    if args.only in (None, "plants"):
        build_small(args.out, "Images/plants", PLANT_SPRITES, 100)
    if args.only in (None, "floors"):
        build_small(args.out, "Images/floors", FLOOR_SPRITES, 64)


if __name__ == "__main__":
    main()
