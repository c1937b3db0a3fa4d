// The home presenter's start-up (alone, as `--scene Home` starts it): the day's login bonus and
// its popup, the view given back once the start-up popups have closed, the suspended-run offer,
// the time scale, the character's walk to each tab, the 10 s refresh and the settings stream.
#include <gtest/gtest.h>

#include "home_test_support.h"
#include "screens/home/home_presenter_wiring.h"
#include "shell/app_res.h"

using hometest::HomeFixture;
using hometest::RecordingCharacter;
using TabPage = HomeView::TabPage;

namespace {

class HomePresenterTest : public HomeFixture {};

TEST_F(HomePresenterTest, FirstStartOfTheDayGrantsStampsSavesAndShowsTheBonus) {
    Boot();  // no save yet: a first-run player, whose first start is always the first of a day
    HomePresenter& p = presenter();
    const DBTUser user = UserModel::Instance().GetUser();
    EXPECT_EQ(user.check_ut, kMorning);
    ASSERT_FALSE(p.loginBonuses().empty());
    ASSERT_TRUE(p.loginBonusPopup->IsVisible());
    EXPECT_TRUE(view().IsLocked());

    // The save holds the grant and the stamp.
    const int64_t coins = user.coin;
    hometest::ResetSingletons();
    {
        DBModel::Instance().StepMasterLoadingToEnd();
        ASSERT_TRUE(DBModel::Instance().Load(true));
        EXPECT_EQ(UserModel::Instance().GetUser().check_ut, kMorning);
        EXPECT_EQ(UserModel::Instance().GetUser().coin, coins);
    }
}

TEST_F(HomePresenterTest, ClosingTheLoginBonusLeavesTheViewUsable) {
    Boot();
    ASSERT_TRUE(presenter().loginBonusPopup->IsVisible());
    Seconds(3);  // today's mark, then the close button
    EXPECT_TRUE(view().IsLocked());
    TapObject(presenter().loginBonusPopup->btnClose.get());
    EXPECT_FALSE(presenter().loginBonusPopup->IsVisible());
    EXPECT_FALSE(view().IsLocked());
    TapTab(TabPage::Skill);
    EXPECT_EQ(view().selectedPage(), TabPage::Skill);
}

TEST_F(HomePresenterTest, FirstStartWithNoPopupToShowLeavesTheViewUsable) {
    // The day's bonus is granted and stamped, but the scene holds no login bonus popup.
    Boot([] { presenter().loginBonusPopup = nullptr; });
    EXPECT_EQ(UserModel::Instance().GetUser().check_ut, kMorning);
    EXPECT_FALSE(view().IsLocked());
    TapTab(TabPage::Shop);
    EXPECT_EQ(view().selectedPage(), TabPage::Shop);
}

// A start with the player's last check at `checkUt` and the clock at `now`.
void HomePresenterStartAt(HomeFixture& f, int64_t checkUt, int64_t now, bool first) {
    HomeFixture::s_Now = now;
    f.PrepareSave(checkUt);
    DBModel::Instance().StepMasterLoadingToEnd();
    ASSERT_TRUE(DBModel::Instance().Load(true));
    const DBTUser before = UserModel::Instance().GetUser();
    hometest::ResetSingletons();
    f.Boot();
    const DBTUser after = UserModel::Instance().GetUser();
    EXPECT_EQ(HomeFixture::presenter().loginBonusPopup->IsVisible(), first);
    EXPECT_EQ(after.check_ut, first ? now : checkUt);
    if (!first) { EXPECT_EQ(after.coin, before.coin); }
    EXPECT_EQ(HomeFixture::view().IsLocked(), first);  // locked only while the popup is open
}

TEST_F(HomePresenterTest, LaterStartTheSameDayGrantsNothing) { HomePresenterStartAt(*this, kMorning - 3600, kMorning, false); }

TEST_F(HomePresenterTest, StartJustAfterMidnightIsAFirstStart) {
    const int64_t midnight = kMorning - 10 * 3600;
    HomePresenterStartAt(*this, midnight - 60, midnight + 60, true);
}

TEST_F(HomePresenterTest, SuspendedRunIsOfferedAndTimeRunsAgain) {
    PrepareSave(kMorning - 60);
    QuitSaveData quit;
    quit.version = QuitSaveData::Version;
    quit.isExist = true;
    quit.areaId = 2;
    quit.stageNo = 3;
    ASSERT_TRUE(AppModel::Instance().SaveQuitData(quit));
    hometest::ResetSingletons();
    engine::Time::SetTimeScale(0.0f);  // as a paused run would leave it
    Boot();
    EXPECT_TRUE(view().IsExistSuspendGame());
    EXPECT_TRUE(Shown(view().pnlResumePlay.get()));
    EXPECT_FALSE(Shown(view().pnlArea.get()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HomePresenterTest, CharacterWalksToEachTabsPlace) {
    PrepareSave(kMorning - 60);
    Boot();
    // The scene's player walks to the guild's place at the start and stops facing right.
    auto* walker = presenter().m_Player->GetComponent<PlayerAction>();
    ASSERT_NE(walker, nullptr);
    Seconds(2);
    EXPECT_NEAR(walker->transform()->position().x, HomeScene::MovePositions[2], PlayerAction::NearTarget);
    EXPECT_TRUE(walker->IsFacingRight());

    RecordingCharacter* chara = UseRecordingCharacter();
    TapTab(TabPage::Shop);
    TapTab(TabPage::Equip);
    TapTab(TabPage::Skill);
    TapTab(TabPage::SysConf);
    ASSERT_EQ(chara->moves.size(), 4u);
    const bool right[] = {false, false, true, true};
    const int page[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(chara->moves[i].x, HomeScene::MovePositions[page[i]]) << i;
        EXPECT_EQ(chara->moves[i].right, right[i]) << i;
    }
    // Pages beyond the positions the scene gives send the character to x 0.
    presenter().m_MovePositions.resize(2);
    presenter().PlayerRemoteMove(TabPage::Skill);
    EXPECT_FLOAT_EQ(chara->moves.back().x, 0.0f);
}

TEST_F(HomePresenterTest, RefreshTickEveryTenSecondsShowsTheStamina) {
    PrepareSave(kMorning - 60);
    Boot();
    const int ticks = presenter().refreshTicks();
    StaminaModel::Instance().ConsumeStamina(3);
    const StaminaModel::StaminaInfo info = StaminaModel::Instance().NowStaminaInfo();
    const std::string shown = view().pnlStamina->txtState->text();
    EXPECT_NE(shown, std::to_string(info.staminaNow) + "/" + std::to_string(info.staminaMax));
    Seconds(10.1);
    EXPECT_EQ(presenter().refreshTicks(), ticks + 1);
    EXPECT_EQ(view().pnlStamina->txtState->text(), std::to_string(info.staminaNow) + "/" + std::to_string(info.staminaMax));
    Seconds(10);
    EXPECT_EQ(presenter().refreshTicks(), ticks + 2);
}

TEST_F(HomePresenterTest, SettingsStreamSwitchesTheLanguageAndTheSettingsPopupSavesOnClose) {
    PrepareSave(kMorning - 60);
    Boot();
    const std::string english = view().btnGuild->caption()->text();
    SystemSetting s = ConfigModel::Instance().systemSetting();
    s.volumeSE = 0.25f;  // volumes alone keep the language
    ConfigModel::Instance().systemSetting(s);
    EXPECT_EQ(view().btnGuild->caption()->text(), english);
    s.language = static_cast<int>(AppRes::Language::Japanese) + 1;
    ConfigModel::Instance().systemSetting(s);
    EXPECT_EQ(AppText::Instance().language(), AppRes::Language::Japanese);
    EXPECT_NE(view().btnGuild->caption()->text(), english);
    EXPECT_EQ(view().btnGuild->caption()->text(), AppRes::ToText(AppRes::Str::home_guild));

    // The settings button opens the popup modally; its close stores the edited setting.
    TapTab(TabPage::SysConf);
    TapObject(view().btnConfig.get());
    ASSERT_TRUE(presenter().configPopup->IsVisible());
    EXPECT_TRUE(view().IsLocked());
    presenter().configPopup->Hide();
    Seconds(0.5);
    EXPECT_FALSE(view().IsLocked());
    EXPECT_EQ(AppModel::Instance().systemSetting().language, s.language);
}

TEST_F(HomePresenterTest, ButtonsWhosePopupIsMissingGiveTheViewBack) {
    PrepareSave(kMorning - 60);
    Boot([] { engine::DestroyImmediate(presenter().wiring->popups().avatar->gameObject()); });
    // The avatar popup is not in the scene: the avatar button must not leave the view locked.
    TapTab(TabPage::Equip);
    TapObject(view().btnAvatar.get());
    EXPECT_FALSE(view().IsLocked());
    // Without a settings popup the settings button gives the view back too.
    presenter().configPopup = nullptr;
    TapTab(TabPage::SysConf);
    TapObject(view().btnConfig.get());
    EXPECT_FALSE(view().IsLocked());
    TapTab(TabPage::Guild);
    EXPECT_EQ(view().selectedPage(), TabPage::Guild);
}

}  // namespace
