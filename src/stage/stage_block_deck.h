#pragma once
// The block deck of an area: the block templates of its normal and boss stages and the
// templates the block builders place. A deck is the resource "Prefabs/Stages/<asset_name>",
// stored as the folder assets/Prefabs/Stages/<asset_name>/ with its deck.json:
//
//   { "blocks": [ { "name": "meadow_2x1_a", "type": "generated", "cols": 2, "rows": 1 }, ... ],
//     "bossBlocks": [ { "name": "boss_meadow", "type": "preset", "cols": 3, "rows": 2,
//                       "cells": [ "...", ... ], "links": [ { "place": "top", "at": 9 } ] } ],
//     "weather": "...", "background": "...", "decorations": [ "..." ], "rope": "...", "bridge": "...",
//     "enemySpawn": "...", "treasureChest": "...", "terrWall": "...", "terrFloor": "...",
//     "terrBack": "..." }
//
// A generated block names only its size; its maze, gate and links are drawn when the
// layout creates it. A preset block spells its inner cells, one string per inner row from
// the top ((6 rows - 1) strings of (6 cols - 1) characters):
//   '.' open   '#' wall   '_' open, with a floor piece along its bottom edge
//   'E' enter marker   'X' exit marker   'S' enemy spawn point   'C' chest   (all open)
// Its links are the open cells of its inner edge unless "links" lists them ("at" is the
// ring column for top and bottom links, the ring row for left and right ones).
// The template paths are optional: the weather (the sky and its light, made once per scene when
// the scene has none of its own), the background (made for every stage) and the builders' pieces.
//
// Loading checks everything: an unknown key, a mistyped value, a size outside 1 to 3, a
// malformed cell row, a preset block without exactly one enter and one exit marker or whose
// exit cannot be reached from its enter marker, a generated block among the boss blocks, a link
// off the ring's sides or in front of a wall, a block without any link, or an empty
// normal or boss list throws StageError naming the deck and the JSON path.
#include <optional>
#include <string>
#include <vector>

#include "stage/stage_block.h"

class StageBlockDeck {
public:
    static constexpr const char* DeckFileName = "deck";

    std::string name;  // the resource path it was loaded from
    std::optional<std::string> weather;
    std::optional<std::string> background;
    std::vector<StageBlock> blocks;
    std::vector<StageBlock> bossBlocks;
    std::vector<std::string> decorations;
    std::optional<std::string> rope;
    std::optional<std::string> bridge;
    std::optional<std::string> enemySpawn;
    std::optional<std::string> treasureChest;
    std::optional<std::string> terrWall;
    std::optional<std::string> terrFloor;
    std::optional<std::string> terrBack;

    // Loads "<resourcePath>/deck" through the engine's text loader (assets/<path>.json).
    static StageBlockDeck Load(const std::string& resourcePath);
    // Parses deck text; `where` names it in error messages.
    static StageBlockDeck Parse(const std::string& where, const std::string& text);

    // The first boss block with this object name; null when none.
    const StageBlock* FindBossBlock(const std::string& blockName) const;
};
