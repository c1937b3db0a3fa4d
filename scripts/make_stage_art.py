#!/usr/bin/env python3
"""Draws the stage world's art in the game's flat style (dark outline, flat fills, one shine):

- assets/Images/Stage/stage.png (+ .json): a sprite deck with each deck's decorations, the
  treasure chest (closed and open), the entrance and exit gates and the spawn mark;
- assets/Images/Stage/<deck>_wall.png, <deck>_back.png: the tiling fill textures of the
  terrain shapes (one repeat per world unit), each deck in its own colours.

Ground objects stand on their feet (pivot at the bottom centre). 100 pixels per unit.
Standard library only and deterministic. Usage: python3 scripts/make_stage_art.py
"""

import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "art"))

from make_art import build_deck, ASSETS  # noqa: E402
from drawers import OUT, o_circle, o_rrect, o_ellipse, o_poly, o_line, shine, vgrad, hex_color, shade  # noqa: E402
from raster import Canvas, write_png  # noqa: E402
import drawers  # noqa: E402

# Per deck: wall base, wall detail, back band, grass/edge.
THEMES = {
    "meadow":  {"wall": "#8a5a3b", "detail": "#6f4630", "back": "#5d8f4e", "edge": "#6cc24a"},
    "cave":    {"wall": "#5b5870", "detail": "#46435a", "back": "#3a3550", "edge": "#8d86b5"},
    "ruins":   {"wall": "#a89a7e", "detail": "#857a62", "back": "#6e6a5c", "edge": "#7fae5a"},
    "desert":  {"wall": "#d9a85c", "detail": "#bf8d45", "back": "#c98d5a", "edge": "#f0cd85"},
    "snow":    {"wall": "#7f98b5", "detail": "#67809d", "back": "#9fb8cf", "edge": "#f4f8ff"},
    "volcano": {"wall": "#4a3a3a", "detail": "#372a2a", "back": "#6b2e22", "edge": "#ff7a2e"},
    "sky":     {"wall": "#e9eef8", "detail": "#c9d3e8", "back": "#a9c4ee", "edge": "#ffffff"},
}


def tile_wall(cv, name):
    t = THEMES[name]
    base, det = hex_color(t["wall"]), hex_color(t["detail"])
    cv.rrect(0, 0, 1, 1, 0, base)
    rnd = random.Random(name)
    if name in ("ruins",):
        for y in (0.0, 0.5):
            cv.line(0, y + 0.02, 1, y + 0.02, 0.03, det)
        cv.line(0.5, 0.02, 0.5, 0.5, 0.03, det)
        cv.line(0.0, 0.52, 0.0, 1.0, 0.03, det)
        cv.line(1.0, 0.52, 1.0, 1.0, 0.03, det)
    elif name == "snow":
        for _ in range(5):
            x, y = rnd.uniform(0.15, 0.85), rnd.uniform(0.15, 0.85)
            cv.circle(x, y, 0.05, (1, 1, 1, 0.55))
    elif name == "volcano":
        cv.line(0.2, 0.3, 0.45, 0.55, 0.04, hex_color("#d2522a"))
        cv.line(0.45, 0.55, 0.75, 0.45, 0.04, hex_color("#d2522a"))
        cv.circle(0.7, 0.8, 0.06, det)
    elif name == "sky":
        cv.circle(0.3, 0.35, 0.18, (1, 1, 1, 0.6))
        cv.circle(0.7, 0.7, 0.14, (1, 1, 1, 0.5))
    else:
        for _ in range(4):
            x, y = rnd.uniform(0.15, 0.85), rnd.uniform(0.15, 0.85)
            cv.ellipse(x, y, rnd.uniform(0.06, 0.11), rnd.uniform(0.04, 0.07), det)
            cv.ellipse(x - 0.02, y - 0.02, 0.03, 0.015, (1, 1, 1, 0.18))


def tile_back(cv, name):
    t = THEMES[name]
    base = hex_color(t["back"])
    cv.rrect(0, 0, 1, 1, 0, base)
    cv.circle(0.5, 0.5, 0.16, shade(base, -0.08))


# ------------------------------------------------------------ sprites (units: sprite width)

def d_flower(cv, e):
    o_line(cv, 0.5, 0.95, 0.5, 0.45, 0.06, hex_color("#3f9a3a"))
    o_ellipse(cv, 0.36, 0.7, 0.12, 0.06, hex_color("#57b84a"), rot=0.5)
    for i, (dx, dy) in enumerate(((0, -0.14), (0.13, -0.04), (0.08, 0.11), (-0.08, 0.11), (-0.13, -0.04))):
        o_circle(cv, 0.5 + dx, 0.38 + dy, 0.1, hex_color("#ff7fa8"))
    o_circle(cv, 0.5, 0.38, 0.08, hex_color("#ffd54a"))


def d_bush(cv, e):
    g = hex_color("#4fae46")
    o_circle(cv, 0.3, 0.68, 0.22, g)
    o_circle(cv, 0.7, 0.68, 0.22, g)
    o_circle(cv, 0.5, 0.52, 0.28, shade(g, 0.08))
    cv.rrect(0.12, 0.82, 0.76, 0.12, 0.0, g)
    shine(cv, 0.42, 0.4, 0.1, 0.05)


def d_crystal(cv, e):
    c = hex_color("#7fd6ff")
    o_poly(cv, [(0.5, 0.05), (0.7, 0.35), (0.62, 0.95), (0.38, 0.95), (0.3, 0.35)], c)
    o_poly(cv, [(0.2, 0.45), (0.34, 0.62), (0.3, 0.95), (0.12, 0.95), (0.08, 0.62)], shade(c, -0.15))
    shine(cv, 0.46, 0.35, 0.05, 0.12, rot=0.2)


def d_mushroom(cv, e):
    o_rrect(cv, 0.4, 0.5, 0.2, 0.45, 0.06, hex_color("#f1e6cf"))
    o_ellipse(cv, 0.5, 0.48, 0.38, 0.22, hex_color("#b05ad6"))
    cv.circle(0.38, 0.42, 0.05, (1, 1, 1, 0.8))
    cv.circle(0.62, 0.46, 0.04, (1, 1, 1, 0.8))


def d_pillar(cv, e):
    s = hex_color("#cbbf9f")
    o_rrect(cv, 0.3, 0.18, 0.4, 0.72, 0.02, s)
    o_rrect(cv, 0.22, 0.1, 0.56, 0.1, 0.02, shade(s, -0.1))
    o_rrect(cv, 0.22, 0.86, 0.56, 0.1, 0.02, shade(s, -0.1))
    cv.line(0.42, 0.25, 0.42, 0.82, 0.03, shade(s, -0.2))
    cv.line(0.58, 0.25, 0.58, 0.82, 0.03, shade(s, -0.2))
    cv.line(0.55, 0.2, 0.45, 0.45, 0.02, OUT)


def d_urn(cv, e):
    c = hex_color("#c0703f")
    o_ellipse(cv, 0.5, 0.62, 0.3, 0.32, c)
    o_rrect(cv, 0.36, 0.18, 0.28, 0.14, 0.03, shade(c, -0.1))
    cv.line(0.24, 0.62, 0.76, 0.62, 0.05, hex_color("#f0d08a"))
    shine(cv, 0.38, 0.5, 0.06, 0.1, rot=0.3)


def d_cactus(cv, e):
    g = hex_color("#4f9f58")
    o_rrect(cv, 0.4, 0.15, 0.2, 0.82, 0.1, g)
    o_rrect(cv, 0.16, 0.4, 0.14, 0.28, 0.07, g)
    o_rrect(cv, 0.7, 0.3, 0.14, 0.28, 0.07, g)
    o_line(cv, 0.23, 0.66, 0.42, 0.66, 0.1, g)
    o_line(cv, 0.77, 0.56, 0.58, 0.56, 0.1, g)
    cv.line(0.5, 0.2, 0.5, 0.9, 0.02, shade(g, -0.2))


def d_skull(cv, e):
    b = hex_color("#f3ead7")
    o_ellipse(cv, 0.5, 0.6, 0.34, 0.26, b)
    o_rrect(cv, 0.36, 0.72, 0.28, 0.22, 0.05, b)
    cv.circle(0.38, 0.6, 0.07, OUT)
    cv.circle(0.62, 0.6, 0.07, OUT)


def d_pine(cv, e):
    g = hex_color("#3e7c68")
    o_rrect(cv, 0.44, 0.78, 0.12, 0.2, 0.02, hex_color("#7a5436"))
    for y, w in ((0.58, 0.4), (0.38, 0.32), (0.18, 0.22)):
        o_poly(cv, [(0.5, y - 0.16), (0.5 + w, y + 0.22), (0.5 - w, y + 0.22)], g)
        cv.poly([(0.5, y - 0.14), (0.5 + w * 0.5, y + 0.02), (0.5 - w * 0.5, y + 0.02)], (1, 1, 1, 0.9))


def d_snowman(cv, e):
    w = hex_color("#fbfdff")
    o_circle(cv, 0.5, 0.72, 0.24, w)
    o_circle(cv, 0.5, 0.38, 0.17, w)
    cv.circle(0.44, 0.35, 0.025, OUT)
    cv.circle(0.56, 0.35, 0.025, OUT)
    cv.poly([(0.5, 0.4), (0.66, 0.44), (0.5, 0.45)], hex_color("#ff8a3a"))
    cv.rrect(0.32, 0.5, 0.36, 0.06, 0.02, hex_color("#d8443a"))


def d_rock(cv, e):
    c = hex_color("#5a4848")
    o_poly(cv, [(0.1, 0.95), (0.18, 0.55), (0.42, 0.35), (0.72, 0.42), (0.9, 0.7), (0.9, 0.95)], c)
    cv.line(0.3, 0.6, 0.55, 0.75, 0.04, hex_color("#ff7a2e"))
    cv.line(0.55, 0.75, 0.7, 0.6, 0.04, hex_color("#ff7a2e"))


def d_vent(cv, e):
    c = hex_color("#3d3030")
    o_poly(cv, [(0.12, 0.95), (0.36, 0.45), (0.64, 0.45), (0.88, 0.95)], c)
    o_ellipse(cv, 0.5, 0.46, 0.15, 0.05, hex_color("#ff9a3a"))
    cv.circle(0.45, 0.28, 0.08, (0.6, 0.58, 0.6, 0.6))
    cv.circle(0.56, 0.14, 0.1, (0.6, 0.58, 0.6, 0.45))


def d_puff(cv, e):
    w = hex_color("#ffffff")
    o_circle(cv, 0.3, 0.75, 0.18, w)
    o_circle(cv, 0.7, 0.75, 0.18, w)
    o_circle(cv, 0.5, 0.62, 0.24, w)
    cv.rrect(0.12, 0.8, 0.76, 0.13, 0.05, w)


def d_vane(cv, e):
    o_line(cv, 0.5, 0.95, 0.5, 0.35, 0.05, hex_color("#8a8fa8"))
    for dx, dy in ((0, -0.22), (0.22, 0), (0, 0.22), (-0.22, 0)):
        o_poly(cv, [(0.5, 0.35), (0.5 + dx + dy * 0.4, 0.35 + dy - dx * 0.4), (0.5 + dx, 0.35 + dy)], hex_color("#ffcf4a"))
    o_circle(cv, 0.5, 0.35, 0.05, hex_color("#d8443a"))


def chest(cv, opened):
    wood, band = hex_color("#b0703a"), hex_color("#f0c040")
    o_rrect(cv, 0.1, 0.45, 0.8, 0.5, 0.06, vgrad(0.45, 0.95, shade(wood, 0.1), shade(wood, -0.15)))
    if opened:
        o_rrect(cv, 0.1, 0.08, 0.8, 0.3, 0.1, shade(wood, -0.1))
        cv.rrect(0.16, 0.38, 0.68, 0.1, 0.02, hex_color("#3a2418"))
        cv.circle(0.4, 0.42, 0.06, band)
        cv.circle(0.6, 0.4, 0.05, hex_color("#7fd6ff"))
    else:
        o_rrect(cv, 0.1, 0.22, 0.8, 0.28, 0.1, shade(wood, 0.05))
    o_rrect(cv, 0.44, 0.5, 0.12, 0.16, 0.02, band)
    cv.line(0.1, 0.72, 0.9, 0.72, 0.04, band)
    shine(cv, 0.3, 0.55, 0.1, 0.04)


def gate(cv, color):
    stone = hex_color("#8c8399")
    o_rrect(cv, 0.08, 0.1, 0.84, 0.88, 0.42, stone)
    cv.rrect(0.2, 0.24, 0.6, 0.76, 0.3, hex_color(color))
    cv.ellipse(0.5, 0.6, 0.2, 0.3, (1, 1, 1, 0.3))
    o_rrect(cv, 0.04, 0.9, 0.92, 0.1, 0.02, shade(stone, -0.15))


SPRITES = [
    ("meadow_flower", [40, 60], d_flower), ("meadow_bush", [70, 50], d_bush),
    ("cave_crystal", [50, 70], d_crystal), ("cave_mushroom", [50, 50], d_mushroom),
    ("ruins_pillar", [50, 90], d_pillar), ("ruins_urn", [44, 50], d_urn),
    ("desert_cactus", [56, 84], d_cactus), ("desert_skull", [44, 36], d_skull),
    ("snow_pine", [60, 90], d_pine), ("snow_snowman", [50, 70], d_snowman),
    ("volcano_rock", [60, 46], d_rock), ("volcano_vent", [60, 60], d_vent),
    ("sky_puff", [70, 44], d_puff), ("sky_vane", [50, 80], d_vane),
    ("chest_closed", [64, 56], lambda cv, e: chest(cv, False)),
    ("chest_open", [64, 56], lambda cv, e: chest(cv, True)),
    ("gate_enter", [90, 120], lambda cv, e: gate(cv, "#5fd08a")),
    ("gate_exit", [90, 120], lambda cv, e: gate(cv, "#ff6a6a")),
]


def write_tile(path, draw, name, px=64):
    cv = Canvas(px, px, 4, float(px))
    draw(cv, name)
    write_png(os.path.join(ASSETS, path + ".png"), px, px, cv.pixels())


def main():
    entries = []
    for name, size, draw in SPRITES:
        drawers.DRAWERS["stage_" + name] = draw
        entries.append({"name": name, "size": size, "pivotX": 0.5, "pivotY": 0.0, "draw": "stage_" + name})
    build_deck("Images/Stage/stage", {"sprites": entries})
    for name in THEMES:
        write_tile("Images/Stage/%s_wall" % name, tile_wall, name)
        write_tile("Images/Stage/%s_back" % name, tile_back, name)
    print("wrote Images/Stage")


if __name__ == "__main__":
    main()
