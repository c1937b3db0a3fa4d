/*
 * Builds a stage as a chain of blocks that overlap by one shared row or column of cells.
 * BeginLayoutBlocks sets the budget; StepLayout then creates a block, fills it, finds its origin
 * and marks its cells in m_Map, which limits where later blocks may go. Attaching looks only at
 * m_PrevBlock, so the chain never branches. Filling comes before placing, and a rejected block's
 * draws are not given back, so the order of draws is part of what a seed produces.
 */
#include "stage/stage_layout.h"

#include "datastore/dbm_area.h"
#include "engine/debug_log.h"
#include "stage/block_builder.h"
#include "stage/block_planner.h"
#include "stage/stage_block_deck.h"
#include "stage/stage_error.h"

StageLayout::StageLayout(XORandom& random, const StageBlockDeck& deck, StageBlockFiller filler)
    : m_Random(random), m_Deck(deck), m_Filler(filler ? std::move(filler) : StageBlockFiller(&BlockBuilder::GenerateInner)) {}

StageLayout::~StageLayout() = default;

// A 5 x 5 block gets (61, 123), so its last row is 127. CanUseCell would refuse that row, so
// callers place such a block without asking it.
CellPos StageLayout::BottomCenterOrigin(CellPos cellSize) {
    return {(MapCellCols - cellSize.x) / 2, MapCellRows - cellSize.y};
}

// The bounds test comes first because at() does no checking of its own. Using >= keeps the last
// column and row free: a 5-wide rectangle may start at x 122 (ending on 126) but not at 123.
bool StageLayout::CanUseCell(const StageCellMap& map, CellPos origin, int32_t cellRows, int32_t cellCols) {
    if (origin.x < 0 || origin.y < 0 || origin.x + cellCols >= MapCellCols || origin.y + cellRows >= MapCellRows)
        return false;
    for (int32_t y = 0; y < cellRows; ++y) {
        for (int32_t x = 0; x < cellCols; ++x) {
            const MapCell& cell = map.at(origin.x + x, origin.y + y);
            if (!cell.isUsed) continue;
            const bool edge = x == 0 || y == 0 || x == cellCols - 1 || y == cellRows - 1;
            // Overlap is accepted only where two rings meet: the cell must lie on this rectangle's
            // edge and on a placed block's edge. Neighbours can thus share a row or column without
            // entering each other's interior.
            if (!edge || !cell.isLinkArea) return false;
        }
    }
    return true;
}

void StageLayout::SetCellUsed(StageCellMap& map, CellPos origin, CellPos cellSize, int32_t indexBlock) {
    for (int32_t y = 0; y < cellSize.y; ++y) {
        for (int32_t x = 0; x < cellSize.x; ++x) {
            if (!StageCellMap::IsInside(origin.x + x, origin.y + y)) continue;
            MapCell& cell = map.at(origin.x + x, origin.y + y);
            if (x == 0 || y == 0 || x == cellSize.x - 1 || y == cellSize.y - 1) cell.isLinkArea = true;
            if (!cell.isUsed) {
                cell.isUsed = true;
                cell.indexBlock = indexBlock;
            } else {
                cell.indexBlock2 = indexBlock;
            }
        }
    }
}

std::vector<CellPos> StageLayout::CandidateOrigins(const BlockLink& link, const StageBlock& neighbor, CellPos size) {
    const int32_t w = size.x;
    const int32_t h = size.y;
    const CellPos n = neighbor.cellSize();
    const CellPos base = neighbor.worldCellOrigin();
    std::vector<CellPos> result;
    switch (link.place) {
        case BlockLink::LinkPlace::Top:
        case BlockLink::LinkPlace::Bottom: {
            // The 1 makes the two edges coincide. With h = 5 above the neighbour, y is -4, so the
            // rectangle's last row falls on the neighbour's row 0.
            const int32_t y = link.place == BlockLink::LinkPlace::Top ? 1 - h : n.y - 1;
            // For w = 5 and matrix.x = 2, k runs from -1 to 1, which puts the link at column 3, 2
            // or 1 of the rectangle and never on a corner.
            for (int32_t k = link.matrix.x - (w - 2); k <= link.matrix.x - 1; ++k) result.push_back(base + CellPos{k, y});
            break;
        }
        case BlockLink::LinkPlace::Left:
        case BlockLink::LinkPlace::Right: {
            const int32_t x = link.place == BlockLink::LinkPlace::Left ? 1 - w : n.x - 1;
            for (int32_t k = link.matrix.y - (h - 2); k <= link.matrix.y - 1; ++k) result.push_back(base + CellPos{x, k});
            break;
        }
    }
    return result;
}

// Checks cells only. Whether a block has a closed pair link at one of these origins is settled
// later by GetLayoutOrigin, so a true here can still end without a placement.
bool StageLayout::IsLayoutable(const StageCellMap& map, const BlockLink& link, const StageBlock& neighbor, CellPos size) {
    for (const CellPos& origin : CandidateOrigins(link, neighbor, size))
        if (CanUseCell(map, origin, size.y, size.x)) return true;
    return false;
}

// The first size that fits wins, so the table's order is the preference: {11, 17} is taken before
// {17, 11} even when both fit. TryAttach has already tested the 5 x 5 returned at the end.
CellPos StageLayout::GetLayoutableCellSize(const StageCellMap& map, const BlockLink& link, const StageBlock& neighbor) {
    for (const CellPos& size : CheckSizeTable)
        if (IsLayoutable(map, link, neighbor, size)) return size;
    return MinBlockCellSize;
}

CellPos StageLayout::GetLayoutOrigin(const StageCellMap& map, const BlockLink& link, const StageBlock& neighbor,
                                     StageBlock& block) {
    const CellPos size = block.cellSize();
    for (const CellPos& candidate : CandidateOrigins(link, neighbor, size)) {
        const BlockLink* pair = block.GetPairLink(link, neighbor.worldCellOrigin(), candidate);
        if (pair != nullptr && !pair->isOpen && CanUseCell(map, candidate, size.y, size.x)) return candidate;
    }
    return {0, 0};
}

void StageLayout::LinkSuffle(std::vector<BlockLink*>& links) {
    const int32_t count = static_cast<int32_t>(links.size());
    // Calls Range once per link over the whole list; another number of calls would shift the later
    // draws of the same seed.
    for (int32_t i = 0; i < count; ++i) std::swap(links[static_cast<std::size_t>(i)], links[static_cast<std::size_t>(m_Random.Range(0, count))]);
}

StageBlock& StageLayout::CreateBlock(const StageBlock& blockTemplate) {
    m_StageBlocks.push_back(std::make_unique<StageBlock>(blockTemplate));
    StageBlock& block = *m_StageBlocks.back();
    FillBlock(block);
    return block;
}

StageBlock& StageLayout::CreateBlock(const std::vector<const StageBlock*>& templates, const char* what) {
    if (templates.empty()) throw StageError(std::string("stage layout: ") + what);
    const int32_t index = m_Random.Range(0, static_cast<int32_t>(templates.size()));
    return CreateBlock(*templates[static_cast<std::size_t>(index)]);
}

void StageLayout::FillBlock(StageBlock& block) {
    if (block.blockType != StageBlock::BlockType::Generater) return;
    try {
        m_Filler(block, m_Random, m_Deck, m_BlockInfo);
    } catch (const std::exception& ex) {
        engine::DebugLog("error seed:" + std::to_string(m_Random.SeedW()) + " / " + ex.what());
    }
}

void StageLayout::PlaceBlock(StageBlock& block, CellPos origin) {
    block.InitLayout(origin);
    // The index is that of the newest block, so PlaceBlock must follow the CreateBlock that made
    // this one.
    SetCellUsed(m_Map, origin, block.cellSize(), static_cast<int32_t>(m_StageBlocks.size()) - 1);
    m_LimitSize -= block.blockArea();
    m_PrevBlock = &block;
    // The rest may go below zero, since an attached block is not measured against it: with 1 left,
    // a block of area 4 leaves -3 and ends the layout.
    if (m_LimitSize <= 0) m_Done = true;
}

// Leaves m_Map and m_StageBlocks as they are, which keeps cells reserved through mutableMap() but
// also means one object serves one stage.
void StageLayout::BeginLayoutBlocks(int32_t limitSize, const StageBlockInfo& blockInfo) {
    m_BlockInfo = blockInfo;
    m_LimitSize = limitSize;
    m_PrevBlock = nullptr;
    m_Done = false;
}

// The result says whether more steps remain, so the call that uses up the budget returns false
// although it placed a block.
bool StageLayout::StepLayout() {
    if (m_Done) return false;
    if (m_PrevBlock == nullptr) {
        // The first block leaves budget for at least one more, so the exit gets a block of its own.
        if (m_LimitSize < 2)
            throw StageError("stage layout: a block budget of " + std::to_string(m_LimitSize) +
                             " leaves no room for an exit block");
        std::vector<const StageBlock*> firsts;
        for (const StageBlock& t : m_Deck.blocks)
            if (t.blockArea() < m_LimitSize) firsts.push_back(&t);
        StageBlock& block = CreateBlock(firsts, "no deck block is smaller than the block budget");
        PlaceBlock(block, BottomCenterOrigin(block.cellSize()));
        return !m_Done;
    }
    const int32_t rounds = m_StageBlocks.size() == 1 ? FirstLinkRounds : 1;
    for (int32_t round = 0; round < rounds; ++round) {
        if (TryAttach(*m_PrevBlock) != nullptr) return !m_Done;
    }
    if (m_StageBlocks.size() == 1)
        throw StageError("stage layout: no block could be attached to the first block (" + m_PrevBlock->name + ")");
    m_Done = true;
    return false;
}

StageBlock* StageLayout::TryAttach(StageBlock& prev) {
    std::vector<BlockLink*> links = prev.GetCloseLinks();
    if (links.empty()) return nullptr;
    LinkSuffle(links);
    for (BlockLink* link : links) {
        if (!IsLayoutable(m_Map, *link, prev, MinBlockCellSize)) continue;
        const CellPos room = StageBlock::CellToBlockSize(GetLayoutableCellSize(m_Map, *link, prev));
        std::vector<const StageBlock*> fits;
        for (const StageBlock& t : m_Deck.blocks)
            if (t.blockCols() <= room.x && t.blockRows() <= room.y) fits.push_back(&t);
        if (fits.empty())
            throw StageError("stage layout: no deck block fits " + std::to_string(room.x) + " x " +
                             std::to_string(room.y) + " units beside a link");
        StageBlock& block = CreateBlock(fits, "no deck block fits beside a link");
        const CellPos nextOrigin = GetLayoutOrigin(m_Map, *link, prev, block);
        // No origin had both a closed pair link and free cells. The block must leave the list, or
        // it would count as placed and become the last one; the reference to it is dead after
        // pop_back.
        if (nextOrigin == CellPos{0, 0}) {
            m_StageBlocks.pop_back();
            continue;
        }
        link->isOpen = true;
        if (BlockLink* pair = block.GetPairLink(*link, prev.worldCellOrigin(), nextOrigin)) pair->isOpen = true;
        PlaceBlock(block, nextOrigin);
        return &block;
    }
    return nullptr;
}

void StageLayout::LayoutBlocks(int32_t limitSize, const StageBlockInfo& blockInfo) {
    BeginLayoutBlocks(limitSize, blockInfo);
    while (StepLayout()) {
    }
}

void StageLayout::LayoutBossBlock(const DBMAreaEnemy& areaEnemy, const StageBlockInfo& blockInfo) {
    m_BlockInfo = blockInfo;
    // Keeps StepLayout from adding blocks after the boss block; the budget and m_PrevBlock play no
    // part here.
    m_Done = true;
    const StageBlock* named = nullptr;
    if (areaEnemy.boss_stage && !areaEnemy.boss_stage->empty()) named = m_Deck.FindBossBlock(*areaEnemy.boss_stage);
    StageBlock* block = nullptr;
    if (named != nullptr) {
        block = &CreateBlock(*named);
    } else {
        std::vector<const StageBlock*> all;
        for (const StageBlock& t : m_Deck.bossBlocks) all.push_back(&t);
        block = &CreateBlock(all, "the deck has no boss block");
    }
    const CellPos origin = BottomCenterOrigin(block->cellSize());
    block->InitLayout(origin);
    SetCellUsed(m_Map, origin, block->cellSize(), static_cast<int32_t>(m_StageBlocks.size()) - 1);
}
