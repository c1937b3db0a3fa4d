#pragma once
// A block of a stage: a rectangle of c x r block units (6 cells each: 5 inner cells and
// one wall cell) on the stage's cell map, opening into its neighbours through links on
// its wall ring. A block of c x r units covers (6c + 1) x (6r + 1) cells; neighbours share
// the ring cells of their common side.
//
// Block templates live in the area's deck (stage_block_deck.h); the layout copies a
// template into a new block. Generated blocks get their inner plan (maze, gate, links)
// from the block filler when created; preset blocks bring theirs with the template.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/block_link.h"
#include "stage/cell_pos.h"
#include "stage/maze.h"
#include "stage/stage_block_build.h"

class StageBlock {
public:
    enum class BlockType : int32_t { Presetting = 0, Generater = 1 };
    enum class BlockSize : int32_t { None = 0, Small_x1 = 1, Middle_x2 = 2, Large_x3 = 3 };
    static constexpr int32_t MaxSize = 3;

    static constexpr int32_t InCellLen = 5;
    static constexpr float WallSize = 1.0f;
    static constexpr float InCellSize = 5.0f;
    static constexpr float DistCell = 6.0f;
    static constexpr float MaskScale = 6.25f;

    // The template's object name (boss rows name boss blocks by it).
    std::string name;
    BlockType blockType = BlockType::Generater;
    int32_t m_BlockCols = 1;
    int32_t m_BlockRows = 1;
    CellPos m_WorldCellOrigin;  // top-left cell on the stage map; zero until placed

    // Marker cells (in the block's own cell grid, ring included): where the enter and exit
    // gates stand. A generated block puts both on its maze gate.
    std::optional<CellPos> m_EnterCell;
    std::optional<CellPos> m_ExitCell;

    std::vector<BlockLink> m_TopLinks;
    std::vector<BlockLink> m_LeftLinks;
    std::vector<BlockLink> m_BottomLinks;
    std::vector<BlockLink> m_RightLinks;

    // Places a preset template gives for enemy spawn points and chests (block cells).
    std::vector<CellPos> m_SpawnCells;
    std::vector<CellPos> m_ChestCells;

    // The inner plan: the maze grid of the inner cells (see maze.h). Generated blocks get
    // it from the filler; preset blocks from their template's cell rows.
    std::optional<Maze> m_Maze;

    // The builders' plan: terrain shapes and the objects to place (stage_block_build.h).
    StageBlockBuild m_Build;

    // Local point (block centre at the origin, y up) of the centre of a block cell, and of the
    // middle of its bottom edge (where ground objects stand).
    engine::Vector2 CellCenterPoint(CellPos blockCell) const {
        const CellPos size = cellSize();
        return {static_cast<float>(blockCell.x) - static_cast<float>(size.x) / 2.0f + 0.5f,
                static_cast<float>(size.y) / 2.0f - static_cast<float>(blockCell.y) - 0.5f};
    }
    engine::Vector2 CellGroundPoint(CellPos blockCell) const { return CellCenterPoint(blockCell) - engine::Vector2{0.0f, 0.5f}; }

    int32_t blockCols() const { return m_BlockCols; }
    int32_t blockRows() const { return m_BlockRows; }
    CellPos blockSize() const { return {m_BlockCols, m_BlockRows}; }
    CellPos innerCellSize() const { return BlockToCellSize(m_BlockRows, m_BlockCols); }
    CellPos cellSize() const { return innerCellSize() + CellPos{2, 2}; }
    int32_t blockArea() const { return m_BlockCols * m_BlockRows; }

    // Inner cells of a block size: (6 cols - 1, 6 rows - 1).
    static constexpr CellPos BlockToCellSize(int32_t rows, int32_t cols) { return {6 * cols - 1, 6 * rows - 1}; }
    static constexpr CellPos BlockToCellSize(CellPos size) { return BlockToCellSize(size.y, size.x); }
    // Block units of an inner cell size (integer division by 5).
    static constexpr CellPos CellToBlockSize(CellPos size) { return {size.x / InCellLen, size.y / InCellLen}; }

    CellPos worldCellOrigin() const { return m_WorldCellOrigin; }
    void InitLayout(CellPos origin) { m_WorldCellOrigin = origin; }

    std::optional<CellPos> enterCell() const { return m_EnterCell; }
    std::optional<CellPos> exitCell() const { return m_ExitCell; }

    int32_t CountAllLink() const;
    // The side's list; empty for a place outside the four sides.
    std::vector<BlockLink>& Links(BlockLink::LinkPlace place);
    const std::vector<BlockLink>& Links(BlockLink::LinkPlace place) const;
    std::vector<BlockLink> GetLinks(BlockLink::LinkPlace place) const { return Links(place); }
    void AddLink(const BlockLink& link) { Links(link.place).push_back(link); }
    void ClearLinks();
    // The links that are not open: top, left, bottom, right, each in list order.
    std::vector<BlockLink*> GetCloseLinks();
    // The first link on the side facing targetLink whose map cell (matrix + origin) is
    // targetLink's map cell (matrix + targetOrigin); null when none.
    BlockLink* GetPairLink(const BlockLink& targetLink, CellPos targetOrigin, CellPos origin);

    // Map cell of a cell of this block.
    CellPos ToWorldCell(CellPos blockCell) const { return m_WorldCellOrigin + blockCell; }

    // From the block's centre to the centre of its top-left cell: (-(W - 1) / 2, (H - 1) / 2).
    engine::Vector3 cellShiftPosition() const {
        const CellPos size = cellSize();
        return {-static_cast<float>(size.x - 1) / 2.0f, static_cast<float>(size.y - 1) / 2.0f, 0.0f};
    }
    // Where this block's centre stands relative to the anchor block's centre once both are
    // placed: its top-left cell lies (dx, dy) cells right of and below the anchor's, and world
    // y grows upwards.
    engine::Vector3 PositionFrom(const StageBlock& anchor) const {
        const CellPos d = m_WorldCellOrigin - anchor.m_WorldCellOrigin;
        return anchor.cellShiftPosition() + engine::Vector3{static_cast<float>(d.x), -static_cast<float>(d.y), 0.0f} -
               cellShiftPosition();
    }
};
