/*
 * Builds mazes by closing cells of a bordered grid, in two styles that share the same geometry and
 * the same last step. Both start from the closed border, grow walls from pillars at even rows and
 * even columns, and then hand the grid to the gate search, which fills pockets, marks dead ends
 * and picks a cell. The gate search must come last because it judges the finished walls. The order
 * of random draws is part of the result, so moving or adding a draw changes every later choice.
 */
#include "stage/maze_builder.h"

#include <span>
#include <vector>

#include "stage/stage_error.h"

Maze MazeBuilder::CreateCloseMaze(int32_t rows, int32_t cols) {
    Maze maze(rows, cols);
    for (int32_t r = 0; r < maze.Rows(); ++r) {
        for (int32_t c = 0; c < maze.Cols(); ++c) {
            if (r == 0 || r == maze.Rows() - 1 || c == 0 || c == maze.Cols() - 1) maze.cell(r, c).SetOuter();
        }
    }
    return maze;
}

Maze MazeBuilder::CreateMazeStickFall(XORandom& random, int32_t cellRows, int32_t cellCols) {
    Maze maze = CreateCloseMaze(2 * cellRows + 1, cellCols + 2);
    if (cellRows > 1) {
        for (int32_t i = 2; i <= 2 * cellRows - 2; i += 2) {
            // Only the first pillar row may also close the cell above its pillars. With four
            // directions the steps below reach all of them: a start of 0 tries 0, 1, 3, 2.
            const std::span<const int32_t> dirs =
                i == 2 ? std::span<const int32_t>(DirToAll) : std::span<const int32_t>(DirToLDR);
            const int32_t count = static_cast<int32_t>(dirs.size());
            for (int32_t j = 2; j <= cellCols; j += 2) {
                maze.cell(i, j).isClose = true;
                int32_t a = random.Range(0, count);
                // The index moves on by 0, 1, 2, 3 in turn (cumulatively): with three
                // directions only two distinct ones are ever tried.
                for (int32_t k = 0; k < Maze::CountDir; ++k) {
                    a = (a + k) % count;
                    const CellPos shift = Maze::DirShift[static_cast<std::size_t>(dirs[static_cast<std::size_t>(a)])];
                    // The target is inside the grid without a test: for 3 x 4 inner cells the grid
                    // is 7 x 6 with pillars in rows 2 and 4 and columns 2 and 4, so an arm reaches
                    // column 5, the closed border, at the furthest.
                    MazeCell& target = maze.cell(i + shift.y, j + shift.x);
                    if (!target.isClose) {
                        target.isClose = true;
                        break;
                    }
                }
            }
        }
    }
    const CellPos gate = GetGateAndCloseCheck(random, maze);
    maze.matrixGate = gate;
    maze.cell(gate.y, gate.x).isGatePoint = true;
    return maze;
}

CellPos MazeBuilder::GetGateAndCloseCheck(XORandom& random, Maze& maze) {
    const int32_t rows = maze.Rows();
    const int32_t cols = maze.Cols();
    auto innerClosed = [&](int32_t r, int32_t c) {
        if (!maze.IsInsideCell(r, c)) return false;
        const MazeCell& cell = maze.cell(r, c);
        return cell.isClose && !cell.isOuter;
    };

    // Pockets: open cells closed below, left and right (border included) are filled in one pass.
    std::vector<CellPos> pockets;
    // One pass is enough: a pocket's side neighbours are closed already and the cell below a
    // tested cell is in a line row, so filling a pocket cannot turn another cell into one.
    for (int32_t r = 1; r <= rows - 2; r += 2) {
        for (int32_t c = 1; c <= cols - 2; ++c) {
            if (maze.cell(r, c).isClose) continue;
            if (maze.IsCloseAt(r + 1, c) && maze.IsCloseAt(r, c - 1) && maze.IsCloseAt(r, c + 1))
                pockets.push_back({c, r});
        }
    }
    for (const CellPos& p : pockets) maze.cell(p.y, p.x).isClose = true;

    // Scores: one point per side walled by an inner wall; three points make a dead end.
    std::vector<CellPos> deadEnds;
    std::vector<CellPos> others;
    for (int32_t r = 1; r <= rows - 2; r += 2) {
        for (int32_t c = 1; c <= cols - 2; ++c) {
            MazeCell& cell = maze.cell(r, c);
            if (cell.isClose) continue;
            int32_t score = 0;
            // A wall counts in the line next to the cell or in the cell row beyond it. Border
            // cells give no point, so a corner cell such as [1, 1] scores 2 at most and is never a
            // dead end.
            if (innerClosed(r - 1, c) || (r >= 2 && innerClosed(r - 2, c))) ++score;
            if (innerClosed(r + 1, c) || (r < rows - 2 && innerClosed(r + 2, c))) ++score;
            if (innerClosed(r, c - 1)) ++score;
            if (innerClosed(r, c + 1)) ++score;
            // A cell walled on all four sides scores 4 and enters neither list, so it can't become
            // the gate.
            if (score == 3) {
                cell.isEndPoint = true;
                deadEnds.push_back({c, r});
            } else if (score < 3) {
                others.push_back({c, r});
            }
        }
    }

    const std::vector<CellPos>& pool = deadEnds.empty() ? others : deadEnds;
    if (pool.empty()) throw StageError("maze: no open cell for the gate");
    return pool[static_cast<std::size_t>(random.Range(0, static_cast<int32_t>(pool.size())))];
}

Maze MazeBuilder::CreateMazeWallStrech(XORandom& random, int32_t cellRows, int32_t cellCols) {
    Maze maze = CreateCloseMaze(2 * cellRows + 1, cellCols + 2);
    maze.matrixGate = CellPos{(cellCols + 2) / 2, (2 * cellRows + 1) / 2};
    std::vector<CellPos> pillars;
    for (int32_t i = 2; i < 2 * cellRows; i += 2)
        for (int32_t j = 2; j <= cellCols; j += 2) pillars.push_back({j, i});
    random.SuffleArray(pillars);
    // Numbers start at 1 because 0 is the flag of a cell that no wall has claimed.
    for (std::size_t k = 0; k < pillars.size(); ++k) StrechWall(random, maze, pillars[k], static_cast<int32_t>(k) + 1);
    const CellPos gate = GetGateAndCloseCheck(random, maze);
    maze.matrixGate = gate;
    maze.cell(gate.y, gate.x).isGatePoint = true;
    return maze;
}

// Grows a wall depth first, two cells at a time from pillar to pillar. The loop goes on after a
// recursive call returns, so one pillar can branch several ways, and the first call spreads over
// all the pillars while calls for the rest return at once. Recursion can go as deep as there are
// pillars.
void MazeBuilder::StrechWall(XORandom& random, Maze& maze, CellPos target, int32_t flag) {
    MazeCell& cell = maze.cell(target.y, target.x);
    if (cell.isClose) return;
    cell.isClose = true;
    cell.flag = flag;
    int32_t a = random.Range(0, Maze::CountDir);
    for (int32_t k = 0; k < Maze::CountDir; ++k) {
        a = (a + k) % Maze::CountDir;
        const CellPos shift = Maze::DirShift[static_cast<std::size_t>(a)];
        const CellPos next = target + shift;
        const CellPos two = next + shift;
        if (!maze.IsInsideCell(next.y, next.x) || maze.cell(next.y, next.x).isClose) continue;
        if (!maze.IsInsideCell(two.y, two.x)) continue;
        const MazeCell& far = maze.cell(two.y, two.x);
        // A closed far cell is the border or a pillar already taken; skipping it keeps the wall
        // free of loops and off the border, so it encloses no open cells.
        if (far.isClose || far.flag == flag) continue;
        MazeCell& adj = maze.cell(next.y, next.x);
        adj.isClose = true;
        adj.flag = flag;
        StrechWall(random, maze, two, flag);
    }
}
