// The panels the home scene lays on its pages (the shop's purchase panel, the guild's time bonus
// button, the skill list) and the "more games" button of the settings page: where they sit, what
// they show for the player's data, that their widgets reach the presenter's handlers, and that a
// language change reaches them.
#include <gtest/gtest.h>

#include <algorithm>

#include "home_test_support.h"
#include "screens/home/home_presenter_wiring.h"
#include "services/desktop_publisher.h"
#include "services/vadodadove.h"
#include "shell/app_res.h"

using hometest::HomeFixture;
using TabPage = HomeView::TabPage;

namespace {

class HomePanelsTest : public HomeFixture {
public:
    // A player who started today already and, with `skillsOpen`, has cleared the first three
    // areas (the third opens the skill feature) and holds coins for the unlocks.
    void PrepareSaveWith(bool skillsOpen) {
        DBModel::Instance().StepMasterLoadingToEnd();
        AppModel::Instance().StartupDB();
        UserModel::Instance().ModifyLoginCheck(kMorning - 3600);
        if (skillsOpen) {
            for (int32_t area : {1, 2, 3}) {
                AreaStageModel::Instance().StartArea(area);
                AreaStageModel::Instance().ClearDaily(area);
            }
            UserModel::Instance().AddCoin(100000);
        }
        ASSERT_TRUE(DBModel::Instance().Save());
        hometest::ResetSingletons();
    }

    static bool IsUnder(engine::Component* c, engine::Component* ancestor) {
        for (engine::Transform* t = c ? c->transform() : nullptr; t; t = t->parent())
            if (t == ancestor->transform()) return true;
        return false;
    }
    static engine::GameObject* MoreGames() { return presenter().btnCXX.get(); }
};

TEST_F(HomePanelsTest, ThePanelsSitOnTheirPagesAndAFreshPlayerSeesTheLockInsteadOfTheSkills) {
    PrepareSaveWith(false);
    Boot();
    HomeView& v = view();
    ASSERT_NE(v.pnlPurchase.get(), nullptr);
    ASSERT_NE(v.pnlTimeBonus.get(), nullptr);
    ASSERT_NE(v.pnlSkillUnlock.get(), nullptr);
    EXPECT_TRUE(IsUnder(v.pnlPurchase.get(), v.pnlTabPages[0].get()));
    EXPECT_TRUE(IsUnder(v.pnlTimeBonus.get(), v.pnlTabPages[2].get()));
    EXPECT_TRUE(IsUnder(v.pnlSkillUnlock.get(), v.pnlTabPages[3].get()));

    // The shop is never given a product: the purchase panel stays hidden on the shop page.
    TapTab(TabPage::Shop);
    EXPECT_FALSE(Shown(v.pnlPurchase.get()));
    EXPECT_TRUE(Shown(v.pnlLootBoxList.get()));

    // The skill feature opens with the third area; until then the lock message shows.
    TapTab(TabPage::Skill);
    EXPECT_FALSE(v.IsUnlockedSkillTab());
    EXPECT_FALSE(Shown(v.pnlSkillUnlock.get()));
    EXPECT_TRUE(Shown(v.lblLockSkillFeature.get()));
}

TEST_F(HomePanelsTest, TheTimeBonusButtonShowsTheDueBonusAndOpensItsPopup) {
    PrepareSaveWith(false);
    Boot();
    HomeView& v = view();
    // A new player's in-home bonus is due at once: the button shows and can be pressed.
    ASSERT_TRUE(v.ExistNextTimeBonus());
    EXPECT_TRUE(Shown(v.pnlTimeBonus.get()));
    ASSERT_NE(v.pnlTimeBonus->btnTimeBonus.get(), nullptr);
    EXPECT_TRUE(v.pnlTimeBonus->btnTimeBonus->IsInteractable());
    EXPECT_EQ(v.pnlTimeBonus->txtTimeBonus->text(), AppRes::ToText(AppRes::Str::caption_time_bonus));

    const int64_t gemsBefore = UserModel::Instance().GetUser().free_gem;
    int raised = 0;
    auto bound = v.onShowTimeBonus;
    v.onShowTimeBonus = [&raised, bound](UIView* sender, TimeBonusInfo info) {
        ++raised;
        if (bound) bound(sender, info);
    };
    TapObject(v.pnlTimeBonus->btnTimeBonus.get());
    EXPECT_EQ(raised, 1);
    // The home bonus is an advertisement bonus: taken once at once, then offered again for an
    // advertisement.
    TimeBonusAdConfirmPopup* popup = presenter().wiring->popups().timeBonusAdConfirm.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisible()) << "the button reaches the time bonus handler";
    EXPECT_TRUE(v.IsLocked());
    EXPECT_GT(UserModel::Instance().GetUser().free_gem, gemsBefore);
    TapObject(popup->btnClose.get());
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FALSE(v.IsLocked());
    // The next one is hours away: the button shows the wait and cannot be pressed.
    EXPECT_FALSE(v.pnlTimeBonus->btnTimeBonus->IsInteractable());
    EXPECT_NE(v.pnlTimeBonus->txtTimeBonus->text(), AppRes::ToText(AppRes::Str::caption_time_bonus));
    EXPECT_EQ(presenter().handlerErrors(), 0);
}

TEST_F(HomePanelsTest, TheSkillListOpensWithTheThirdAreaAndItsUnlockButtonReachesTheHandler) {
    PrepareSaveWith(true);
    Boot();
    HomeView& v = view();
    ASSERT_TRUE(v.IsUnlockedSkillTab());
    TapTab(TabPage::Skill);
    EXPECT_TRUE(Shown(v.pnlSkillUnlock.get()));
    EXPECT_FALSE(Shown(v.lblLockSkillFeature.get()));
    const std::vector<SkillInfo> skills = SkillModel::Instance().GetUnlockSkills();
    ASSERT_FALSE(skills.empty());
    ASSERT_EQ(v.pnlSkillUnlock->detailPanels().size(), skills.size());

    // The first row that can be bought with coins: its button unlocks it through the handler.
    size_t row = skills.size();
    for (size_t i = 0; i < skills.size(); ++i)
        if (!skills[i].IsLocked() && !skills[i].IsUnlocked()) {
            row = i;
            break;
        }
    ASSERT_LT(row, skills.size()) << "no skill to unlock with coins";
    const int32_t id = skills[row].m_skill.skill_id;
    const int64_t coins = UserModel::Instance().GetUser().coin;
    SkillDetailPanel* panel = v.pnlSkillUnlock->detailPanels()[row].get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Shown(panel->btnUnlock.get()));
    TapObject(panel->btnUnlock.get());
    const std::optional<SkillInfo> unlocked = SkillModel::Instance().GetSkillInfo(id);
    ASSERT_TRUE(unlocked.has_value());
    EXPECT_TRUE(unlocked->IsUnlocked());
    EXPECT_EQ(UserModel::Instance().GetUser().coin, coins - skills[row].m_skill.unlock_cost);
    // The list is rebuilt from the models: the row now shows the unlocked skill.
    ASSERT_EQ(v.pnlSkillUnlock->detailPanels().size(), skills.size());
    EXPECT_FALSE(Shown(v.pnlSkillUnlock->detailPanels()[row]->pnlUnlock.get()));
    EXPECT_EQ(presenter().handlerErrors(), 0);
}

TEST_F(HomePanelsTest, TheMoreGamesButtonShowsOnlyWhenThePublisherEnablesItAndAsksForItsPage) {
    PrepareSaveWith(false);
    Boot();
    ASSERT_NE(MoreGames(), nullptr);
    EXPECT_FALSE(MoreGames()->activeSelf()) << "the desktop publisher does not enable it";

    // A scene whose publisher enables it before the presenter starts.
    engine.Reset();
    engine::TweenManager::Instance().KillAll(false);
    hometest::ResetSingletons();
    Boot([] { Vadodadove::Instance()->IsUseOPPOCXX = true; });
    ASSERT_TRUE(MoreGames()->activeSelf());
    TapTab(TabPage::SysConf);
    EXPECT_TRUE(Shown(MoreGames()->GetComponent<UISoundButton>()));
    DesktopPublisher::Instance().ClearCallLog();
    TapObject(MoreGames()->GetComponent<UISoundButton>());
    const auto& calls = DesktopPublisher::Instance().CallLog();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("MoreGames(\"\")")), 1);
}

TEST_F(HomePanelsTest, ALanguageChangeReachesThePanelsAndTheMoreGamesCaption) {
    PrepareSaveWith(true);
    Boot();
    SystemSetting s = ConfigModel::Instance().systemSetting();
    for (AppRes::Language language : {AppRes::Language::Japanese, AppRes::Language::ChineseSimplified,
                                      AppRes::Language::ChineseTraditional, AppRes::Language::English}) {
        s.language = static_cast<int>(language) + 1;
        ConfigModel::Instance().systemSetting(s);
        ASSERT_EQ(AppText::Instance().language(), language);
        HomeView& v = view();
        EXPECT_EQ(v.pnlTimeBonus->txtTimeBonus->text(), AppRes::ToText(AppRes::Str::caption_time_bonus));
        EXPECT_EQ(v.pnlSkillUnlock->lblFeatureHint->text(), AppRes::ToText(AppRes::Str::msg_skill_acquire_feature));
        EXPECT_EQ(v.pnlPurchase->txtSysMessage->text(), AppRes::ToText(AppRes::Str::msg_not_available));
        const std::string moreGames = AppText::GetStr(HomePresenter::MoreGamesKey);
        EXPECT_FALSE(moreGames.empty());
        EXPECT_NE(moreGames, HomePresenter::MoreGamesKey) << "the text is in every language file";
        EXPECT_EQ(MoreGames()->GetComponent<UISoundButton>()->caption()->text(), moreGames);
    }
}

}  // namespace
