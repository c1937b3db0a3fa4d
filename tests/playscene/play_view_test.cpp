// The head-up display and its pause menu, loaded from the game's own layout: the area caption,
// the gauges, the boss gauge against the minimap, the goal arrow, the menu's turn in and out and
// the lock that keeps it shut, and a picture of the open menu in every language.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "play/scene/play_view.h"
#include "screens/outgame_test_support.h"

namespace {

// The boss always stands on the last stage here, so stageMax also decides the boss stage. The
// default name key reads "Flower Hills" in English, which the caption cases rely on.
DBMArea Area(int32_t stageMax, const char* nameKey = "m_area_2") {
    DBMArea a;
    a.area_id = 2;
    a.name_key = nameKey;
    a.stage_max = stageMax;
    a.boss_stage = stageMax;
    return a;
}

// Loads the real layout and shows the view before each test, with counters behind its callbacks so
// that a test can tell whether a pause was really entered or left. A failed ASSERT in SetUp keeps
// the test body from running, so the tests use view without a null check.
class PlayViewTest : public outgame::OutgameFixture {
public:
    PlayView* view = nullptr;
    int enters = 0, exits = 0, exitsRun = 0;

    void SetUp() override {
        OutgameFixture::SetUp();
        engine::GameObject* canvas = engine::Instantiate("Layouts/Play/PlayView");
        ASSERT_NE(canvas, nullptr);
        view = canvas->GetComponentInChildren<PlayView>(true);
        ASSERT_NE(view, nullptr);
        view->onPauseEnter = [this](UIView*) { ++enters; };
        view->onPauseExit = [this](UIView*) { ++exits; };
        view->onExit = [this](UIView*) { ++exitsRun; };
        view->Show();
        ui.Seconds(0.3);
    }
};

}  // namespace

TEST_F(PlayViewTest, AreaCaptionForms) {
    SetLanguage(outgame::Lang::English);
    struct Case {
        std::optional<DBMArea> area;
        int32_t stage;
        std::string caption, shortCaption;
    };
    // Without an area both captions are empty, whatever the stage. A one-stage area shows its name
    // alone; with five stages, stage 2 adds "2/5". The long form wraps the short one in dashes,
    // trailing space included.
    const Case cases[] = {
        {std::nullopt, 3, "", ""},
        {Area(1), 1, "- Flower Hills - ", "Flower Hills"},
        {Area(5), 2, "- Flower Hills 2/5 - ", "Flower Hills 2/5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayView::FormatAreaStage(c.area, c.stage, PlayView::FormatStageCaption), c.caption);
        EXPECT_EQ(PlayView::FormatAreaStageShort(c.area, c.stage), c.shortCaption);
    }
}

TEST_F(PlayViewTest, GaugesBossAndArrow) {
    // An experience maximum of 0 marks the top level: the gauge is hidden and holds 0 of 1, not 0
    // of 0.
    view->InitPlayerInfo(40, 100, 3, 0, 0);
    EXPECT_FALSE(view->pnlPlayerExp->IsVisible()) << "no experience gauge at the top level";
    EXPECT_EQ(view->pnlPlayerExp->gaugeMax(), 1);
    EXPECT_EQ(view->pnlPlayerExp->gaugeValue(), 0);
    EXPECT_EQ(view->txtLv->text(), "Lv.3");
    view->InitPlayerInfo(40, 100, 4, 5, 20);
    EXPECT_TRUE(view->pnlPlayerExp->IsVisible());

    // A boss life of 0 means no boss. The boss gauge and the minimap exclude each other, so each
    // call has to switch both.
    view->InitBossLife(0);
    EXPECT_FALSE(view->pnlBossLife->IsVisible());
    EXPECT_TRUE(view->pnlMinimap->IsVisible());
    view->InitBossLife(50);
    EXPECT_TRUE(view->pnlBossLife->IsVisible());
    EXPECT_FALSE(view->pnlMinimap->IsVisible());
    // 50 - 20 leaves 30; the 500 that follows exceeds any life left and is clamped.
    view->SetBossDamage(20);
    EXPECT_EQ(view->pnlBossLife->gaugeValue(), 30);
    view->SetBossDamage(500);
    EXPECT_EQ(view->pnlBossLife->gaugeValue(), 0) << "never below 0";

    // Straight up gives 90 degrees about z, so the unturned arrow points along +x.
    view->SetGoalNavi({0, 1, 0}, 5.0f);
    EXPECT_TRUE(view->guideNavi->gameObject()->activeSelf());
    EXPECT_NEAR(view->guideNavi->localEulerAngles().z, 90.0f, 0.01f);
    // Exactly 2 is already hidden, so the limit is inclusive.
    view->SetGoalNavi({1, 0, 0}, 2.0f);
    EXPECT_FALSE(view->guideNavi->gameObject()->activeSelf()) << "hidden within 2 units of the exit";
    view->SetGoalNavi({1, 0, 0}, 0.0f);
    EXPECT_FALSE(view->guideNavi->gameObject()->activeSelf());
}

TEST_F(PlayViewTest, GuideFollowsTheMove) {
    using MA = PlayerAction::MoveAction;
    // The three calls share one view, so each state must also hide what the one before it showed:
    // Walk has to clear the roll guide of Drift and the wall jump guide of Hang.
    view->SetGuideState(MA::Drift, true, false);
    EXPECT_TRUE(view->pnlGuideRoll->IsVisible());
    EXPECT_TRUE(view->pnlGuideJump->IsVisible());
    EXPECT_FALSE(view->pnlGuideTurn->IsVisible());
    view->SetGuideState(MA::Hang, true, true);
    EXPECT_TRUE(view->pnlGuideDownFlip->IsVisible());
    EXPECT_FALSE(view->pnlGuideDown->IsVisible());
    EXPECT_TRUE(view->pnlGuideWallJump->IsVisible());
    EXPECT_FALSE(view->pnlGuideJump->IsVisible());
    view->SetGuideState(MA::Walk, false, false);
    EXPECT_TRUE(view->pnlGuideJump->IsVisible());
    EXPECT_TRUE(view->pnlGuideTurn->IsVisible());
    EXPECT_FALSE(view->pnlGuideRoll->IsVisible());
    EXPECT_FALSE(view->pnlGuideWallJump->IsVisible());
}

TEST_F(PlayViewTest, MenuTurnsInAndOutAndStaysShutWhileLocked) {
    // Brings the minimap up first, so that its hiding and return around the menu can be seen.
    view->InitBossLife(0);
    view->EnterPause();
    // The callback runs inside EnterPause itself: the count is checked before any frame passes.
    EXPECT_EQ(enters, 1);
    view->EnterPause();  // turning in: the view is locked
    EXPECT_EQ(enters, 1);
    // Lets the turn finish; the angle is only expected to be 0 once the menu has come to rest.
    ui.Seconds(0.6);
    EXPECT_TRUE(view->tfMenu->gameObject()->activeSelf());
    EXPECT_NEAR(view->tfMenu->localEulerAngles().z, 0.0f, 0.01f);
    EXPECT_FALSE(view->btnPause->gameObject()->activeSelf());
    EXPECT_TRUE(view->txtPause->gameObject()->activeSelf());
    EXPECT_FALSE(view->pnlMinimap->IsVisible()) << "the minimap gives way to the pause information";

    TapAndWait("PlayCanvas/PlayView/tfMenu/btnBack");
    ui.Seconds(0.5);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(view->tfMenu->gameObject()->activeSelf());
    EXPECT_TRUE(view->btnPause->gameObject()->activeSelf());
    EXPECT_TRUE(view->pnlMinimap->IsVisible());

    view->Lock();  // a popup holds the view
    view->EnterPause();
    // Still 1 from the first opening: a locked view ignores the request and does not report it.
    EXPECT_EQ(enters, 1);
    view->Unlock();
}

TEST_F(PlayViewTest, PicturesOfTheOpenMenu) {
    view->SetAreaInfo(Area(5), 2);
    view->InitPlayerInfo(70, 100, 2, 5, 20);
    view->SetCoinCount(1234);
    view->SetDropItemChest(3);
    view->AddSkill("skill_attack_up");
    view->AddSkill("skill_life_up");
    EXPECT_EQ(view->SkillIconCount(), 2);
    // The menu is opened once and stays open through the loop, so each language has to replace
    // texts already on screen.
    view->EnterPause();
    ui.Seconds(1.0);
    for (outgame::Lang lang : outgame::kLanguages) {
        SetLanguage(lang);
        view->OnChangeLanguage(static_cast<int>(lang));
        // The expected text comes from the same formatter in the current language, so this checks
        // that the caption was refreshed, not how it is worded.
        EXPECT_EQ(view->txtAreaStage->text(), PlayView::FormatAreaStage(view->area(), 2, PlayView::FormatStageCaption));
        ui.Seconds(0.6);
        ExpectTextsFit(view->gameObject(), "PlayView " + std::to_string(static_cast<int>(lang)), {"txtValue"});
        // The language number in the name keeps one picture per language.
        Shot("play_view_menu_" + std::to_string(static_cast<int>(lang)));
    }
}
