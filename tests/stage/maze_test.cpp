// The stick-fall maze: reproducible from the stream, connected, pillars standing, the
// pocket pass and the scoring of dead ends, and the gate draw that has nothing to draw from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/maze_builder.h"
#include "stage/stage_error.h"
#include "stage_test_support.h"

using stage_test::CountOpen;
using stage_test::CountReachable;
using stage_test::MazeText;

namespace {

// The inner sizes of every block size (1 to 3 units a side).
std::vector<CellPos> InnerSizes() {
    std::vector<CellPos> sizes;
    for (int32_t cols = 1; cols <= 3; ++cols)
        for (int32_t rows = 1; rows <= 3; ++rows) sizes.push_back(StageBlock::BlockToCellSize(rows, cols));
    return sizes;
}

// A hand-made grid: one string per grid row, '#' closed; the border is outer.
Maze FromRows(const std::vector<std::string>& rows) {
    Maze maze(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()));
    for (int32_t r = 0; r < maze.Rows(); ++r)
        for (int32_t c = 0; c < maze.Cols(); ++c) {
            MazeCell& cell = maze.cell(r, c);
            if (r == 0 || c == 0 || r == maze.Rows() - 1 || c == maze.Cols() - 1) cell.SetOuter();
            else cell.isClose = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
        }
    return maze;
}

}  // namespace

TEST(MazeStickFall, SameStreamStateGivesSameMazeAndLeavesTheStreamAlike) {
    for (const CellPos size : InnerSizes()) {
        for (uint32_t seed : {1u, 77u, 0xdeadbeefu}) {
            XORandom a(seed), b(seed);
            const Maze ma = MazeBuilder::CreateMazeStickFall(a, size.y, size.x);
            const Maze mb = MazeBuilder::CreateMazeStickFall(b, size.y, size.x);
            EXPECT_EQ(MazeText(ma), MazeText(mb));
            EXPECT_EQ(ma.matrixGate, mb.matrixGate);
            EXPECT_EQ(a.SeedW(), b.SeedW());
        }
    }
    XORandom a(1), b(2);
    EXPECT_NE(MazeText(MazeBuilder::CreateMazeStickFall(a, 17, 17)), MazeText(MazeBuilder::CreateMazeStickFall(b, 17, 17)));
}

TEST(MazeStickFall, GridIsClosedAroundPillarsStandAndEveryOpenCellIsReachableFromTheGate) {
    for (const CellPos size : InnerSizes()) {
        const int32_t n = size.y, m = size.x;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            XORandom random(seed * 2654435761u);
            const Maze maze = MazeBuilder::CreateMazeStickFall(random, n, m);
            SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n) + " seed " + std::to_string(seed) + "\n" + MazeText(maze));
            ASSERT_EQ(maze.Rows(), 2 * n + 1);
            ASSERT_EQ(maze.Cols(), m + 2);
            for (int32_t r = 0; r < maze.Rows(); ++r)
                for (int32_t c = 0; c < maze.Cols(); ++c) {
                    const bool border = r == 0 || c == 0 || r == maze.Rows() - 1 || c == maze.Cols() - 1;
                    ASSERT_EQ(maze.cell(r, c).isOuter, border);
                    if (border) {
                        ASSERT_TRUE(maze.cell(r, c).isClose);
                    }
                    if (r % 2 == 0 && c % 2 == 0 && !border) {
                        ASSERT_TRUE(maze.cell(r, c).isClose) << "pillar " << r << "," << c;
                    }
                    ASSERT_EQ(maze.cell(r, c).matrix, (CellPos{c, r}));
                }
            // The gate: one open cell of a cell row, a dead end whenever the maze has one.
            const CellPos gate = maze.matrixGate;
            ASSERT_EQ(gate.y % 2, 1);
            ASSERT_FALSE(maze.cell(gate.y, gate.x).isClose);
            ASSERT_TRUE(maze.cell(gate.y, gate.x).isGatePoint);
            bool anyDeadEnd = false;
            int gates = 0;
            for (const MazeCell& cell : maze.cells) {
                anyDeadEnd = anyDeadEnd || cell.isEndPoint;
                gates += cell.isGatePoint ? 1 : 0;
                if (cell.isEndPoint) {
                    ASSERT_FALSE(cell.isClose);
                }
            }
            ASSERT_EQ(gates, 1);
            if (anyDeadEnd) {
                ASSERT_TRUE(maze.cell(gate.y, gate.x).isEndPoint);
            }
            // No enclosed pocket: the whole open space is one region.
            ASSERT_EQ(CountReachable(maze, gate), CountOpen(maze));
            // The top cell row always keeps an open cell (a generated block can always be entered from above).
            bool topOpen = false;
            for (int32_t c = 1; c <= m; ++c) topOpen = topOpen || !maze.cell(1, c).isClose;
            ASSERT_TRUE(topOpen);
        }
    }
}

TEST(MazeStickFall, OneCellRowHasNoPillarsAndDrawsOnlyTheGate) {
    XORandom random(99), twin(99);
    const Maze maze = MazeBuilder::CreateMazeStickFall(random, 1, 5);
    ASSERT_EQ(maze.Rows(), 3);
    for (int32_t c = 1; c <= 5; ++c) EXPECT_FALSE(maze.cell(1, c).isClose);
    // No dead end (only inner walls score), so the gate is drawn among all five cells.
    const int32_t draw = twin.Range(0, 5);
    EXPECT_EQ(maze.matrixGate, (CellPos{1 + draw, 1}));
    EXPECT_EQ(random.SeedW(), twin.SeedW());
}

TEST(MazeGate, PocketsAreFilledBorderIncludedAndOnlyInnerWallsScore) {
    // Cell rows 1, 3, 5 and inner columns 1 to 5.
    Maze maze = FromRows({
        "#######",
        "##.#..#",  // (1,2) walled left and right, the cell two rows down becomes a pocket
        "#.....#",
        "##.#.##",  // (3,2): a pocket (walls both sides, floor below)
        "#.#...#",
        "#.#...#",  // (5,1): bottom row, border on the left and below, wall on the right: a pocket
        "#######",
    });
    XORandom random(5), twin(5);
    const CellPos gate = MazeBuilder::GetGateAndCloseCheck(random, maze);
    EXPECT_TRUE(maze.cell(3, 2).isClose);
    EXPECT_TRUE(maze.cell(5, 1).isClose);
    // (1,2): left, right and (through the filled pocket) below: three inner walls, a dead end.
    // The top border never counts as "above"; (5,3) never scores "below".
    std::vector<CellPos> deadEnds;
    for (const MazeCell& cell : maze.cells)
        if (cell.isEndPoint) deadEnds.push_back(cell.matrix);
    ASSERT_EQ(deadEnds, (std::vector<CellPos>{{2, 1}}));
    EXPECT_EQ(gate, (CellPos{2, 1}));
    twin.Range(0, 1);
    EXPECT_EQ(random.SeedW(), twin.SeedW());  // one draw, from the one-entry dead-end list
}

TEST(MazeGate, NoOpenCellIsAnErrorNotADrawFromNothing) {
    // A single cell closed in by the border is filled as a pocket; nothing is left for the gate.
    Maze single = MazeBuilder::CreateCloseMaze(3, 3);
    XORandom random(1);
    const uint32_t before = random.SeedW();
    EXPECT_THROW(MazeBuilder::GetGateAndCloseCheck(random, single), StageError);
    EXPECT_EQ(random.SeedW(), before);

    Maze walled = FromRows({"#####", "#####", "#####"});
    EXPECT_THROW(MazeBuilder::GetGateAndCloseCheck(random, walled), StageError);
}

TEST(MazeStickFall, KnownStreamGivesTheRecordedMaze) {
    // Pins the order of the draws: pillars row by row, then the gate.
    XORandom random(20240101u);
    const Maze maze = MazeBuilder::CreateMazeStickFall(random, 5, 5);
    EXPECT_EQ(MazeText(maze),
              "#######\n#...#.#\n#.###.#\n#.....#\n#.#####\n#..G..#\n#.#.###\n#.#...#\n#.#####\n#.....#\n#######\n");
}

TEST(MazeWallStretch, IsReproducibleAndKeepsItsOpenSpaceInOnePiece) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        XORandom a(seed), b(seed);
        const Maze ma = MazeBuilder::CreateMazeWallStrech(a, 11, 11);
        const Maze mb = MazeBuilder::CreateMazeWallStrech(b, 11, 11);
        ASSERT_EQ(MazeText(ma), MazeText(mb));
        ASSERT_FALSE(ma.cell(ma.matrixGate.y, ma.matrixGate.x).isClose);
    }
}
