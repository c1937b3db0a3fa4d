#pragma once
// Helpers of the stage tests: the game's area records loaded from the master sources,
// in-code decks, and the maze and layout checks the tests share.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "stage/maze.h"
#include "stage/stage_block.h"
#include "stage/stage_block_deck.h"
#include "stage/stage_layout.h"

namespace stage_test {

// Loads the area, area enemy, area drop, enemy and enemy drop tables from
// assets/Database/master_src into the data store (once per process).
void LoadAreaTables();
std::optional<DBMArea> Area(int32_t areaId);
std::vector<DBMAreaEnemy> AreaEnemies(int32_t areaId);

// A shipped deck, loaded once per process.
const StageBlockDeck& ShippedDeck(const std::string& assetName);

// A generated block template of a size.
StageBlock Generated(const std::string& name, int32_t cols, int32_t rows);

// Open cell-row cells of a maze reachable from `from` (grid cell), by the movement rules.
int32_t CountReachable(const Maze& maze, CellPos from);
int32_t CountOpen(const Maze& maze);
// One line per grid row: '#' closed, '.' open, 'G' gate, 'd' dead end.
std::string MazeText(const Maze& maze);

}  // namespace stage_test
