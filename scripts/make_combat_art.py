#!/usr/bin/env python3
"""Draws the combat deck of the play scene in the game's flat style (dark outline, flat fills,
one shine) and writes assets/Images/Combat/combat.png with its JSON description:

- the fifteen companion weapons, one sprite per equipment icon key ("wpn_<icon key>"), with the
  same colours as their equipment icons. Every weapon points right (+x): a following weapon's
  scale is positive while the player faces right, so it points the way the player runs, and an
  attacking spear or rod turns its point or head onto its target;
- the rod's shot, the stamp-wave crest;
- the enemies' shots ("eshot_<kind>"), drawn facing left like every enemy picture (the shot
  turns its picture onto its flight): seeds, wisp and ghost flames, cannonballs, acorns,
  stingers, shadow orbs, fireballs, dark flames and star bolts;
- the effects: hit spark, enemy-dying puff, boss-dying burst, and the critical, miss and death
  pictures shown with the floating numbers.

100 pixels per unit, as every deck. Standard library only and deterministic.
Usage: python3 scripts/make_combat_art.py
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "art"))

from make_art import build_deck  # noqa: E402
import drawers  # noqa: E402
from drawers import OUT, LW, o_circle, o_ellipse, o_line, o_poly, shine, vgrad, hex_color, shade  # noqa: E402
from raster import star_pts, transform  # noqa: E402

WEAPON_ICONS = ["sword_rusty", "sword_bronze", "sword_iron", "sword_knight", "sword_great",
                "sword_flame", "sword_hero", "spear_wood", "spear_iron", "spear_trident",
                "spear_halberd", "rod_wood", "rod_crystal", "rod_moon", "rod_star"]

# Rotation of the icon drawers' upright picture (tip up, image y down): +90 points right;
# swords are tilted a little upward.
WEAPON_ROT = {"sword": 70, "spear": 90, "rod": 90}


def icon_entries():
    with open(os.path.join(HERE, "art", "icons.json")) as f:
        icons = json.load(f)
    found = {}
    for deck in icons["decks"].values():
        for e in (deck["sprites"] if isinstance(deck, dict) else deck):
            if isinstance(e, dict) and e.get("name") in WEAPON_ICONS:
                found[e["name"]] = e
    missing = [n for n in WEAPON_ICONS if n not in found]
    if missing:
        raise SystemExit("icons.json lacks " + ", ".join(missing))
    return found


def weapon_drawer(icon):
    kind = icon["draw"]
    base = drawers.DRAWERS[kind]
    rot = WEAPON_ROT[kind]

    def draw(cv, e):
        saved = drawers.upright
        drawers.upright = lambda pts, rot_=rot: transform(pts, rot=rot_, cx=0.5, cy=0.5)
        try:
            base(cv, icon)
        finally:
            drawers.upright = saved
    return draw


def d_rod_shot(cv, e):
    # 24 x 16: coordinates run 0..1 across the width and 0..0.67 down.
    c = hex_color("#7fe0ff")
    cv.poly([(0.4, 0.14), (0.98, 0.33), (0.4, 0.52)], (c[0], c[1], c[2], 0.45))  # tail behind
    cv.circle(0.36, 0.33, 0.32, (c[0], c[1], c[2], 0.3))
    o_circle(cv, 0.36, 0.33, 0.2, c)
    cv.circle(0.31, 0.28, 0.07, (1.0, 1.0, 1.0, 0.9))


def d_stamp_wave(cv, e):
    # 32 x 20 (0..1 across, 0..0.62 down): a crest of dust rolling left along the ground (its
    # object's mirror sends it right).
    c = hex_color("#f2e3c2")
    pts = [(0.02, 0.6), (0.1, 0.3), (0.24, 0.1), (0.4, 0.05), (0.5, 0.2), (0.68, 0.4), (0.98, 0.6)]
    o_poly(cv, pts, c)
    cv.poly([(0.3, 0.6), (0.36, 0.34), (0.46, 0.24), (0.56, 0.4), (0.72, 0.6)], shade(c, -0.15))
    shine(cv, 0.26, 0.18, 0.07, 0.035)


def d_comet(cv, e):
    """A round head on the left with a tapering tail to the right (flames, orbs)."""
    h = e["h"] / e["w"]
    c = hex_color(e["color"])
    core = hex_color(e["color2"])
    cy = h / 2
    r = h * 0.34
    tail = [(0.3, cy - r * 1.05), (0.62, cy - r * 0.7), (0.98, cy), (0.62, cy + r * 0.7), (0.3, cy + r * 1.05)]
    cv.poly(tail, (c[0], c[1], c[2], 0.55))
    cv.circle(0.3, cy, r * 1.35, (c[0], c[1], c[2], 0.3))
    o_circle(cv, 0.3, cy, r, c)
    cv.circle(0.27, cy, r * 0.55, core)
    cv.circle(0.22, cy - r * 0.35, r * 0.22, (1.0, 1.0, 1.0, 0.9))


def d_seed(cv, e):
    h = e["h"] / e["w"]
    cy = h / 2
    leaf = hex_color("#7cc05a")
    o_ellipse(cv, 0.74, cy - h * 0.12, 0.2, h * 0.16, leaf, rot=0.5)
    o_ellipse(cv, 0.42, cy, 0.34, h * 0.32, vgrad(0.0, h, hex_color("#c98b4a"), hex_color("#8a5a2e")))
    cv.line(0.2, cy, 0.6, cy, 0.03, shade(hex_color("#8a5a2e"), -0.3))
    shine(cv, 0.34, cy - h * 0.14, 0.1, 0.04)


def d_cannonball(cv, e):
    h = e["h"] / e["w"]
    c = hex_color("#4a4f5c")
    cv.poly([(0.5, h * 0.3), (0.98, h * 0.42), (0.98, h * 0.58), (0.5, h * 0.7)], (0.85, 0.85, 0.9, 0.35))
    o_circle(cv, 0.42, h / 2, 0.32, vgrad(0.1, h * 0.9, shade(c, 0.25), shade(c, -0.3)))
    shine(cv, 0.32, h * 0.36, 0.1, 0.06)


def d_acorn(cv, e):
    h = e["h"] / e["w"]
    cy = h / 2
    o_ellipse(cv, 0.4, cy + h * 0.04, 0.3, h * 0.34, vgrad(0.0, h, hex_color("#d89a4e"), hex_color("#9c6b3f")))
    o_ellipse(cv, 0.62, cy, 0.16, h * 0.38, hex_color("#7a5236"))
    o_line(cv, 0.78, cy, 0.94, cy - h * 0.1, 0.06, hex_color("#7a5236"))
    shine(cv, 0.3, cy - h * 0.12, 0.09, 0.05)


def d_stinger(cv, e):
    h = e["h"] / e["w"]
    cy = h / 2
    o_poly(cv, [(0.02, cy), (0.36, cy - h * 0.26), (0.36, cy + h * 0.26)], hex_color("#f3efe6"))
    body = [(0.34, cy - h * 0.3), (0.96, cy - h * 0.34), (0.96, cy + h * 0.34), (0.34, cy + h * 0.3)]
    o_poly(cv, body, hex_color("#ffc83a"))
    for x in (0.52, 0.72):
        cv.rrect(x, cy - h * 0.32, 0.08, h * 0.64, 0.01, OUT)


def d_star_bolt(cv, e):
    h = e["h"] / e["w"]
    c = hex_color(e["color"])
    cv.poly([(0.4, h * 0.36), (0.98, h * 0.5), (0.4, h * 0.64)], (c[0], c[1], c[2], 0.5))
    o_poly(cv, star_pts(0.36, h / 2, 0.32, 0.14, n=5), hex_color(e["color2"]))
    cv.circle(0.36, h / 2, 0.07, (1.0, 1.0, 1.0, 1.0))


# name, size, drawer, options (facing left: head at the left, tail to the right)
ENEMY_SHOTS = [
    ("seed", [18, 14], d_seed, {}),
    ("wisp", [22, 16], d_comet, {"color": "#7fd6ff", "color2": "#e6f7ff"}),
    ("ghost", [22, 16], d_comet, {"color": "#c7b8f0", "color2": "#f5f0ff"}),
    ("cannon", [18, 18], d_cannonball, {}),
    ("acorn", [18, 16], d_acorn, {}),
    ("stinger", [24, 10], d_stinger, {}),
    ("shadow", [26, 18], d_comet, {"color": "#8e5cd9", "color2": "#2a2035"}),
    ("fire", [28, 20], d_comet, {"color": "#ff7a2f", "color2": "#ffd966"}),
    ("dark", [26, 18], d_comet, {"color": "#c2185b", "color2": "#3a1030"}),
    ("star", [24, 20], d_star_bolt, {"color": "#7fd6ff", "color2": "#ffe27a"}),
]


def d_hit_spark(cv, e):
    c = hex_color("#fff2a8")
    o_poly(cv, star_pts(0.5, 0.5, 0.46, 0.16, n=8), c)
    cv.circle(0.5, 0.5, 0.12, (1.0, 1.0, 1.0, 1.0))


def d_dying_puff(cv, e):
    c = hex_color("#d8d0e8")
    for x, y, r in [(0.32, 0.58, 0.22), (0.62, 0.6, 0.24), (0.48, 0.36, 0.24)]:
        o_circle(cv, x, y, r, c)
    for x, y, r in [(0.32, 0.58, 0.15), (0.62, 0.6, 0.17), (0.48, 0.36, 0.17)]:
        cv.circle(x, y, r, c)
    shine(cv, 0.42, 0.3, 0.08, 0.04)


def d_boss_burst(cv, e):
    c = hex_color("#ffb347")
    o_poly(cv, star_pts(0.5, 0.5, 0.48, 0.26, n=12), c)
    o_poly(cv, star_pts(0.5, 0.5, 0.3, 0.16, n=12, rot=15), hex_color("#fff2a8"))
    cv.circle(0.5, 0.5, 0.1, (1.0, 1.0, 1.0, 1.0))


def d_critical(cv, e):
    # A bright burst badge with an exclamation mark.
    o_poly(cv, star_pts(0.5, 0.5, 0.48, 0.32, n=10), hex_color("#ffd84a"))
    cv.poly([(0.44, 0.22), (0.56, 0.22), (0.53, 0.6), (0.47, 0.6)], OUT)
    cv.circle(0.5, 0.72, 0.06, OUT)


def d_miss(cv, e):
    # Two swooshes of wind: the blow went past.
    grey = hex_color("#cfd8e6")
    for y in (0.36, 0.62):
        pts = [(0.1 + 0.8 * t, y - 0.12 * math.sin(math.pi * t)) for t in [i / 12.0 for i in range(13)]]
        cv.polyline(pts, 0.14 + LW, OUT)
        cv.polyline(pts, 0.14, grey)


def d_death(cv, e):
    bone = hex_color("#f3efe6")
    o_ellipse(cv, 0.5, 0.44, 0.34, 0.3, bone)
    o_poly(cv, [(0.32, 0.62), (0.68, 0.62), (0.64, 0.86), (0.36, 0.86)], bone)
    cv.ellipse(0.37, 0.46, 0.09, 0.1, OUT)
    cv.ellipse(0.63, 0.46, 0.09, 0.1, OUT)
    cv.poly([(0.5, 0.56), (0.45, 0.66), (0.55, 0.66)], OUT)
    for x in (0.43, 0.5, 0.57):
        cv.line(x, 0.72, x, 0.84, 0.03, OUT)


def main():
    sprites = []
    for name, icon in icon_entries().items():
        key = "combat_wpn_" + name
        drawers.DRAWERS[key] = weapon_drawer(icon)
        sprites.append({"name": "wpn_" + name, "size": [48, 48], "pivotX": 0.5, "pivotY": 0.5, "draw": key})
    own = [("rod_shot", [24, 16], 0.5, 0.5, d_rod_shot), ("stamp_wave", [32, 20], 0.5, 0.0, d_stamp_wave),
           ("hit_spark", [32, 32], 0.5, 0.5, d_hit_spark), ("dying_puff", [40, 40], 0.5, 0.5, d_dying_puff),
           ("boss_burst", [64, 64], 0.5, 0.5, d_boss_burst), ("critical", [32, 32], 0.5, 0.5, d_critical),
           ("miss", [32, 24], 0.5, 0.5, d_miss), ("death", [28, 28], 0.5, 0.5, d_death)]
    for name, size, px, py, fn in own:
        drawers.DRAWERS["combat_" + name] = fn
        sprites.append({"name": name, "size": size, "pivotX": px, "pivotY": py, "draw": "combat_" + name})
    for name, size, fn, opt in ENEMY_SHOTS:
        key = "combat_eshot_" + name

        def draw(cv, e, fn=fn, opt=opt, size=size):
            fn(cv, dict(opt, w=size[0], h=size[1]))
        drawers.DRAWERS[key] = draw
        sprites.append({"name": "eshot_" + name, "size": size, "pivotX": 0.5, "pivotY": 0.5, "draw": key})
    build_deck("Images/Combat/combat", {"sprites": sprites})
    print("wrote Images/Combat/combat")


if __name__ == "__main__":
    main()
