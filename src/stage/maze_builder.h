#pragma once
// Maze drawing for the generated blocks: the stick-fall maze over a block's inner cells,
// its pocket filling, dead ends and gate. Every draw comes from the stream the caller hands
// in (the stage's own stream), so a maze is rebuilt exactly from the stream's state.
#include <array>
#include <cstdint>

#include "shell/xo_random.h"
#include "stage/maze.h"

class MazeBuilder {
public:
    static constexpr std::array<int32_t, 4> DirToAll{Maze::DirTop, Maze::DirRight, Maze::DirDown, Maze::DirLeft};
    static constexpr std::array<int32_t, 3> DirToLDR{Maze::DirRight, Maze::DirDown, Maze::DirLeft};

    // A grid whose border cells (first and last row and column) are outer and closed.
    static Maze CreateCloseMaze(int32_t rows, int32_t cols);

    // The stick-fall maze over cellRows x cellCols inner cells, with its gate set.
    // Throws StageError when no open cell is left for the gate.
    static Maze CreateMazeStickFall(XORandom& random, int32_t cellRows, int32_t cellCols);

    // Fills the pockets closed on three sides from below, scores the open cells, marks the
    // dead ends and draws the gate among them (among the other open cells when there is
    // none). Returns the gate (column, row); throws StageError when no cell is open.
    static CellPos GetGateAndCloseCheck(XORandom& random, Maze& maze);

    // A wall-stretch maze of the same geometry (walls grown from shuffled pillars). Kept as
    // an alternative terrain style; the stage uses the stick-fall maze.
    static Maze CreateMazeWallStrech(XORandom& random, int32_t cellRows, int32_t cellCols);

private:
    static void StrechWall(XORandom& random, Maze& maze, CellPos target, int32_t flag);
};
