// Block decks: the seven shipped decks hold what the areas need, and a malformed deck is
// refused with the place of the fault.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "stage/stage_block_deck.h"
#include "stage/stage_cell_plan.h"
#include "stage/stage_error.h"
#include "stage_test_support.h"

namespace {

// This list drives the boss block loop and is also the exact set of decks the areas must name, so
// a deck added here that no area uses fails the first test, as does an area naming a deck that is
// not listed.
const char* const kDecks[] = {"deck_meadow", "deck_cave",  "deck_ruins", "deck_desert",
                              "deck_snow",   "deck_volcano", "deck_sky"};

// An empty result means the text was accepted. Only StageError is caught, so any other exception
// from the parser escapes and fails the calling test.
std::string ErrorOf(const std::string& text) {
    try {
        StageBlockDeck::Parse("t", text);
    } catch (const StageError& ex) {
        return ex.what();
    }
    return "";
}

// Gives quoted rows joined by commas, without brackets or a trailing comma: Rows(2, ".....") is
// ".....","....." and a caller can append further rows after a comma of its own. A count of 0
// gives an empty string.
std::string Rows(int count, const std::string& row) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? ",\"" : "\"") + row + "\"";
    return s;
}

}  // namespace

TEST(ShippedDecks, EveryAreaDeckLoadsWithSeveralSizesAOneByOneAndItsNamedBossBlocks) {
    // Twelve areas share seven decks, so the names go into a set and repeats fold together.
    std::set<std::string> used;
    for (int32_t areaId = 1; areaId <= 12; ++areaId) {
        const auto area = stage_test::Area(areaId);
        // Has to be an ASSERT: the next lines dereference both the area and its asset name.
        ASSERT_TRUE(area && area->asset_name) << areaId;
        used.insert(*area->asset_name);
        const StageBlockDeck& deck = stage_test::ShippedDeck(*area->asset_name);
        std::set<std::pair<int, int>> sizes;
        for (const StageBlock& b : deck.blocks) sizes.insert({b.blockCols(), b.blockRows()});
        EXPECT_TRUE(sizes.contains({1, 1})) << deck.name;
        EXPECT_GE(sizes.size(), 4u) << deck.name;
        bool anyRow = false;
        for (const DBMAreaEnemy& e : stage_test::AreaEnemies(areaId)) {
            // Rows with a boss_group below 1 ask for no boss block and put no demand on the deck.
            if (e.boss_group < 1) continue;
            if (e.boss_stage && !e.boss_stage->empty())
                EXPECT_NE(deck.FindBossBlock(*e.boss_stage), nullptr) << deck.name << " lacks " << *e.boss_stage;
            else
                anyRow = true;
        }
        // A boss row with a null or empty boss_stage takes any boss block of the deck. At least
        // two are required then, since a single one would make the draw always the same.
        if (anyRow) {
            EXPECT_GE(deck.bossBlocks.size(), 2u) << deck.name << " serves a random boss block";
        }
    }
    EXPECT_EQ(used, (std::set<std::string>(std::begin(kDecks), std::end(kDecks))));
}

TEST(ShippedDecks, BossBlocksHaveAnExitApartFromTheEntranceReachableInside) {
    for (const char* name : kDecks) {
        for (const StageBlock& t : stage_test::ShippedDeck(name).bossBlocks) {
            SCOPED_TRACE(std::string(name) + " " + t.name);
            ASSERT_EQ(t.blockType, StageBlock::BlockType::Presetting);
            // Both cells are dereferenced in the next check, so a block lacking either must stop
            // the test here.
            ASSERT_TRUE(t.m_EnterCell && t.m_ExitCell);
            EXPECT_NE(*t.m_EnterCell, *t.m_ExitCell);
            EXPECT_GE(t.m_SpawnCells.size(), 1u);
            EXPECT_GE(t.CountAllLink(), 1);
            // FromBlocks takes a list of owned blocks, so the shared deck's block is copied into a
            // list of one. The exit must then be reachable inside the block alone, with no
            // neighbour to offer a way round.
            std::vector<std::unique_ptr<StageBlock>> one;
            one.push_back(std::make_unique<StageBlock>(t));
            EXPECT_TRUE(StageCellPlan::FromBlocks(one).IsExitReachable());
        }
    }
    EXPECT_EQ(stage_test::ShippedDeck("deck_ruins").FindBossBlock("boss_ruins_hall")->m_SpawnCells.size(), 2u);
}

TEST(DeckParse, PresetCellsBecomeTheMazePlanMarkersAndDerivedLinks) {
    // The 5 x 5 cells are the inside of a 7 x 7 grid whose outer ring is not written in the deck.
    // Inner (x, y) is therefore grid (x + 1, y + 1), which every position checked below includes.
    const std::string text = R"({"blocks": [{"name": "g", "type": "generated", "cols": 1, "rows": 1}],
        "bossBlocks": [{"name": "b", "type": "preset", "cols": 1, "rows": 1,
                        "cells": ["#....", "..__.", ".....", "...##", "E.S.X"]}]})";
    const StageBlockDeck deck = StageBlockDeck::Parse("t", text);
    const StageBlock& b = deck.bossBlocks.front();
    ASSERT_TRUE(b.m_Maze);
    EXPECT_TRUE(b.m_Maze->cell(1, 1).isClose);   // '#' at inner (0, 0)
    EXPECT_TRUE(b.m_Maze->cell(4, 3).isClose);   // '_' at inner (2, 1): the floor line below it
    EXPECT_FALSE(b.m_Maze->cell(3, 3).isClose);
    // The markers all stand in the last row, "E.S.X": inner columns 0, 4 and 2 of inner row 4
    // become (1, 5), (5, 5) and (3, 5).
    EXPECT_EQ(b.m_EnterCell, (CellPos{1, 5}));
    EXPECT_EQ(b.m_ExitCell, (CellPos{5, 5}));
    EXPECT_EQ(b.m_SpawnCells, (std::vector<CellPos>{{3, 5}}));
    // Links at the open edge cells: top columns 2 to 5, left rows 2 to 5, bottom 1 to 5, right all but row 4.
    EXPECT_EQ(b.m_TopLinks.size(), 4u);
    // No "links" key is given, so the links come from the cells. Markers count as open, which is
    // why the bottom row "E.S.X" yields all five, while one '#' costs each of the other sides a
    // link.
    EXPECT_EQ(b.m_LeftLinks.size(), 4u);
    EXPECT_EQ(b.m_BottomLinks.size(), 5u);
    EXPECT_EQ(b.m_RightLinks.size(), 4u);
    // A link's own cell lies on the ring, one step outside the open cell it serves: y is 0 at the
    // top and 6 at the bottom, x is 6 at the right. Links run from left to right and from top to
    // bottom, so the last right link is at row 5.
    EXPECT_EQ(b.m_TopLinks.front().matrix, (CellPos{2, 0}));
    EXPECT_EQ(b.m_BottomLinks.front().matrix, (CellPos{1, 6}));
    EXPECT_EQ(b.m_RightLinks.back().matrix, (CellPos{6, 5}));
}

TEST(DeckParse, MalformedDecksAreRefusedWithThePlaceOfTheFault) {
    const std::string gen = R"({"name": "g", "type": "generated", "cols": 1, "rows": 1})";
    // The text must begin with the brace: the cases that insert at position 1 rely on it to put
    // their extra key first in the root object.
    auto deck = [&](const std::string& blocks, const std::string& boss) {
        return "{\"blocks\": [" + blocks + "], \"bossBlocks\": [" + boss + "]}";
    };
    // The extra text lands right after the cells array, so it has to bring its own leading comma.
    auto preset = [](const std::string& cells, const std::string& extra = "") {
        return R"({"name": "b", "type": "preset", "cols": 1, "rows": 1, "cells": [)" + cells + "]" + extra + "}";
    };
    const std::string good = Rows(4, ".....") + ",\"E...X\"";
    // The unchanged deck must parse first. Otherwise a refusal below could come from the shared
    // parts rather than from the one thing a case changes.
    ASSERT_EQ(ErrorOf(deck(gen, preset(good))), "");
    // Expected is a fragment of the message, usually the path to the fault. Positions count from
    // 0: three open rows, "X....", then "E...X" put the second exit in cells[4]. In the
    // unreachable case a full row of '_' parts the exit in row 0 from the entrance and the only
    // link, both in the last row.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"not json", "not JSON"},
        {deck(gen, preset(good)).insert(1, "\"extra\": 1, "), "$.extra: unknown key"},
        {deck(gen, preset(good)).insert(1, "\"weather\": 3, "), "$.weather: expected a string"},
        {deck("", preset(good)), "blocks: empty"},
        {deck(gen, ""), "bossBlocks: empty"},
        {deck(R"({"name": "g", "type": "generated", "cols": 4, "rows": 1})", preset(good)), "blocks[0].cols: expected 1 to 3"},
        {deck(R"({"name": "g", "type": "generated", "cols": 1.5, "rows": 1})", preset(good)), "blocks[0].cols: expected an integer"},
        {deck(R"({"name": "g", "type": "odd", "cols": 1, "rows": 1})", preset(good)), "blocks[0].type"},
        {deck(R"({"name": "", "type": "generated", "cols": 1, "rows": 1})", preset(good)), "blocks[0].name: empty"},
        {deck(R"({"name": "g", "type": "generated", "cols": 1, "rows": 1, "cells": []})", preset(good)), "draws its own"},
        {deck(gen, preset(Rows(5, "....."))), "no enter marker"},
        {deck(gen, preset(Rows(4, ".....") + ",\"E....\"")), "no exit marker"},
        {deck(gen, preset(Rows(3, ".....") + ",\"X....\",\"E...X\"")), "cells[4]: a second exit marker"},
        {deck(gen, preset(Rows(4, "....."))), "expected 5 rows"},
        {deck(gen, preset(Rows(4, "......") + ",\"E...X\"")), "cells[0]: expected 5 characters"},
        {deck(gen, preset(Rows(4, "..?..") + ",\"E...X\"")), "unknown cell '?'"},
        {deck(gen, preset(good, R"(, "links": [{"place": "top", "at": 0}])")), "links[0].at: off the side"},
        {deck(gen, preset(good, R"(, "links": [{"place": "up", "at": 2}])")), "links[0].place"},
        {deck(gen, preset("\"#....\"," + Rows(3, ".....") + ",\"E...X\"", R"(, "links": [{"place": "top", "at": 1}])")),
         "links[0]: in front of a wall"},
        {deck(gen, preset(good, R"(, "links": [])")), "the block has no link"},
        {deck(gen, preset("\"..X..\",\"_____\"," + Rows(2, ".....") + ",\"E....\"", R"(, "links": [{"place": "left", "at": 5}])")),
         "the exit cannot be reached"},
        {deck(gen, gen), "bossBlocks[0].type: a boss block must be preset"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.text);
        // A deck accepted by mistake gives an empty error, in which no fragment is found, so it
        // fails here too.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got \"" << error << "\" for " << c.text;
    }
}

TEST(DeckLoad, AMissingDeckIsAnErrorNamingIt) {
    try {
        StageBlockDeck::Load("Prefabs/Stages/deck_nowhere");
        // Reached only when Load returns normally, so a missing deck cannot pass as an empty one.
        FAIL();
    } catch (const StageError& ex) {
        EXPECT_NE(std::string(ex.what()).find("deck_nowhere"), std::string::npos);
    }
}
