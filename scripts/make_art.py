#!/usr/bin/env python3
"""Draws the game's sprite decks and writes them as PNG atlases with a JSON description.

Reads the sprite list from scripts/art/icons.json (the one place where sprite
names live), draws every sprite with the routines of scripts/art/drawers.py,
packs each deck into one atlas and writes, for a deck "Images/itemIcons":

  assets/Images/itemIcons.png   the atlas (RGBA)
  assets/Images/itemIcons.json  {"texture": "itemIcons.png", "pixelsPerUnit": 100,
                                 "sprites": [{"name", "x", "y", "w", "h",
                                              "pivotX", "pivotY"[, "border"]}]}

Rects are in pixels from the atlas's top-left corner; pivots are fractions of
the sprite (0.5/0.5 is the centre). Nine-slice sprites also carry
"border": {"left", "top", "right", "bottom"} in pixels. The emoji deck's
entries with an "emoji" tag are also listed in the emoji table
assets/EmojiData/EmojiData.json.

Standard library only and deterministic: running it again rewrites the same bytes.
Usage: python3 scripts/make_art.py [--only DECK]
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "art"))

from drawers import DRAWERS  # noqa: E402
from raster import Canvas, write_png  # noqa: E402

ASSETS = os.path.join(HERE, "..", "assets")
PAD = 2  # transparent pixels around each sprite so filtering never bleeds


def sprite_size(deck, entry):
    size = entry.get("size", deck.get("size", 64))
    if isinstance(size, list):
        return int(size[0]), int(size[1])
    return int(size), int(size)


def draw_sprite(deck, entry):
    w, h = sprite_size(deck, entry)
    ss = entry.get("ss", deck.get("ss", 4))
    unit = 1.0 if entry.get("unit", deck.get("unit")) == "pixel" else float(w)
    cv = Canvas(w, h, ss, unit)
    draw = DRAWERS.get(entry["draw"])
    if draw is None:
        raise SystemExit("unknown draw routine %r for sprite %r" % (entry["draw"], entry["name"]))
    draw(cv, entry)
    return w, h, cv.pixels()


def pack(sizes, max_width):
    """Shelf packing, tallest first; returns positions and the atlas size."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    x = y = shelf_h = 0
    width = 0
    pos = [None] * len(sizes)
    for i in order:
        w, h = sizes[i][0] + 2 * PAD, sizes[i][1] + 2 * PAD
        if x + w > max_width:
            x = 0
            y += shelf_h
            shelf_h = 0
        pos[i] = (x + PAD, y + PAD)
        x += w
        shelf_h = max(shelf_h, h)
        width = max(width, x)
    return pos, width, y + shelf_h


def atlas_width(sizes):
    area = sum((w + 2 * PAD) * (h + 2 * PAD) for w, h in sizes)
    widest = max(w for w, _ in sizes) + 2 * PAD
    side = 64
    while side * side < area * 1.1 or side < widest:
        side *= 2
    return side


def build_deck(path, deck):
    names = [e["name"] for e in deck["sprites"]]
    dup = sorted({n for n in names if names.count(n) > 1})
    if dup:
        raise SystemExit("%s: duplicate sprite names %s" % (path, ", ".join(dup)))
    drawn = [draw_sprite(deck, e) for e in deck["sprites"]]
    sizes = [(w, h) for w, h, _ in drawn]
    pos, width, height = pack(sizes, atlas_width(sizes))
    atlas = [bytearray(width * 4) for _ in range(height)]
    sprites = []
    for entry, (w, h, rows), (x, y) in zip(deck["sprites"], drawn, pos):
        for r in range(h):
            atlas[y + r][x * 4:(x + w) * 4] = rows[r]
        item = {"name": entry["name"], "x": x, "y": y, "w": w, "h": h,
                "pivotX": entry.get("pivotX", 0.5), "pivotY": entry.get("pivotY", 0.5)}
        if "slice" in entry:
            b = int(entry["slice"])
            item["border"] = {"left": b, "top": b, "right": b, "bottom": b}
        sprites.append(item)
    base = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(base), exist_ok=True)
    write_png(base + ".png", width, height, atlas)
    desc = {"texture": os.path.basename(path) + ".png", "pixelsPerUnit": 100,
            "sprites": sprites}
    with open(base + ".json", "w") as f:
        json.dump(desc, f, indent=1)
        f.write("\n")
    print("%-32s %3d sprites  %4dx%-4d" % (path, len(sprites), width, height))


def write_emoji_table(table_path, decks):
    datas = []
    deck_name = None
    for path, deck in decks.items():
        for e in deck["sprites"]:
            if "emoji" in e:
                if deck_name not in (None, path):
                    raise SystemExit("emoji sprites must all live in one deck")
                deck_name = path
                datas.append({"key": e["emoji"], "sprite": e["name"]})
    keys = [d["key"] for d in datas]
    bad = [k for k in keys if keys.count(k) > 1 or not 0 < len(k) <= 4 or "]" in k]
    if bad:
        raise SystemExit("emoji keys must be unique, 1 to 4 characters: %s" % bad)
    out = os.path.join(ASSETS, table_path + ".json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump({"deck": deck_name, "datas": datas}, f, indent=1)
        f.write("\n")
    print("%-32s %3d tags" % (table_path, len(datas)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", help="build one deck, e.g. Images/itemIcons")
    args = ap.parse_args()
    with open(os.path.join(HERE, "art", "icons.json")) as f:
        data = json.load(f)
    decks = data["decks"]
    for path, deck in decks.items():
        if args.only and path != args.only:
            continue
        build_deck(path, deck)
    write_emoji_table(data["emojiTable"], decks)


if __name__ == "__main__":
    main()
