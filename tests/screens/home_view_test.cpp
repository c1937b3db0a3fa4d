// The home view in its scene: the tab pages with their fades and the camera zoom, the area
// selector, the suspended-run panel, the equipment slots and slot pick, the counters, and the
// buttons that lock the view for a popup.
#include <gtest/gtest.h>

#include "home_test_support.h"
#include "shell/app_manager.h"
#include "shell/app_res.h"

using hometest::HomeFixture;
using TabPage = HomeView::TabPage;

namespace {

class HomeViewTest : public HomeFixture {
public:
    // The view tests start on a day that was already started: no start-up popup.
    void SetUp() override {
        HomeFixture::SetUp();
        BootTwice();
    }
    void BootTwice() {
        PrepareSave(kMorning - 3600);
        Boot();
        ASSERT_FALSE(view().IsLocked());
    }
};

TEST_F(HomeViewTest, StartsOnTheGuildPageWithOneTabReportAfterTheFade) {
    engine.Reset();
    engine::TweenManager::Instance().KillAll(false);
    hometest::ResetSingletons();
    auto op = engine::SceneManager::LoadSceneAdditiveAsync(HomeScene::SceneName);
    engine.Frame();
    ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
    std::vector<TabPage> reports;
    Frames(1);
    HomeView& v = view();
    // The presenter binds the report at its start; wrap it to record.
    auto bound = v.onTabChanged;
    v.onTabChanged = [&reports, bound](UIView* sender, TabPage page) {
        reports.push_back(page);
        if (bound) bound(sender, page);
    };
    Frames(2);
    EXPECT_TRUE(v.IsTabFadeNow());
    EXPECT_TRUE(v.IsLocked());
    EXPECT_TRUE(reports.empty());
    Seconds(0.5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], TabPage::Guild);
    EXPECT_EQ(v.selectedPage(), TabPage::Guild);
    EXPECT_FLOAT_EQ(v.pnlTabPages[2]->alpha(), 1.0f);
    for (int i : {0, 1, 3, 4}) EXPECT_FALSE(Shown(v.pnlTabPages[i].get())) << i;
    EXPECT_FLOAT_EQ(CameraSize(), AppManager::WorldCameraViewSize());
    EXPECT_FALSE(v.IsLocked());
}

TEST_F(HomeViewTest, EquipmentPageZoomsInAndOutAndTheSelectedTabIsRefused) {
    const float v0 = AppManager::WorldCameraViewSize();
    TapTab(TabPage::Skill);
    EXPECT_EQ(view().selectedPage(), TabPage::Skill);
    EXPECT_FLOAT_EQ(CameraSize(), v0);  // between two other pages the camera stays
    TapTab(TabPage::Equip);
    EXPECT_EQ(view().selectedPage(), TabPage::Equip);
    EXPECT_TRUE(Shown(view().pnlTabPages[1].get()));
    EXPECT_FALSE(Shown(view().pnlTabPages[3].get()));
    EXPECT_NEAR(CameraSize(), v0 * 0.5f, 1e-4);
    EXPECT_NEAR(FollowerCamera2D::Instance()->offset().y, AppManager::WorldCameraZoomOffset().y, 1e-4);
    // The tab already selected starts nothing.
    TapTab(TabPage::Equip);
    EXPECT_FALSE(view().IsTabFadeNow());
    EXPECT_EQ(view().selectedPage(), TabPage::Equip);
    TapTab(TabPage::Shop);
    EXPECT_NEAR(CameraSize(), v0, 1e-4);
    EXPECT_NEAR(FollowerCamera2D::Instance()->offset().y, AppManager::WorldCameraNormalOffset().y, 1e-4);
    EXPECT_FALSE(view().IsLocked());
}

TEST_F(HomeViewTest, SuspendedRunShowsTheLockedPanelInPlaceOfTheEquipmentPage) {
    const std::optional<DBMArea> area = AreaStageModel::Instance().GetMasterArea(2);
    ASSERT_TRUE(area.has_value());
    view().SetSuspendPlay(area, 2);
    EXPECT_TRUE(Shown(view().pnlResumePlay.get()));
    EXPECT_FALSE(Shown(view().pnlArea.get()));
    EXPECT_NE(view().lblSuspendStage->text().find(AppText::GetStr(*area->name_key)), std::string::npos);
    TapTab(TabPage::Equip);
    EXPECT_TRUE(Shown(view().pnlLocked.get()));
    EXPECT_FALSE(Shown(view().pnlTabPages[1].get()));
    EXPECT_EQ(view().lblLockFunction->text(), AppRes::ToText(AppRes::Str::msg_exist_suspend));
    EXPECT_NEAR(CameraSize(), AppManager::WorldCameraViewSize() * 0.5f, 1e-4);  // the zoom still runs
    view().SetSuspendPlay(std::nullopt, 0);
    EXPECT_TRUE(view().pnlArea->gameObject()->activeSelf());
    EXPECT_FALSE(view().pnlResumePlay->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(view().pnlTabPages[1].get()));  // the equipment page is back
    EXPECT_FALSE(Shown(view().pnlLocked.get()));
}

TEST_F(HomeViewTest, AreaSelectorNumbersByListIndexAndFollowsProgress) {
    HomeView& v = view();
    std::vector<AreaInfo> areas = AreaStageModel::Instance().GetAreas();
    ASSERT_GE(areas.size(), 4u);

    // A fresh player: tutorial, the first area selected, next disabled.
    EXPECT_TRUE(v.IsTutorial());
    EXPECT_EQ(v.selectedArea(), 0);
    EXPECT_EQ(v.lblArea->text().substr(0, 5), "00 - ");
    EXPECT_FALSE(v.btnNextArea->IsInteractable());
    EXPECT_FALSE(v.btnPrevArea->IsInteractable());
    EXPECT_FALSE(v.btnShufflePlay->IsInteractable() && Shown(v.btnShufflePlay.get()));

    // Tutorial area cleared and the third area played last: it is selected and numbered 02.
    areas[0].t_area = DBTArea{};
    areas[0].t_area->area_id = areas[0].m_area.area_id;
    areas[0].t_area->state = 1;
    areas[0].t_area->last_ut = 100;
    areas[2].t_area = DBTArea{};
    areas[2].t_area->area_id = areas[2].m_area.area_id;
    areas[2].t_area->last_ut = 200;
    areas[2].t_area->stage_no = 3;
    areas[2].isSelectable = true;
    areas[2].m_area.hide_lock = 0;
    areas[2].m_area.coming_soon = 0;
    v.SetAreaData(areas);
    EXPECT_FALSE(v.IsTutorial());
    EXPECT_EQ(v.selectedArea(), 2);
    EXPECT_EQ(v.lblArea->text(), "02 - " + AppText::GetStr(*areas[2].m_area.name_key));
    EXPECT_EQ(v.txtStages->text(), "3 / " + std::to_string(areas[2].m_area.stage_max));
    EXPECT_TRUE(v.btnPrevArea->IsInteractable());
    EXPECT_EQ(v.btnNextArea->IsInteractable(), areas.size() > 3);

    // Coming soon hides the start and drop buttons; hide-locked and unselectable reads "???".
    areas[2].m_area.coming_soon = 1;
    v.SetAreaData(areas);
    EXPECT_EQ(v.lblArea->text(), AppRes::ToText(AppRes::Str::to_be_continued));
    EXPECT_EQ(v.txtStages->text(), "");
    EXPECT_FALSE(Shown(v.btnDailyPlay.get()));
    EXPECT_FALSE(Shown(v.btnShufflePlay.get()));
    EXPECT_FALSE(Shown(v.btnAreaDrop.get()));
    areas[2].m_area.coming_soon = 0;
    areas[2].m_area.hide_lock = 1;
    areas[2].isSelectable = false;
    v.SetAreaData(areas);
    EXPECT_EQ(v.lblArea->text(), "02 - " + AppRes::ToText(AppRes::Str::unknown));
    EXPECT_TRUE(Shown(v.btnDailyPlay.get()));
    EXPECT_FALSE(v.btnDailyPlay->IsInteractable());
    EXPECT_EQ(v.txtStages->text(), "");
}

TEST_F(HomeViewTest, StaminaGaugeFillsAsTheNextPointNears) {
    struct Case {
        int now, max;
        int64_t restToFull;
        float fill;
    } cases[] = {
        {10, 10, 0, 1.0f},     // full
        {9, 10, 300, 0.5f},    // half of the 600 s period left
        {9, 10, 600, 1.0f},    // a whole period left: the remainder is 0
        {8, 10, 900, 0.5f},    // two points missing, half a period to the next
        {9, 10, 60, 0.9f},
    };
    for (const Case& c : cases) {
        StaminaModel::StaminaInfo info{c.now, c.max, 1000 + c.restToFull};
        EXPECT_NEAR(HomeView::StaminaGaugeFill(info, 1000, 600), c.fill, 1e-5) << c.now << " " << c.restToFull;
    }
}

TEST_F(HomeViewTest, SlotPickBringsTheMatchingSlotsForwardAndReportsThePick) {
    HomeView& v = view();
    TapTab(TabPage::Equip);
    // An accessory: the two accessory slots stand in front of the guard.
    std::optional<DBTEquipment::EquipSlot> picked;
    DBTEquipment ring;
    ring.equipment_id = 6001;  // an accessory of the master tables
    ASSERT_EQ(EquipmentModel::Instance().GetMasterEquipment(6001)->equipType(), DBMEquipment::EquipType::Accessory);
    v.SetEquipSlotSelect(ring, [&](DBTEquipment::EquipSlot s) { picked = s; });
    ASSERT_TRUE(Shown(v.pnlUIGuard.get()));
    const int guardIndex = v.pnlUIGuard->transform()->GetSiblingIndex();
    EXPECT_GT(v.btnEquipAccessory1->transform()->GetSiblingIndex(), guardIndex);
    EXPECT_GT(v.btnEquipAccessory2->transform()->GetSiblingIndex(), guardIndex);
    EXPECT_LT(v.btnEquipWeapon1->transform()->GetSiblingIndex(), guardIndex);
    EXPECT_LT(v.btnEquipBody->transform()->GetSiblingIndex(), guardIndex);
    // Tapping the guard picks nothing.
    TapObject(v.pnlUIGuard.get());
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, DBTEquipment::EquipSlot::None);
    EXPECT_FALSE(Shown(v.pnlUIGuard.get()));

    // Again, and the second accessory slot is picked. The slot must hold a piece to be tapped.
    picked.reset();
    v.SetEquipSlotSelect(ring, [&](DBTEquipment::EquipSlot s) { picked = s; });
    const std::vector<DBTEquipment> owned = EquipmentModel::Instance().GetEquipments();
    ASSERT_FALSE(owned.empty());
    v.btnEquipAccessory2->SetEqupInfo(owned[0]);
    TapObject(v.btnEquipAccessory2.get());
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(static_cast<int>(*picked), 6);
    EXPECT_FALSE(Shown(v.pnlUIGuard.get()));
}

TEST_F(HomeViewTest, HeadToggleReportsOnlyAChange) {
    HomeView& v = view();
    std::vector<bool> reports;
    v.onHeadEquipVisible = [&](UIView*, bool on) { reports.push_back(on); };
    DBTAvatar avatar = AvatarModel::Instance().GetAvatar();
    const PlayerStatus status = AvatarModel::Instance().GetPlayerStatus(1);
    avatar.IsEquipHeadVisible(v.tglHeadEquipVisible->isOn());
    v.SetAvatarEquip(avatar, status);
    EXPECT_TRUE(reports.empty());
    avatar.IsEquipHeadVisible(!v.tglHeadEquipVisible->isOn());
    v.SetAvatarEquip(avatar, status);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], avatar.IsEquipHeadVisible());
}

TEST_F(HomeViewTest, SlotsShowTheWornPiecesAndTheWeaponAttacks) {
    HomeView& v = view();
    const DBTAvatar avatar = AvatarModel::Instance().GetAvatar();
    const PlayerStatus status = AvatarModel::Instance().GetPlayerStatus(1);
    EXPECT_EQ(v.btnEquipWeapon1->IsUniqueEquipment(), avatar.weapon1_equip_uid > 0);
    if (avatar.weapon1_equip_uid > 0) {
        EXPECT_EQ(v.btnEquipWeapon1->GetEquipment()->equipment_uid, avatar.weapon1_equip_uid);
        EXPECT_TRUE(v.btnEquipWeapon1->caption()->gameObject()->activeSelf());
        EXPECT_EQ(v.btnEquipWeapon1->caption()->text(), std::to_string(status.Weapon1Attack()));
    }
    EXPECT_EQ(v.btnEquipWeapon2->IsUniqueEquipment(), avatar.weapon2_equip_uid > 0);
    EXPECT_EQ(v.btnEquipWeapon2->caption()->gameObject()->activeSelf(), avatar.weapon2_equip_uid > 0);
    EXPECT_EQ(v.txtLife->text(), std::to_string(status.LifeMax()));
    EXPECT_EQ(v.txtStatMove->text(), AppRes::ToFormat(AppRes::Str::total_stat_move, status.MoveSpeedRate() - 100));
}

}  // namespace
