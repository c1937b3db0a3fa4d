/*
 * Exercises the user and stamina models through their singletons, against a freshly emptied user
 * table and a fixed clock. Tests that need a row call Initialization first, then either act
 * through the models or plant an exact stamina state with StoreStamina, and read the stored row
 * back with GetUser. Stamina is stored as a value plus a time stamp, so most expectations are sums
 * over the elapsed seconds at 600 s per point.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "models/null_reference_error.h"
#include "models/stamina_model.h"
#include "models/user_model.h"
#include "user_tables_fixture.h"

namespace {

class UserModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // This must follow the base SetUp, which drops the AppModel instance; a setting made
        // earlier would go with the old instance.
        AppModel::Instance().SetServerSetting(AppModel::BuiltInServerSetting());  // 600 s per point
    }
    // The accessors ask for the instance at each call, because the fixture replaces it around
    // every test.
    UserModel& user() { return UserModel::Instance(); }
    StaminaModel& stamina() { return StaminaModel::Instance(); }
    // Stores a stamina of `now` of `max` stamped `agoSec` seconds before now.
    void StoreStamina(int32_t now, int32_t max, int64_t agoSec) {
        // The row is edited directly, so the stamp is exactly the one asked for, with no carry
        // worked out by SetSutamina. GetUser raises without a row, so Initialization has to run
        // first.
        DBTUser u = user().GetUser();
        u.stamina_now = now;
        u.stamina_max = max;
        u.stamina_ut = kNow - agoSec;
        db().dbTUserCache().Upsert(u);
    }
};

TEST_F(UserModelTest, WithoutAUserEveryOperationRaises) {
    EXPECT_THROW(user().GetUser(), NullReferenceError);
    EXPECT_THROW(user().AddCoin(1), NullReferenceError);
    EXPECT_THROW(stamina().NowStaminaInfo(), NullReferenceError);
    // A refused operation must not leave a half-made row behind.
    EXPECT_EQ(db().dbTUserCache().RecordCount(), 0);
}

TEST_F(UserModelTest, InitializationCreatesTheFirstRunUser) {
    user().Initialization("", "playerABCDEFGHIJ", "");
    const DBTUser u = user().GetUser();
    EXPECT_EQ(u.user_id, 1);
    EXPECT_EQ(u.nickname, "playerABCDEFGHIJ");
    // The token is optional; the next check dereferences it, so a missing one has to stop the test
    // here.
    ASSERT_TRUE(u.local_token);
    EXPECT_EQ(u.local_token->size(), 32u);
    EXPECT_EQ(u.stamina_now, 10);
    EXPECT_EQ(u.stamina_max, 10);
    EXPECT_EQ(u.stamina_ut, kNow);
    EXPECT_EQ(u.start_ut, kNow);
    EXPECT_EQ(u.coin, 0);
    EXPECT_EQ(u.free_gem, 0);
    EXPECT_EQ(u.check_ut, 0);
    EXPECT_FALSE(u.IsNeedIdCheck());

    const std::string token = *u.local_token;
    user().RecoveryIdentifer();
    EXPECT_EQ(user().GetUser().local_token, token);  // a held token stays
    DBTUser cleared = user().GetUser();
    cleared.local_token = "";
    db().dbTUserCache().Upsert(cleared);
    user().RecoveryIdentifer();
    EXPECT_EQ(user().GetUser().local_token->size(), 32u);

    // Two different values show that each call writes its own stamp and not the other's.
    user().ModifyLoginCheck(123);
    user().ModifyLogin(456);
    EXPECT_EQ(user().GetUser().check_ut, 123);
    EXPECT_EQ(user().GetUser().login_ut, 456);
}

TEST_F(UserModelTest, Currencies) {
    user().Initialization("", "p", "");
    user().AddFreeGem(30);
    EXPECT_TRUE(user().CanConsumeGem(30));
    EXPECT_FALSE(user().CanConsumeGem(31));
    try {
        user().ConsumeGem(31);
        FAIL() << "expected less gems";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "less gems");
    }
    // The refused purchase took nothing: the balance is still the full 30.
    EXPECT_EQ(user().GetUser().free_gem, 30);
    user().ConsumeGem(30);
    EXPECT_EQ(user().GetUser().free_gem, 0);
    user().AddFreeGem(-5);  // negative amounts are added as they are
    EXPECT_EQ(user().GetUser().free_gem, -5);

    user().AddCoin(300);
    // Unlike gems, coins do not raise when short: 300 - 500 ends at 0.
    user().ConsumeCoin(500);
    EXPECT_EQ(user().GetUser().coin, 0);
    user().AddCoin(300);
    user().ConsumeCoin(120);
    EXPECT_EQ(user().GetUser().coin, 180);
}

TEST_F(UserModelTest, CurrentStaminaFromTheStoredStamp) {
    user().Initialization("", "p", "");
    stamina().SetServerInfo(30, 20, 600);
    struct Case {
        int32_t now, max;
        int64_t ago;
        int32_t expectNow;
        // The time of full stamina counts from the stamp, not from now: (max - now) * 600. For 4
        // of 10 that is 6 * 600 = 3600, however many periods have already passed.
        int64_t expectMaxUtFromStamp;
    } cases[] = {
        {4, 10, 1250, 6, 3600},   // two whole periods passed
        {12, 10, 1250, 12, 0},    // above the maximum: as stored, full at the stamp
        {4, 10, -500, 4, 3600},   // a stamp in the future gains nothing
        {9, 10, 100000, 10, 600}, // capped at the maximum
        {0, 10, 599, 0, 6000},
    };
    for (const auto& c : cases) {
        StoreStamina(c.now, c.max, c.ago);
        const auto info = stamina().NowStaminaInfo();
        EXPECT_EQ(info.staminaNow, c.expectNow) << c.now << " " << c.ago;
        EXPECT_EQ(info.staminaMax, c.max);
        // For the first case this is kNow - 1250 + 3600, so 2350 s from now.
        EXPECT_EQ(info.maxUt, kNow - c.ago + c.expectMaxUtFromStamp) << c.now << " " << c.ago;
    }
    StoreStamina(12, 10, 0);
    // Stamina above the maximum can be spent too: all 12, though the maximum is 10.
    EXPECT_TRUE(stamina().CanStaminaConsume(12));
    EXPECT_FALSE(stamina().CanStaminaConsume(13));
}

TEST_F(UserModelTest, StoringStaminaKeepsTheRunningPeriodWhenWellBelowMax) {
    user().Initialization("", "p", "");
    StoreStamina(5, 10, 1450);
    // 1450 s hold two whole periods and 250 s of a third, and those 250 s are carried into the new
    // stamp. The 600 s come from the server setting made in SetUp, since this test gives the
    // stamina model no server info; 180 s would leave 10.
    user().SetSutamina(3);
    EXPECT_EQ(user().GetUser().stamina_now, 3);
    EXPECT_EQ(user().GetUser().stamina_ut, kNow - 250);

    StoreStamina(5, 10, 1450);
    user().SetSutamina(9);  // one below the maximum: the period restarts
    EXPECT_EQ(user().GetUser().stamina_ut, kNow);

    StoreStamina(5, 10, -100);  // stamp in the future: no carry
    user().SetSutamina(2);
    EXPECT_EQ(user().GetUser().stamina_ut, kNow);
}

TEST_F(UserModelTest, ConsumeAndRecoverWorkOnTheCurrentStamina) {
    user().Initialization("", "p", "");
    stamina().SetServerInfo(30, 20, 600);
    StoreStamina(4, 10, 1250);  // current 6
    // The cost comes off the current 6, not the stored 4, leaving 1. The new stamp keeps the 50 s
    // left over from 1250.
    stamina().ConsumeStamina(5);
    EXPECT_EQ(user().GetUser().stamina_now, 1);
    EXPECT_EQ(user().GetUser().stamina_ut, kNow - 50);
    stamina().RecoverStamina(20);
    EXPECT_EQ(user().GetUser().stamina_now, 21);  // above the maximum
    EXPECT_EQ(stamina().NowStaminaInfo().staminaNow, 21);
    // The argument is the new maximum itself, not an amount to add to the old 10.
    stamina().StaminaMaxUp(30);
    EXPECT_EQ(user().GetUser().stamina_max, 30);
}

TEST_F(UserModelTest, ServerInfoFallsBackToDefaults) {
    EXPECT_EQ(stamina().RecoverySecPS(), 180);
    // Each value is judged separately: the cost of 1 is kept, while 0 and -5 are replaced by the
    // defaults 20 and 180.
    stamina().SetServerInfo(1, 0, -5);
    EXPECT_EQ(stamina().RecoveryVMCost(), 1);
    EXPECT_EQ(stamina().RecoveryByPay(), 20);
    EXPECT_EQ(stamina().RecoverySecPS(), 180);
    stamina().SetServerInfo(30, 25, 600);
    EXPECT_EQ(stamina().RecoveryVMCost(), 30);
    EXPECT_EQ(stamina().RecoveryByPay(), 25);
    EXPECT_FLOAT_EQ(stamina().RecoverPerSec(), 1.0f / 600.0f);
}

}  // namespace
