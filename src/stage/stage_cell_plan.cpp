/*
 * Flattens the placed blocks into one fixed grid and answers questions about it. FromBlocks writes
 * in layers, first the cells of each block, then the open links, then the entrance and exit, and a
 * later layer replaces the kind set by an earlier one. The reachability search and the map text
 * read only the finished grid, never the blocks.
 */
#include "stage/stage_cell_plan.h"

#include <deque>

namespace {
// Index does no range check, so cells must pass here first: (128, 0) would otherwise land on index
// 128, which is cell (0, 1).
bool Inside(CellPos c) { return c.x >= 0 && c.y >= 0 && c.x < StageCellPlan::Cols && c.y < StageCellPlan::Rows; }
}  // namespace

void StageCellPlan::Set(CellPos cell, Kind kind) {
    if (Inside(cell)) m_Kinds[Index(cell.x, cell.y)] = kind;
}

StageCellPlan StageCellPlan::FromBlocks(const std::vector<std::unique_ptr<StageBlock>>& blocks) {
    StageCellPlan plan;
    bool any = false;
    for (const auto& blockPtr : blocks) {
        const StageBlock& block = *blockPtr;
        const CellPos o = block.worldCellOrigin();
        const CellPos size = block.cellSize();
        for (int32_t y = 0; y < size.y; ++y) {
            for (int32_t x = 0; x < size.x; ++x) {
                const CellPos cell = o + CellPos{x, y};
                if (!Inside(cell)) continue;
                // The first cell seeds both corners. Starting from the default (0, 0) minimum
                // instead, a stage whose cells begin at (60, 60) would keep its minimum at (0, 0).
                if (!any) {
                    plan.m_Min = cell;
                    plan.m_Max = cell;
                    any = true;
                }
                plan.m_Min = {std::min(plan.m_Min.x, cell.x), std::min(plan.m_Min.y, cell.y)};
                plan.m_Max = {std::max(plan.m_Max.x, cell.x), std::max(plan.m_Max.y, cell.y)};
                const bool ring = x == 0 || y == 0 || x == size.x - 1 || y == size.y - 1;
                if (ring) {
                    // A ring cell shared with a neighbour keeps what the neighbour made of it.
                    if (plan.kind(cell.x, cell.y) == Kind::Unused) plan.Set(cell, Kind::Wall);
                    continue;
                }
                bool open = false;
                bool floor = false;
                if (block.m_Maze) {
                    const Maze& maze = *block.m_Maze;
                    // Maze rows alternate between cells and the edges below them: cell row y is
                    // maze row 2y - 1 and its floor is row 2y. With size.y 7 the inner rows are 1
                    // to 5; row 4 reads maze rows 7 and 8, while row 5 reads only row 9, as the
                    // ring lies beneath it. A block without a maze stays solid inside.
                    open = !maze.cell(2 * y - 1, x).isClose;
                    floor = y < size.y - 2 && maze.cell(2 * y, x).isClose;
                }
                plan.Set(cell, open ? Kind::Open : Kind::Wall);
                plan.m_FloorBelow[Index(cell.x, cell.y)] = open && floor ? 1 : 0;
            }
        }
    }
    // Runs after all blocks are laid down, so an open link replaces the ring wall whichever
    // neighbour wrote it; closed links stay as they are.
    for (const auto& block : blocks)
        for (auto place : {BlockLink::LinkPlace::Top, BlockLink::LinkPlace::Left, BlockLink::LinkPlace::Bottom,
                           BlockLink::LinkPlace::Right})
            for (const BlockLink& link : block->Links(place))
                if (link.isOpen) plan.Set(block->ToWorldCell(link.matrix), Kind::Link);
    if (!blocks.empty()) {
        if (auto e = blocks.front()->enterCell()) plan.m_Enter = blocks.front()->ToWorldCell(*e);
        if (auto x = blocks.back()->exitCell()) plan.m_Exit = blocks.back()->ToWorldCell(*x);
        // The exit is written second, so a shared cell ends up as Exit; m_SharedGate remembers the
        // clash for Glyph.
        if (plan.m_Enter) plan.Set(*plan.m_Enter, Kind::Enter);
        if (plan.m_Exit) plan.Set(*plan.m_Exit, Kind::Exit);
        plan.m_SharedGate = plan.m_Enter && plan.m_Exit && *plan.m_Enter == *plan.m_Exit;
    }
    return plan;
}

bool StageCellPlan::IsPassable(int32_t x, int32_t y) const {
    if (!Inside({x, y})) return false;
    const Kind k = kind(x, y);
    return k == Kind::Open || k == Kind::Link || k == Kind::Enter || k == Kind::Exit;
}

// Breadth-first search that marks cells when they are queued, so none is queued twice. A floor is
// stored on the upper cell, and y grows downward: between (5, 3) and (5, 4) both directions test
// floorBelow(5, 3). The order of steps matters, since indices 2 and 3 select those floor tests.
bool StageCellPlan::IsExitReachable() const {
    if (!m_Enter || !m_Exit || !IsPassable(m_Enter->x, m_Enter->y)) return false;
    std::vector<uint8_t> seen(static_cast<std::size_t>(Cols * Rows), 0);
    std::deque<CellPos> queue{*m_Enter};
    seen[Index(m_Enter->x, m_Enter->y)] = 1;
    while (!queue.empty()) {
        const CellPos c = queue.front();
        queue.pop_front();
        if (c == *m_Exit) return true;
        const CellPos steps[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
        for (int i = 0; i < 4; ++i) {
            const CellPos n = steps[i];
            if (!IsPassable(n.x, n.y) || seen[Index(n.x, n.y)]) continue;
            if (i == 2 && floorBelow(n.x, n.y)) continue;  // up through the floor of the cell above
            if (i == 3 && floorBelow(c.x, c.y)) continue;  // down through this cell's floor
            seen[Index(n.x, n.y)] = 1;
            queue.push_back(n);
        }
    }
    return false;
}

// Only open cells show their floor; one under a link, the entrance or the exit is hidden here,
// though the search still honours it.
char StageCellPlan::Glyph(int32_t x, int32_t y) const {
    switch (kind(x, y)) {
        case Kind::Unused: return ' ';
        case Kind::Wall: return '#';
        case Kind::Open: return floorBelow(x, y) ? '_' : '.';
        case Kind::Link: return 'o';
        case Kind::Enter: return m_SharedGate ? '!' : 'E';
        case Kind::Exit: return m_SharedGate ? '!' : 'X';
    }
    return '?';
}

// Trailing blanks are trimmed from each row, and the trim stops at the previous newline, so an
// unused row becomes a bare newline. An empty plan has maximum row -1 and gives an empty string.
std::string StageCellPlan::MapText() const {
    std::string text;
    for (int32_t y = m_Min.y; y <= m_Max.y; ++y) {
        for (int32_t x = m_Min.x; x <= m_Max.x; ++x) text.push_back(Glyph(x, y));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text.push_back('\n');
    }
    return text;
}
