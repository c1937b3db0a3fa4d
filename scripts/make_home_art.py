#!/usr/bin/env python3
"""Draws the home screen's sprite deck "Images/home" in the game's flat style.

  home_bg      the backdrop behind the home character: a late-morning sky, clouds,
               far hills and a guild town skyline (world sprite, drawn 2x in the scene)
  home_floor   the block-built floor the character walks on (world sprite, 2x)
  home_walker  the home character's stand-in figure: a small runner in the title's colours
  page_header  the ribbon behind each tab page's heading (nine-sliced)
  icon_games   the icon of the "more games" button (four blocks)

Writes assets/Images/home.png and assets/Images/home.json through the atlas packer of
scripts/make_art.py. Standard library only and deterministic.
Usage: python3 scripts/make_home_art.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "art"))

import make_art  # noqa: E402
from drawers import DRAWERS, OUT, WHITE  # noqa: E402
from raster import Gradient, hex_color, shade, with_alpha  # noqa: E402


def d_home_bg(cv, e):
    W, H = cv.w / cv.unit, cv.h / cv.unit
    rng = random.Random(e.get("seed", 11))
    ground = H * 0.381  # world y 0 of the scene: the floor's top edge
    cv.rrect(0, 0, W, H, 0, Gradient((0, 0), (0, ground), "#4aa8e0", "#d4f1ff"))
    cv.circle(W * 0.2, H * 0.08, W * 0.09, with_alpha("#fff6c8", 0.3))
    cv.circle(W * 0.2, H * 0.08, W * 0.05, hex_color("#fff3b0"))
    for _ in range(6):
        x, y = rng.uniform(0, W), rng.uniform(H * 0.03, H * 0.2)
        sc = rng.uniform(0.5, 0.9)
        for k in range(4):
            cv.ellipse(x + (k - 1.5) * 16 * sc, y + (0 if k in (1, 2) else 5 * sc),
                       19 * sc, 9 * sc, with_alpha(WHITE, 0.8))

    def hills(base, amp, color, freq, phase):
        pts = [(0, ground + 2)]
        for i in range(61):
            x = W * i / 60
            y = base + amp * math.sin(freq * x / W * 2 * math.pi + phase) \
                + amp * 0.4 * math.sin(freq * 2.3 * x / W * 2 * math.pi + phase * 1.7)
            pts.append((x, y))
        pts.append((W, ground + 2))
        cv.poly(pts, color)

    hills(ground - H * 0.085, H * 0.02, hex_color("#9fd6a0"), 1.6, 0.4)
    # The guild town on the far hill: block houses with roofs and lit windows.
    town = [(0.30, 34, 30, "#e9c46a"), (0.38, 26, 44, "#f4a261"), (0.47, 40, 36, "#e76f51"),
            (0.57, 30, 54, "#f2cc8f"), (0.66, 36, 32, "#e9c46a"), (0.75, 28, 40, "#f4a261")]
    for fx, w, h, c in town:
        x = W * fx
        base = ground - H * 0.07
        cv.rrect(x - 1.5, base - h - 1.5, w + 3, h + 3, 3, OUT)
        cv.rrect(x, base - h, w, h, 2, hex_color(c))
        cv.poly([(x - 5, base - h + 2), (x + w / 2, base - h - w * 0.55), (x + w + 5, base - h + 2)],
                hex_color("#7a4b8c"))
        for wy in range(int(h / 14)):
            for wx in range(int(w / 12)):
                cv.rrect(x + 4 + wx * 12, base - h + 6 + wy * 14, 6, 7, 1.5, hex_color("#fff1b8"))
    # The guild's hall tower with its flag: a stone keep with battlements, a door and lit
    # windows, short enough that the flag flies below the home screen's counters.
    tx, tbase, tw, th = W * 0.515, ground - H * 0.07, 26, 46
    stone, stone_dark = hex_color("#c9d6df"), hex_color("#93a5b3")
    cv.rrect(tx - 1.5, tbase - th - 1.5, tw + 3, th + 3, 3, OUT)
    cv.rrect(tx, tbase - th, tw, th, 2, stone)
    cv.rrect(tx, tbase - th, tw * 0.3, th, 2, shade(stone, -0.08))
    for k in range(4):  # battlements
        bx = tx - 2 + k * (tw + 4 - 5) / 3
        cv.rrect(bx - 1.5, tbase - th - 7.5, 8, 8, 1.5, OUT)
        cv.rrect(bx, tbase - th - 6, 5, 6, 1, stone)
    cv.rrect(tx - 3, tbase - th - 1, tw + 6, 4, 1.5, stone_dark)
    for j in range(1, 4):  # stone courses
        cv.rrect(tx + 1, tbase - th + j * 11, tw - 2, 1.2, 0, stone_dark)
    cv.rrect(tx + tw / 2 - 3, tbase - th + 8, 6, 8, 2.5, hex_color("#fff1b8"))
    cv.rrect(tx + tw / 2 - 5, tbase - 13, 10, 13, 4.5, hex_color("#7a4b8c"))
    cv.line(tx + tw / 2, tbase - th - 7, tx + tw / 2, tbase - th - 24, 2.0, OUT)
    cv.poly([(tx + tw / 2 + 1, tbase - th - 24), (tx + tw / 2 + 17, tbase - th - 19.5),
             (tx + tw / 2 + 1, tbase - th - 15)], hex_color("#e63946"))
    hills(ground - H * 0.03, H * 0.018, hex_color("#6cbf6f"), 2.4, 2.0)
    # Below the floor: soil with block seams, darkening toward the bottom of the screen.
    soil, soil_dark = hex_color("#6b4630"), hex_color("#4e3222")
    cell = W / 12.0
    cv.rrect(0, ground, W, H - ground, 0, soil)
    rows = int((H - ground) / cell) + 1
    for j in range(rows):
        for i in range(13):
            x = i * cell - (cell / 2 if j % 2 else 0)
            y = ground + j * cell
            cv.rrect_frame(x + 1, y + 1, cell - 2, cell - 2, cell * 0.12, 2, soil_dark)
            if rng.random() < 0.2:
                cv.circle(x + cell * rng.uniform(0.3, 0.7), y + cell * rng.uniform(0.3, 0.7),
                          cell * 0.07, shade(soil, 0.18))
    cv.rrect(0, ground + cell, W, H - ground - cell, 0,
             Gradient((0, ground + cell), (0, H), (0, 0, 0, 0.0), (0.06, 0.03, 0.02, 0.6)))


def d_home_floor(cv, e):
    W, H = cv.w / cv.unit, cv.h / cv.unit
    grass, grass_dark = hex_color("#67c23a"), hex_color("#3e8e2a")
    stone, stone_dark = hex_color("#c8b79a"), hex_color("#9c8a6c")
    cell = W / 12.0
    cv.rrect(0, H * 0.28, W, H * 0.72, 0, stone)
    for i in range(12):
        cv.rrect_frame(i * cell + 1, H * 0.3, cell - 2, H * 0.66, cell * 0.12, 2, stone_dark)
    cv.rrect(0, 0, W, H * 0.34, H * 0.1, grass)
    cv.rrect(0, H * 0.28, W, H * 0.08, 0, grass_dark)
    for i in range(24):
        x = (i + 0.5) * W / 24
        cv.poly([(x - 3, H * 0.05), (x, -H * 0.08), (x + 3, H * 0.05)], grass)


def d_home_walker(cv, e):
    # A small runner facing left, origin at its feet (pivot at the bottom centre).
    body, body_dark = hex_color("#3a86ff"), hex_color("#2456a8")
    skin, hair = hex_color("#ffd6a5"), hex_color("#6b3e26")
    cv.ellipse(0.5, 0.965, 0.3, 0.03, with_alpha(OUT, 0.3))
    cv.rrect(0.30, 0.72, 0.16, 0.24, 0.06, body_dark)  # legs
    cv.rrect(0.54, 0.72, 0.16, 0.24, 0.06, body_dark)
    cv.rrect(0.22, 0.44, 0.56, 0.34, 0.12, OUT)
    cv.rrect(0.25, 0.46, 0.5, 0.3, 0.1, body)
    cv.rrect(0.25, 0.60, 0.5, 0.05, 0, hex_color("#ffd23f"))  # belt
    cv.circle(0.5, 0.27, 0.24, OUT)
    cv.circle(0.5, 0.27, 0.215, skin)
    cv.ellipse(0.52, 0.13, 0.22, 0.11, hair)
    cv.circle(0.38, 0.28, 0.035, OUT)  # eye on the facing side (left)
    cv.ellipse(0.34, 0.36, 0.05, 0.025, with_alpha("#ff8fa3", 0.7))


def d_icon_games(cv, e):
    # The publisher's other games: four little blocks of the title's colours on a grid.
    colors = ["#ffb347", "#e63946", "#3a86ff", "#67c23a"]
    for k, c in enumerate(colors):
        x, y = 0.1 + (k % 2) * 0.42, 0.1 + (k // 2) * 0.42
        cv.rrect(x - 0.03, y - 0.03, 0.4, 0.4, 0.1, OUT)
        cv.rrect(x, y, 0.34, 0.34, 0.08, hex_color(c))
        cv.rrect(x + 0.04, y + 0.04, 0.26, 0.1, 0.05, with_alpha(WHITE, 0.35))


def d_page_header(cv, e):
    W, H = cv.w / cv.unit, cv.h / cv.unit
    cv.rrect(0, 0, W, H, 14, OUT)
    cv.rrect(2, 2, W - 4, H - 4, 12, hex_color("#ffd23f"))
    cv.rrect(2, 2, W - 4, (H - 4) * 0.55, 12, hex_color("#ffe27a"))


DECK = {
    "sprites": [
        {"name": "home_bg", "draw": "home_bg", "size": [450, 525], "ss": 2, "unit": "pixel"},
        {"name": "home_floor", "draw": "home_floor", "size": [450, 48], "ss": 2, "unit": "pixel",
         "pivotY": 0.5},
        {"name": "home_walker", "draw": "home_walker", "size": [64, 80], "ss": 4, "pivotY": 0.0},
        {"name": "page_header", "draw": "page_header", "size": [64, 48], "ss": 4, "unit": "pixel",
         "slice": 20},
        {"name": "icon_games", "draw": "icon_games", "size": [64, 64], "ss": 4},
    ]
}


def main():
    DRAWERS.update({"home_bg": d_home_bg, "home_floor": d_home_floor, "home_walker": d_home_walker,
                    "page_header": d_page_header, "icon_games": d_icon_games})
    make_art.build_deck("Images/home", DECK)


if __name__ == "__main__":
    main()
