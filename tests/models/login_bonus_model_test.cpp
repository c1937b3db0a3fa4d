#include <gtest/gtest.h>

#include "game_tables_fixture.h"
#include "models/inventory_model.h"
#include "models/login_bonus_model.h"
#include "models/null_reference_error.h"
#include "models/quest_model.h"

namespace {

class LoginBonusModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        LoginBonusModel::ResetInstanceForTests();
        QuestModel::ResetInstanceForTests();
        db().dbMItemCache().ImportText(R"([{"item_id":11,"item_kind":1},{"item_id":12,"item_kind":1}])");
        // 1: three days, open all year. 2: follows 1 and repeats itself. 3: closed period.
        // 4: a date text that reads as nothing. 5: no day rows.
        db().dbMLoginBonusCache().ImportText(R"([
            {"login_bonus_id":1,"open_dt":"2024/01/01 00:00:00","close_dt":"2024/12/31 23:59:59"},
            {"login_bonus_id":2,"prev_login_bonus_id":1,"next_login_bonus_id":2},
            {"login_bonus_id":3,"open_dt":"2025/01/01 00:00:00"},
            {"login_bonus_id":4,"open_dt":"soon"},
            {"login_bonus_id":5}])");
        db().dbMLoginBonusDetailCache().ImportText(R"([
            {"login_bonus_id":1,"login_day":1,"detail_no":1,"item_id":11,"item_count":1},
            {"login_bonus_id":1,"login_day":1,"detail_no":2,"item_id":12,"item_count":1},
            {"login_bonus_id":1,"login_day":2,"detail_no":1,"item_id":11,"item_count":10},
            {"login_bonus_id":1,"login_day":3,"detail_no":1,"item_id":11,"item_count":100},
            {"login_bonus_id":2,"login_day":1,"detail_no":1,"item_id":12,"item_count":5},
            {"login_bonus_id":2,"login_day":2,"detail_no":1,"item_id":12,"item_count":50},
            {"login_bonus_id":3,"login_day":1,"detail_no":1,"item_id":12,"item_count":7},
            {"login_bonus_id":4,"login_day":1,"detail_no":1,"item_id":12,"item_count":7}])");
        db().dbMQuestCache().ImportText(R"([{"quest_id":1,"quest_kind":2,"quest_type":5,"cond_count":1000}])");
    }
    void TearDown() override {
        LoginBonusModel::ResetInstanceForTests();
        QuestModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    LoginBonusModel& model() { return LoginBonusModel::Instance(); }
    int Held(int id) {
        auto r = db().dbTItemCache().Find(id);
        return r ? r->count : 0;
    }
    // One home start: the day's first start grants.
    std::vector<LoginBonusInfo> Start(bool first) {
        auto list = model().GetTodayBonus(first);
        if (first && !list.empty()) model().ObtainBonus(InventoryModel::Instance(), list);
        return list;
    }
};

TEST_F(LoginBonusModelTest, AThreeDayCampaignFromFirstStartToFinish) {
    auto list = Start(true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rec.login_bonus_id, 1);
    EXPECT_EQ(list[0].today, 1);
    EXPECT_EQ(list[0].details.size(), 4u);
    auto row = *db().dbTLoginBonusCache().Find(1);
    EXPECT_EQ(row.bonus_max, 3);
    EXPECT_EQ(row.bonus_count, 1);
    EXPECT_EQ(row.last_ut, Now());
    EXPECT_EQ(Held(11), 1);
    EXPECT_EQ(Held(12), 1);
    EXPECT_EQ(db().dbTQuestCache().Find(1)->count, 2);  // each material counted toward the quests
    EXPECT_FALSE(db().dbTLoginBonusCache().Find(5).has_value());  // no day rows: never started

    // A later start of the same day shows the day just granted and grants nothing.
    list = Start(false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].today, 1);
    EXPECT_EQ(Held(11), 1);

    Advance(86400);
    EXPECT_EQ(Start(true)[0].today, 2);
    Advance(86400);
    EXPECT_EQ(Start(true)[0].today, 3);
    EXPECT_EQ(Held(11), 111);
    // Finished today: later starts no longer list it, nor does the chained campaign start yet.
    EXPECT_TRUE(Start(false).empty());
    EXPECT_FALSE(db().dbTLoginBonusCache().Find(2).has_value());
}

TEST_F(LoginBonusModelTest, ChainedCampaignStartsAfterItsPredecessorAndRepeats) {
    DBTLoginBonus done(1, 3);
    done.bonus_count = 3;
    db().dbTLoginBonusCache().Upsert(done);
    auto list = Start(true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rec.login_bonus_id, 2);
    Advance(86400);
    Start(true);
    EXPECT_EQ(Held(12), 55);
    EXPECT_TRUE(db().dbTLoginBonusCache().Find(2)->IsFinised());
    EXPECT_TRUE(Start(false).empty());

    // It names itself: the next day's first start begins a new cycle.
    Advance(86400);
    list = Start(true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].today, 1);
    auto row = *db().dbTLoginBonusCache().Find(2);
    EXPECT_EQ(row.total, 1);
    EXPECT_EQ(row.bonus_count, 1);
    EXPECT_EQ(Held(12), 60);
}

TEST_F(LoginBonusModelTest, LockedOrClosedCampaignsAreNotListed) {
    DBTLoginBonus half(1, 3);
    half.bonus_count = 1;
    db().dbTLoginBonusCache().Upsert(half);
    EXPECT_FALSE(model().CanUnlock(*db().dbMLoginBonusCache().Find(2)));
    EXPECT_TRUE(model().CanUnlock(*db().dbMLoginBonusCache().Find(1)));
    auto list = model().GetTodayBonus(true);
    ASSERT_EQ(list.size(), 1u);  // 2 waits for 1; 3 not open yet; 4's date reads as nothing
    EXPECT_EQ(list[0].rec.login_bonus_id, 1);
    EXPECT_EQ(list[0].today, 2);

    // Outside its period a campaign keeps its row but is not listed.
    SetNow(game_tables::LocalUt(2025, 2, 1, 12));
    list = model().GetTodayBonus(true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rec.login_bonus_id, 3);
    EXPECT_EQ(db().dbTLoginBonusCache().Find(1)->bonus_count, 1);
}

TEST_F(LoginBonusModelTest, AGrantThatFailsPartWayLeavesNothingBehind) {
    // Day 1 of campaign 1 gets a third reward: equipment that has no master record.
    db().dbMLoginBonusDetailCache().ImportText(R"([
        {"login_bonus_id":1,"login_day":1,"detail_no":1,"item_id":11,"item_count":1},
        {"login_bonus_id":1,"login_day":1,"detail_no":2,"item_id":12,"item_count":1},
        {"login_bonus_id":1,"login_day":1,"detail_no":3,"equip_id":9999,"equip_rarity":1},
        {"login_bonus_id":1,"login_day":3,"detail_no":1,"item_id":11,"item_count":100}])");
    db().dbTItemCache().Upsert(DBTItem(11, 4));
    auto list = model().GetTodayBonus(true);
    ASSERT_EQ(list.size(), 1u);
    const auto rowBefore = *db().dbTLoginBonusCache().Find(1);
    EXPECT_THROW(model().ObtainBonus(InventoryModel::Instance(), list), NullReferenceError);
    EXPECT_EQ(Held(11), 4);
    EXPECT_EQ(Held(12), 0);
    EXPECT_FALSE(db().dbTItemCache().Find(12).has_value());
    EXPECT_EQ(db().dbTLoginBonusCache().Find(1)->bonus_count, rowBefore.bonus_count);
    EXPECT_FALSE(db().dbTQuestCache().Find(1).has_value());
}

}  // namespace
