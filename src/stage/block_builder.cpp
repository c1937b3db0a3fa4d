/*
 * Turns a block's maze into outlines and placed pieces in m_Build. The inner pass traces closed
 * cells into walls, opens some floor segments as holes or bridges, lays floors on the segments
 * still closed and scatters pieces over the ground cells. These steps share one Maze, and later
 * ones read the flags earlier ones set or cleared, so their order matters. The outer pass traces
 * the ring on a grid of its own, walls first and ceiling second. It appends to the same plan, so
 * it has to follow the inner pass, which resets it.
 */
#include "stage/block_builder.h"

#include <cstdio>

#include "stage/block_planner.h"
#include "stage/maze_builder.h"
#include "stage/stage_block_deck.h"

using engine::Vector2;
using Piece = StagePiecePlan::Kind;
using Shape = StageShapePlan::Kind;

namespace {

void AddShape(StageBlock& block, Shape kind, std::vector<Vector2> points) {
    block.m_Build.shapes.push_back(StageShapePlan{kind, std::move(points)});
}
void AddPiece(StageBlock& block, Piece kind, Vector2 pos, float length = 0.0f, int32_t index = 0, bool outer = false) {
    block.m_Build.pieces.push_back(StagePiecePlan{kind, pos, length, index, outer});
}
// A neighbour outside the inner area counts as not closed. The range test comes first, so callers
// may pass col - 1 or col + 1 at the edge.
bool InnerClose(const Maze& maze, int32_t row, int32_t col) {
    return maze.IsInnerCell(row, col) && maze.cell(row, col).isClose;
}

// The shared contour walk of wall regions and background bands.
template <bool Back>
void WalkInner(Maze& maze, int32_t row, int32_t col, int32_t dir, std::vector<Vector2>& points) {
    // Depth-first walk along the region's edge: a side without a settable or finished neighbour
    // adds one corner. The cell is marked before any recursion, so a neighbour looking back finds
    // it done.
    MazeCell& cell = maze.cell(row, col);
    if constexpr (Back) {
        cell.isBGSetted = true;
    } else {
        cell.isWall = true;
        // The wall outline is the surface here, so the segments above and below are opened;
        // otherwise GenerateInnerFloor would lay a second floor on it. Row 0 is left alone.
        if (row > 1) maze.cell(row - 1, col).isClose = false;
        if (row < maze.MaxRow() - 1) maze.cell(row + 1, col).isClose = false;
    }
    const Vector2 p = BlockBuilder::InnerRowColToPoint(maze, row, col);
    // Three turns, not four: the side the walk came from is skipped. For the start cell that is
    // side 3, whose corner the caller has already put in points.
    for (int i = 0; i < 3; ++i) {
        dir = (dir + 1) % Maze::CountDir;
        const CellPos d = Maze::DirShift[static_cast<std::size_t>(dir)];
        // Cell rows lie two grid rows apart with a segment row between them, so a vertical step
        // counts double.
        const int32_t nr = row + 2 * d.y;
        const int32_t nc = col + d.x;
        const bool inner = maze.IsInnerCell(nr, nc);
        if (inner) {
            const MazeCell& n = maze.cell(nr, nc);
            const bool settable = Back ? n.IsSettableBG() : n.IsSettableWall();
            const bool done = Back ? n.isBGSetted : n.isWall;
            if (settable) {
                // The callee receives the direction back to this cell, so its turns begin just
                // after it and the corners stay in order around the outline.
                WalkInner<Back>(maze, nr, nc, (dir + Maze::DirReverse) % Maze::CountDir, points);
                continue;
            }
            if (done) continue;
        }
        // Above open space the bottom side lies 0.65 below p instead of 0.5. With p.y = 2 and the
        // later offset of -0.5, the wall ends at 0.85 rather than 1.0, hanging into the cell
        // beneath.
        const float b = BlockBuilder::IsSpaceInInner(maze, row + 2, col) ? BlockBuilder::WallAdjustBottomY
                                                                        : BlockBuilder::HalfWallSize;
        switch (dir) {
            case Maze::DirTop: points.push_back({p.x + 0.5f, p.y + 0.5f}); break;
            case Maze::DirRight: points.push_back({p.x + 0.5f, p.y - b}); break;
            case Maze::DirDown: points.push_back({p.x - 0.5f, p.y - b}); break;
            default: points.push_back({p.x - 0.5f, p.y + 0.5f}); break;
        }
    }
}

void TraceRegions(Maze& maze, StageBlock& block, bool back) {
    // Only odd rows hold cells. A walk marks the cells it visits, so the scan passes over them
    // afterwards and one region gives one shape.
    for (int32_t row = 1; row <= maze.Rows() - 2; row += 2)
        for (int32_t col = 1; col <= maze.Cols() - 2; ++col) {
            const MazeCell& c = maze.cell(row, col);
            if (back ? !c.IsSettableBG() : !c.IsSettableWall()) continue;
            const Vector2 p = BlockBuilder::InnerRowColToPoint(maze, row, col);
            // The first cell met has no unwalked neighbour above or to its left, so its top-left
            // corner lies on the outline and can open the list.
            std::vector<Vector2> points{{p.x - 0.5f, p.y + 0.5f}};
            if (back) BlockBuilder::BuildInnerCellBack(maze, row, col, 3, points);
            else BlockBuilder::BuildInnerCellWall(maze, row, col, 3, points);
            AddShape(block, back ? Shape::Back : Shape::Wall, BlockBuilder::RemoveStraightPoints(points, BlockBuilder::InnerOffset));
        }
}

}  // namespace

Vector2 BlockBuilder::InnerRowColToPoint(const Maze& maze, int32_t row, int32_t col) {
    const engine::Vector3 p = BlockPlanner::InnerRowColToPoint(maze, row, col);
    return {p.x, p.y};
}

std::vector<Vector2> BlockBuilder::RemoveStraightPoints(const std::vector<Vector2>& points, Vector2 offset) {
    std::vector<Vector2> out;
    const std::size_t n = points.size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at i = 0.
        const Vector2& a = points[(i + n - 1) % n];
        const Vector2& p = points[i];
        const Vector2& b = points[(i + 1) % n];
        // Exact comparison works because cells of one row compute the same y and cells of one
        // column the same x. Of (0,0), (1,0), (2,0), (2,-1), (0,-1) only (1,0) is dropped. A step
        // between a 0.5 and a 0.65 bottom differs in y and stays.
        if ((p.x == a.x && p.x == b.x) || (p.y == a.y && p.y == b.y)) continue;
        out.push_back(p + offset);
    }
    return out;
}

void BlockBuilder::BuildInnerCellWall(Maze& maze, int32_t row, int32_t col, int32_t dir, std::vector<Vector2>& points) {
    WalkInner<false>(maze, row, col, dir, points);
}
void BlockBuilder::BuildInnerCellBack(Maze& maze, int32_t row, int32_t col, int32_t dir, std::vector<Vector2>& points) {
    WalkInner<true>(maze, row, col, dir, points);
}

void BlockBuilder::GenerateInnerWall(Maze& maze, StageBlock& block) { TraceRegions(maze, block, false); }

void BlockBuilder::GenerateInnerBack(Maze& maze, StageBlock& block) {
    for (int32_t col = 1; col <= maze.Cols() - 2; ++col) {
        bool flag = false;
        for (int32_t j = 2; j <= maze.Rows() - 3; j += 2) {
            MazeCell& below = maze.cell(j + 1, col);
            // A closed segment flips the band on or off down the column, and a wall cell switches
            // it off. With segments 2 and 6 closed and no walls, rows 3 and 5 are marked and row 7
            // is not. This needs the flags left by the wall walk.
            flag = (flag != maze.cell(j, col).isClose) && !below.isWall;
            below.isBG = flag;
        }
    }
    TraceRegions(maze, block, true);
}

void BlockBuilder::GenerateInnerFloor(const Maze& maze, StageBlock& block) {
    for (int32_t row = 2; row <= maze.Rows() - 3; row += 2)
        for (int32_t col = 1; col <= maze.Cols() - 2; ++col) {
            if (!maze.cell(row, col).isClose) continue;
            // This is the middle of the lower edge of the cell above. In a 7-row grid, segment row
            // 2 gives 1.0 - 0.5 = 0.5, and the first cell row spans 1.5 to 0.5.
            const Vector2 p = InnerRowColToPoint(maze, row, col) + InnerOffset;
            AddShape(block, Shape::Floor, {p - Vector2{0.5f, 0.0f}, p + Vector2{0.5f, 0.0f}});
        }
}

bool BlockBuilder::IsNeedRope(const Maze& maze, int32_t row, int32_t targetCol) {
    // row is the hole's segment row. Ground beside it shows as a closed segment or, where the wall
    // walk opened that segment, as a closed cell beneath; either makes a rope needless.
    if (InnerClose(maze, row, targetCol) || InnerClose(maze, row + 1, targetCol)) return false;
    // The side column must also be open through two cell rows and the segment between them.
    return !maze.IsCloseAt(row - 3, targetCol) && !maze.IsCloseAt(row - 2, targetCol) && !maze.IsCloseAt(row - 1, targetCol);
}

bool BlockBuilder::IsMakableBridge(const Maze& maze, int32_t row, int32_t col) {
    // Both sides must offer ground. A finished bridge has an open segment, so the column next to
    // it passes only if a closed cell lies under that bridge.
    const bool left = InnerClose(maze, row, col - 1) || InnerClose(maze, row + 1, col - 1);
    const bool right = InnerClose(maze, row, col + 1) || InnerClose(maze, row + 1, col + 1);
    return left && right;
}

std::vector<MazeCell> BlockBuilder::PrepareGroundGimmicks(Maze& maze, XORandom& random, const StageBlockDeck& deck) {
    std::vector<MazeCell> gimmicks;
    // Without a rope in the deck no segment is opened and nothing is drawn, bridges included.
    if (!deck.rope) return gimmicks;
    const int32_t R = maze.Rows();
    std::vector<MazeCell> holes;
    std::vector<MazeCell> bridges;
    for (int32_t i = 2; i < R - 2; i += 2)
        for (int32_t j = 1; j <= maze.Cols() - 2; ++j) {
            if (!InnerClose(maze, i, j)) continue;
            const MazeCell& above = maze.cell(i - 1, j);
            const MazeCell& below = maze.cell(i + 1, j);
            if (above.isEndPoint || above.isGatePoint || below.isEndPoint || below.isGatePoint) continue;
            MazeCell& seg = maze.cell(i, j);
            // Holes are opened during the scan, which affects lower rows. With only segments 2, 4,
            // 6 and 8 closed in a 13-row column, row 4 becomes a hole; row 6 then finds rows 4 and
            // 3 open and joins the bridge candidates.
            if (3 < i && i < R - 4 && (maze.IsCloseAt(i - 2, j) || maze.IsCloseAt(i - 3, j)) &&
                (maze.IsCloseAt(i + 2, j) || maze.IsCloseAt(i + 3, j))) {
                seg.isClose = false;
                holes.push_back(seg);
            } else {
                bridges.push_back(seg);
            }
        }
    // Ropes wait until the scan has opened all holes, since IsNeedRope reads neighbouring
    // segments. A hole's row is at least 4, so i - 2 stays inside the grid.
    for (const MazeCell& hole : holes) {
        const int32_t i = hole.matrix.y;
        const int32_t j = hole.matrix.x;
        MazeCell& ropeCell = maze.cell(i - 2, j);
        if (IsNeedRope(maze, i, j - 1)) ropeCell.isLeftRope = true;
        if (IsNeedRope(maze, i, j + 1)) ropeCell.isRightRope = true;
        // The lists hold copies, so the flags have to be set before the cell is pushed.
        if (ropeCell.isLeftRope || ropeCell.isRightRope) gimmicks.push_back(ropeCell);
    }
    if (deck.bridge) {
        for (const MazeCell& cand : bridges) {
            const int32_t i = cand.matrix.y;
            const int32_t j = cand.matrix.x;
            // The draw stands first in the condition, so a candidate uses one number even where no
            // bridge fits. Values 0 to 29 of 0 to 99 pass.
            if (random.Range(0, 100) < BridgeConvertRate && IsMakableBridge(maze, i, j)) {
                MazeCell& seg = maze.cell(i, j);
                seg.isClose = false;
                seg.isBridge = true;
                gimmicks.push_back(seg);
            }
        }
    }
    return gimmicks;
}

void BlockBuilder::SetupGroundGimmicks(const Maze& maze, const std::vector<MazeCell>& gimmickCells, StageBlock& block) {
    for (const MazeCell& cell : gimmickCells) {
        const int32_t row = cell.matrix.y;
        const int32_t col = cell.matrix.x;
        // In a 9-row grid a hole in row 4 has its floor line at 0.0. Its rope cell is row 2, where
        // p.y is 0.5, so the rope is placed at 0.875 on the column's left or right edge.
        const Vector2 p = InnerRowColToPoint(maze, row, col) + FloorCenter;
        if (cell.isLeftRope) AddPiece(block, Piece::Rope, p + LeftRopeOffset, RopeLength);
        if (cell.isRightRope) AddPiece(block, Piece::Rope, p + RightRopeOffset, RopeLength);
        if (cell.isBridge) {
            Vector2 offset = BridgeOffset;
            float length = BridgeLength;
            // The gap applies beside floor segments, not beside walls, whose segments are open.
            // Floors on both sides give x offset -0.45 and length 0.95; a floor on the right alone
            // gives -0.55 and 1.0.
            if (InnerClose(maze, row, col - 1)) {
                offset.x += BridgeEdgeGap;
                if (InnerClose(maze, row, col + 1)) length = BridgeLength - BridgeEdgeGap;
            } else if (InnerClose(maze, row, col + 1)) {
                offset.x -= BridgeEdgeGap;
            }
            AddPiece(block, Piece::Bridge, p + offset, length);
        }
    }
}

std::vector<MazeCell> BlockBuilder::GetGroundInnerCell(const Maze& maze) {
    std::vector<MazeCell> cells;
    // The bottom cell row is left out: its ground is the outer ring, where GenerateOuter places
    // pieces.
    for (int32_t row = 1; row < maze.Rows() - 2; row += 2)
        for (int32_t col = 1; col <= maze.Cols() - 2; ++col) {
            const MazeCell& c = maze.cell(row, col);
            if (c.isClose || c.isGatePoint) continue;
            if (maze.cell(row + 1, col).isClose || maze.cell(row + 2, col).isClose) cells.push_back(c);
        }
    return cells;
}

void BlockBuilder::GenerateInner(StageBlock& block, XORandom& random, const StageBlockDeck& deck, const StageBlockInfo& info) {
    block.m_Build = {};
    const CellPos inner = block.innerCellSize();
    Maze maze = MazeBuilder::CreateMazeStickFall(random, inner.y, inner.x);
    // Wall tracing comes first so that no hole, bridge or floor is planned on a wall. Gimmicks
    // come before floors so that their opened segments get none.
    GenerateInnerWall(maze, block);
    const std::vector<MazeCell> gimmicks = PrepareGroundGimmicks(maze, random, deck);
    GenerateInnerFloor(maze, block);
    const CellPos gate = BlockPlanner::MazeToBlockCell(maze.matrixGate);
    block.m_EnterCell = gate;
    block.m_ExitCell = gate;
    SetupGroundGimmicks(maze, gimmicks, block);
    const int32_t decorations = static_cast<int32_t>(deck.decorations.size());
    for (const MazeCell& cell : GetGroundInnerCell(maze)) {
        const Vector2 p = InnerRowColToPoint(maze, cell.matrix.y, cell.matrix.x) + FloorCenter;
        // A missing deck entry skips its draw, so the deck's contents shift the numbers that later
        // draws receive. One cell can get a decoration, a spawn point and a chest together.
        if (decorations > 0 && random.Range(0, 100) < DecorateLayoutRate)
            AddPiece(block, Piece::Decoration, p, 0.0f, random.Range(0, decorations));
        if (deck.enemySpawn && random.Range(0, 100) < info.enemyRate) AddPiece(block, Piece::EnemySpawn, p);
        if (cell.isEndPoint && deck.treasureChest && random.Range(0, 100) < info.treasureRate)
            AddPiece(block, Piece::TreasureChest, p + ChestOffset);
    }
    if (deck.terrBack) GenerateInnerBack(maze, block);
    BlockPlanner::SetBlockLinks(block, maze);
    block.m_Maze = std::move(maze);
    block.m_Build.innerBuilt = true;
}

void BlockBuilder::GeneratePresetInner(StageBlock& block, const StageBlockDeck& deck) {
    block.m_Build.shapes.clear();
    block.m_Build.pieces.clear();
    if (block.m_Maze) {
        // The walks set marks and open segments, so they use a copy; the block's own cells stay
        // unchanged and a second run gives the same shapes.
        Maze maze = *block.m_Maze;
        GenerateInnerWall(maze, block);
        GenerateInnerFloor(maze, block);
        if (deck.terrBack) GenerateInnerBack(maze, block);
    }
    if (deck.enemySpawn)
        for (const CellPos& c : block.m_SpawnCells) AddPiece(block, Piece::EnemySpawn, block.CellGroundPoint(c));
    if (deck.treasureChest)
        for (const CellPos& c : block.m_ChestCells) AddPiece(block, Piece::TreasureChest, block.CellGroundPoint(c) + ChestOffset);
    block.m_Build.innerBuilt = true;
}

// ---------------------------------------------------------------------------------------------
// Outer ring

Vector2 BlockBuilder::OuterRowColToPoint(const Maze& maze, int32_t row, int32_t col) {
    // One grid row is a whole unit here, unlike the inner maze. With 6 rows, row 0 gives y = 3 and
    // row 5 gives -2.
    return {static_cast<float>(col) - static_cast<float>(maze.Cols()) / 2.0f,
            static_cast<float>(maze.Rows()) / 2.0f - static_cast<float>(row)};
}

void BlockBuilder::CloseMazeOuterConcave(Maze& maze) {
    for (int32_t col = 0; col < maze.Cols(); ++col) maze.cell(maze.Rows() - 1, col).isClose = true;
    for (int32_t row = 0; row < maze.Rows(); ++row) {
        maze.cell(row, 0).isClose = true;
        maze.cell(row, maze.Cols() - 1).isClose = true;
    }
}

void BlockBuilder::CloseMazeOuterCeil(Maze& maze) {
    for (int32_t col = 1; col <= maze.Cols() - 2; ++col) maze.cell(0, col).isClose = true;
}

void BlockBuilder::SetMazeLinks(Maze& maze, const std::vector<BlockLink>& links) {
    // Has to follow the closing calls, which would shut these gaps again.
    for (const BlockLink& link : links)
        if (link.isOpen && maze.IsInsideCell(link.matrix.y, link.matrix.x)) maze.cell(link.matrix.y, link.matrix.x).isClose = false;
}

void BlockBuilder::BuildOuterCellWall(Maze& maze, int32_t row, int32_t col, int32_t dir, std::vector<Vector2>& points) {
    maze.cell(row, col).isWall = true;
    const Vector2 p = OuterRowColToPoint(maze, row, col);
    for (int i = 0; i < 3; ++i) {
        dir = (dir + 1) % Maze::CountDir;
        const CellPos d = Maze::DirShift[static_cast<std::size_t>(dir)];
        const int32_t nr = row + d.y;
        const int32_t nc = col + d.x;
        // Unlike in the inner walk, a neighbour that is already wall still gets a corner, so a
        // ceiling strip ends cleanly against the finished side walls.
        if (IsOuterCell(maze, nr, nc) && maze.cell(nr, nc).IsSettableWall()) {
            BuildOuterCellWall(maze, nr, nc, (dir + Maze::DirReverse) % Maze::CountDir, points);
            continue;
        }
        // Outside the grid counts as space, so the bottom row also reaches 0.15 lower.
        const float b = IsSpaceInOuter(maze, row + 1, col) ? WallAdjustBottomY : HalfWallSize;
        switch (dir) {
            case Maze::DirTop: points.push_back({p.x + 0.5f, p.y + 0.5f}); break;
            case Maze::DirRight: points.push_back({p.x + 0.5f, p.y - b}); break;
            case Maze::DirDown: points.push_back({p.x - 0.5f, p.y - b}); break;
            default: points.push_back({p.x - 0.5f, p.y + 0.5f}); break;
        }
    }
}

namespace {
void OuterShape(StageBlock& block, Maze& maze, int32_t row, int32_t col, Shape kind) {
    const Vector2 p = BlockBuilder::OuterRowColToPoint(maze, row, col);
    std::vector<Vector2> points{{p.x - 0.5f, p.y + 0.5f}};
    BlockBuilder::BuildOuterCellWall(maze, row, col, 3, points);
    AddShape(block, kind, BlockBuilder::RemoveStraightPoints(points, BlockBuilder::InnerOffset));
}
}  // namespace

Maze BlockBuilder::OuterGrid(const StageBlock& block, bool withCeiling) {
    const CellPos size = block.cellSize();
    Maze maze(size.y, size.x);
    CloseMazeOuterConcave(maze);
    SetMazeLinks(maze, block.m_LeftLinks);
    SetMazeLinks(maze, block.m_BottomLinks);
    SetMazeLinks(maze, block.m_RightLinks);
    if (withCeiling) {
        CloseMazeOuterCeil(maze);
        SetMazeLinks(maze, block.m_TopLinks);
    }
    return maze;
}

void BlockBuilder::GenerateOuter(StageBlock& block, XORandom& random, const StageBlockDeck& deck, const StageBlockInfo& info) {
    // A block without links gets no ring, and outerBuilt is not set here.
    if (block.CountAllLink() == 0) return;
    Maze maze = OuterGrid(block, false);
    const int32_t H = maze.Rows();
    const int32_t W = maze.Cols();
    for (int32_t row = 0; row < H; ++row)
        for (int32_t col = 0; col < W; ++col)
            if (maze.cell(row, col).IsSettableWall()) OuterShape(block, maze, row, col, Shape::OuterWall);
    // Cells walked above keep isWall, so the ceiling pass picks up only those closed now.
    CloseMazeOuterCeil(maze);
    SetMazeLinks(maze, block.m_TopLinks);
    for (int32_t col = 1; col <= W - 2; ++col)
        if (maze.cell(0, col).IsSettableWall()) OuterShape(block, maze, 0, col, Shape::OuterCeil);
    std::vector<CellPos> places;
    for (const BlockLink& link : block.m_BottomLinks)
        if (maze.IsInsideCell(H - 1, link.matrix.x) && maze.cell(H - 1, link.matrix.x).isClose) places.push_back({link.matrix.x, H - 2});
    const int32_t decorations = static_cast<int32_t>(deck.decorations.size());
    for (const CellPos& place : places) {
        const Vector2 p = OuterRowColToPoint(maze, place.y, place.x) + FloorCenter;
        if (decorations > 0 && random.Range(0, 100) < DecorateLayoutRate)
            AddPiece(block, Piece::Decoration, p, 0.0f, random.Range(0, decorations), true);
        if (deck.enemySpawn && random.Range(0, 100) < info.enemyRate) AddPiece(block, Piece::EnemySpawn, p, 0.0f, 0, true);
    }
    block.m_Build.outerBuilt = true;
}

// ---------------------------------------------------------------------------------------------

std::string StageBlockBuild::Dump() const {
    // Both tables are indexed by enum value, so their order must match the Kind enums and a new
    // kind needs a name here.
    static const char* shapeNames[] = {"wall", "floor", "back", "outer", "ceil"};
    static const char* pieceNames[] = {"decoration", "rope", "bridge", "spawn", "chest"};
    std::string out;
    char buf[64];
    for (const StageShapePlan& s : shapes) {
        out += "  ";
        out += shapeNames[static_cast<int>(s.kind)];
        for (const Vector2& p : s.points) {
            std::snprintf(buf, sizeof buf, " %.3f,%.3f", static_cast<double>(p.x), static_cast<double>(p.y));
            out += buf;
        }
        out += '\n';
    }
    for (const StagePiecePlan& p : pieces) {
        std::snprintf(buf, sizeof buf, "  %s%s %.3f,%.3f", pieceNames[static_cast<int>(p.kind)], p.outer ? "(outer)" : "",
                      static_cast<double>(p.pos.x), static_cast<double>(p.pos.y));
        out += buf;
        if (p.kind == StagePiecePlan::Kind::Rope || p.kind == StagePiecePlan::Kind::Bridge) {
            std::snprintf(buf, sizeof buf, " len %.3f", static_cast<double>(p.length));
            out += buf;
        }
        if (p.kind == StagePiecePlan::Kind::Decoration) out += " #" + std::to_string(p.index);
        out += '\n';
    }
    return out;
}
