#!/usr/bin/env python3
"""Draws the enemies of the play scene and writes their templates.

Art: assets/Images/Chara/enemies.png with its JSON description, in the game's flat style (dark
outline, flat fills with a soft top-to-bottom shade, one shine). Every enemy is a few parts (a
body and, for those that break apart, a head, wings, a cap or a barrel), so that the bone breaker
can throw the parts about when the enemy dies. Pictures face left (the templates mirror the
whole object to face right); eyes and mouths sit on the left. 100 pixels per unit.

Templates: assets/Prefabs/Enemies/<asset name>.json, one per enemy of the enemy table. Each has
the body (EnemyAction), health on the enemy side, CharaPhysics with its capsule standing on the
origin, the animator on Animations/chara_enemy, CharaAnimation with the rig under "Model", the
hit trigger "HitArea" on "CharaHit", and a BoneBreaker when the enemy breaks apart (slimes, wisps
and ghosts do not: they pop and vanish). Flyers and spirits hover without gravity. The behaviour,
attack and weapon hitbox of each enemy come from scripts/enemy_behaviours.py.

Standard library only and deterministic. Usage: python3 scripts/make_enemy_art.py
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "art"))

from make_art import ASSETS, build_deck  # noqa: E402
import enemy_behaviours  # noqa: E402
from drawers import OUT, o_circle, o_ellipse, o_poly, o_rrect, shine, vgrad, hex_color, shade  # noqa: E402

WHITE = (1.0, 1.0, 1.0, 1.0)


def body_paint(c, y0, y1):
    return vgrad(y0, y1, shade(c, 0.22), shade(c, -0.22))


def eye(cv, x, y, r, angry=False, glow=None):
    """An eye looking left: white, dark pupil toward the left, a glint."""
    if glow:
        o_circle(cv, x, y, r, glow)
        cv.circle(x - r * 0.15, y - r * 0.2, r * 0.35, WHITE)
        return
    o_circle(cv, x, y, r, WHITE, w=r * 0.35)
    cv.circle(x - r * 0.3, y + r * 0.05, r * 0.55, OUT)
    cv.circle(x - r * 0.45, y - r * 0.15, r * 0.2, WHITE)
    if angry:
        cv.line(x - r * 1.1, y - r * 1.3, x + r * 1.0, y - r * 0.7, r * 0.4, OUT)


# ------------------------------------------------------------ families (units: sprite width)

def d_blob(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    pts = []
    import math
    for i in range(33):
        t = math.pi * i / 32
        pts.append((0.5 - 0.44 * math.cos(t), h - 0.06 - (h - 0.14) * math.sin(t) ** 0.8))
    pts.append((0.94, h - 0.05))
    pts.append((0.06, h - 0.05))
    o_poly(cv, pts, body_paint(c, 0.1, h))
    eye(cv, 0.3, h * 0.55, 0.075)
    eye(cv, 0.52, h * 0.55, 0.075)
    cv.line(0.33, h * 0.78, 0.45, h * 0.8, 0.03, OUT)
    shine(cv, 0.66, h * 0.32, 0.1, 0.05)
    if e.get("crown"):
        k = hex_color("#f6c33b")
        o_poly(cv, [(0.36, 0.2), (0.38, 0.06), (0.45, 0.14), (0.5, 0.03), (0.55, 0.14), (0.62, 0.06),
                    (0.64, 0.2)], k)
    if e.get("spots"):
        for x, y, r in ((0.7, h * 0.6, 0.05), (0.8, h * 0.75, 0.035), (0.6, h * 0.82, 0.03)):
            cv.circle(x, y, r, hex_color(e["color2"]))


def d_cap(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    o_poly(cv, [(0.04, h - 0.06), (0.12, h * 0.4), (0.3, 0.08), (0.5, 0.05), (0.7, 0.08), (0.88, h * 0.4),
                (0.96, h - 0.06)], body_paint(c, 0.05, h))
    for x, y, r in ((0.32, h * 0.4, 0.08), (0.62, h * 0.32, 0.07), (0.78, h * 0.62, 0.06)):
        cv.circle(x, y, r, WHITE)
    shine(cv, 0.4, h * 0.25, 0.12, 0.04)


def d_stem(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    o_rrect(cv, 0.2, 0.04, 0.6, h - 0.1, 0.18, body_paint(c, 0.0, h))
    eye(cv, 0.36, h * 0.35, 0.08)
    eye(cv, 0.58, h * 0.35, 0.08)
    if e.get("mouth", True):
        cv.line(0.38, h * 0.62, 0.5, h * 0.64, 0.04, OUT)


def d_beast_body(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    legs = shade(c, -0.35)
    for x in (0.2, 0.36, 0.6, 0.76):
        o_rrect(cv, x, h * 0.62, 0.1, h * 0.36, 0.04, legs)
    o_ellipse(cv, 0.5, h * 0.52, 0.44, h * 0.3, body_paint(c, h * 0.2, h * 0.85))
    if e.get("mane"):
        o_poly(cv, [(0.2, h * 0.26), (0.35, h * 0.08), (0.5, h * 0.22), (0.65, h * 0.1), (0.78, h * 0.3)],
               shade(c, -0.3))
    if e.get("tail"):
        o_circle(cv, 0.94, h * 0.45, 0.07, WHITE)
    shine(cv, 0.6, h * 0.36, 0.12, 0.05)


def d_beast_head(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    if e.get("ears"):
        for x in (0.5, 0.68):
            o_ellipse(cv, x, h * 0.28, 0.09, h * 0.28, c, rot=0.2)
            cv.ellipse(x, h * 0.3, 0.04, h * 0.18, hex_color("#f3a5b5"), 0.2)
    o_circle(cv, 0.55, h * 0.64, 0.34, body_paint(c, h * 0.3, h))
    if e.get("snout"):
        o_ellipse(cv, 0.22, h * 0.72, 0.16, 0.13, shade(c, 0.25))
        cv.circle(0.16, h * 0.7, 0.03, OUT)
        cv.circle(0.26, h * 0.7, 0.03, OUT)
    if e.get("tusk"):
        o_poly(cv, [(0.28, h * 0.82), (0.12, h * 0.62), (0.34, h * 0.76)], WHITE, w=0.035)
    eye(cv, 0.42, h * 0.56, 0.08, angry=e.get("angry", False))
    shine(cv, 0.66, h * 0.46, 0.09, 0.04)


def d_flyer_body(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    kind = e.get("kind", "round")
    if kind == "insect":
        o_ellipse(cv, 0.68, h * 0.58, 0.26, h * 0.24, body_paint(hex_color(e["color2"]), h * 0.3, h))
        for x in (0.6, 0.7, 0.8):
            cv.line(x, h * 0.38, x - 0.04, h * 0.78, 0.05, OUT)
        o_poly(cv, [(0.92, h * 0.56), (1.0, h * 0.62), (0.92, h * 0.68)], OUT)
        o_circle(cv, 0.32, h * 0.5, 0.22, body_paint(c, h * 0.2, h * 0.8))
        eye(cv, 0.24, h * 0.46, 0.08, angry=e.get("angry", False))
    elif kind == "dragon":
        o_ellipse(cv, 0.58, h * 0.6, 0.34, h * 0.26, body_paint(c, h * 0.3, h))
        o_poly(cv, [(0.88, h * 0.56), (1.0, h * 0.4), (0.94, h * 0.7)], shade(c, -0.2))
        o_ellipse(cv, 0.22, h * 0.4, 0.2, h * 0.17, body_paint(c, h * 0.2, h * 0.6))
        o_poly(cv, [(0.2, h * 0.25), (0.3, h * 0.08), (0.34, h * 0.26)], shade(c, 0.4), w=0.03)
        cv.ellipse(0.6, h * 0.72, 0.2, h * 0.1, shade(hex_color(e["color2"]), 0.2))
        eye(cv, 0.16, h * 0.36, 0.06, angry=True)
    else:
        o_circle(cv, 0.5, h * 0.52, 0.3, body_paint(c, h * 0.2, h * 0.85))
        if e.get("beak"):
            o_poly(cv, [(0.22, h * 0.5), (0.04, h * 0.58), (0.24, h * 0.64)], hex_color("#f2a33a"))
        if e.get("ears"):
            o_poly(cv, [(0.3, h * 0.32), (0.3, h * 0.08), (0.44, h * 0.26)], c)
            o_poly(cv, [(0.56, h * 0.26), (0.7, h * 0.08), (0.7, h * 0.32)], c)
        if e.get("horns"):
            o_poly(cv, [(0.32, h * 0.3), (0.22, h * 0.06), (0.42, h * 0.24)], shade(c, 0.45))
            o_poly(cv, [(0.58, h * 0.24), (0.68, h * 0.04), (0.7, h * 0.3)], shade(c, 0.45))
        eye(cv, 0.38, h * 0.48, 0.08, angry=e.get("angry", False), glow=e.get("glow") and hex_color(e["glow"]))
        eye(cv, 0.58, h * 0.48, 0.07, angry=e.get("angry", False), glow=e.get("glow") and hex_color(e["glow"]))
        shine(cv, 0.62, h * 0.34, 0.08, 0.04)
    if e.get("crown"):
        o_poly(cv, [(0.16, h * 0.26), (0.18, h * 0.08), (0.24, h * 0.18), (0.3, h * 0.04), (0.35, h * 0.18),
                    (0.4, h * 0.08), (0.42, h * 0.26)], hex_color("#f6c33b"))
    if e.get("lance"):
        o_poly(cv, [(0.3, h * 0.86), (0.0, h * 0.78), (0.3, h * 0.8)], hex_color("#d8dde6"), w=0.03)


def d_wing(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    kind = e.get("kind", "bat")
    if kind == "insect":
        o_ellipse(cv, 0.5, h * 0.5, 0.42, h * 0.36, (0.85, 0.95, 1.0, 0.7), rot=-0.5)
        cv.line(0.2, h * 0.8, 0.75, h * 0.25, 0.03, (0.6, 0.75, 0.9, 0.9))
    elif kind == "feather":
        o_poly(cv, [(0.95, h * 0.95), (0.1, h * 0.4), (0.25, h * 0.2), (0.5, h * 0.22), (0.7, h * 0.08),
                    (0.98, h * 0.5)], body_paint(c, 0.0, h))
        for x in (0.35, 0.55, 0.75):
            cv.line(x, h * 0.3, 0.95, h * 0.9, 0.03, shade(c, -0.3))
    else:
        o_poly(cv, [(0.95, h * 0.95), (0.05, h * 0.15), (0.2, h * 0.55), (0.38, h * 0.45), (0.5, h * 0.75),
                    (0.68, h * 0.66), (0.98, h * 0.5)], body_paint(c, 0.0, h))


def d_plant_head(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    if e.get("tree"):
        o_circle(cv, 0.5, h * 0.5, 0.44, body_paint(c, 0.0, h))
        for x, y in ((0.3, 0.3), (0.7, 0.32), (0.55, 0.72)):
            cv.circle(x, h * y, 0.12, shade(c, 0.18))
        cv.circle(0.36, h * 0.55, 0.04, hex_color("#e0443a"))
        cv.circle(0.74, h * 0.6, 0.04, hex_color("#e0443a"))
        return
    import math
    petal = hex_color(e["color2"])
    for i in range(8):
        a = 2 * math.pi * i / 8
        o_circle(cv, 0.5 + 0.3 * math.cos(a), h * 0.5 + 0.3 * math.sin(a), 0.15, petal)
    o_circle(cv, 0.5, h * 0.5, 0.26, body_paint(c, h * 0.25, h * 0.75))
    o_ellipse(cv, 0.3, h * 0.56, 0.09, 0.07, OUT)
    eye(cv, 0.5, h * 0.42, 0.07, angry=True)


def d_plant_stem(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    if e.get("tree"):
        o_poly(cv, [(0.18, h), (0.3, h * 0.1), (0.7, h * 0.1), (0.82, h)], body_paint(c, 0.0, h))
        eye(cv, 0.38, h * 0.4, 0.07, angry=True)
        eye(cv, 0.58, h * 0.4, 0.07, angry=True)
        o_ellipse(cv, 0.46, h * 0.66, 0.1, 0.06, OUT)
        return
    o_rrect(cv, 0.44, 0.0, 0.12, h - 0.1, 0.05, body_paint(c, 0.0, h))
    o_ellipse(cv, 0.28, h * 0.6, 0.18, 0.08, shade(c, 0.15), rot=0.4)
    o_ellipse(cv, 0.72, h * 0.5, 0.18, 0.08, shade(c, 0.15), rot=-0.4)
    o_rrect(cv, 0.2, h - 0.16, 0.6, 0.14, 0.05, hex_color("#9c6b3f"))


def d_spirit(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    if e.get("kind") == "flame":
        o_poly(cv, [(0.5, 0.04), (0.72, h * 0.3), (0.86, h * 0.62), (0.7, h * 0.92), (0.3, h * 0.92),
                    (0.14, h * 0.62), (0.34, h * 0.36)], body_paint(c, 0.0, h))
        cv.ellipse(0.5, h * 0.66, 0.2, h * 0.2, shade(c, 0.5))
        eye(cv, 0.42, h * 0.62, 0.06)
        eye(cv, 0.58, h * 0.62, 0.06)
        return
    if e.get("kind") == "mage":
        o_poly(cv, [(0.5, 0.02), (0.68, h * 0.3), (0.9, h * 0.96), (0.1, h * 0.96), (0.32, h * 0.3)],
               body_paint(c, 0.0, h))
        cv.ellipse(0.44, h * 0.36, 0.13, h * 0.07, OUT)
        eye(cv, 0.38, h * 0.36, 0.035, glow=hex_color(e["color2"]))
        eye(cv, 0.5, h * 0.36, 0.035, glow=hex_color(e["color2"]))
        o_circle(cv, 0.14, h * 0.56, 0.08, hex_color(e["color2"]))
        shine(cv, 0.6, h * 0.2, 0.06, 0.03)
        return
    pts = [(0.12, h * 0.95), (0.12, h * 0.4), (0.3, h * 0.1), (0.5, h * 0.05), (0.7, h * 0.1), (0.88, h * 0.4),
           (0.88, h * 0.95), (0.74, h * 0.82), (0.6, h * 0.96), (0.46, h * 0.82), (0.32, h * 0.96), (0.2, h * 0.82)]
    o_poly(cv, pts, body_paint(c, 0.0, h))
    cv.ellipse(0.34, h * 0.4, 0.07, 0.1, OUT)
    cv.ellipse(0.56, h * 0.4, 0.07, 0.1, OUT)
    cv.ellipse(0.42, h * 0.62, 0.06, 0.07, OUT)
    shine(cv, 0.66, h * 0.22, 0.08, 0.04)


def d_humanoid_body(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    legs = hex_color(e.get("legs", "#4a3f52"))
    o_rrect(cv, 0.26, h * 0.66, 0.18, h * 0.32, 0.05, legs)
    o_rrect(cv, 0.56, h * 0.66, 0.18, h * 0.32, 0.05, legs)
    if e.get("bones"):
        o_rrect(cv, 0.3, h * 0.06, 0.4, h * 0.62, 0.08, hex_color("#ecebdf"))
        for y in (0.2, 0.34, 0.48):
            cv.line(0.34, h * y, 0.66, h * y, 0.04, OUT)
    else:
        o_rrect(cv, 0.14, h * 0.06, 0.72, h * 0.64, 0.16, body_paint(c, 0.0, h * 0.7))
        if e.get("plate"):
            cv.rrect(0.22, h * 0.14, 0.56, h * 0.22, 0.08, shade(c, 0.3))
        if e.get("belt"):
            cv.rrect(0.14, h * 0.5, 0.72, h * 0.08, 0.0, hex_color(e["belt"]))
        shine(cv, 0.66, h * 0.2, 0.08, 0.04)
    arm = hex_color(e.get("arm", e["color"]))
    o_circle(cv, 0.1, h * 0.42, 0.1, arm)
    if e.get("weapon") == "club":
        o_poly(cv, [(0.1, h * 0.44), (0.02, h * 0.02), (0.16, h * 0.0), (0.14, h * 0.42)], hex_color("#9c6b3f"))
    elif e.get("weapon") == "sword":
        o_poly(cv, [(0.08, h * 0.4), (0.06, h * 0.0), (0.14, h * 0.0), (0.14, h * 0.4)], hex_color("#d8dde6"))


def d_humanoid_head(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    if e.get("helm"):
        o_rrect(cv, 0.12, h * 0.1, 0.76, h * 0.82, 0.22, body_paint(c, 0.0, h))
        cv.rrect(0.12, h * 0.44, 0.46, h * 0.12, 0.03, OUT)
        cv.circle(0.3, h * 0.5, 0.04, hex_color(e.get("glow", "#ffd966")))
        if e.get("horns"):
            o_poly(cv, [(0.2, h * 0.2), (0.04, h * 0.0), (0.3, h * 0.12)], hex_color("#ecebdf"))
            o_poly(cv, [(0.7, h * 0.12), (0.96, h * 0.0), (0.8, h * 0.2)], hex_color("#ecebdf"))
        if e.get("plume"):
            o_ellipse(cv, 0.66, h * 0.06, 0.2, 0.06, hex_color(e["plume"]), rot=-0.3)
        shine(cv, 0.64, h * 0.26, 0.08, 0.04)
        return
    if e.get("skull"):
        o_circle(cv, 0.5, h * 0.5, 0.38, hex_color("#ecebdf"))
        cv.circle(0.34, h * 0.48, 0.09, OUT)
        cv.circle(0.58, h * 0.48, 0.09, OUT)
        cv.circle(0.34, h * 0.48, 0.03, hex_color("#ff6b5a"))
        cv.line(0.3, h * 0.74, 0.56, h * 0.74, 0.04, OUT)
        return
    if e.get("ears"):
        o_poly(cv, [(0.16, h * 0.46), (0.0, h * 0.2), (0.28, h * 0.36)], c)
        o_poly(cv, [(0.84, h * 0.46), (1.0, h * 0.2), (0.72, h * 0.36)], c)
    o_circle(cv, 0.5, h * 0.52, 0.36, body_paint(c, 0.0, h))
    eye(cv, 0.34, h * 0.46, 0.08, angry=True, glow=e.get("glow") and hex_color(e["glow"]))
    eye(cv, 0.56, h * 0.46, 0.07, angry=True, glow=e.get("glow") and hex_color(e["glow"]))
    cv.line(0.32, h * 0.72, 0.5, h * 0.7, 0.04, OUT)
    if e.get("crown"):
        o_poly(cv, [(0.26, h * 0.22), (0.28, h * 0.02), (0.38, h * 0.14), (0.5, 0.0), (0.62, h * 0.14),
                    (0.72, h * 0.02), (0.74, h * 0.22)], hex_color("#f6c33b"))
    shine(cv, 0.64, h * 0.3, 0.08, 0.04)


def d_cannon_base(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    o_rrect(cv, 0.1, h * 0.4, 0.8, h * 0.56, 0.1, body_paint(c, h * 0.4, h))
    for x in (0.24, 0.5, 0.76):
        cv.circle(x, h * 0.72, 0.05, shade(c, -0.35))
    shine(cv, 0.6, h * 0.5, 0.1, 0.03)


def d_cannon_barrel(cv, e):
    c = hex_color(e["color"])
    h = e["h"] / e["w"]
    o_rrect(cv, 0.08, h * 0.2, 0.84, h * 0.6, 0.08, body_paint(c, 0.0, h))
    o_rrect(cv, 0.02, h * 0.1, 0.12, h * 0.8, 0.04, shade(c, -0.25))
    cv.circle(0.7, h * 0.5, 0.12, hex_color("#ffd966"))
    cv.circle(0.7, h * 0.5, 0.05, OUT)


# ------------------------------------------------------------ the enemies
# Each enemy: its family, capsule (width, height in units), whether it hovers (model raised, no
# gravity), whether it breaks apart, and its parts: (sprite suffix, drawer, size px, pivot,
# local position of the part under Model, sorting offset, extra drawer options).

# Normal enemies are drawn a fifth larger than their base size, so that they read well beside the
# player on a phone; bosses are given at their full size.
def grow(name, w):
    return w if name.startswith("boss_") else w * 1.2


def blob(name, color, w, crown=False, spots=None, color2=None):
    w = grow(name, w)
    s = int(w * 100)
    return {"name": name, "cap": (w * 0.9, w * 0.62), "hover": 0, "breaks": False,
            "parts": [("body", d_blob, (s, int(s * 0.7)), (0.5, 0.0), (0, 0), 0,
                       {"color": color, "crown": crown, "spots": spots, "color2": color2})]}


def mushroom(name, cap_color, stem_color, w):
    w = grow(name, w)
    s = int(w * 100)
    return {"name": name, "cap": (w * 0.7, w * 1.0), "hover": 0, "breaks": True,
            "parts": [("stem", d_stem, (int(s * 0.7), int(s * 0.6)), (0.5, 0.0), (0, 0), 0, {"color": stem_color}),
                      ("cap", d_cap, (s, int(s * 0.55)), (0.5, 0.1), (0, w * 0.52), 1, {"color": cap_color})]}


def beast(name, color, w, **opt):
    w = grow(name, w)
    s = int(w * 100)
    head = int(s * 0.55)
    return {"name": name, "cap": (w * 0.8, w * 0.62), "hover": 0, "breaks": True,
            "parts": [("body", d_beast_body, (s, int(s * 0.6)), (0.5, 0.0), (0, 0), 0, dict(opt, color=color)),
                      ("head", d_beast_head, (head, int(head * (1.3 if opt.get("ears") else 1.0))), (0.5, 0.3),
                       (-w * 0.36, w * 0.4), 1, dict(opt, color=color))]}


def flyer(name, color, w, wing_color, wing="bat", kind="round", hover=0.35, **opt):
    w = grow(name, w)
    s = int(w * 100)
    return {"name": name, "cap": (w * 0.7, w * 0.6), "hover": hover, "breaks": True, "fly": True,
            "parts": [("wing", d_wing, (int(s * 0.75), int(s * 0.6)), (0.9, 0.15), (w * 0.28, w * 0.6), -1,
                       {"color": wing_color, "kind": wing}),
                      ("body", d_flyer_body, (s, int(s * 0.8)), (0.5, 0.0), (0, 0), 0,
                       dict(opt, color=color, kind=kind))]}


def plant(name, head_color, petal, stem_color, w, tree=False):
    w = grow(name, w)
    s = int(w * 100)
    stem_h = int(s * (0.8 if tree else 0.7))
    return {"name": name, "cap": (w * 0.6, w * 1.1), "hover": 0, "breaks": True,
            "parts": [("stem", d_plant_stem, (int(s * 0.7) if tree else s, stem_h), (0.5, 0.0), (0, 0), 0,
                       {"color": stem_color, "tree": tree}),
                      ("head", d_plant_head, (s, s), (0.5, 0.3), (0, stem_h / 100.0 * 0.85), 1,
                       {"color": head_color, "color2": petal, "tree": tree})]}


def spirit(name, color, w, kind="ghost", color2=None, hover=0.2):
    w = grow(name, w)
    s = int(w * 100)
    return {"name": name, "cap": (w * 0.6, w * 0.8), "hover": hover, "breaks": False, "fly": True,
            "parts": [("body", d_spirit, (s, int(s * 1.05)), (0.5, 0.0), (0, 0), 0,
                       {"color": color, "kind": kind, "color2": color2})]}


def humanoid(name, color, w, head, body_opt=None, head_opt=None):
    w = grow(name, w)
    s = int(w * 100)
    hs = int(s * head)
    body_h = int(s * 0.8)
    return {"name": name, "cap": (w * 0.7, (body_h + hs * 0.8) / 100.0), "hover": 0, "breaks": True,
            "parts": [("body", d_humanoid_body, (s, body_h), (0.5, 0.0), (0, 0), 0,
                       dict(body_opt or {}, color=color)),
                      ("head", d_humanoid_head, (hs, hs), (0.5, 0.1), (0, body_h / 100.0 * 0.92), 1,
                       dict(head_opt or {}, color=(head_opt or {}).get("color", color)))]}


def cannon(name, color, w):
    w = grow(name, w)
    s = int(w * 100)
    return {"name": name, "cap": (w * 0.8, w * 0.5), "hover": 0, "breaks": True,
            "parts": [("barrel", d_cannon_barrel, (int(s * 0.8), int(s * 0.36)), (0.7, 0.5), (0, w * 0.42), -1,
                       {"color": "#4a4f5c"}),
                      ("base", d_cannon_base, (s, int(s * 0.6)), (0.5, 0.0), (0, 0), 0, {"color": color})]}


ENEMIES = [
    blob("enemy_slime", "#5cc86a", 0.42),
    mushroom("enemy_mushroom", "#e0443a", "#f2e4c8", 0.42),
    beast("enemy_rabbit", "#f4efe6", 0.42, ears=True, tail=True),
    beast("enemy_boar", "#9c6b4a", 0.52, snout=True, tusk=True, mane=True, angry=True),
    flyer("enemy_bat", "#6a4c93", 0.38, "#4b3470", ears=True, angry=True),
    plant("enemy_flower", "#ffd34d", "#f06292", "#4caf50", 0.44),
    flyer("enemy_hornet", "#ffc83a", 0.42, "#dbeafe", wing="insect", kind="insect", color2="#ffc83a",
          angry=True),
    spirit("enemy_wisp", "#7fd6ff", 0.34, kind="flame"),
    humanoid("enemy_goblin", "#7cb342", 0.44, 0.62, {"belt": "#6d4c2f", "weapon": "club", "legs": "#6d4c2f"},
             {"ears": True}),
    humanoid("enemy_skeleton", "#ecebdf", 0.42, 0.6, {"bones": True, "weapon": "sword", "legs": "#ecebdf",
                                                        "arm": "#ecebdf"}, {"skull": True}),
    blob("enemy_slime_magma", "#ff7a2f", 0.46, spots=True, color2="#ffd34d"),
    spirit("enemy_ghost", "#e6e8f5", 0.44),
    flyer("enemy_gargoyle", "#7d8597", 0.48, "#5b6272", horns=True, angry=True, glow="#ff6b5a"),
    humanoid("enemy_knight", "#a7b4c8", 0.48, 0.62, {"plate": True, "belt": "#5d6b82", "weapon": "sword",
                                                       "legs": "#5d6b82"},
             {"helm": True, "plume": "#e0443a"}),
    cannon("enemy_cannon", "#8d6e63", 0.5),
    flyer("enemy_crow", "#3d4a66", 0.4, "#2c3650", wing="feather", beak=True),
    blob("boss_king_slime", "#4fb3e8", 1.1, crown=True),
    beast("boss_giant_boar", "#7a4e36", 1.1, snout=True, tusk=True, mane=True, angry=True),
    plant("boss_treant", "#3f8f46", None, "#7a5236", 1.1, tree=True),
    flyer("boss_queen_hornet", "#ffb300", 0.9, "#dbeafe", wing="insect", kind="insect", color2="#ffb300",
          angry=True, crown=True, hover=0.6),
    flyer("boss_hornet_knight", "#ffa000", 0.8, "#dbeafe", wing="insect", kind="insect", color2="#5d6b82",
          angry=True, lance=True, hover=0.6),
    spirit("boss_shadow_mage", "#4a3b6b", 0.95, kind="mage", color2="#c77dff", hover=0.3),
    humanoid("boss_golem", "#9e9a8e", 1.2, 0.5, {"plate": True, "legs": "#7a766b", "arm": "#8a867b"},
             {"glow": "#7fd6ff"}),
    flyer("boss_frost_wyvern", "#8fd3f4", 1.2, "#5fb0dc", wing="bat", kind="dragon", color2="#e6f7ff",
          hover=0.7),
    humanoid("boss_demon_knight", "#5b2a3c", 1.1, 0.58, {"plate": True, "belt": "#2a2035", "weapon": "sword",
                                                           "legs": "#2a2035"},
             {"helm": True, "horns": True, "glow": "#ff5a5a"}),
    flyer("boss_fire_drake", "#e0533a", 1.2, "#a8322a", wing="bat", kind="dragon", color2="#ffd34d", hover=0.7),
    humanoid("boss_sky_lord", "#f5f0ff", 1.1, 0.55, {"plate": True, "belt": "#f6c33b", "legs": "#b39ddb",
                                                       "arm": "#f5f0ff"},
             {"color": "#ffe0c0", "crown": True, "glow": "#7fd6ff"}),
]

BOSS_PREFIX = "boss_"


def sprite_name(enemy, suffix):
    return "%s_%s" % (enemy["name"], suffix)


def deck_entries():
    entries = []
    for en in ENEMIES:
        for suffix, drawer, size, pivot, _, _, opt in en["parts"]:
            entries.append((sprite_name(en, suffix), drawer, size, pivot, opt))
    return entries


def write_art():
    import drawers
    sprites = []
    for name, drawer, size, pivot, opt in deck_entries():
        key = "enemy_" + name
        w, h = size

        def draw(cv, e, drawer=drawer, opt=opt, w=w, h=h):
            drawer(cv, dict(opt, w=w, h=h))
        drawers.DRAWERS[key] = draw
        sprites.append({"name": name, "size": [w, h], "pivotX": pivot[0], "pivotY": pivot[1], "draw": key})
    build_deck("Images/Chara/enemies", {"sprites": sprites})


def r3(v):
    return round(v, 3)


def template(en):
    boss = en["name"].startswith(BOSS_PREFIX)
    cw, ch = en["cap"]
    hover = en["hover"]
    fly = en.get("fly", False)
    order = 20 if boss else 15
    parts = []
    for suffix, _, size, pivot, pos, sort, _ in en["parts"]:
        parts.append({"name": suffix.capitalize(), "position": [r3(pos[0]), r3(pos[1])], "components": [
            {"type": "SpriteRenderer", "sprite": "Images/Chara/enemies/" + sprite_name(en, suffix),
             "sortingOrder": order + sort}]})
    comps = [
        {"type": "Rigidbody2D", "mass": 4 if boss else 1, "gravityScale": 0 if fly else 1, "freezeRotation": True,
         "drag": 0},
        {"type": "CapsuleCollider2D", "size": [r3(cw), r3(ch)], "offset": [0, r3(hover + ch / 2)],
         "sharedMaterial.friction": 0.4, "sharedMaterial.bounciness": 0},
        {"type": "CharaPhysics", "m_Phys2DWalk.friction": 0.4, "m_Phys2DWalk.bounciness": 0,
         "m_Phys2DJump.friction": 0, "m_Phys2DJump.bounciness": 0, "m_UseHanging": False},
        {"type": "Animator", "controller": "Animations/chara_enemy"},
        {"type": "CharaAnimation", "isRight": False, "rootBone": "Model"},
        {"type": "CharaHealth", "m_Life": 100, "m_LifeMax": 100, "m_Belong": 2, "TimeNoDamage": 0,
         "IsBoss": boss},
        {"type": "EnemyAction", "deadSound": 13 if boss else 11, "m_MoveSpeed": 0.5},
    ]
    behaviour, weapon_children, hold = enemy_behaviours.parts(en["name"], (cw, ch), hover)
    comps[-1]["m_EnemyAI"] = "."
    if en["breaks"]:
        breaker = {"type": "BoneBreaker", "m_RootBone": "Model", "m_BreakPiecesSpeed": 3 if boss else 2,
                   "m_GravityBaseScale": 1, "m_Mass": 0.2}
        if hold:
            breaker["m_HoldBones"] = hold
        comps.append(breaker)
    comps.extend(behaviour)
    return {
        "name": en["name"],
        "layer": "CharaWalk",
        "tag": "Enemy",
        "components": comps,
        "children": [
            {"name": "Model", "position": [0, r3(hover)], "children": parts + weapon_children},
            {"name": "HitArea", "layer": "CharaHit", "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [r3(cw * 0.9), r3(ch * 0.9)],
                 "offset": [0, r3(hover + ch / 2)]}]},
        ],
    }


# ------------------------------------------------------------ pick-ups

def d_sack(cv, e):
    c = hex_color("#c8955a")
    o_poly(cv, [(0.5, 0.3), (0.8, 0.42), (0.9, 0.7), (0.78, 0.92), (0.22, 0.92), (0.1, 0.7), (0.2, 0.42)],
           vgrad(0.3, 0.95, shade(c, 0.2), shade(c, -0.2)))
    o_poly(cv, [(0.34, 0.3), (0.3, 0.1), (0.5, 0.2), (0.7, 0.1), (0.66, 0.3)], shade(c, 0.1))
    cv.rrect(0.3, 0.28, 0.4, 0.07, 0.03, hex_color("#7a4e36"))
    cv.circle(0.5, 0.66, 0.12, hex_color("#f6c33b"))
    cv.rrect(0.48, 0.58, 0.04, 0.16, 0.01, shade(hex_color("#f6c33b"), -0.3))
    shine(cv, 0.34, 0.5, 0.08, 0.05)


def d_sparkle(cv, e):
    from raster import star_pts
    cv.fill([star_pts(0.5, 0.5, 0.46, 0.14, n=4, rot=0.0)], (1.0, 0.97, 0.7, 0.95))
    cv.circle(0.5, 0.5, 0.12, WHITE)


def write_drop_art():
    import drawers
    sprites = [
        {"name": "coin_s", "size": [18, 18], "draw": "coin"},
        {"name": "coin_l", "size": [26, 26], "draw": "coin", "color": "#ffcf4a"},
        {"name": "sack", "size": [28, 28], "draw": "enemy_drop_sack"},
        {"name": "potion_s", "size": [24, 24], "draw": "potion", "color": "#e8434b", "mark": "heart"},
        {"name": "potion_l", "size": [30, 30], "draw": "potion", "color": "#d6336c", "mark": "heart"},
        {"name": "sparkle", "size": [16, 16], "draw": "enemy_drop_sparkle"},
    ]
    drawers.DRAWERS["enemy_drop_sack"] = d_sack
    drawers.DRAWERS["enemy_drop_sparkle"] = d_sparkle
    for sp in sprites:
        sp.setdefault("pivotX", 0.5)
        sp.setdefault("pivotY", 0.5)
    build_deck("Images/Chara/drops", {"sprites": sprites})


# name, sprite, solid radius, trigger radius, throw speed, sound (AppRes.Sound), mass
DROPS = [
    ("drop_coin_s", "coin_s", 0.07, 0.12, 2.2, 7, 0.1),
    ("drop_coin_l", "coin_l", 0.1, 0.15, 2.2, 7, 0.1),
    ("drop_sack", "sack", 0.11, 0.16, 2.0, 9, 0.15),
    ("drop_potion_s", "potion_s", 0.09, 0.14, 2.4, 10, 0.1),
    ("drop_potion_l", "potion_l", 0.11, 0.16, 2.4, 10, 0.1),
]


def drop_template(name, sprite, solid, trigger, speed, sound, mass):
    return {
        "name": name,
        "layer": "Ignore Raycast",
        "components": [
            {"type": "Rigidbody2D", "mass": mass, "gravityScale": 1, "freezeRotation": True, "drag": 0.5},
            {"type": "CircleCollider2D", "radius": solid, "offset": [0, solid],
             "sharedMaterial.friction": 1, "sharedMaterial.bounciness": 0},
            {"type": "DropItem", "imgItem": "Image", "m_HitCollider": "Hit", "effect": "Effect",
             "m_Speed": speed * mass, "obtainingSound": sound},
        ],
        "children": [
            {"name": "Image", "position": [0, r3(solid)], "components": [
                {"type": "SpriteRenderer", "sprite": "Images/Chara/drops/" + sprite, "sortingOrder": 30}]},
            {"name": "Hit", "layer": "PickUp", "components": [
                {"type": "CircleCollider2D", "isTrigger": True, "radius": trigger, "offset": [0, r3(solid)]}]},
            {"name": "Effect", "position": [0, r3(solid)], "components": [
                {"type": "ParticleSystem", "sprite": "Images/Chara/drops/sparkle", "playOnAwake": False,
                 "loop": False, "rate": 0, "burst": 8, "lifetime": 0.4, "speedMin": 0.4, "speedMax": 0.9,
                 "direction": 90, "spread": 360, "gravity": [0, 0], "sizeStart": 0.14, "sizeEnd": 0.02,
                 "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 0.6, 0], "maxParticles": 8, "worldSpace": True,
                 "sortingOrder": 31}]},
        ],
    }


def write_templates():
    folder = os.path.join(ASSETS, "Prefabs", "Enemies")
    os.makedirs(folder, exist_ok=True)
    for en in ENEMIES:
        with open(os.path.join(folder, en["name"] + ".json"), "w") as f:
            json.dump(template(en), f, indent=1)
            f.write("\n")
    print("wrote %d templates under Prefabs/Enemies" % len(ENEMIES))
    folder = os.path.join(ASSETS, "Prefabs", "Items")
    os.makedirs(folder, exist_ok=True)
    for d in DROPS:
        with open(os.path.join(folder, d[0] + ".json"), "w") as f:
            json.dump(drop_template(*d), f, indent=1)
            f.write("\n")
    print("wrote %d templates under Prefabs/Items" % len(DROPS))


def main():
    write_art()
    write_drop_art()
    write_templates()


if __name__ == "__main__":
    main()
