/*
 * Plans a block's inside without raising terrain. A maze drawn from the given stream supplies the
 * gate cell and the closed links, and is then moved into the block, so it has to be read before
 * that. Link positions come from the same row and column conversion as other maze points.
 */
#include "stage/block_planner.h"

#include "stage/maze_builder.h"
#include "stage/stage_block_deck.h"
#include "stage/stage_block_info.h"

void BlockPlanner::PlanInner(StageBlock& block, XORandom& random, const StageBlockDeck&, const StageBlockInfo&) {
    const CellPos inner = block.innerCellSize();
    Maze maze = MazeBuilder::CreateMazeStickFall(random, inner.y, inner.x);
    const CellPos gate = MazeToBlockCell(maze.matrixGate);
    block.m_EnterCell = gate;
    block.m_ExitCell = gate;
    SetBlockLinks(block, maze);
    block.m_Maze = std::move(maze);
}

engine::Vector3 BlockPlanner::InnerRowColToPoint(const Maze& maze, int32_t row, int32_t col) {
    const int32_t rows = maze.Rows();
    const int32_t cols = maze.Cols();
    const float x = static_cast<float>(col) - static_cast<float>(cols) / 2.0f;
    // Cell rows alternate with segment rows, so a grid row is half a unit: of 7 rows, row 1 gives
    // 1.5 and row 3 gives 0.5.
    const float y = static_cast<float>((rows - 2) / 2 + 2) / 2.0f - static_cast<float>(row) / 2.0f;
    return {x, y, 0.0f};
}

void BlockPlanner::SetBlockLinks(StageBlock& block, const Maze& maze) {
    using Place = BlockLink::LinkPlace;
    block.ClearLinks();
    const int32_t rows = maze.Rows();
    const int32_t cols = maze.Cols();
    const int32_t n = (rows - 1) / 2;
    const engine::Vector3 centre{0.5f, -0.5f, 0.0f};
    auto add = [&](int32_t row, int32_t col, Place place, engine::Vector3 outwards, int32_t linkRow, int32_t linkCol) {
        const engine::Vector3 pos = InnerRowColToPoint(maze, row, col) + centre + outwards;
        block.AddLink(BlockLink::CreateClose(pos, place, linkRow, linkCol));
    };
    // The sides are read separately, so an open corner cell gives two links.
    for (int32_t c = 1; c <= cols - 2; ++c)
        if (!maze.cell(1, c).isClose) add(1, c, Place::Top, {0.0f, 1.0f, 0.0f}, 0, c);
    // Cell row k is grid row 2k - 1 and block row k: k = 3 reads row 5.
    for (int32_t k = 1; k <= n; ++k)
        if (!maze.cell(2 * k - 1, cols - 2).isClose) add(2 * k - 1, cols - 2, Place::Right, {1.0f, 0.0f, 0.0f}, k, cols - 1);
    for (int32_t c = 1; c <= cols - 2; ++c)
        if (!maze.cell(rows - 2, c).isClose)
            add(rows - 2, c, Place::Bottom, {0.0f, -1.0f, 0.0f}, block.cellSize().y - 1, c);
    for (int32_t k = 1; k <= n; ++k)
        if (!maze.cell(2 * k - 1, 1).isClose) add(2 * k - 1, 1, Place::Left, {-1.0f, 0.0f, 0.0f}, k, 0);
}
