#pragma once
// What each cell of a laid-out stage is, read from its blocks: walls, open cells, floor
// pieces, open links, the entrance and the exit. It serves the canonical text dump of a
// layout (compared by text and hash, never by floats), the stage map pictures of the
// developer tool, and the reachability check over open cells.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/cell_pos.h"
#include "stage/stage_block.h"

class StageCellPlan {
public:
    enum class Kind : uint8_t { Unused, Wall, Open, Link, Enter, Exit };
    static constexpr int32_t Cols = 128;
    static constexpr int32_t Rows = 128;

    // Blocks in placement order: the entrance on the first, the exit on the last.
    static StageCellPlan FromBlocks(const std::vector<std::unique_ptr<StageBlock>>& blocks);

    Kind kind(int32_t x, int32_t y) const { return m_Kinds[Index(x, y)]; }
    // A floor piece runs along the bottom edge of the cell.
    bool floorBelow(int32_t x, int32_t y) const { return m_FloorBelow[Index(x, y)] != 0; }
    bool IsPassable(int32_t x, int32_t y) const;
    std::optional<CellPos> enter() const { return m_Enter; }
    std::optional<CellPos> exit() const { return m_Exit; }

    // The exit can be reached from the entrance over open cells (sideways between open
    // neighbours, up and down unless a floor piece lies between).
    bool IsExitReachable() const;

    // The used area of the map: min and max cell (inclusive); (0, 0)-(−1, −1) when empty.
    CellPos minCell() const { return m_Min; }
    CellPos maxCell() const { return m_Max; }

    // One character per cell: ' ' unused, '#' wall, '.' open, '_' open over a floor piece,
    // 'o' open link, 'E' entrance, 'X' exit ('!' if both stood on one cell).
    char Glyph(int32_t x, int32_t y) const;
    // The used area's rows, top to bottom, each ending in '\n'.
    std::string MapText() const;

private:
    static std::size_t Index(int32_t x, int32_t y) { return static_cast<std::size_t>(y * Cols + x); }
    void Set(CellPos cell, Kind kind);

    std::vector<Kind> m_Kinds = std::vector<Kind>(static_cast<std::size_t>(Cols * Rows), Kind::Unused);
    std::vector<uint8_t> m_FloorBelow = std::vector<uint8_t>(static_cast<std::size_t>(Cols * Rows), 0);
    std::optional<CellPos> m_Enter;
    std::optional<CellPos> m_Exit;
    bool m_SharedGate = false;
    CellPos m_Min{0, 0};
    CellPos m_Max{-1, -1};
};
