/*
 * Exercises when an ad placement may be used and which caller receives the answer to a request. A
 * request goes from AdModel through RewardAdBridge to a native layer that only counts calls, and
 * the tests then play the platform's part by calling the bridge's success or failure entry
 * themselves. The model is a shared instance, so the fixture resets it around each test and has to
 * attach its bridge again after a reset. Time is the fixture's clock, moved by hand, which lets
 * cool-downs be checked to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_tables_fixture.h"
#include "models/ad_model.h"

namespace {

using AdType = DBTAdTime::AdType;

// Stands in for the publisher's native layer: records what it was asked to do.
class RecordingNative : public AdNativeLayer {
public:
    int shows = 0;
    std::vector<std::string> toasts;
    // Never answers by itself, so a request stays pending until the test calls the bridge.
    void ShowRewardAD() override { ++shows; }
    void Toats(const std::string& str) override { toasts.push_back(str); }
};

class AdModelTest : public GameTablesTest {
protected:
    RecordingNative native;
    // Declared after the native layer whose address it holds, so it is destroyed before it.
    RewardAdBridge bridge{&native};

    void SetUp() override {
        GameTablesTest::SetUp();
        AdModel::ResetInstanceForTests();
        // Needed after every reset, since the new instance has to be pointed at this test's
        // bridge; the first test repeats the pair for the same reason.
        AdModel::Instance().SetBridge(&bridge);
    }
    void TearDown() override {
        // The shared instance goes first, while the bridge it points to and the base fixture's
        // tables still exist.
        AdModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    AdModel& model() { return AdModel::Instance(); }
    static void UseBuiltInInterval() {  // 3 minutes
        ResAPISetting s;
        s.ad = 3;
        AppModel::Instance().SetServerSetting(s);
    }
};

TEST_F(AdModelTest, RewardedPlacementsAreOpenWhenTheProcessStarts) {
    // A request stored a moment before the previous process ended does not hold a placement back.
    DBTAdTime row = DBTAdTime::CreateByType(AdType::Reborn);
    // One second old, so it would block the placement if stored rows fed the cool-down.
    row.last_ut = Now() - 1;
    db().dbTAdTimeCache().Upsert(row);
    AdModel::ResetInstanceForTests();
    AdModel::Instance().SetBridge(&bridge);
    // Proves that the new instance does see the stored row, so the open placements below are not
    // just the result of an empty table.
    EXPECT_EQ(model().LastTimeAdView(), Now() - 1);

    for (int t = 0; t <= 13; ++t) {
        SCOPED_TRACE(t);
        // Types from 6 upwards are the rewarded ones with a cool-down. Lower types are refused,
        // and so is the interstitial form of the question for each type.
        EXPECT_EQ(model().CanUseAd(static_cast<AdType>(t), false, true), t >= 6);
        EXPECT_FALSE(model().CanUseAd(static_cast<AdType>(t), true, true));
    }
    EXPECT_TRUE(native.toasts.empty());
}

TEST_F(AdModelTest, CoolDownFromTheRequestWithWaitNotice) {
    UseBuiltInInterval();
    const int64_t T = Now();
    model().ShowRewardedAd(AdType::Box1, [](bool) {});
    EXPECT_EQ(native.shows, 1);

    SetNow(T + 30);
    EXPECT_FALSE(model().CanUseAd(AdType::Box1, false, true));
    ASSERT_EQ(native.toasts.size(), 1u);
    // The notice gives the time left, 180 - 30 = 150 seconds.
    EXPECT_EQ(native.toasts[0], "稍等150秒后可播放广告。");
    EXPECT_TRUE(model().CanUseAd(AdType::Box2, false, true));  // other placements run their own clock

    SetNow(T + 179);
    // Asked without a notice, so the toast count stays at 1 even though the answer is no.
    EXPECT_FALSE(model().CanUseAd(AdType::Box1, false, false));
    SetNow(T + 180);
    // The limit is inclusive: at 179 seconds the placement is closed, at exactly 180 it is open.
    EXPECT_TRUE(model().CanUseAd(AdType::Box1, false, true));
    EXPECT_EQ(native.toasts.size(), 1u);

    // The interstitial test and the placements without a cool-down never show a notice.
    EXPECT_FALSE(model().CanUseAd(AdType::Box1, true, true));
    EXPECT_FALSE(model().CanUseAd(AdType::AfterPlay, false, true));
    EXPECT_EQ(native.toasts.size(), 1u);
}

TEST_F(AdModelTest, FailureOpensThePlacementTenSecondsLaterWhateverTheInterval) {
    // The default interval has to run first, because the setting stays in AppModel once applied.
    for (bool builtIn : {false, true}) {
        SCOPED_TRACE(builtIn);
        if (builtIn) UseBuiltInInterval();
        int calls = 0;
        // Starts as true so that the false below can only have come from the callback.
        bool result = true;
        model().ShowRewardedAd(AdType::ExploreBuff, [&](bool ok) {
            ++calls;
            result = ok;
        });
        Advance(5);
        const int64_t F = Now();
        bridge.JavaRewardADFailCallBack("fail");
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(result);
        // A failure clears the remembered placement, whereas a success leaves it in place.
        EXPECT_EQ(bridge.RewardAdType(), AdType::None);
        SetNow(F + 9);
        EXPECT_FALSE(model().CanUseAd(AdType::ExploreBuff, false, false));
        SetNow(F + 10);
        // The failure moves the stamp to F + 10 minus the interval. With 180 seconds that is F -
        // 170, so 179 seconds have passed at F + 9 and 180 at F + 10.
        EXPECT_TRUE(model().CanUseAd(AdType::ExploreBuff, false, false));
    }
}

TEST_F(AdModelTest, EachAnswerReachesItsCallerOnce) {
    std::vector<bool> answers;
    model().ShowRewardedAd(AdType::DoubleDiamond, [&](bool ok) { answers.push_back(ok); });
    bridge.JavaRewardADSucCallBack("ok");
    bridge.JavaRewardADSucCallBack("ok");  // a second answer only logs
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(bridge.HasPendingCallback());
    EXPECT_FALSE(static_cast<bool>(model().onCloseRewardAd()));

    // The success left the placement remembered; a late failure restamps it for a retry.
    EXPECT_EQ(bridge.RewardAdType(), AdType::DoubleDiamond);
    // Moves the clock away from the request time, so the new stamp cannot be mistaken for the old
    // one.
    Advance(20);
    const int64_t F = Now();
    bridge.JavaRewardADFailCallBack("late");
    // The late failure changes the stamp but has no callback left to run.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(bridge.CoolDownStamp(AdType::DoubleDiamond), F + 10 - AppModel::Instance().AdInterval());
}

TEST_F(AdModelTest, ASecondRequestKeepsTheFirstOnesCallbackAndAnswersGoInOrder) {
    std::vector<std::string> answers;
    model().ShowRewardedAd(AdType::Reborn, [&](bool ok) { answers.push_back(std::string("first ") + (ok ? "watched" : "failed")); });
    model().ShowRewardedAd(AdType::PhysicalRecovery, [&](bool ok) { answers.push_back(std::string("second ") + (ok ? "watched" : "failed")); });
    EXPECT_EQ(native.shows, 2);
    // The bridge remembers just the latest placement, while callbacks queue up. Answers carry no
    // request identity and are matched purely by order, so the first answer goes to the first
    // request.
    EXPECT_EQ(bridge.RewardAdType(), AdType::PhysicalRecovery);
    EXPECT_EQ(bridge.PendingCallbackCount(), 2);
    bridge.JavaRewardADSucCallBack("ok");
    bridge.JavaRewardADFailCallBack("fail");
    EXPECT_EQ(answers, (std::vector<std::string>{"first watched", "second failed"}));
    EXPECT_FALSE(bridge.HasPendingCallback());
}

TEST_F(AdModelTest, ACancelledRequestIsForgottenAndTheNextAnswerGoesToTheNextRequest) {
    int first = 0, second = 0;
    model().ShowRewardedAd(AdType::Box1, [&](bool) { ++first; });
    // Without the removal, Box1's callback would still head the queue and would take the answer
    // meant for Box2.
    model().CancelRewardedAd();  // the caller gave up waiting
    EXPECT_FALSE(bridge.HasPendingCallback());
    model().ShowRewardedAd(AdType::Box2, [&](bool) { ++second; });
    bridge.JavaRewardADSucCallBack("ok");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    model().CancelRewardedAd();  // nothing pending: nothing happens
    EXPECT_FALSE(bridge.HasPendingCallback());
}

TEST_F(AdModelTest, ARequestMadeFromTheCallbackKeepsItsOwnCallback) {
    int retried = 0;
    model().ShowRewardedAd(AdType::EquipCraft, [&](bool ok) {
        // The retry is queued while the failed request's callback is still running. The bridge
        // must therefore take the old callback out before calling it; clearing the queue
        // afterwards would drop the new one.
        if (!ok) model().ShowRewardedAd(AdType::Box2, [&](bool) { ++retried; });
    });
    bridge.JavaRewardADFailCallBack("fail");
    ASSERT_TRUE(bridge.HasPendingCallback());
    bridge.JavaRewardADSucCallBack("ok");
    EXPECT_EQ(retried, 1);
}

TEST_F(AdModelTest, RequestsAreRecordedInTheAdTimeTable) {
    EXPECT_EQ(model().LastTimeAdView(), 0);
    // A null callback is allowed; the request is still recorded.
    model().ShowRewardedAd(AdType::Reborn, nullptr);
    Advance(3);
    model().ShowRewardedAd(AdType::EquipCraft, nullptr);
    auto rows = db().dbTAdTimeCache().GetAllRecords();
    ASSERT_EQ(rows.size(), 2u);
    // Rows are keyed by the numeric value of the ad type, here 7 for Reborn and 12 for EquipCraft.
    EXPECT_EQ(db().dbTAdTimeCache().Find(7)->last_ut, Now() - 3);
    EXPECT_EQ(db().dbTAdTimeCache().Find(12)->last_ut, Now());
    // The latest time over the stored rows, not that of one placement.
    EXPECT_EQ(model().LastTimeAdView(), Now());
    // Asking for a type with no row yields one with time 0.
    EXPECT_EQ(model().GetPreparedAdTime(AdType::Box1).last_ut, 0);
    EXPECT_EQ(db().dbTAdTimeCache().RecordCount(), 2);  // the prepared row is not stored

    // A placement without a cool-down is still recorded and reaches the native layer, unstamped.
    model().ShowRewardedAd(AdType::InHome, nullptr);
    EXPECT_EQ(native.shows, 3);
    EXPECT_TRUE(db().dbTAdTimeCache().Find(1).has_value());
    EXPECT_EQ(bridge.CoolDownStamp(AdType::InHome), 0);
}

TEST_F(AdModelTest, InterstitialPathCallsBackAtOnceWithoutTheBridge) {
    int closed = 0;
    EXPECT_FALSE(model().CanUseInterstitialAd());
    // Showing succeeds although the check above said no: the close callback runs before the call
    // returns, and the native layer is not involved.
    EXPECT_TRUE(model().ShowInterstitialAd([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(native.shows, 0);
    EXPECT_EQ(db().dbTAdTimeCache().Find(3)->last_ut, Now());
    EXPECT_FALSE(model().IsValidAdInterval());
    // Exactly one interval is enough, the same inclusive limit as for rewarded placements.
    Advance(AppModel::Instance().AdInterval());
    EXPECT_TRUE(model().IsValidAdInterval());
}

TEST_F(AdModelTest, TrackingCheckAnswersNoCompatibleAtOnce) {
    // A start value different from -1, so the check fails if the callback does not run.
    int status = 99;
    AdModel::CheckATT([&](int s) { status = s; });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(AdModel::GetATTStatus(), -1);
    AdModel::CheckATT(nullptr);  // no callback: nothing to run

    AdModel::SetOptIn(true);
    EXPECT_TRUE(AdModel::IsArrowTargettingAd());
    AdModel::SetOptIn(false);
    EXPECT_FALSE(AdModel::IsArrowTargettingAd());
}

TEST_F(AdModelTest, WithoutANativeLayerRequestsStayPending) {
    RewardAdBridge alone;
    model().SetBridge(&alone);
    bool called = false;
    model().ShowRewardedAd(AdType::Box1, [&](bool) { called = true; });
    EXPECT_FALSE(called);
    // The request is kept rather than failed, so its caller hears nothing until an answer or a
    // cancel arrives.
    EXPECT_TRUE(alone.HasPendingCallback());
    // The cool-down starts with the request itself, even though no ad could be shown. The notice
    // is asked for here, so this also covers the path where there is no layer to display it.
    EXPECT_FALSE(model().CanUseAd(AdType::Box1, false, true));  // no notice to drop into
}

}  // namespace
