#pragma once
// An integer pair on a cell grid: x = column, y = row (rows grow downwards).
#include <cstdint>

struct CellPos {
    int32_t x = 0;
    int32_t y = 0;

    constexpr CellPos() = default;
    constexpr CellPos(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    constexpr CellPos operator+(CellPos o) const { return {x + o.x, y + o.y}; }
    constexpr CellPos operator-(CellPos o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const CellPos&) const = default;
};
