/*
 * Checks when TimeBonusModel offers a timed bonus, which reward it picks and how a claim is
 * stored. Home and in-play bonuses share the tables but are told apart by time_bonus_kind, and
 * only home claims move the common home clock. A claim grants its reward and, when it is counted,
 * updates last_ut and daily_count in the stored row. The waiting time is then worked out from that
 * row, the bonus's delay and daily limit, and the home clock. The model starts from the stored
 * rows, so tests that prepare claims store them before the instance is created.
 */
#include <gtest/gtest.h>

#include <set>

#include "game_tables_fixture.h"
#include "models/time_bonus_model.h"
#include "models/null_reference_error.h"

namespace {

class TimeBonusModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        TimeBonusModel::ResetInstanceForTests();
        // 1 and 3 at home (60 min; 3 has a daily limit of 2 and an advertisement), 2 and 4 in play.
        db().dbMTimeBonusCache().ImportText(R"([
            {"time_bonus_id":3,"time_bonus_kind":2,"delay_min":60,"use_ad":1,"daily_limit":2},
            {"time_bonus_id":1,"time_bonus_kind":2,"delay_min":60},
            {"time_bonus_id":2,"time_bonus_kind":1,"delay_min":5},
            {"time_bonus_id":4,"time_bonus_kind":1,"delay_min":5}])");
        db().dbMTimeBonusRewardCache().ImportText(R"([
            {"time_bonus_id":3,"detail_no":2,"item_id":11,"item_count":2},
            {"time_bonus_id":3,"detail_no":1,"item_id":11,"item_count":1},
            {"time_bonus_id":1,"detail_no":1,"item_id":11,"item_count":5},
            {"time_bonus_id":1,"detail_no":2,"item_id":11,"item_count":6},
            {"time_bonus_id":1,"detail_no":3,"item_id":11,"item_count":7},
            {"time_bonus_id":2,"detail_no":1,"item_id":11,"item_count":8}])");
        db().dbMItemCache().ImportText(R"([{"item_id":11,"item_kind":1}])");
    }
    void TearDown() override {
        TimeBonusModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    TimeBonusModel& model() { return TimeBonusModel::Instance(); }
    // Makes a bonus that is in no table, for the static functions that take the record directly.
    // Its id 9 matches the rows made with CreateById(9).
    static DBMTimeBonus Bonus(int limit, int delay) {
        DBMTimeBonus b;
        b.time_bonus_id = 9;
        b.time_bonus_kind = 2;
        b.daily_limit = limit;
        b.delay_min = delay;
        return b;
    }
};

TEST_F(TimeBonusModelTest, NeverClaimedBonusesComeFirstInIdOrderAndWaitForTheHomeGap) {
    auto next = model().GetNextBonusInHome();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->m_time_bonus.time_bonus_id, 1);  // equal waits: ascending id
    EXPECT_LE(next->RestTime(), 0);

    RewardInfo reward{11, 5, 0, 0, 0, 0};
    EXPECT_TRUE(model().ObtainRewardInHome(1, reward, true));
    EXPECT_EQ(db().dbTItemCache().Find(11)->count, 5);
    next = model().GetNextBonusInHome();
    EXPECT_EQ(next->m_time_bonus.time_bonus_id, 3);
    EXPECT_EQ(next->lastTimeInHome, Now());
    // The 180 seconds are the gap kept between any two home claims. Bonus 1 is not next because
    // its own 60 minutes are longer.
    EXPECT_EQ(next->RestTime(), 180);  // never claimed itself, but another home bonus just was
    Advance(100);
    // RestTime reads the clock on each call, so the same object now gives 180 - 100.
    EXPECT_EQ(next->RestTime(), 80);
}

TEST_F(TimeBonusModelTest, DelayAndTheTunableReplacement) {
    const int64_t T = Now();
    model().CountupBonus(1);
    model().CountupBonus(3);
    Advance(200);
    model().CountupBonus(3);  // daily limit of 3 reached
    // Bonus 1 waits its 60 minutes from T.
    auto next = model().GetNextBonusInHome();
    ASSERT_EQ(next->m_time_bonus.time_bonus_id, 1);
    EXPECT_EQ(next->RestTime(), T + 3600 - Now());

    // The built-in settings give bonus 3 a wait of 360 minutes.
    AppModel::Instance().SetServerSetting(AppModel::BuiltInServerSetting());
    // The settings replace the delay only in the record that is returned for bonus 3. Bonus 1
    // keeps the 60 minutes of its table row.
    EXPECT_EQ(TimeBonusModel::OverWriteTimeBonus(*db().dbMTimeBonusCache().Find(3)).delay_min, 360);
    EXPECT_EQ(TimeBonusModel::OverWriteTimeBonus(*db().dbMTimeBonusCache().Find(1)).delay_min, 60);
    DBTTimeBonus row = *db().dbTTimeBonusCache().Find(3);
    // Bonus 3 was claimed at this moment and has used up its daily limit. It therefore waits for
    // the later of two times: the end of the 21600 second delay or the next local midnight.
    EXPECT_EQ(TimeBonusInfo::GetNextTimeSpan(TimeBonusModel::OverWriteTimeBonus(*db().dbMTimeBonusCache().Find(3)), row, Now()),
              std::max<int64_t>(360 * 60, game_tables::LocalUt(2024, 3, 11) - Now()));
}

TEST_F(TimeBonusModelTest, DailyLimitHoldsUntilTheNextLocalMidnight) {
    const DBMTimeBonus bonus = Bonus(2, 60);
    DBTTimeBonus row = DBTTimeBonus::CreateById(9);
    row.last_ut = game_tables::LocalUt(2024, 3, 10, 9, 0, 0);
    row.daily_count = 2;
    const int64_t noon = game_tables::LocalUt(2024, 3, 10, 12, 0, 0);
    const int64_t midnight = game_tables::LocalUt(2024, 3, 11, 0, 0, 0);
    // The delay ended at 10:00, but both claims of the day are used, so 43200 seconds remain until
    // midnight.
    EXPECT_EQ(TimeBonusInfo::GetNextTimeSpan(bonus, row, noon), midnight - noon);
    // A delay ending after midnight wins.
    row.last_ut = game_tables::LocalUt(2024, 3, 10, 23, 30, 0);
    // One minute after a claim at 23:30, midnight is 1740 seconds away, but the delay runs until
    // 00:30 and leaves 3540.
    EXPECT_EQ(TimeBonusInfo::GetNextTimeSpan(bonus, row, row.last_ut + 60), 3600 - 60);
    // Under the limit, or with the count from another day, only the delay counts.
    row.last_ut = game_tables::LocalUt(2024, 3, 10, 9, 0, 0);
    row.daily_count = 1;
    // The result may be negative: the delay ended at 10:00, so at noon this is -7200, which means
    // the bonus is ready.
    EXPECT_EQ(TimeBonusInfo::GetNextTimeSpan(bonus, row, noon), row.last_ut + 3600 - noon);
    row.daily_count = 2;
    // Ten seconds into the next day the stored count of 2 no longer matters, although the row has
    // not been rewritten.
    EXPECT_EQ(TimeBonusInfo::GetNextTimeSpan(bonus, row, midnight + 10), row.last_ut + 3600 - midnight - 10);

    // A claim on a new day starts the count again.
    SetNow(game_tables::LocalUt(2024, 3, 10, 9, 0, 0));
    model().CountupBonus(3);
    model().CountupBonus(3);
    EXPECT_EQ(db().dbTTimeBonusCache().Find(3)->daily_count, 2);
    SetNow(game_tables::LocalUt(2024, 3, 11, 9, 0, 0));
    model().CountupBonus(3);
    EXPECT_EQ(db().dbTTimeBonusCache().Find(3)->daily_count, 1);
    EXPECT_EQ(db().dbTTimeBonusCache().Find(3)->last_ut, Now());
}

TEST_F(TimeBonusModelTest, RewardRowsByAdvertisementAndChance) {
    // Bonus 3 has use_ad set and gives detail 1 on every draw, though it also has a detail 2 that
    // is listed first.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(model().GetTimeBonusReward(3)->detail_no, 1);
    std::set<int> seen;
    // Bonus 1 has no advertisement and draws among its three rows. With 200 draws, a row with a
    // fair share is practically certain to turn up.
    for (int i = 0; i < 200; ++i) seen.insert(model().GetTimeBonusRewardInHome(1)->detail_no);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_FALSE(model().GetTimeBonusRewardInHome(2).has_value());  // an in-play bonus
    EXPECT_FALSE(model().GetTimeBonusReward(42).has_value());
    // In play: bonus 2 has a row, bonus 4 has none.
    std::set<int> ids;
    for (int i = 0; i < 200; ++i) {
        auto r = model().GetTimeBonusRewardInPlay();
        // 0 stands for a draw without a reward, which happens when bonus 4 is picked.
        ids.insert(r ? r->time_bonus_id : 0);
    }
    EXPECT_EQ(ids, (std::set<int>{0, 2}));
}

TEST_F(TimeBonusModelTest, UncountedGrantsAndUnknownBonuses) {
    RewardInfo reward{11, 2, 0, 0, 0, 0};
    // With false as the last argument the items are granted, but no row is stored and the home
    // clock stays at 0.
    EXPECT_TRUE(model().ObtainRewardInHome(3, reward, false));
    EXPECT_EQ(db().dbTItemCache().Find(11)->count, 2);
    EXPECT_FALSE(db().dbTTimeBonusCache().Find(3).has_value());
    EXPECT_EQ(model().InHomeLastUt(), 0);
    EXPECT_EQ(model().InHomeTimeBonusDict().at(3).last_ut, 0);

    // An unknown bonus is refused before anything is granted, so the item count stays at 2.
    EXPECT_FALSE(model().ObtainRewardInPlay(42, reward));
    EXPECT_EQ(db().dbTItemCache().Find(11)->count, 2);

    // An in-play claim is counted but leaves the home clock alone.
    EXPECT_TRUE(model().ObtainRewardInPlay(2, reward));
    EXPECT_EQ(db().dbTTimeBonusCache().Find(2)->daily_count, 1);
    EXPECT_EQ(model().InHomeLastUt(), 0);
}

TEST_F(TimeBonusModelTest, TheModelStartsFromTheStoredClaims) {
    DBTTimeBonus row = DBTTimeBonus::CreateById(3);
    row.last_ut = Now() - 50;
    row.daily_count = 1;
    db().dbTTimeBonusCache().Upsert(row);
    // The new instance takes its home clock from the stored claim of bonus 3. Bonus 1 was never
    // claimed, but it still waits out the home gap: 180 - 50 = 130 seconds.
    TimeBonusModel::ResetInstanceForTests();
    EXPECT_EQ(model().InHomeLastUt(), Now() - 50);
    auto next = model().GetNextBonusInHome();
    EXPECT_EQ(next->m_time_bonus.time_bonus_id, 1);
    EXPECT_EQ(next->RestTime(), 130);
    EXPECT_EQ(next->t_time_bonus->last_ut, 0);  // bonus 1's prepared row, never claimed

    db().dbMTimeBonusCache().ImportText("[]");
    TimeBonusModel::ResetInstanceForTests();
    EXPECT_FALSE(model().GetNextBonusInHome().has_value());
}

TEST_F(TimeBonusModelTest, PickUpAvailabilityTest) {
    DBMTimeBonus bonus = Bonus(1, 5);
    DBTTimeBonus row = DBTTimeBonus::CreateById(9);
    EXPECT_TRUE(TimeBonusModel::IsValidAppear(bonus, row, Now()));  // never claimed
    row.last_ut = Now() - 60;
    row.daily_count = 1;
    EXPECT_FALSE(TimeBonusModel::IsValidAppear(bonus, row, Now()));
    // A limit of 0 means no limit, so only the delay of 300 seconds is left. After 60 seconds it
    // still blocks the bonus, and at 360 seconds it no longer does.
    bonus.daily_limit = 0;
    EXPECT_FALSE(TimeBonusModel::IsValidAppear(bonus, row, Now()));
    EXPECT_TRUE(TimeBonusModel::IsValidAppear(bonus, row, Now() + 300));
    EXPECT_TRUE(model().CanAppearBonusInPlay());
}

TEST_F(TimeBonusModelTest, AClaimWhoseRewardCannotBeGrantedIsNotCounted) {
    RewardInfo broken{0, 0, 9999, 1, 0, 0};  // equipment without a master record
    // The grant throws, and the claim leaves no trace: no stored row, no move of the home clock
    // and no count in the model's own copy. The bonus can still be claimed.
    EXPECT_THROW(model().ObtainRewardInHome(1, broken, true), NullReferenceError);
    EXPECT_FALSE(db().dbTTimeBonusCache().Find(1).has_value());
    EXPECT_EQ(model().InHomeLastUt(), 0);
    EXPECT_EQ(model().InHomeTimeBonusDict().at(1).daily_count, 0);
}

}  // namespace
