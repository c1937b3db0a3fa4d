#pragma once
// One cell of a maze grid (see maze.h for the grid's geometry).
#include <cstdint>

#include "stage/cell_pos.h"

struct MazeCell {
    bool isOuter = false;      // a border cell of the grid
    bool isClose = false;      // solid: a wall cell in a cell row, a floor segment in a line row
    bool isWall = false;       // a wall shape already covers it (set by the block builders)
    bool isGatePoint = false;  // the block's gate (enter and exit markers)
    bool isEndPoint = false;   // a dead end (chests may stand here)
    CellPos matrix;            // (column, row) of the cell in its grid
    bool isBG = false;         // background band bookkeeping of the block builder
    bool isBGSetted = false;
    int32_t flag = 0;          // stretch number of the wall-stretch maze; 0 otherwise
    bool isBridge = false;     // gimmicks chosen by the block builder
    bool isLeftRope = false;
    bool isRightRope = false;

    bool IsInnerClose() const { return isClose && !isOuter; }
    bool IsSettableWall() const { return isClose && !isWall; }
    bool IsSettableBG() const { return isBG && !isBGSetted; }
    void SetOuter() {
        isOuter = true;
        isClose = true;
    }
};
