/*
 * Checks the weighted draw from a loot box, the box list with its keys, and the waiting time
 * between advertisements. Draws depend on the shared random generator, which the fixture seeds,
 * and on the detail rows of the box. The list joins box masters with key items, user rows and the
 * interval from the application settings. Waiting times depend on the test clock, which the tests
 * move by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game_tables_fixture.h"
#include "models/app_model.h"
#include "models/loot_box_model.h"
#include "shell/xo_random.h"

namespace {

class LootBoxModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        // The base set-up empties every table, so it has to run before the imports below.
        GameTablesTest::SetUp();
        LootBoxModel::ResetInstanceForTests();
        // A fixed seed makes the 6000 draws below the same on each run, including whether the
        // values 100 and 101 turn up.
        XORandom::s_Rand().Srand(12345u);
        // Box 2 comes before box 1 on purpose, so that the list test can see the sorting.
        db().dbMLootBoxCache().ImportText(R"([
            {"loot_box_id":2,"use_ad":1,"need_vmoney":100},
            {"loot_box_id":1,"use_ad":1,"need_vmoney":50},
            {"loot_box_id":3,"use_ad":0,"need_vmoney":10}])");
        // Box 1 has real weights, box 2 has only zero weights, and box 3 has no rows at all.
        db().dbMLootBoxDetailCache().ImportText(R"([
            {"loot_box_id":1,"detail_no":1,"box_rate":3,"item_id":10,"item_count":1},
            {"loot_box_id":1,"detail_no":2,"box_rate":1,"coin":500},
            {"loot_box_id":2,"detail_no":1,"box_rate":0,"coin":1},
            {"loot_box_id":2,"detail_no":2,"box_rate":0,"coin":2}])");
        // Items of kind 4 are keys, and value holds the id of the box they open: 40 opens box 1,
        // 41 opens box 2.
        db().dbMItemCache().ImportText(R"([
            {"item_id":10,"item_kind":1},
            {"item_id":40,"item_kind":4,"value":1},
            {"item_id":41,"item_kind":4,"value":2}])");
    }
    void TearDown() override {
        LootBoxModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    LootBoxModel& model() { return LootBoxModel::Instance(); }
};

TEST_F(LootBoxModelTest, DrawWalksTheRowsInAscendingWeight) {
    // Box 1 rows in draw order: the coin row (rate 1) then the item row (rate 3); S = 400.
    // A row takes every r up to and including its own weight: [0, 100] the first, [101, 399] the second.
    int first = 0, second = 0;
    bool sawEdge100 = false, sawEdge101 = false;
    for (int i = 0; i < 6000; ++i) {
        // The copy predicts the number without advancing the shared generator. This works only
        // while DrawLootBox makes the same single Range(0, 400) call.
        XORandom copy = XORandom::s_Rand();
        // Each box_rate counts a hundredfold, so rates 1 and 3 give 100 + 300 = 400.
        const int32_t r = copy.Range(0, 400);
        auto drawn = model().DrawLootBox(1);
        ASSERT_TRUE(drawn.has_value());
        const int expected = r <= 100 ? 2 : 1;
        ASSERT_EQ(drawn->detail_no, expected) << "r=" << r;
        (expected == 2 ? first : second)++;
        sawEdge100 |= r == 100;
        sawEdge101 |= r == 101;
    }
    EXPECT_TRUE(sawEdge100 && sawEdge101);
    // The first row owns 101 of the 400 values, 0 to 100, so its share is 0.2525 rather than 0.25.
    EXPECT_NEAR(static_cast<double>(first) / 6000.0, 101.0 / 400.0, 0.03);
}

TEST_F(LootBoxModelTest, ZeroWeightsDrawTheFirstRowWithoutUsingTheStream) {
    XORandom before = XORandom::s_Rand();
    auto drawn = model().DrawLootBox(2);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->detail_no, 1);
    // Equal next values prove that the draw took no number from the shared generator.
    EXPECT_EQ(XORandom::s_Rand().NextUInt(), before.NextUInt());
    // A box without rows draws nothing.
    EXPECT_FALSE(model().DrawLootBox(3).has_value());
}

TEST_F(LootBoxModelTest, BoxListWithKeysRowsAndAdIntervals) {
    db().dbTItemCache().Upsert(DBTItem(40, 0));
    auto list = model().GetLootBoxInfos();
    ASSERT_EQ(list.size(), 3u);
    // Sorted by box id, although box 2 was imported first.
    EXPECT_EQ(list[0].lootBox.loot_box_id, 1);
    EXPECT_EQ(list[1].lootBox.loot_box_id, 2);
    ASSERT_TRUE(list[0].keyItem.has_value());
    EXPECT_EQ(list[0].keyItem->item_id, 40);
    ASSERT_TRUE(list[0].userItem.has_value());  // a row holding 0 keys is still the row
    EXPECT_EQ(list[0].userItem->count, 0);
    EXPECT_EQ(list[1].keyItem->item_id, 41);
    EXPECT_FALSE(list[1].userItem.has_value());
    EXPECT_FALSE(list[2].keyItem.has_value());
    EXPECT_FALSE(list[2].userItem.has_value());
    // No per-box list: every box waits LootBoxInterval.
    for (const auto& info : list) EXPECT_EQ(info.adInterval, AppModel::Instance().LootBoxInterval());

    // The built-in settings: box 2 waits 1440 minutes, the others 360.
    AppModel::Instance().SetServerSetting(AppModel::BuiltInServerSetting());
    list = model().GetLootBoxInfos();
    // Settings hold minutes and the list holds seconds: 360 * 60 = 21600.
    EXPECT_EQ(list[0].adInterval, 21600);
    EXPECT_EQ(list[1].adInterval, 1440 * 60);
    EXPECT_EQ(list[2].adInterval, 21600);
}

TEST_F(LootBoxModelTest, AdCoolDownIsReadFromTheStamp) {
    auto info = model().GetLootBoxInfos()[0];
    EXPECT_EQ(info.RestAdTime(), 0);
    EXPECT_TRUE(info.CanAdUse());

    model().UpsertAdTime(1);
    info = model().GetLootBoxInfos()[0];
    ASSERT_TRUE(info.t_lootbox.has_value());
    EXPECT_EQ(info.t_lootbox->last_ad_ut, Now());
    EXPECT_EQ(info.RestAdTime(), info.adInterval);
    EXPECT_FALSE(info.CanAdUse());
    // The same info object is asked again: RestAdTime reads the clock at each call, so moving the
    // clock is enough and no new list is needed.
    Advance(info.adInterval - 1);
    EXPECT_EQ(info.RestAdTime(), 1);
    Advance(1);
    EXPECT_EQ(info.RestAdTime(), 0);
    EXPECT_TRUE(info.CanAdUse());
    Advance(1000);
    // The rest stops at 0 instead of running to -1000.
    EXPECT_EQ(info.RestAdTime(), 0);

    // A box that does not take advertisements never may, cool-down or not.
    EXPECT_FALSE(model().GetLootBoxInfos()[2].CanAdUse());
}

TEST_F(LootBoxModelTest, TwoKeysForOneBoxAreAMasterDataFault) {
    // Both keys carry value 1, so box 1 has no single key and building the list raises.
    db().dbMItemCache().ImportText(R"([{"item_id":40,"item_kind":4,"value":1},{"item_id":42,"item_kind":4,"value":1}])");
    EXPECT_THROW(model().GetLootBoxInfos(), std::runtime_error);
}

}  // namespace
