/*
 * Sizes the row-major cell array from the clamped dimensions, then stamps every cell with its own
 * position.
 */
#include "stage/maze.h"

#include <algorithm>

Maze::Maze(int32_t rows, int32_t cols) : m_Rows(std::max(rows, 0)), m_Cols(std::max(cols, 0)) {
    cells.resize(static_cast<std::size_t>(m_Rows) * static_cast<std::size_t>(m_Cols));
    for (int32_t r = 0; r < m_Rows; ++r)
        for (int32_t c = 0; c < m_Cols; ++c) cell(r, c).matrix = CellPos{c, r};
}
