#pragma once
// The inner plan of a block: the maze grid over its inner cells, the gate markers and the
// links on its edge. A generated block is planned with a stick-fall maze drawn from the
// stage stream; the inner block builder then raises terrain, gimmicks, spawn points and
// chests on the same plan.
#include <cstdint>

#include "engine/core/vector_math.h"
#include "shell/xo_random.h"
#include "stage/maze.h"
#include "stage/stage_block.h"

class StageBlockDeck;
struct StageBlockInfo;

class BlockPlanner {
public:
    // The filler the layout uses by default: draws the block's stick-fall maze, puts the
    // enter and exit markers on its gate and records the links. Draws only the maze.
    static void PlanInner(StageBlock& block, XORandom& random, const StageBlockDeck& deck, const StageBlockInfo& info);

    // Replaces the block's links with closed links at the open cells of the maze's edge:
    // top (row 1), right (last column), bottom (last cell row), left (column 1).
    static void SetBlockLinks(StageBlock& block, const Maze& maze);

    // Local point of a maze cell's top-left corner, the inner area centred on the block's
    // inner origin, one world unit per cell.
    static engine::Vector3 InnerRowColToPoint(const Maze& maze, int32_t row, int32_t col);

    // The block cell (ring included) of a cell-row grid cell of the inner maze.
    static CellPos MazeToBlockCell(CellPos gridCell) { return {gridCell.x, (gridCell.y + 1) / 2}; }
};
