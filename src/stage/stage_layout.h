#pragma once
// Block layout on the stage's 128 x 128 cell map.
//
// A normal stage starts with a random block at the bottom centre of the map and attaches one
// block after another to a closed link of the block placed before (matching it with a link
// of the new block on the facing side), until the area's block budget is spent or no link
// of the last block can take a block. A boss stage places its single boss block.
//
// Every draw comes from the stage stream handed in. The layout is stepped: StepLayout()
// places one block per call, so the generation routine can spread the work over frames;
// LayoutBlocks() runs every step at once.
//
// The layout guarantees a normal stage at least two blocks, so the exit (on the last block)
// never stands on the entrance's cell (on the first):
//   - the first block is drawn among the deck blocks smaller than the budget; a budget
//     below 2 is an error;
//   - while only the first block stands, a failed round over its links is followed by new
//     rounds (fresh shuffles and draws), up to FirstLinkRounds, then an error.
// Drawing from an empty table (no deck block, no boss block, no block small enough for the
// room beside a link) throws StageError instead of indexing nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/xo_random.h"
#include "stage/cell_pos.h"
#include "stage/stage_block.h"
#include "stage/stage_block_info.h"

class StageBlockDeck;
struct DBMAreaEnemy;

// One cell of the stage map.
struct MapCell {
    bool isUsed = false;
    bool isLinkArea = false;  // the cell lies on the edge ring of a placed block
    int32_t indexBlock = 0;   // index in the stage's block list of the first block covering it
    int32_t indexBlock2 = 0;  // index of a second block covering it
};

// The stage's cell map, indexed [x, y]; every cell free at construction.
class StageCellMap {
public:
    static constexpr int32_t Cols = 128;
    static constexpr int32_t Rows = 128;

    StageCellMap() : m_Cells(static_cast<std::size_t>(Cols * Rows)) {}
    static bool IsInside(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < Cols && y < Rows; }
    MapCell& at(int32_t x, int32_t y) { return m_Cells[static_cast<std::size_t>(y * Cols + x)]; }
    const MapCell& at(int32_t x, int32_t y) const { return m_Cells[static_cast<std::size_t>(y * Cols + x)]; }

private:
    std::vector<MapCell> m_Cells;
};

// Fills a block right after the layout creates it (generated blocks only).
using StageBlockFiller =
    std::function<void(StageBlock& block, XORandom& random, const StageBlockDeck& deck, const StageBlockInfo& info)>;

class StageLayout {
public:
    static constexpr int32_t MapCellCols = StageCellMap::Cols;
    static constexpr int32_t MapCellRows = StageCellMap::Rows;
    static constexpr CellPos MinBlockCellSize{5, 5};
    // Inner sizes (6 cols - 1, 6 rows - 1) tried in order for the room beside a link.
    static constexpr std::array<CellPos, 8> CheckSizeTable{{
        {17, 17}, {11, 17}, {17, 11}, {11, 11}, {5, 17}, {17, 5}, {5, 11}, {11, 5}}};
    // Rounds over the first block's links before the layout gives up on a second block.
    static constexpr int32_t FirstLinkRounds = 8;

    // The filler defaults to the inner block builder (BlockBuilder::GenerateInner). Errors raised by the filler are
    // logged ("error seed:" ...) and the block is kept as far as it was filled.
    StageLayout(XORandom& random, const StageBlockDeck& deck, StageBlockFiller filler = {});
    ~StageLayout();
    StageLayout(const StageLayout&) = delete;
    StageLayout& operator=(const StageLayout&) = delete;

    // Normal stage: start a layout of limitSize block units (cols x rows summed).
    void BeginLayoutBlocks(int32_t limitSize, const StageBlockInfo& blockInfo);
    // Places the next block; false once the layout has ended (nothing placed then).
    bool StepLayout();
    bool IsLayoutDone() const { return m_Done; }
    // BeginLayoutBlocks and every step.
    void LayoutBlocks(int32_t limitSize, const StageBlockInfo& blockInfo);

    // Boss stage: the deck's boss block named by the boss row's boss_stage, else a random one.
    void LayoutBossBlock(const DBMAreaEnemy& areaEnemy, const StageBlockInfo& blockInfo);

    // The blocks in placement order: the first holds the entrance, the last the exit.
    const std::vector<std::unique_ptr<StageBlock>>& blocks() const { return m_StageBlocks; }
    const StageCellMap& map() const { return m_Map; }
    // For tools and tests that reserve cells before a layout starts.
    StageCellMap& mutableMap() { return m_Map; }
    int32_t restSize() const { return m_LimitSize; }

    // --- the layout's pieces, public for the tests ---
    // Bottom-centre origin of a block of this cell size: horizontally centred, bottom row on 127.
    static CellPos BottomCenterOrigin(CellPos cellSize);
    // False when the rectangle leaves the map (or touches its last column or row) or covers a
    // used cell other than a link-area cell on its own edge.
    static bool CanUseCell(const StageCellMap& map, CellPos origin, int32_t cellRows, int32_t cellCols);
    static void SetCellUsed(StageCellMap& map, CellPos origin, CellPos cellSize, int32_t indexBlock);
    // Candidate origins (map cells) of a w x h rectangle beside the neighbour's link, in
    // ascending order; the link cell falls strictly inside the rectangle's facing side.
    static std::vector<CellPos> CandidateOrigins(const BlockLink& link, const StageBlock& neighbor, CellPos size);
    static bool IsLayoutable(const StageCellMap& map, const BlockLink& link, const StageBlock& neighbor, CellPos size);
    static CellPos GetLayoutableCellSize(const StageCellMap& map, const BlockLink& link, const StageBlock& neighbor);
    // The first candidate where the block has a closed pair link and fits; (0, 0) for none.
    static CellPos GetLayoutOrigin(const StageCellMap& map, const BlockLink& link, const StageBlock& neighbor,
                                   StageBlock& block);
    void LinkSuffle(std::vector<BlockLink*>& links);

private:
    StageBlock& CreateBlock(const StageBlock& blockTemplate);
    StageBlock& CreateBlock(const std::vector<const StageBlock*>& templates, const char* what);
    void FillBlock(StageBlock& block);
    void PlaceBlock(StageBlock& block, CellPos origin);
    // One round over the previous block's closed links; the attached block or null.
    StageBlock* TryAttach(StageBlock& prev);

    XORandom& m_Random;
    const StageBlockDeck& m_Deck;
    StageBlockFiller m_Filler;
    StageBlockInfo m_BlockInfo;
    StageCellMap m_Map;
    std::vector<std::unique_ptr<StageBlock>> m_StageBlocks;
    StageBlock* m_PrevBlock = nullptr;
    int32_t m_LimitSize = 0;
    bool m_Done = true;
};
