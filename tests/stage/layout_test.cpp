// The block layout's pieces and its failures: map cells, candidate origins, budgets, and
// the empty tables that are errors rather than draws from nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "stage/block_planner.h"
#include "stage/stage_cell_plan.h"
#include "stage/stage_error.h"
#include "stage/stage_layout.h"
#include "stage/stage_layout_run.h"
#include "stage_test_support.h"

using stage_test::Generated;

namespace {

// Builds the deck directly, without Parse, so tests can use decks that Parse refuses, such as one
// with no boss blocks or no blocks at all.
StageBlockDeck DeckOf(std::vector<StageBlock> blocks, std::vector<StageBlock> bossBlocks = {}) {
    StageBlockDeck deck;
    deck.name = "test";
    deck.blocks = std::move(blocks);
    deck.bossBlocks = std::move(bossBlocks);
    return deck;
}

// A placed block of a size at an origin, with one link.
StageBlock Placed(int32_t cols, int32_t rows, CellPos origin, BlockLink link) {
    // A side of n block units is 6n + 1 cells, because neighbours share their edge cells: 7, 13
    // and 19 cells for 1, 2 and 3 units.
    StageBlock block = Generated("n", cols, rows);
    block.InitLayout(origin);
    block.AddLink(link);
    return block;
}

}  // namespace

TEST(StageMap, CellsOfARectangleAreUsedItsEdgeIsLinkAreaAndASecondCoverIsRecorded) {
    StageCellMap map;
    // The rectangle covers columns 10 to 16 and rows 20 to 26. Its corner (10, 20) is edge, (13,
    // 23) is its centre, and column 17 is the first one outside.
    StageLayout::SetCellUsed(map, {10, 20}, {7, 7}, 0);
    EXPECT_TRUE(map.at(10, 20).isUsed && map.at(10, 20).isLinkArea);
    EXPECT_TRUE(map.at(13, 23).isUsed);
    EXPECT_FALSE(map.at(13, 23).isLinkArea);
    EXPECT_FALSE(map.at(17, 20).isUsed);
    StageLayout::SetCellUsed(map, {16, 20}, {7, 7}, 1);  // shares column 16
    // The first owner of a shared cell keeps indexBlock and the second goes into indexBlock2.
    // Column 18 belongs to the second block alone, so its index is in the first slot.
    EXPECT_EQ(map.at(16, 22).indexBlock, 0);
    EXPECT_EQ(map.at(16, 22).indexBlock2, 1);
    EXPECT_EQ(map.at(18, 22).indexBlock, 1);
}

TEST(StageMap, ARectangleMayOnlyShareLinkAreaCellsOnItsOwnEdgeAndStaysOffTheLastRowAndColumn) {
    StageCellMap map;
    StageLayout::SetCellUsed(map, {10, 20}, {7, 7}, 0);
    // CanUseCell takes rows before columns, and the fields follow that order. The map is 128 cells
    // a side: a 7-cell side from 121 ends on 127, the last column, and is refused, while one from
    // 120 ends on 126 and fits.
    struct Case {
        CellPos origin;
        int32_t rows, cols;
        bool ok;
        const char* what;
    } cases[] = {
        {{16, 20}, 7, 7, true, "shares the right column of the placed block"},
        {{10, 14}, 7, 7, true, "shares the top row"},
        {{15, 20}, 7, 7, false, "its edge covers an inner cell"},
        {{12, 22}, 3, 3, false, "its inner cell covers the placed block's edge"},
        {{0, 0}, 7, 7, true, "the map's corner is inside"},
        {{-1, 0}, 7, 7, false, "left of the map"},
        {{121, 0}, 7, 7, false, "touches the last column"},
        {{120, 120}, 7, 7, true, "ends one short of the last row and column"},
        {{0, 121}, 7, 7, false, "touches the last row"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageLayout::CanUseCell(map, c.origin, c.rows, c.cols), c.ok) << c.what;
}

TEST(StageLayoutPieces, CandidatesPutTheLinkCellStrictlyInsideTheFacingSide) {
    using P = BlockLink::LinkPlace;
    const CellPos origin{40, 60};
    // Each link has five candidates, one for each inner cell of a 7-cell side. For Top, the link
    // cell is at map (43, 60): the first origin (38, 54) puts it at column 5 of the candidate and
    // the last, (42, 54), at column 1.
    struct Case {
        P place;
        CellPos matrix;
        CellPos first, last;
    } cases[] = {
        {P::Top, {3, 0}, {40 + 3 - 5, 60 - 6}, {40 + 2, 60 - 6}},
        {P::Bottom, {3, 6}, {40 + 3 - 5, 60 + 6}, {40 + 2, 60 + 6}},
        {P::Left, {0, 4}, {40 - 6, 60 + 4 - 5}, {40 - 6, 60 + 3}},
        {P::Right, {6, 4}, {40 + 6, 60 + 4 - 5}, {40 + 6, 60 + 3}},
    };
    for (const Case& c : cases) {
        // CreateClose takes the row before the column, the reverse of CellPos, hence matrix.y
        // first.
        StageBlock n = Placed(1, 1, origin, BlockLink::CreateClose({}, c.place, c.matrix.y, c.matrix.x));
        const BlockLink& link = n.Links(c.place).front();
        const auto list = StageLayout::CandidateOrigins(link, n, {7, 7});
        // The count is asserted because front and back are read next.
        ASSERT_EQ(list.size(), 5u);
        EXPECT_EQ(list.front(), c.first);
        EXPECT_EQ(list.back(), c.last);
        const CellPos linkCell = origin + c.matrix;
        for (const CellPos o : list) {
            const CellPos local = linkCell - o;  // the link cell in the candidate's own grid
            const bool horizontal = c.place == P::Top || c.place == P::Bottom;
            // Blocks overlap by one line of cells. A candidate above or to the left meets the link
            // with its own last row or column, 6, and one below or to the right with its first, 0.
            EXPECT_EQ(horizontal ? local.y : local.x, c.place == P::Top ? 6 : c.place == P::Left ? 6 : 0);
            const int32_t along = horizontal ? local.x : local.y;
            EXPECT_TRUE(along >= 1 && along <= 5) << "on a corner";
        }
    }
}

TEST(StageLayoutPieces, TheRoomBesideALinkIsTheFirstSizeOfTheTableThatFits) {
    StageCellMap map;
    StageBlock n = Placed(1, 1, {60, 121}, BlockLink::CreateClose({}, BlockLink::LinkPlace::Top, 0, 3));
    StageLayout::SetCellUsed(map, n.worldCellOrigin(), n.cellSize(), 0);
    const BlockLink& link = n.m_TopLinks.front();
    // The size returned leaves out the ring: 17 cells inside a side of 19, so three units each
    // way, the largest tried. The link stands at map cell (63, 121).
    EXPECT_EQ(StageLayout::GetLayoutableCellSize(map, link, n), (CellPos{17, 17}));
    // Used cells 9 rows above the block's top leave room for one block unit of height only,
    // and two columns 8 apart for one unit of width.
    for (int32_t x = 0; x < 127; ++x) map.at(x, 112).isUsed = true;
    // A neighbour above shares row 121. One unit of height takes rows 115 to 121 and stays clear
    // of row 112, but two units would start at row 109 and cross it.
    EXPECT_EQ(StageLayout::GetLayoutableCellSize(map, link, n), (CellPos{17, 5}));
    for (int32_t y = 0; y < 127; ++y) map.at(57, y).isUsed = map.at(66, y).isUsed = true;
    // Columns 58 to 65 stay free around the link at column 63. A 7-cell side fits there with the
    // link off its corners, and a 13-cell side does not.
    EXPECT_EQ(StageLayout::GetLayoutableCellSize(map, link, n), (CellPos{5, 5}));
    EXPECT_EQ(StageBlock::CellToBlockSize({5, 5}), (CellPos{1, 1}));
}

TEST(StageLayoutPieces, ABlockIsPlacedOnlyWhereItHasAClosedPairLink) {
    StageCellMap map;
    StageBlock n = Placed(1, 1, {60, 121}, BlockLink::CreateClose({}, BlockLink::LinkPlace::Top, 0, 3));
    StageLayout::SetCellUsed(map, n.worldCellOrigin(), n.cellSize(), 0);
    StageBlock b = Generated("b", 1, 1);
    // An origin of {0, 0} is the answer for "no place found", not a spot in the map's corner.
    EXPECT_EQ(StageLayout::GetLayoutOrigin(map, n.m_TopLinks.front(), n, b), (CellPos{0, 0})) << "no links at all";
    b.AddLink(BlockLink::CreateClose({}, BlockLink::LinkPlace::Bottom, 6, 2));
    // The two link cells must coincide: the link at map (63, 121) minus the pair's own cell (2, 6)
    // gives the origin (61, 115).
    EXPECT_EQ(StageLayout::GetLayoutOrigin(map, n.m_TopLinks.front(), n, b), (CellPos{61, 115}));
    // Only a closed link can be paired, so opening the single candidate takes the place away
    // again.
    b.m_BottomLinks.front().isOpen = true;
    EXPECT_EQ(StageLayout::GetLayoutOrigin(map, n.m_TopLinks.front(), n, b), (CellPos{0, 0})) << "pair already open";
}

TEST(StageLayoutBudget, BudgetsTooSmallForAnExitBlockAreErrors) {
    XORandom random(3);
    const StageBlockDeck deck = DeckOf({Generated("one", 1, 1), Generated("tall", 2, 3)});
    // The smallest block has area 1, so even a budget of 1 would be spent by the first block, with
    // nothing left for an exit block.
    for (int32_t budget : {-3, 0, 1}) {
        StageLayout layout(random, deck);
        EXPECT_THROW(layout.LayoutBlocks(budget, {}), StageError) << budget;
        // The error must come before anything is placed, so that a caller who catches it is not
        // left with half a stage.
        EXPECT_TRUE(layout.blocks().empty());
    }
    // A deck whose every block uses the whole budget would give a stage of one block, the
    // exit on the entrance: an error instead.
    const StageBlockDeck big = DeckOf({Generated("tall", 2, 3)});
    StageLayout layout(random, big);
    // The 2 x 3 block has area 6, exactly the budget, so equality already counts as spending it
    // all.
    EXPECT_THROW(layout.LayoutBlocks(6, {}), StageError);
}

TEST(StageLayoutBudget, TheLastBlockMayOvershootAndTheFirstLeavesRoomForMore) {
    const StageBlockDeck deck = DeckOf({Generated("one", 1, 1), Generated("big", 3, 3)});
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        XORandom random(seed);
        StageLayout layout(random, deck);
        layout.LayoutBlocks(4, {});
        ASSERT_GE(layout.blocks().size(), 2u);
        // The first block's area must stay below the budget: 1 is under 4, while 9 is not.
        EXPECT_EQ(layout.blocks().front()->name, "one");  // a 3 x 3 first block would spend the budget
        int32_t spent = 0;
        for (const auto& b : layout.blocks()) spent += b->blockArea();
        EXPECT_GE(spent, 4);
        // Layout goes on while less than the budget is spent, so without the last block the sum
        // must still be short. A 1 x 1 followed by a 3 x 3 spends 10, but only 1 before the last;
        // four 1 x 1 blocks spend 4, and 3 before the last.
        EXPECT_LT(spent - layout.blocks().back()->blockArea(), 4);
    }
}

TEST(StageLayoutTables, AnEmptyDeckIsAnErrorNotADrawFromNothing) {
    XORandom random(8);
    // The generator's state is kept to show that the failed layouts draw no number: even one draw
    // would shift whatever uses the same stream afterwards.
    const uint32_t before = random.SeedW();
    const StageBlockDeck empty = DeckOf({}, {});
    StageLayout normal(random, empty);
    EXPECT_THROW(normal.LayoutBlocks(4, {}), StageError);
    StageLayout boss(random, empty);
    DBMAreaEnemy row;
    row.boss_group = 1;
    EXPECT_THROW(boss.LayoutBossBlock(row, {}), StageError);
    // A name missing from the deck falls back to a random boss block, so an empty deck has to fail
    // on this path as well.
    row.boss_stage = "boss_named";
    EXPECT_THROW(boss.LayoutBossBlock(row, {}), StageError);
    EXPECT_EQ(random.SeedW(), before);
}

TEST(StageLayoutTables, NoDeckBlockSmallEnoughForTheRoomBesideALinkIsAnError) {
    // Only 2 x 1 blocks, and the cells around the first block reserved but for a pocket
    // above it 9 cells wide: the room there is 1 x 1, which no deck block fits.
    const StageBlockDeck deck = DeckOf({Generated("wide", 2, 1)});
    XORandom random(11);
    StageLayout layout(random, deck);
    // The cells are reserved before BeginLayoutBlocks, so the test depends on that call keeping
    // marks already in the map.
    StageCellMap& map = layout.mutableMap();
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) {
            // A 2 x 1 block is 13 x 7 cells and starts at the bottom centre: (128 - 13) / 2 = 57
            // and 128 - 7 = 121, so it covers columns 57 to 69. The pocket's 9 columns hold a
            // 7-cell side but not one of 13.
            const bool first = x >= 57 && x <= 69 && y >= 121;
            const bool pocket = x >= 58 && x <= 66 && y >= 113 && y <= 120;
            if (!first && !pocket) map.at(x, y).isUsed = true;
        }
    layout.BeginLayoutBlocks(10, {});
    // The first step places only the starting block; the search for a neighbour, and so the error,
    // belongs to the second.
    ASSERT_TRUE(layout.StepLayout());
    // The reserved cells were worked out by hand for this origin. If the starting place changes,
    // this stops the test before the error check loses its meaning.
    ASSERT_EQ(layout.blocks().front()->worldCellOrigin(), (CellPos{57, 121}));
    try {
        layout.StepLayout();
        FAIL() << "expected an error";
    } catch (const StageError& ex) {
        // The message gives the room in block units, not in cells.
        EXPECT_NE(std::string(ex.what()).find("1 x 1"), std::string::npos) << ex.what();
    }
}

TEST(StageLayoutBoss, TheNamedBossBlockIsTakenElseARandomOneAtTheBottomCentre) {
    StageBlock a = Generated("boss_a", 3, 2);
    StageBlock b = Generated("boss_b", 2, 2);
    const StageBlockDeck deck = DeckOf({Generated("one", 1, 1)}, {a, b});
    DBMAreaEnemy row;
    row.boss_group = 1;
    row.boss_stage = "boss_b";
    XORandom random(4);
    StageLayout named(random, deck);
    named.LayoutBossBlock(row, {});
    ASSERT_EQ(named.blocks().size(), 1u);
    EXPECT_EQ(named.blocks()[0]->name, "boss_b");
    // A 2 x 2 block is 13 cells a side, so it starts at (57, 115) and its last row is 127, the
    // bottom row of the map. Starting blocks stand on that row although CanUseCell refuses it to
    // others.
    EXPECT_EQ(named.blocks()[0]->worldCellOrigin(), (CellPos{(128 - 13) / 2, 128 - 13}));

    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        XORandom r(seed);
        StageLayout any(r, deck);
        // Odd seeds give no name and even ones a name the deck lacks. Both must end in a random
        // draw rather than an error, and over the 30 seeds both boss blocks must turn up.
        row.boss_stage = seed % 2 ? std::optional<std::string>{} : std::optional<std::string>{"no_such_block"};
        any.LayoutBossBlock(row, {});
        seen.insert(any.blocks()[0]->name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"boss_a", "boss_b"}));
}

TEST(StageLayoutFiller, AFillerErrorIsLoggedAndTheBlockKeptAsFilledSoFar) {
    const StageBlockDeck deck = DeckOf({Generated("one", 1, 1)});
    int calls = 0;
    XORandom random(21);
    StageLayout layout(random, deck, [&](StageBlock& block, XORandom& r, const StageBlockDeck& d, const StageBlockInfo& i) {
        // The real planner runs before the throw, so the second block already has its inner plan
        // when the error comes.
        BlockPlanner::PlanInner(block, r, d, i);
        if (++calls == 2) throw StageError("broken filler");
    });
    // Capture has to start before the layout, since the error is written to stderr while the
    // blocks are being placed.
    testing::internal::CaptureStderr();
    layout.LayoutBlocks(5, {});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("error seed:"), std::string::npos);
    EXPECT_NE(log.find(" / broken filler"), std::string::npos);
    // The second call is for the second block, so two blocks or more show that the block whose
    // filler threw was not dropped and that the error did not leave LayoutBlocks.
    EXPECT_GE(layout.blocks().size(), 2u);
}

TEST(StageLayoutSteps, EachStepPlacesOneBlockAndTheSameSeedRepeatsTheLayout) {
    const StageBlockDeck& deck = stage_test::ShippedDeck("deck_sky");
    StageLayoutRequest request;
    request.area.area_id = 11;
    // Here the request serves only the seed and the dump. The layout gets its budget directly
    // below, so the two values of 12 have to be kept equal by hand.
    request.area.block_size = 12;
    request.seed = -123456;
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // Each run takes a new generator and seeds it anew; carrying one over would start the
        // second run from wherever the first left the stream.
        XORandom random;
        StageLayoutRun::SeedStageStream(random, request.seed);
        StageLayout layout(random, deck);
        layout.BeginLayoutBlocks(12, {});
        std::size_t steps = 0;
        // The call that returns false places nothing, so inside the loop the number of blocks
        // equals the number of steps.
        while (layout.StepLayout()) {
            ++steps;
            ASSERT_EQ(layout.blocks().size(), steps);
        }
        const std::string dump = StageLayoutRun::Dump(layout, request, "deck_sky");
        if (run == 0) first = dump;
        else EXPECT_EQ(dump, first);
    }
}

TEST(StageDump, ABossStageDumpsItsArenaCellForCellInsideItsRing) {
    // Giving "links" replaces the ones derived from the cells. Every side of this arena is open,
    // yet the dump lists only the top link at 3.
    const std::string text = R"({"blocks": [{"name": "g", "type": "generated", "cols": 1, "rows": 1}],
        "bossBlocks": [{"name": "arena", "type": "preset", "cols": 1, "rows": 1,
                        "cells": [".....", "._#_.", ".....", "..S..", "E...X"],
                        "links": [{"place": "top", "at": 3}]}]})";
    const StageBlockDeck deck = StageBlockDeck::Parse("t", text);
    StageLayoutRequest request;
    request.area.area_id = 7;
    request.area.block_size = 9;
    request.isBossStage = true;
    request.stageNo = 5;
    request.seed = -9;
    DBMAreaEnemy boss;
    boss.boss_group = 1;
    // The boss row names no block, so one is drawn at random. With a single boss block in the deck
    // the result does not depend on the seed.
    request.areaEnemies = {boss};
    XORandom random;
    const auto layout = StageLayoutRun::Run(random, deck, request);
    // Terrain coordinates start from the block's centre, with y upwards and one unit to a cell.
    // The '#' at inner (2, 1) is grid cell (3, 2), which spans x -0.5 to 0.5 and y 1.5 to 0.5; its
    // wall outline reaches 0.15 lower, to 0.35. The '_' beside it gives a floor along its cell's
    // lower edge, y 0.5.
    EXPECT_EQ(StageLayoutRun::Dump(*layout, request, "tiny"),
              "stage area=7 stage=5 boss=1 seed=-9 deck=tiny budget=9\n"
              "blocks 1\n"
              "block 0 arena preset 1x1 origin=60,121 enter=1,5 exit=5,5\n"
              "  top: 3\n"
              "  left:\n"
              "  bottom:\n"
              "  right:\n"
              // The arena's terrain from its cells and its outer ring (closed: nothing is attached).
              "  wall -0.500,1.500 0.500,1.500 0.500,0.350 -0.500,0.350\n"
              "  floor -1.500,0.500 -0.500,0.500\n"
              "  floor 0.500,0.500 1.500,0.500\n"
              "  outer -3.500,3.500 -2.500,3.500 -2.500,-2.500 2.500,-2.500 2.500,3.500 3.500,3.500 3.500,-3.650 -3.500,-3.650\n"
              "  ceil -2.500,3.500 2.500,3.500 2.500,2.350 -2.500,2.350\n"
              "map 60,121 66,127\n"
              "#######\n"
              "#.....#\n"
              "#._#_.#\n"   // floor pieces under inner cells 1 and 3 of the row, a wall between
              "#.....#\n"
              "#.....#\n"   // a spawn place is an open cell
              "#E...X#\n"
              "#######\n");
}

TEST(StageDump, PlacedBlocksKnowWhereTheyStandFromTheFirst) {
    StageBlock first = Generated("a", 1, 1);
    first.InitLayout({60, 121});
    StageBlock above = Generated("b", 2, 1);
    // Two units of width take 13 cells, columns 58 to 70, and the rows run from 115 to 121.
    above.InitLayout({58, 115});  // shares the first block's top row
    const engine::Vector3 p = above.PositionFrom(first);
    EXPECT_FLOAT_EQ(p.x, -2.0f + 3.0f);  // its centre: 2 cells left, half of 6 cells of extra width
    // Map rows grow downwards but world y grows upwards, so an origin 6 rows less, 115 against
    // 121, is 6 units higher. Both blocks are 7 rows high, so no half difference is added as there
    // is for x.
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    EXPECT_EQ(first.PositionFrom(first), engine::Vector3{});
}
