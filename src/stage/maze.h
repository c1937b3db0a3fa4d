#pragma once
// A grid of maze cells indexed [row, column], rows growing downwards.
//
// A stick-fall maze over n x m inner cells has 2n + 1 rows and m + 2 columns: odd rows
// 1, 3, ..., 2n - 1 are the cell rows (grid row 2k - 1 is inner cell row k, from 1 at the
// top), even rows are thin lines (row 0 and row 2n the top and bottom border, the others
// the floor lines between two cell rows); columns 0 and m + 1 are the side borders.
// The outer wall ring of a block is planned on a plain grid of one row per block cell.
#include <array>
#include <cstdint>
#include <vector>

#include "stage/cell_pos.h"
#include "stage/maze_cell.h"

class Maze {
public:
    static constexpr int32_t DirTop = 0;
    static constexpr int32_t DirRight = 1;
    static constexpr int32_t DirDown = 2;
    static constexpr int32_t DirLeft = 3;
    static constexpr int32_t CountDir = 4;
    static constexpr int32_t DirReverse = 2;
    // (column offset, row offset) by direction.
    static constexpr std::array<CellPos, 4> DirShift{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

    Maze() = default;
    // Every cell empty but its own matrix (column, row). Negative sizes count as 0.
    Maze(int32_t rows, int32_t cols);

    int32_t Rows() const { return m_Rows; }
    int32_t Cols() const { return m_Cols; }
    int32_t MaxRow() const { return m_Rows - 1; }
    bool IsInsideCell(int32_t row, int32_t col) const { return row >= 0 && row < m_Rows && col >= 0 && col < m_Cols; }
    bool IsInnerCell(int32_t row, int32_t col) const {
        return row > 0 && row < m_Rows - 1 && col > 0 && col < m_Cols - 1;
    }

    // The cell at [row, col]; the position must be inside the grid.
    MazeCell& cell(int32_t row, int32_t col) { return cells[Index(row, col)]; }
    const MazeCell& cell(int32_t row, int32_t col) const { return cells[Index(row, col)]; }
    // Closed test that treats positions outside the grid as open.
    bool IsCloseAt(int32_t row, int32_t col) const { return IsInsideCell(row, col) && cell(row, col).isClose; }

    std::vector<MazeCell> cells;  // row-major
    CellPos matrixGate;           // (column, row) of the gate

private:
    std::size_t Index(int32_t row, int32_t col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Cols) + static_cast<std::size_t>(col);
    }
    int32_t m_Rows = 0;
    int32_t m_Cols = 0;
};
