// The home scene with its handler sets connected: taps on the shop's loot box, an inventory
// piece, the craft button and the quest button open the popup their handler shows, closing it
// gives the view back, and a run started with paid start-buff gems whose switch to the play
// scene comes back undone returns those gems.
#include <gtest/gtest.h>

#include "home_test_support.h"
#include "screens/home/home_presenter_wiring.h"

using hometest::HomeFixture;
using TabPage = HomeView::TabPage;

namespace {

class HomeWiringTest : public HomeFixture {
public:
    void SetUp() override {
        HomeFixture::SetUp();
        PrepareSave(kMorning - 60);
    }

    static HomePresenterWiring& wiring() { return *presenter().wiring; }
    static const HomeWiringPopups& popups() { return wiring().popups(); }

    // After a popup closed: nothing holds the view, and a tab tap still switches the page.
    void ExpectViewUsable(TabPage next) {
        Seconds(0.5);
        EXPECT_FALSE(view().IsLocked());
        EXPECT_FALSE(view().IsModalHeld());
        TapTab(next);
        Seconds(0.3);
        EXPECT_EQ(view().selectedPage(), next);
    }
    // Taps a popup's close button once its opening has settled, and checks it hid.
    void Close(UIView* popup, engine::Component* button) {
        ASSERT_TRUE(Shown(popup));
        Seconds(0.6);
        TapObject(button);
        Seconds(0.6);
        EXPECT_FALSE(Shown(popup));
    }
};

TEST_F(HomeWiringTest, EveryHandlerPopupIsInTheSceneAndStartsHidden) {
    Boot();
    ASSERT_TRUE(presenter().wiring);
    const std::vector<UIView*> all = popups().All();
    EXPECT_EQ(all.size(), std::size(HomeScene::HandlerPopupLayouts));
    for (UIView* popup : all) EXPECT_FALSE(Shown(popup)) << popup->gameObject()->name();
    ASSERT_NE(view().pnlLootBoxList.get(), nullptr);
    EXPECT_FALSE(view().pnlLootBoxList->rows().empty());
    EXPECT_FALSE(view().IsLocked());
}

TEST_F(HomeWiringTest, GemLootBoxDrawShowsTheResultAndClosingRefreshesTheShop) {
    Boot();
    UserModel::Instance().AddFreeGem(5000);
    // The free advertisement draws were just used: the rows offer their gem price.
    for (const LootBoxInfo& box : LootBoxModel::Instance().GetLootBoxInfos())
        if (box.lootBox.UseAd()) LootBoxModel::Instance().UpsertAdTime(box.lootBox.loot_box_id);
    presenter().RefreshHomeDatas();
    TapTab(TabPage::Shop);
    LootBoxPanel* row = nullptr;
    for (const auto& r : view().pnlLootBoxList->rows())
        if (r && r->gameObject()->activeInHierarchy() && r->btnDrawGem && r->btnDrawGem->gameObject()->activeInHierarchy() &&
            r->btnDrawGem->IsInteractable()) {
            row = r.get();
            break;
        }
    ASSERT_NE(row, nullptr) << "no loot box offers a gem draw";
    const int32_t price = row->lootBoxInfo()->lootBox.need_vmoney;
    const int64_t before = UserModel::Instance().GetUser().free_gem;
    TapObject(row->btnDrawGem.get(), 1.5);

    LootBoxPopup* result = popups().lootBox.get();
    EXPECT_TRUE(Shown(result));
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, before - price);
    Seconds(2.0);
    Close(result, result->btnClose.get());
    ExpectViewUsable(TabPage::Guild);
}

TEST_F(HomeWiringTest, InventoryPieceOpensTheDetailPopupWhoseEquipButtonPutsItOn) {
    Boot();
    const DBTEquipment piece = EquipmentModel::Instance().AddEquip(1301, 1);
    presenter().RefreshHomeDatas();
    TapTab(TabPage::Equip);
    auto findRow = [&]() -> EquipButton* {
        for (const auto& b : view().pnlEquipInventory->equipButtons())
            if (b && b->gameObject()->activeInHierarchy() && b->GetEquipment() &&
                b->GetEquipment()->equipment_uid == piece.equipment_uid)
                return b.get();
        return nullptr;
    };
    ASSERT_NE(findRow(), nullptr);

    // Opened and closed: nothing changes.
    TapObject(findRow());
    EquipDetailPopup* detail = popups().equipDetail.get();
    EXPECT_TRUE(Shown(detail));
    EXPECT_FALSE(Shown(presenter().confirmPopup.get()));
    ASSERT_TRUE(detail->equipment());
    EXPECT_EQ(detail->equipment()->equipment_uid, piece.equipment_uid);
    Close(detail, detail->btnClose.get());
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(piece.equipment_uid)->slot, 0);
    EXPECT_FALSE(view().IsLocked());

    // Opened again and decided: the popup's equip action reaches the presenter.
    TapObject(findRow());
    ASSERT_TRUE(Shown(detail));
    Close(detail, detail->btnEquip.get());
    Seconds(0.5);
    EXPECT_GT(EquipmentModel::Instance().GetEquipment(piece.equipment_uid)->slot, 0);
    ExpectViewUsable(TabPage::Guild);
}

TEST_F(HomeWiringTest, ModelErrorBehindTheDetailPopupIsUndoneAndTheViewStaysUsable) {
    Boot();
    TapTab(TabPage::Equip);
    const DBTAvatar avatar = AvatarModel::Instance().GetAvatar();
    const int64_t uid = avatar.weapon1_equip_uid;
    ASSERT_GT(uid, 0);
    const auto savedAt = SaveTime();
    TapObject(view().btnEquipWeapon1.get());
    EquipDetailPopup* detail = popups().equipDetail.get();
    ASSERT_TRUE(Shown(detail));
    // The avatar record goes missing before the answer: taking the piece off then fails.
    DBModel::Instance().dbTAvatarCache().Delete(avatar);
    Close(detail, detail->btnUnset.get());
    EXPECT_EQ(presenter().handlerErrors(), 1);
    EXPECT_EQ(SaveTime(), savedAt);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(uid)->slot, 1);
    ExpectViewUsable(TabPage::Guild);
}

TEST_F(HomeWiringTest, CraftAndMergeButtonsOpenTheirLists) {
    Boot();
    TapTab(TabPage::Equip);
    EquipInventoryPanel* inventory = view().pnlEquipInventory.get();

    TapObject(inventory->btnCraft.get());
    EquipCraftListPopup* crafts = popups().equipCraftList.get();
    EXPECT_TRUE(Shown(crafts));
    Close(crafts, crafts->btnClose.get());
    EXPECT_FALSE(view().IsLocked());

    TapObject(inventory->btnMerge.get());
    EquipMergePopup* merge = popups().equipMerge.get();
    EXPECT_TRUE(Shown(merge));
    Close(merge, merge->btnClose.get());
    ExpectViewUsable(TabPage::Shop);
}

TEST_F(HomeWiringTest, QuestButtonOpensTheQuestListOverTheHomeView) {
    Boot();
    ASSERT_EQ(view().selectedPage(), TabPage::Guild);
    TapObject(view().btnQuest.get());
    QuestPopup* quests = popups().quest.get();
    EXPECT_TRUE(Shown(quests));
    EXPECT_TRUE(view().IsModalHeld() || view().IsLocked());
    Close(quests, quests->btnClose.get());
    ExpectViewUsable(TabPage::Equip);
}

TEST_F(HomeWiringTest, AreaDropButtonShowsTheSelectedAreasDrops) {
    Boot();
    ASSERT_EQ(view().selectedPage(), TabPage::Guild);
    // The button is usable once the area was cleared; a first-run player has cleared none.
    ASSERT_TRUE(view().btnAreaDrop->gameObject()->activeInHierarchy());
    view().btnAreaDrop->IsInteractable(true);
    TapObject(view().btnAreaDrop.get());
    AreaDropPopup* drops = popups().areaDrop.get();
    EXPECT_TRUE(Shown(drops));
    Close(drops, drops->btnClose.get());
    ExpectViewUsable(TabPage::Shop);
}

TEST_F(HomeWiringTest, AvatarButtonOpensTheAvatarPopup) {
    Boot();
    TapTab(TabPage::Equip);
    TapObject(view().btnAvatar.get());
    AvatarPopup* avatar = popups().avatar.get();
    EXPECT_TRUE(Shown(avatar));
    Close(avatar, avatar->btnClose.get());
    ExpectViewUsable(TabPage::Guild);
}

TEST_F(HomeWiringTest, UndoneRunStartGivesThePaidStartBuffGemsBack) {
    Boot();
    UserModel::Instance().AddFreeGem(500);
    presenter().RefreshHomeDatas();
    const int64_t gems = UserModel::Instance().GetUser().free_gem;
    const int32_t stamina = StaminaModel::Instance().NowStaminaInfo().staminaNow;

    // The daily start offers the start buff.
    TapObject(view().btnDailyPlay.get());
    StartBuffPopup* buff = popups().startBuff.get();
    ASSERT_TRUE(Shown(buff));
    // Paid with gems: taken at once.
    wiring().shop()->OnSelectBuff(buff, StartBuffPopup::PayType::UseGem);
    ASSERT_GT(wiring().shop()->buffGemsPaid(), 0);
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, gems - wiring().shop()->buffGemsPaid());

    // The run starts, but no play scene answers: the switch is undone.
    const int failures = presenter().playFailures();
    presenter().StartExplore(*AreaStageModel::Instance().GetMasterArea(view().GetSelectedArea().m_area.area_id),
                             AppDef::RunMode::Daily, AppDef::AdBuff::None);
    for (int i = 0; i < 600 && SceneLoader::Instance()->IsLoading(); ++i) Frames();
    Seconds(0.2);
    ASSERT_EQ(presenter().playFailures(), failures + 1);
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, gems);
    EXPECT_EQ(StaminaModel::Instance().NowStaminaInfo().staminaNow, stamina);
    EXPECT_EQ(wiring().shop()->buffGemsPaid(), 0);
    EXPECT_FALSE(view().IsLocked());
    // The gems given back are saved.
    hometest::ResetSingletons();
    DBModel::Instance().StepMasterLoadingToEnd();
    ASSERT_TRUE(DBModel::Instance().Load(true));
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, gems);
}

}  // namespace
