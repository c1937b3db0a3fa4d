#!/usr/bin/env python3
"""Draws the character deck of the play scene: the player's body and head, rope segments,
bridge planks and the dust puff, in the game's flat style (dark outline, flat fills, one
shine), and writes assets/Images/Chara/chara.png with its JSON description.

Pictures face left (the templates mirror the whole object to face right). Pivots: the body
stands on its feet (pivot at the bottom), the head sits on the body, segments and planks turn
about their centre. 100 pixels per unit, as every deck.

Standard library only and deterministic. Usage: python3 scripts/make_chara_art.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "art"))

from make_art import build_deck  # noqa: E402
from drawers import OUT, LW, o_circle, o_rrect, o_ellipse, shine, vgrad, hex_color, shade  # noqa: E402

SKIN = hex_color("#f4c9a0")
HAIR = hex_color("#6b3f2a")
TUNIC = hex_color("#3f8fd8")
BOOT = hex_color("#5a4636")


def d_player_body(cv, e):
    # Units are fractions of the sprite's width (40 px); the sprite is 40 x 36.
    o_rrect(cv, 0.22, 0.62, 0.22, 0.26, 0.06, BOOT)        # back leg
    o_rrect(cv, 0.56, 0.62, 0.22, 0.26, 0.06, BOOT)        # front leg
    o_rrect(cv, 0.16, 0.12, 0.68, 0.58, 0.16, vgrad(0.1, 0.7, shade(TUNIC, 0.2), shade(TUNIC, -0.2)))
    cv.rrect(0.16, 0.48, 0.68, 0.07, 0.0, hex_color("#2c5f99"))  # belt
    o_circle(cv, 0.12, 0.4, 0.1, SKIN)                       # hand toward the facing side
    shine(cv, 0.34, 0.24, 0.1, 0.05)


def d_player_head(cv, e):
    o_circle(cv, 0.5, 0.52, 0.36, SKIN)
    cv.fill([[(0.12, 0.5), (0.2, 0.22), (0.5, 0.12), (0.82, 0.2), (0.9, 0.5), (0.74, 0.36),
              (0.5, 0.3), (0.3, 0.4)]], HAIR)
    o_ellipse(cv, 0.34, 0.56, 0.05, 0.08, OUT, w=0.0)         # eye, on the facing (left) side
    cv.ellipse(0.33, 0.53, 0.02, 0.025, (1.0, 1.0, 1.0, 1.0))
    cv.ellipse(0.22, 0.68, 0.06, 0.035, hex_color("#f19a8a"))  # cheek
    shine(cv, 0.62, 0.3, 0.08, 0.04)


def d_rope_segment(cv, e):
    c = hex_color("#c8a26a")
    cv.rrect(0.1, 0.0, 0.8, 2.0, 0.25, OUT)
    cv.rrect(0.25, 0.0, 0.5, 2.0, 0.2, c)
    cv.line(0.25, 0.3, 0.75, 0.7, 0.12, shade(c, -0.25))
    cv.line(0.25, 1.3, 0.75, 1.7, 0.12, shade(c, -0.25))


def d_bridge_plank(cv, e):
    c = hex_color("#a8743f")
    o_rrect(cv, 0.06, 0.04, 0.88, 1.92, 0.12, vgrad(0.0, 2.0, shade(c, 0.15), shade(c, -0.15)))
    cv.line(0.5, 0.3, 0.5, 1.7, 0.06, shade(c, -0.3))
    cv.circle(0.5, 0.18, 0.08, OUT)
    cv.circle(0.5, 1.82, 0.08, OUT)


def d_dust(cv, e):
    c = (0.93, 0.9, 0.84, 1.0)
    cv.circle(0.5, 0.5, 0.42, (c[0], c[1], c[2], 0.35))
    cv.circle(0.5, 0.5, 0.3, (c[0], c[1], c[2], 0.7))
    cv.circle(0.42, 0.42, 0.14, (1.0, 1.0, 1.0, 0.8))


DECK = {
    "sprites": [
        {"name": "player_body", "size": [40, 36], "pivotX": 0.5, "pivotY": 0.0, "draw": d_player_body},
        {"name": "player_head", "size": [40, 36], "pivotX": 0.5, "pivotY": 0.1, "draw": d_player_head},
        {"name": "rope_segment", "size": [8, 16], "pivotX": 0.5, "pivotY": 0.5, "draw": d_rope_segment},
        {"name": "bridge_plank", "size": [12, 24], "pivotX": 0.5, "pivotY": 0.5, "draw": d_bridge_plank},
        {"name": "dust", "size": [16, 16], "pivotX": 0.5, "pivotY": 0.5, "draw": d_dust},
    ]
}


def main():
    import drawers
    for entry in DECK["sprites"]:
        drawers.DRAWERS["chara_" + entry["name"]] = entry["draw"]
    deck = {"sprites": [dict((k, v) for k, v in e.items() if k != "draw") for e in DECK["sprites"]]}
    for src, dst in zip(DECK["sprites"], deck["sprites"]):
        dst["draw"] = "chara_" + src["name"]
    build_deck("Images/Chara/chara", deck)
    print("wrote Images/Chara/chara")


if __name__ == "__main__":
    main()
