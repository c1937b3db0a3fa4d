/*
 * Runs rewarded advertisement requests through the Vadodadove bridge into the DesktopPublisher
 * layer and checks when, how often and with what result the caller's callback runs. The wanted
 * answer and the countdown length are written as settings before the request, and an answer
 * arrives only while engine frames are run. Two clocks are moved separately: frames advance the
 * countdown, while SetNow advances the seconds that cooldowns are measured in. The bridge, the
 * publisher and the models are reached as shared instances, so a test that loops over cases resets
 * them between passes.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"
#include "services_fixture.h"

namespace {
using AdType = DBTAdTime::AdType;

class BridgeTest : public ServicesFixture {
protected:
    // Looks the instance up on every call instead of keeping a reference, because some tests drop
    // pInstance and reset the engine midway.
    Vadodadove& bridge() { return *Vadodadove::Instance(); }
    // What a rewarded request does to the bridge: stamp first, then show.
    void Request(AdType type, std::vector<bool>* answers) {
        bridge().PlayAD(type, false);
        // The callback keeps the raw pointer, so the caller's vector must outlive every frame in
        // which an answer may still arrive.
        bridge().ShowRewardAD(type, [answers](bool watched) { answers->push_back(watched); });
    }
    // Compares whole entries, arguments and quotes included, so a call logged with another
    // argument does not match.
    bool CallLogHas(const std::string& line) const {
        for (const auto& l : DesktopPublisher::Instance().CallLog())
            if (l == line) return true;
        return false;
    }
};

// Asks for an advertisement from inside a component's Update, after the
// publisher's own frame component already exists.
class AskInUpdate : public engine::Component {
public:
    std::vector<bool>* answers = nullptr;
    // -1 means not sampled yet, which keeps it apart from a real count of 0.
    int answersAtEndOfFrame = -1;
    bool asked = false;
    void Update() override {
        // Update runs every frame, so this guard limits the component to a single request.
        if (asked) return;
        asked = true;
        Vadodadove::Instance()->ShowRewardAD(AdType::Reborn, [this](bool w) { answers->push_back(w); });
    }
    void LateUpdate() override {
        // Takes one sample, the first time this runs after the request. The test for a negative
        // value keeps later frames, where the answer has arrived, from overwriting it.
        if (asked && answersAtEndOfFrame < 0) answersAtEndOfFrame = static_cast<int>(answers->size());
    }
};
}  // namespace

TEST_F(BridgeTest, EachAnswerSettingReachesTheCallerOnceOnALaterFrame) {
    struct Case {
        const char* answer;
        std::vector<bool> expected;
    };
    // An empty list for "none" means the callback must never run, which is different from running
    // with false.
    const Case cases[] = {{"watched", {true}}, {"failed", {false}}, {"none", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case needs a new publisher, engine and bridge lookup, or a request left unanswered
        // by one case could show up in the next.
        DesktopPublisher::ResetInstanceForTests();
        engine.Reset();
        Vadodadove::pInstance.reset();
        Set(DesktopPublisher::AdAnswerKey, c.answer);
        Set(DesktopPublisher::AdSecondsKey, "0");
        std::vector<bool> answers;
        Request(AdType::Reborn, &answers);
        EXPECT_TRUE(answers.empty()) << "answered inside the call";
        engine.Frame();
        EXPECT_EQ(answers, c.expected);
        // The long run catches a repeated answer, and for "none" also one that comes late.
        engine.RunFrames(200);
        EXPECT_EQ(answers, c.expected) << "answered more than once";
        EXPECT_TRUE(CallLogHas("ShowRewardAD(\"\")"));
    }
}

TEST_F(BridgeTest, AnAnswerNeverComesInTheFrameOfTheRequest) {
    Set(DesktopPublisher::AdSecondsKey, "0");
    std::vector<bool> first;
    Request(AdType::Box1, &first);  // creates the publisher's frame component
    engine.Frame();
    ASSERT_EQ(first.size(), 1u);

    std::vector<bool> answers;
    // The asker makes its request from inside a frame while the publisher's component is already
    // alive. This is the case where an answer could slip into the same frame, unlike a request
    // made between frames.
    auto* asker = engine::GameObject::Create("Asker")->AddComponent<AskInUpdate>();
    asker->answers = &answers;
    engine.Frame();
    ASSERT_TRUE(asker->asked);
    EXPECT_EQ(asker->answersAtEndOfFrame, 0);
    // The count was still 0 in the asking frame, so the answer has to come from this second one.
    engine.Frame();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(BridgeTest, WatchedAnswerWaitsForTheNoticeCountdown) {
    Set(DesktopPublisher::AdSecondsKey, "1");
    std::vector<bool> answers;
    Request(AdType::PhysicalRecovery, &answers);
    auto notice = DesktopPublisher::Instance().CurrentAdNotice();
    ASSERT_TRUE(notice.has_value());
    // The notice is up as soon as the request returns, before any frame has run, and carries the
    // full length from the setting.
    EXPECT_DOUBLE_EQ(notice->duration, 1.0);

    engine.RunFrames(30);
    notice = DesktopPublisher::Instance().CurrentAdNotice();
    ASSERT_TRUE(notice.has_value());
    // 30 frames use up half of the one second, so a frame is 1/60 s. The tolerance of 0.02 is just
    // over one frame.
    EXPECT_NEAR(notice->secondsLeft, 0.5, 0.02);
    EXPECT_TRUE(answers.empty());

    // 30 + 40 = 70 frames are about 1.17 s, past the end of the one second countdown.
    engine.RunFrames(40);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(DesktopPublisher::Instance().CurrentAdNotice().has_value());
}

TEST_F(BridgeTest, TheCountdownRunsWhileGameTimeIsPaused) {
    Set(DesktopPublisher::AdSecondsKey, "0.5");
    // With scale 0 game time stands still, so the answer can only come if the countdown uses
    // unscaled time. Half a second is 30 frames, and 40 are run.
    engine::Time::SetTimeScale(0);
    std::vector<bool> answers;
    Request(AdType::Reborn, &answers);
    engine.RunFrames(40);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The scale is static and would stay at 0 for later tests. The check above is an EXPECT, so
    // this line is reached even when it fails.
    engine::Time::SetTimeScale(1);
}

TEST_F(BridgeTest, EveryRewardedPlacementIsAvailableAtStartAndLowPlacementsNever) {
    for (int t = 0; t <= 13; ++t) {
        SCOPED_TRACE(t);
        // Asking with notices switched on gives placements 0 to 5 the chance to log a wait notice,
        // which the loop at the end rules out.
        EXPECT_EQ(bridge().GetCanPlayAD(static_cast<AdType>(t), true), t >= 6);
        // The stamp starts a cooldown, so placements 6 to 13, available a moment ago, are refused
        // straight away.
        bridge().PlayAD(static_cast<AdType>(t), false);
        EXPECT_FALSE(bridge().GetCanPlayAD(static_cast<AdType>(t), false));
    }
    // Placements 0 to 5 never show the wait notice.
    for (const auto& line : DesktopPublisher::Instance().CallLog()) EXPECT_EQ(line.rfind("QenToats", 0), std::string::npos);
}

TEST_F(BridgeTest, CooldownFollowsTheIntervalAndShowsTheWaitNotice) {
    SetAdIntervalMinutes(3);
    const int64_t t0 = Now();
    bridge().PlayAD(AdType::DoubleReward, false);
    SetNow(t0 + 30);
    EXPECT_FALSE(bridge().GetCanPlayAD(AdType::DoubleReward, true));
    // Three minutes are 180 s and 30 have passed, so the notice must name the remaining 150.
    EXPECT_TRUE(CallLogHas("QenToats(\"稍等150秒后可播放广告。\")"));
    EXPECT_EQ(DesktopPublisher::Instance().CurrentToast(), std::optional<std::string>("稍等150秒后可播放广告。"));

    // Emptied so that the two checks for an empty log below see only the calls made after this
    // point.
    DesktopPublisher::Instance().ClearCallLog();
    SetNow(t0 + 179);
    EXPECT_FALSE(bridge().GetCanPlayAD(AdType::DoubleReward, false));
    EXPECT_TRUE(DesktopPublisher::Instance().CallLog().empty()) << "notice shown without being asked";
    // The limit is inclusive: 179 s after the stamp is still refused, and 180 s is the first
    // moment allowed.
    SetNow(t0 + 180);
    EXPECT_TRUE(bridge().GetCanPlayAD(AdType::DoubleReward, true));
    EXPECT_TRUE(DesktopPublisher::Instance().CallLog().empty()) << "notice shown for an available placement";
    // Other placements keep their own stamps.
    SetNow(t0 + 30);
    EXPECT_TRUE(bridge().GetCanPlayAD(AdType::DoubleDiamond, false));
}

TEST_F(BridgeTest, AFailureAllowsAnotherTryTenSecondsLaterWhateverTheInterval) {
    for (int minutes : {3, 60}) {
        SCOPED_TRACE(minutes);
        AppModel::ResetInstanceForTests();
        SetAdIntervalMinutes(minutes);
        Set(DesktopPublisher::AdAnswerKey, "failed");
        Set(DesktopPublisher::AdSecondsKey, "0");
        std::vector<bool> answers;
        Request(AdType::EquipCraft, &answers);
        // Moving the clock between request and failure shows which of the two the ten seconds
        // count from. With the request at T, the failure is at T + 5; T + 14 is still refused
        // although ten seconds have passed since the request, and T + 15 is allowed.
        SetNow(Now() + 5);
        const int64_t failAt = Now();
        engine.Frame();
        ASSERT_EQ(answers, std::vector<bool>{false});
        // A failure clears the remembered placement, whereas a success leaves it in place.
        EXPECT_EQ(bridge().RewardAdType, AdType::None);
        SetNow(failAt + 9);
        EXPECT_FALSE(bridge().GetCanPlayAD(AdType::EquipCraft, false));
        SetNow(failAt + 10);
        EXPECT_TRUE(bridge().GetCanPlayAD(AdType::EquipCraft, false));
        SetNow(failAt + 1000);
    }
}

TEST_F(BridgeTest, SuccessKeepsThePlacementSoALateFailureStillRestampsIt) {
    SetAdIntervalMinutes(3);
    Set(DesktopPublisher::AdSecondsKey, "0");
    std::vector<bool> answers;
    Request(AdType::Box2, &answers);
    engine.Frame();
    ASSERT_EQ(answers, std::vector<bool>{true});
    // The callback is gone but the placement is still remembered, and that is what lets a later
    // failure find the row to restamp.
    EXPECT_EQ(bridge().RewardAdType, AdType::Box2);
    EXPECT_TRUE(bridge().RewardADCallBacks.empty());

    // A stray failure answer: no callback to run, but the placement is restamped.
    SetNow(Now() + 20);
    // True means that a handler with this name exists, not that a caller was told anything; the
    // count of answers stays at 1.
    EXPECT_TRUE(bridge().SendMessage("JavaRewardADFailCallBack", "late"));
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(bridge().RewardAdType, AdType::None);
    SetNow(Now() + 9);
    EXPECT_FALSE(bridge().GetCanPlayAD(AdType::Box2, false));
    // With the request at T, the late failure came at T + 20, so the placement frees at T + 30
    // instead of T + 180, where the three minute interval would have ended.
    SetNow(Now() + 1);
    EXPECT_TRUE(bridge().GetCanPlayAD(AdType::Box2, false));
}

TEST_F(BridgeTest, ASecondRequestKeepsThePendingCaller) {
    Set(DesktopPublisher::AdSecondsKey, "0");
    std::vector<bool> first, second;
    bridge().ShowRewardAD(AdType::Reborn, [&](bool w) { first.push_back(w); });
    bridge().ShowRewardAD(AdType::ExploreBuff, [&](bool w) { second.push_back(w); });
    // There is one remembered placement and the latest request overwrites it, while callbacks are
    // kept per request.
    EXPECT_EQ(bridge().RewardAdType, AdType::ExploreBuff);
    engine.RunFrames(3);  // the layer answers both requests, each its own caller
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(bridge().RewardADCallBacks.empty());
}

TEST_F(BridgeTest, ACancelledRequestIsDroppedWithoutItsCallback) {
    Set(DesktopPublisher::AdSecondsKey, "0");
    std::vector<bool> first;
    bridge().ShowRewardAD(AdType::Box1, [&](bool w) { first.push_back(w); });
    bridge().CancelRewardAD();
    // Three frames are more than a zero second request needs, so an empty list means the callback
    // was dropped and not merely late.
    engine.RunFrames(3);
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(bridge().RewardADCallBacks.empty());
}

TEST_F(BridgeTest, ACallbackMayAskForTheNextAdvertisement) {
    Set(DesktopPublisher::AdSecondsKey, "0");
    std::vector<bool> second;
    // The inner request is made while the first answer is still being delivered. The finished
    // callback therefore has to be removed without clearing the whole list afterwards.
    bridge().ShowRewardAD(AdType::Reborn, [&](bool) {
        Vadodadove::Instance()->ShowRewardAD(AdType::Box1, [&](bool w) { second.push_back(w); });
    });
    engine.Frame();
    // Exactly one entry: the first callback has been taken out and the new one is waiting. It is
    // answered in the next frame, not in this one.
    ASSERT_EQ(bridge().RewardADCallBacks.size(), 1u) << "the new request's callback was cleared";
    engine.Frame();
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(BridgeTest, ChannelFlagsComeFromSettingsAfterInitAndOnlyExactTrueSetsThem) {
    Set("desktop.flag.JavaIsUseOPPOCXX", "true");
    // Another case, a number, an empty value and a trailing space all count as off; only the exact
    // text "true" switches a flag on.
    Set("desktop.flag.JavaIsUseKFQQ", "True");
    Set("desktop.flag.JavaIsUseGDYX", "1");
    Set("desktop.flag.JavaIsUseLoginAgain", "");
    Set("desktop.flag.JavaIsUseHalderFCM", "true ");
    bridge().InitVadodadove();
    // The second call must do nothing, which the count of log entries below confirms.
    bridge().InitVadodadove();
    int inits = 0;
    for (const auto& l : DesktopPublisher::Instance().CallLog()) inits += l == "InitVadodadove";
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(bridge().IsInitVadodadove);
    EXPECT_FALSE(bridge().IsUseOPPOCXX) << "answered in the frame of the call";
    engine.Frame();
    const Vadodadove& b = bridge();
    EXPECT_TRUE(b.IsUseOPPOCXX);
    EXPECT_FALSE(b.IsUseKFQQ);
    EXPECT_FALSE(b.IsUseGDYX);
    EXPECT_FALSE(b.IsUseLoginAgain);
    EXPECT_FALSE(b.IsUseHalderFCM);
    EXPECT_FALSE(b.IsUseHalderYSZC);
    EXPECT_FALSE(b.IsUseHalderQuit);

    // Flags only ever turn on.
    bridge().SendMessage("JavaIsUseOPPOCXX", "false");
    EXPECT_TRUE(b.IsUseOPPOCXX);
    // The setting "True" left this flag off, but a later message with the exact text still turns
    // it on.
    bridge().SendMessage("JavaIsUseKFQQ", "true");
    EXPECT_TRUE(b.IsUseKFQQ);
}

TEST_F(BridgeTest, AllFlagsAreOffByDefault) {
    bridge().InitVadodadove();
    engine.RunFrames(2);
    const Vadodadove& b = bridge();
    EXPECT_FALSE(b.IsUseHalderYSZC || b.IsUseHalderFCM || b.IsUseHalderQuit || b.IsUseKFQQ || b.IsUseGDYX ||
                 b.IsUseOPPOCXX || b.IsUseLoginAgain);
}

TEST_F(BridgeTest, InstanceIsOnePersistentObjectNamedVadodadove) {
    Vadodadove* a = Vadodadove::Instance();
    EXPECT_EQ(a->gameObject()->name(), "Vadodadove");
    // Drops only the cached pointer. The object itself lives on, and Instance has to find it
    // instead of creating a second bridge.
    Vadodadove::pInstance.reset();
    EXPECT_EQ(Vadodadove::Instance(), a) << "an existing bridge is found again";
    EXPECT_EQ(a->gameObject()->scene().name(), "DontDestroyOnLoad");
    // A name without a handler is reported by the return value.
    EXPECT_FALSE(a->SendMessage("NoSuchAnswer", "x"));
}

TEST_F(BridgeTest, OtherCallsReachTheLayerByName) {
    bridge().MoreGames("");
    bridge().ShowYSZC();
    bridge().IsYSZCYes(true);
    bridge().TestLog("hello");
    const std::vector<std::string> expected = {"MoreGames(\"\")", "ShowYSZC", "IsYSZCYes(true)", "QenLog(\"hello\")"};
    // Comparing the whole log fixes the order too, and shows that nothing else was logged along
    // the way.
    EXPECT_EQ(DesktopPublisher::Instance().CallLog(), expected);
}

// The advertisement model as the screens use it, answered by the desktop layer.
TEST_F(BridgeTest, TheAdModelsRequestsTravelThroughTheBridge) {
    struct Case {
        const char* answer;
        std::vector<bool> expected;
        int64_t availableAfter;  // seconds after the request at which the placement is free again
    };
    // With a three minute interval a watched or unanswered request blocks for 180 s. A failure
    // shortens this to 10 s, counted from the request here because the clock is not moved before
    // the answer.
    const Case cases[] = {{"watched", {true}, 180}, {"failed", {false}, 10}, {"none", {}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        AdModel::ResetInstanceForTests();
        DBModel::ResetInstanceForTests();
        AppModel::ResetInstanceForTests();
        DesktopPublisher::ResetInstanceForTests();
        engine.Reset();
        Vadodadove::pInstance.reset();
        SetAdIntervalMinutes(3);
        Set(DesktopPublisher::AdAnswerKey, c.answer);
        Set(DesktopPublisher::AdSecondsKey, "0");
        Vadodadove::Instance();  // the title start creates the bridge

        AdModel& ads = AdModel::Instance();
        const int64_t t0 = Now();
        ASSERT_TRUE(ads.CanUseAd(AdType::PhysicalRecovery, false, true));
        std::vector<bool> answers;
        ads.ShowRewardedAd(AdType::PhysicalRecovery, [&](bool w) { answers.push_back(w); });
        // ShowRewardedAd stamps the placement itself, so users of the model do not call PlayAD
        // first as Request does.
        EXPECT_FALSE(ads.CanUseAd(AdType::PhysicalRecovery, false, false)) << "stamped before the answer";
        EXPECT_TRUE(answers.empty());
        engine.RunFrames(100);
        EXPECT_EQ(answers, c.expected);
        // A failure restamps the existing row; a second row for the same placement would make this
        // 2.
        EXPECT_EQ(DBModel::Instance().dbTAdTimeCache().GetAllRecords().size(), 1u);

        SetNow(t0 + c.availableAfter - 1);
        EXPECT_FALSE(ads.CanUseAd(AdType::PhysicalRecovery, false, false));
        SetNow(t0 + c.availableAfter);
        EXPECT_TRUE(ads.CanUseAd(AdType::PhysicalRecovery, false, false));
        EXPECT_FALSE(ads.CanUseAd(AdType::PhysicalRecovery, true, true)) << "interstitials never play";
        // Puts the clock back so that the next case starts from the same time.
        SetNow(t0);
    }
}

TEST_F(BridgeTest, TheNoticeCoversTheScreenWhileTheAdvertisementPlays) {
    engine::OffscreenDisplay display(90, 160);
    DesktopPublisher::InstallNoticeDrawer();
    DesktopPublisher::InstallNoticeDrawer();  // once is enough
    auto draw = [&] {
        // Clears to white, so dimming shows up as a lower value and an undisturbed pixel reads
        // 255.
        display.renderer().BeginFrame(engine::RColor{1, 1, 1, 1});
        engine::FrameRenderers::DrawAll(display.renderer());
        display.renderer().EndFrame();
    };
    Set(DesktopPublisher::AdSecondsKey, "1");
    std::vector<bool> answers;
    Request(AdType::Reborn, &answers);
    draw();
    const engine::RGBA8 corner = display.ReadPixel(2, 2);
    EXPECT_LT(corner.r, 100) << "the screen is dimmed";
    // The middle of the 90 x 160 surface, where the countdown bar is drawn.
    const engine::RGBA8 bar = display.ReadPixel(45, 80);
    EXPECT_GT(bar.r, 200);
    EXPECT_GT(bar.g, 150);
    EXPECT_LT(bar.b, 100) << "the countdown bar is full at the start";

    engine.RunFrames(70);
    ASSERT_EQ(answers.size(), 1u);
    draw();
    EXPECT_EQ(display.ReadPixel(2, 2).r, 255) << "the notice is gone after the answer";
    // The drawer stays registered for the process; it draws nothing without a notice.
}

TEST_F(BridgeTest, RequestsOfThePreviousProcessDoNotCoolAPlacementDown) {
    for (int t = 6; t <= 13; ++t) {
        DBTAdTime row = DBTAdTime::CreateByType(static_cast<AdType>(t));
        // One second old, so under a normal interval every one of these rows would still be
        // cooling down.
        row.last_ut = Now() - 1;
        DBModel::Instance().dbTAdTimeCache().Upsert(row);
    }
    // The rows are in the cache before the bridge exists, as they would be when left over from an
    // earlier run.
    Vadodadove::Instance();
    for (int t = 6; t <= 13; ++t) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(AdModel::Instance().CanUseAd(static_cast<AdType>(t), false, true));
    }
    EXPECT_FALSE(AdModel::Instance().CanUseAd(AdType::AfterPlay, false, true));
    EXPECT_TRUE(DesktopPublisher::Instance().CallLog().empty()) << "no wait notice";
}
