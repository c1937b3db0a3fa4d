// The title scene's start-up under the virtual clock: splash, loading, ready; the touch and the
// switch to the home scene; the settings it applies; the tracking status; the local token; and
// a master table that cannot be read.
#include <gtest/gtest.h>

#include <vector>

#include "datastore/db_model.h"
#include "engine/resources/resource_store.h"
#include "engine/storage/stored_settings.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/user_model.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/scene_loader.h"
#include "title_test_support.h"

using titletest::TitleFixture;

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
class TitleFlow : public TitleFixture {};

}  // namespace

TEST_F(TitleFlow, SplashThenLoadingThenReady) {
    // Capturing starts before the boot because the start-up lines are written while the scene
    // runs. GoogleTest allows one stderr capture at a time, so it has to be ended before another
    // begins.
    testing::internal::CaptureStderr();
    Boot();
    Frames(2);
    ASSERT_TRUE(TitlePresenter::ExistInstance());
    EXPECT_TRUE(presenter().IsStartStandAlone());
    EXPECT_TRUE(presenter().IsValidServerSetting) << "applied in the presenter's own start";
    EXPECT_FALSE(presenter().termsOfUsePopup->IsVisible());
    EXPECT_FALSE(presenter().versionupPopup->IsVisible());
    EXPECT_FALSE(presenter().privacyPolicyPopup->IsVisible());
    EXPECT_EQ(view().txtAppVersion->text(), std::string("ver") + AppModel::AppVersion);
    EXPECT_EQ(touchText().text(), AppText::GetStr("touch_screen"));

    // `at` is an absolute time on the virtual clock. RunUntil only moves forward, so the
    // checkpoints must stand in rising order.
    struct Checkpoint {
        double at;
        bool splash, loaded, locked, touchText;
    };
    const std::vector<Checkpoint> table = {
        {0.1, true, false, true, false},   // splash: logo fading in
        {1.5, true, false, true, false},   // logo held
        {2.9, true, false, true, false},   // panel fading out
        {3.05, false, false, true, false},  // splash over: master tables loading, two per frame
        {3.6, false, true, false, true},   // ready: unlocked, the touch text fading
        {8.0, false, true, false, true},   // and it stays ready
    };
    // In each checkpoint the lock is the opposite of `loaded`, and the touch text follows
    // `loaded`. The one at 3.05 separates the two steps: the splash is gone, yet the view stays
    // locked until the tables are in.
    for (const Checkpoint& c : table) {
        SCOPED_TRACE(c.at);
        RunUntil(c.at);
        EXPECT_EQ(SplashShown(), c.splash);
        EXPECT_EQ(presenter().LoadProgress() >= 1.0f, c.loaded);
        EXPECT_EQ(view().IsLocked(), c.locked);
        EXPECT_EQ(TouchTextShown(), c.touchText);
        EXPECT_FALSE(view().IsLoadAnimationVisible()) << "the settings were ready, so the dots never stay";
    }
    EXPECT_TRUE(DBModel::Instance().IsLoadMasters());
    EXPECT_TRUE(panel().seqTextReady().IsPlaying());
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* line : {"check server_____", "db loaded_____", "check user_____", "start ad check____"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(TitleFlow, SplashSequenceTakesThreeSecondsAndFadesTheLogo) {
    Boot();
    Frames(1);
    const LogoSplashPanel& splash = *view().pnlLogoSplash;
    // The five parts add up to the total: 0.5 wait, 0.5 in, 1 held, 0.5 out and 0.5 for the panel
    // make 3 seconds.
    EXPECT_FLOAT_EQ(splash.seqLogo().Duration(), 3.0f);
    struct Sample {
        double at;
        float logo, panel;
    };
    // Linear fades: 0.5 s wait, in over 0.5 s, 1 s held, out over 0.5 s, then the panel.
    const std::vector<Sample> samples = {{0.4, 0, 1}, {0.75, 0.5, 1}, {1.6, 1, 1}, {2.25, 0.5, 1}, {2.75, 0, 0.5}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        RunUntil(s.at);
        // A fade of 0.5 s moves the alpha by about 0.033 in a frame of 1/60 s, so 0.04 forgives
        // being one frame off but not two. At 0.75 s the logo is halfway through its fade from 0.5
        // to 1.0 s, hence 0.5.
        EXPECT_NEAR(view().pnlLogoSplash->imgOrvakLogo->color().a, s.logo, 0.04);
        EXPECT_NEAR(view().pnlLogoSplash->alpha(), s.panel, 0.04);
    }
}

TEST_F(TitleFlow, TapsBeforeReadyDoNothingAndFiveFlashesAskForHomeOnce) {
    Boot();
    // The view is still locked at both times, so a tap must neither start the flashes nor be
    // remembered for later.
    for (double at : {1.0, 3.02}) {  // during the splash, then while the tables load
        RunUntil(at);
        Tap();
        EXPECT_EQ(presenter().homeRequests(), 0);
        EXPECT_FALSE(panel().seqTextTouched().IsPlaying());
    }
    ASSERT_TRUE(RunUntilReady());
    Frames(10);
    Tap();
    EXPECT_TRUE(view().IsLocked()) << "the touch locks the view at once";
    EXPECT_TRUE(panel().seqTextTouched().IsPlaying());
    EXPECT_FALSE(panel().seqTextReady().IsPlaying());

    // Five flashes: the text alpha turns 1 then 0 five times in half a second.
    // The first flash began during the frames of the touch; count it when it is still on.
    float last = TouchTextAlpha();
    int rises = last > 0.5f ? 1 : 0;
    // The loop ends as soon as home is asked for. Its limit of 40 frames, about 0.67 s, is a
    // little more than the half second of flashes, so a request that never comes fails the checks
    // instead of hanging.
    for (int i = 0; i < 40 && presenter().homeRequests() == 0; ++i) {
        // A second touch during the flashes changes nothing.
        if (i == 3) engine::Input::InjectTouch(320, 568, engine::TouchPhase::Began, 0);
        // The events are injected directly because Tap() runs four frames of its own, during which
        // the alpha would not be sampled and a flash could be missed.
        if (i == 5) engine::Input::InjectTouch(320, 568, engine::TouchPhase::Ended, 0);
        Frames(1);
        const float a = TouchTextAlpha();
        // Counts only the change from dark to bright, so a flash that stays on for several frames
        // counts once.
        if (a > 0.5f && last < 0.5f) ++rises;
        last = a;
    }
    EXPECT_EQ(rises, TitleScreenPanel::TweenFlashCount);
    EXPECT_LT(TouchTextAlpha(), 0.5f) << "the flashes end dark";
    EXPECT_EQ(presenter().homeRequests(), 1);
    Tap();
    Frames(5);
    EXPECT_EQ(presenter().homeRequests(), 1) << "a touch while the switch runs asks for nothing more";
}

TEST_F(TitleFlow, UndoneSwitchGivesTheTouchBack) {
    Boot();
    ASSERT_TRUE(RunUntilReady());
    Tap();
    // RunUntil takes an absolute time, so the current time is added. 0.6 s covers the half second
    // of flashes after which home is requested.
    RunUntil(engine::Time::unscaledTime() + 0.6);
    ASSERT_EQ(presenter().homeRequests(), 1);
    // No "Home" scene exists here: the loader lifts its fade and runs the failure callback.
    for (int i = 0; i < 120 && SceneLoader::Instance()->IsLoading(); ++i) Frames(1);
    // The wait above is limited to 120 frames, two seconds of the virtual clock; this stops the
    // test if the loader is still busy then.
    ASSERT_FALSE(SceneLoader::Instance()->IsLoading());
    Frames(2);
    EXPECT_FALSE(view().IsLocked());
    EXPECT_TRUE(TouchTextShown());
    EXPECT_TRUE(panel().seqTextReady().IsPlaying());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), TitleScene::SceneName);

    Tap();
    RunUntil(engine::Time::unscaledTime() + 0.6);
    // The counter keeps running over the failed switch, so the second request makes it 2.
    EXPECT_EQ(presenter().homeRequests(), 2) << "a later touch tries again";
}

TEST_F(TitleFlow, BuiltInServerSettingsAreApplied) {
    Boot();
    ASSERT_TRUE(RunUntilReady());
    const AppModel& app = AppModel::Instance();
    EXPECT_EQ(app.StaminaRecoverCost(), 30);
    EXPECT_EQ(app.StaminaRecover(), 20);
    EXPECT_EQ(app.SecondPerStamina(), 600);
    EXPECT_EQ(app.AdInterstitialInterval(), 900);
    EXPECT_EQ(app.AdInterval(), 180);
    EXPECT_EQ(app.LootBoxInterval(), 21600);
    EXPECT_EQ(app.BuffCost(), 30);
    EXPECT_EQ(app.ContinueCost(), 30);
    EXPECT_EQ(app.AdCraftInterval(), 10800);
    EXPECT_EQ(app.CraftCostTime(), 180);
    EXPECT_EQ(app.TermsOfUseVersion(), 1);
    EXPECT_FALSE(app.IsNeedAppUpdate());
    ASSERT_TRUE(app.LootBoxAds());
    ASSERT_EQ(app.LootBoxAds()->size(), 1u);
    // The ads and the bonus spans are looked up by the first number of their entry, so key 2 holds
    // {2, 1440}. The presents are read by position.
    EXPECT_EQ(app.LootBoxAds()->at(2), (LootBoxAd{2, 1440}));
    ASSERT_TRUE(app.TimeBonusSpans());
    ASSERT_EQ(app.TimeBonusSpans()->size(), 1u);
    EXPECT_EQ(app.TimeBonusSpans()->at(3), (TimeBonusSpan{3, 360}));
    ASSERT_TRUE(app.Presents());
    ASSERT_EQ(app.Presents()->size(), 2u);
    EXPECT_EQ(app.Presents()->at(0).pid, 2020120301);
    EXPECT_EQ(app.Presents()->at(0).d, "2020/12/17 23:59:59");
    EXPECT_EQ(app.Presents()->at(1).pid, 2020121001);
    EXPECT_EQ(app.Presents()->at(1).d, "2020/12/27 23:59:59");
    EXPECT_EQ(AppTime::Instance().m_TimeGap, 0);
}

TEST_F(TitleFlow, DeniedTrackingClearsBothFlagsInMemoryOnly) {
    struct Case {
        int status;
        bool tracking;
    };
    // Of the four statuses tried only 2 turns the flags off; the others leave the stored choice as
    // it is.
    const std::vector<Case> cases = {{-1, true}, {1, true}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The record has to be written before the boot. StoreSettings drops the AppModel
        // afterwards, so the title scene reads the flags from disk and not from memory.
        StoreSettings(1, true, true);
        NativeATT::SetStatusSource([s = c.status] { return s; });
        Boot();
        ASSERT_TRUE(RunUntilReady());
        EXPECT_EQ(AppModel::Instance().IsAdTracking(), c.tracking);
        EXPECT_EQ(AppModel::Instance().IsAnalyticsTracking(), c.tracking);
        EXPECT_EQ(AdModel::IsArrowTargettingAd(), c.tracking);
        EXPECT_TRUE(AdModel::ExistInstance());
        // The stored record keeps both flags.
        AppModel::ResetInstanceForTests();
        // With the instance dropped, the flags can only come from the saved record. For status 2
        // they are true here although they were false a moment ago.
        ASSERT_TRUE(AppModel::Instance().LoadConfig());
        EXPECT_TRUE(AppModel::Instance().IsAdTracking());
        EXPECT_TRUE(AppModel::Instance().IsAnalyticsTracking());
        // The scene goes before the models it uses, in the order TearDown keeps as well. The next
        // case then boots from fresh models.
        engine.Reset();
        titletest::ResetSingletons();
    }
}

TEST_F(TitleFlow, UserWithoutLocalTokenGetsOneAndIsSaved) {
    // A save whose user has lost its local token.
    DBModel::Instance().StepMasterLoadingToEnd();
    // The master tables are loaded first, then the start-up of the database provides the user that
    // is changed below.
    AppModel::Instance().StartupDB();
    DBTUser user = UserModel::Instance().GetUser();
    user.local_token = "";
    DBModel::Instance().dbTUserCache().Upsert(user);
    ASSERT_TRUE(DBModel::Instance().Save());
    // Forgets the models in memory, so the boot has to take the user from the file just saved.
    titletest::ResetSingletons();

    Boot();
    ASSERT_TRUE(RunUntilReady());
    const std::string token = UserModel::Instance().GetUser().local_token.value_or("");
    EXPECT_EQ(token.size(), 32u);
    // A newly created user would also have a token of 32 characters; the unchanged nickname shows
    // that the stored one was repaired instead.
    EXPECT_EQ(UserModel::Instance().GetUser().nickname, user.nickname) << "the stored user was loaded";

    // Reads the file into a fresh model, since the token in memory alone would not prove that it
    // was saved.
    DBModel::ResetInstanceForTests();
    ASSERT_TRUE(DBModel::Instance().Load(true));
    EXPECT_EQ(DBModel::Instance().dbTUserCache().GetFirst()->local_token, token) << "and saved";
}

TEST_F(TitleFlow, UnreadableMasterTableShowsAnErrorAndNamesTheTable) {
    struct Case {
        int language;  // as stored: language + 1
        std::string table;
    };
    const std::vector<Case> cases = {{1, "dbm_enemy"}, {2, "dbm_quest"}, {4, "dbm_cost_tier"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        StoreSettings(c.language);
        const std::string broken = "Database/encmaster/" + c.table;
        // Only the chosen table gets text that cannot be decoded; other paths still go to the real
        // store. The path is captured by value because the function outlives this statement and is
        // called during the frames below.
        DataPlatform::LoadText = [broken](const std::string& path) -> std::optional<std::string> {
            if (path == broken) return std::string("*not base64*");
            return engine::ResourceStore::Shared().LoadText(path);
        };
        testing::internal::CaptureStderr();
        Boot();
        // A normal start is ready by 3.6 s, so at 5 s an unfinished load means that it has
        // stopped, not that it is slow.
        RunUntil(5.0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_LT(presenter().LoadProgress(), 1.0f);
        EXPECT_TRUE(view().IsLocked());
        EXPECT_FALSE(TouchTextShown());
        EXPECT_EQ(presenter().failedResource(), broken);
        EXPECT_NE(log.find(broken), std::string::npos) << log;
        ASSERT_TRUE(view().IsLoadErrorVisible());
        // The record holds the language plus one: a stored 1 selects language 0 and a stored 4
        // selects language 3. The error text must already be in that language although the load
        // failed.
        EXPECT_EQ(static_cast<int>(AppText::Instance().language()), c.language - 1);
        EXPECT_EQ(view().txtLoadError->text(), AppText::GetStr("msg_load_error"));
        EXPECT_FALSE(view().txtLoadError->text().empty());
        EXPECT_FALSE(std::filesystem::exists(SavePath())) << "the user database is not touched";
        Tap();
        EXPECT_EQ(presenter().homeRequests(), 0);
        engine.Reset();
        // Removes the replaced text loader, so the broken table of this case does not reach the
        // next one.
        DataPlatform::Reset();
        titletest::ResetSingletons();
    }
}

TEST_F(TitleFlow, FirstRunCreatesAndSavesAUserBeforeTheTouchText) {
    testing::internal::CaptureStderr();
    Boot();
    ASSERT_TRUE(RunUntilReady());
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    const size_t first = log.find("Save local db");
    ASSERT_NE(first, std::string::npos);
    // The second search starts one character past the first hit, so finding nothing means that the
    // line occurs once.
    EXPECT_EQ(log.find("Save local db", first + 1), std::string::npos) << "logged once";
    EXPECT_EQ(UserModel::Instance().GetUser().local_token.value_or("").size(), 32u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the nickname
    // begins with "player".
    EXPECT_EQ(UserModel::Instance().GetUser().nickname.value_or("").rfind("player", 0), 0u);
}
