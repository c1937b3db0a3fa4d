// The home presenter's view events: a run start whose switch is undone, resuming and deleting a
// suspended run, taking a piece off and putting it on again (with and without a free slot), and
// a model error inside a handler.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "home_test_support.h"
#include "screens/home/home_presenter_wiring.h"
#include "shell/app_res.h"

using hometest::HomeFixture;
using hometest::RecordingCharacter;
using TabPage = HomeView::TabPage;

namespace {

// Drives the booted home scene by tapping its widgets or calling presenter handlers, then compares
// the models, the view and the save. SetUp prepares the save before a test boots the scene, and a
// test that plants a suspended run does so before Boot as well. Where a recording character is
// used, it goes in after Boot and logs what reaches the character. Scene switches get undone in
// these tests, so a run start is judged by what it leaves behind. Rereading from storage tells a
// persisted change from one held only in memory.
class HomeEventsTest : public HomeFixture {
public:
    void SetUp() override {
        HomeFixture::SetUp();
        PrepareSave(kMorning - 60);
    }

    // Returns the raw file, opened in binary mode so that no newline translation alters it. A file
    // that cannot be opened yields an empty string, so a caller has to check for emptiness before
    // comparing two results.
    std::string SaveBytes() const {
        std::ifstream in(SavePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads the save file into fresh models (the scene is ended first).
    void ReloadSave() {
        engine.Reset();
        engine::TweenManager::Instance().KillAll(false);
        hometest::ResetSingletons();
        // The reset leaves a new DBModel, so its master data is stepped in before the player's
        // save is loaded. A failed ASSERT here returns only from this helper; the calling test
        // carries on.
        DBModel::Instance().StepMasterLoadingToEnd();
        ASSERT_TRUE(DBModel::Instance().Load(true));
    }
    // Runs frames until the scene loader is idle again (a switch was undone or done).
    void WaitForSwitch() {
        // The cap of 600 rounds keeps a switch that never finishes from hanging the test; the
        // caller's checks on the failure count and the lock then report it.
        for (int i = 0; i < 600 && SceneLoader::Instance()->IsLoading(); ++i) Frames();
        Seconds(0.2);
    }
    // Confirms the popup that asks about a piece.
    void ConfirmOk() {
        ConfirmPopup* popup = presenter().confirmPopup.get();
        ASSERT_TRUE(popup->IsVisible());
        Seconds(0.4);
        TapObject(popup->btnOk.get());
        EXPECT_FALSE(popup->IsVisible());
    }
    // These tests take the presenter's confirmation path, which answers a piece when the scene has
    // no equipment detail popup.
    static void WithoutDetailPopup() {
        // Given to Boot as a hook. It reaches through the presenter's wiring, so it can only run
        // once the popups are wired.
        engine::DestroyImmediate(presenter().wiring->popups().equipDetail->gameObject());
    }
    static const DBMArea& Area(int id) {
        // The static holds one area at a time: the next call overwrites what an earlier reference
        // points to, so callers copy the result.
        static std::optional<DBMArea> area;
        area = AreaStageModel::Instance().GetMasterArea(id);
        return *area;
    }
};

TEST_F(HomeEventsTest, UndoneRunStartGivesTheStaminaBackAndTheCharacterMovesAgain) {
    Boot();
    RecordingCharacter* chara = UseRecordingCharacter();
    const int32_t before = StaminaModel::Instance().NowStaminaInfo().staminaNow;
    const DBMArea area = Area(2);
    // With a free area the spend and the refund would look the same, and the checks below would
    // prove nothing.
    ASSERT_GT(area.stamina, 0);
    presenter().StartExplore(area, AppDef::RunMode::Daily, AppDef::AdBuff::None);
    // No frame has run since StartExplore returned, so the spend, the pause and the lock all have
    // to happen inside that call.
    EXPECT_EQ(StaminaModel::Instance().NowStaminaInfo().staminaNow, before - area.stamina);
    EXPECT_TRUE(chara->paused);
    EXPECT_TRUE(view().IsLocked());
    WaitForSwitch();
    EXPECT_EQ(presenter().playRequests(), 1);
    EXPECT_EQ(presenter().playFailures(), 1);
    EXPECT_EQ(StaminaModel::Instance().NowStaminaInfo().staminaNow, before);
    EXPECT_FALSE(chara->paused);
    EXPECT_FALSE(view().IsLocked());
    // Only the leading digits are compared: for 30 stamina the label has to start with "30",
    // whatever follows.
    EXPECT_EQ(view().pnlStamina->txtState->text().substr(0, std::to_string(before).size()), std::to_string(before));
    // The refund has to be in the file too; otherwise the player would lose the stamina at the
    // next launch.
    ReloadSave();
    EXPECT_EQ(StaminaModel::Instance().NowStaminaInfo().staminaNow, before);
}

TEST_F(HomeEventsTest, ResumeSpendsNoStaminaAndAnUndoneSwitchUnlocks) {
    QuitSaveData quit;
    quit.version = QuitSaveData::Version;
    quit.isExist = true;
    quit.areaId = 1;  // the tutorial area: resuming counts the explore quest all the same
    quit.stageNo = 2;
    ASSERT_TRUE(AppModel::Instance().SaveQuitData(quit));
    // Drops the models that hold the record in memory, so the scene has to find the suspended run
    // in storage.
    hometest::ResetSingletons();
    Boot();
    ASSERT_TRUE(view().IsExistSuspendGame());
    const int32_t before = StaminaModel::Instance().NowStaminaInfo().staminaNow;
    TapObject(view().btnResume.get(), 0.3);
    EXPECT_EQ(presenter().playRequests(), 1);
    EXPECT_TRUE(view().IsLocked());
    EXPECT_EQ(StaminaModel::Instance().NowStaminaInfo().staminaNow, before);
    WaitForSwitch();
    EXPECT_EQ(presenter().playFailures(), 1);
    EXPECT_FALSE(view().IsLocked());
    // Checked a second time because undoing a resume must not refund what was never spent; that
    // would leave more than before.
    EXPECT_EQ(StaminaModel::Instance().NowStaminaInfo().staminaNow, before);
}

TEST_F(HomeEventsTest, DeletingTheSuspendedRunClearsTheRecordAndTheOffer) {
    QuitSaveData quit;
    quit.version = QuitSaveData::Version;
    quit.isExist = true;
    quit.areaId = 2;
    quit.stageNo = 2;
    ASSERT_TRUE(AppModel::Instance().SaveQuitData(quit));
    hometest::ResetSingletons();
    Boot();
    ASSERT_TRUE(view().IsExistSuspendGame());
    TapObject(view().btnDeletePlay.get());
    EXPECT_FALSE(view().IsExistSuspendGame());
    EXPECT_TRUE(Shown(view().pnlArea.get()));
    EXPECT_FALSE(AppModel::Instance().IsExistSuspendGame());
    // A new AppModel that loads the quit data itself shows that the deletion was stored, not just
    // applied in memory.
    AppModel::ResetInstanceForTests();
    AppModel::Instance().LoadQuitData();
    EXPECT_FALSE(AppModel::Instance().IsExistSuspendGame());
}

TEST_F(HomeEventsTest, WeaponTakenOffAndPutOnAgainRefreshesSlotsInventoryCharacterAndSave) {
    Boot(WithoutDetailPopup);
    RecordingCharacter* chara = UseRecordingCharacter();
    TapTab(TabPage::Equip);
    const DBTAvatar avatar = AvatarModel::Instance().GetAvatar();
    ASSERT_GT(avatar.weapon1_equip_uid, 0);
    const int64_t uid = avatar.weapon1_equip_uid;

    // Take it off.
    TapObject(view().btnEquipWeapon1.get());
    const std::string name = AppText::GetStr(*EquipmentModel::Instance().GetMasterEquipment(
                                                  EquipmentModel::Instance().GetEquipment(uid)->equipment_id)->name_key);
    EXPECT_EQ(presenter().confirmPopup->lblMesasge->text(), AppRes::ToFormat(AppRes::Str::msg_confirm_unset, name));
    ConfirmOk();
    // A uid of 0 on the avatar marks an empty slot, and slot 0 on the piece marks it as lying in
    // the inventory; both sides have to change together.
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon1_equip_uid, 0);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(uid)->slot, 0);
    EXPECT_FALSE(view().btnEquipWeapon1->IsUniqueEquipment());
    EXPECT_FALSE(view().btnEquipWeapon1->caption()->gameObject()->activeSelf());
    ASSERT_EQ(chara->weaponCalls.size(), 1u);
    EXPECT_EQ(chara->weaponCalls[0], "unset 1");
    // Looks the row up by uid after the change. The list may hold null buttons and buttons without
    // a piece, hence the guards.
    EquipButton* row = nullptr;
    for (const auto& b : view().pnlEquipInventory->equipButtons())
        if (b && b->GetEquipment() && b->GetEquipment()->equipment_uid == uid) row = b.get();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(view().IsLocked());

    // Put it on again from the inventory.
    TapObject(row);
    EXPECT_EQ(presenter().confirmPopup->lblMesasge->text(), AppRes::ToFormat(AppRes::Str::msg_confirm_equip, name));
    ConfirmOk();
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon1_equip_uid, uid);
    EXPECT_TRUE(view().btnEquipWeapon1->IsUniqueEquipment());
    EXPECT_EQ(chara->weaponCalls.size(), 2u);
    // Inactive buttons are skipped, since only the visible rows count as listed. A worn piece must
    // not be offered in the inventory as well.
    for (const auto& b : view().pnlEquipInventory->equipButtons())
        if (b && b->gameObject()->activeSelf()) { EXPECT_NE(b->GetEquipment()->equipment_uid, uid); }
    ReloadSave();
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon1_equip_uid, uid);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(uid)->slot, 1);
}

TEST_F(HomeEventsTest, WeaponWithNoFreeSlotAsksForOneAndReplacesThePickedPiece) {
    Boot();
    RecordingCharacter* chara = UseRecordingCharacter();
    // Both weapon slots filled, then one more weapon in the inventory.
    DBTAvatar avatar = AvatarModel::Instance().GetAvatar();
    // Fills the second slot only when the save left it empty. A free slot takes the piece
    // directly, without asking.
    if (avatar.weapon2_equip_uid == 0) {
        const DBTEquipment second = EquipmentModel::Instance().AddEquip(1301, 1);
        presenter().OnActionEquipment(HomePresenter::EquipAction::Equip, second);
    }
    avatar = AvatarModel::Instance().GetAvatar();
    ASSERT_GT(avatar.weapon1_equip_uid, 0);
    ASSERT_GT(avatar.weapon2_equip_uid, 0);
    const DBTEquipment third = EquipmentModel::Instance().AddEquip(1302, 1);
    TapTab(TabPage::Equip);
    // Forgets the calls made while the slots were filled, so the count below covers the
    // replacement alone.
    chara->weaponCalls.clear();
    const int parts = chara->avatar.partsSet;

    presenter().OnActionEquipment(HomePresenter::EquipAction::Equip, third);
    // The visible guard means the handler is waiting for a slot to be picked; nothing has been
    // replaced yet.
    ASSERT_TRUE(Shown(view().pnlUIGuard.get()));
    TapObject(view().btnEquipWeapon2.get());
    EXPECT_FALSE(Shown(view().pnlUIGuard.get()));
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon2_equip_uid, third.equipment_uid);
    // The local avatar is a copy from before the swap, so it still names the piece that was pushed
    // out.
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(avatar.weapon2_equip_uid)->slot, 0);  // back to the inventory
    EXPECT_EQ(view().btnEquipWeapon2->GetEquipment()->equipment_uid, third.equipment_uid);
    // Replacing a weapon reaches the character as one call, not as an unset followed by a set, and
    // leaves its other avatar parts alone.
    EXPECT_EQ(chara->weaponCalls.size(), 1u);
    EXPECT_EQ(chara->avatar.partsSet, parts);
    bool listed = false;
    for (const auto& b : view().pnlEquipInventory->equipButtons())
        if (b && b->GetEquipment() && b->GetEquipment()->equipment_uid == avatar.weapon2_equip_uid) listed = true;
    EXPECT_TRUE(listed);

    // Choosing no slot changes nothing.
    const DBTAvatar now = AvatarModel::Instance().GetAvatar();
    presenter().OnActionEquipment(HomePresenter::EquipAction::Equip, EquipmentModel::Instance().AddEquip(1303, 1));
    // Tapping the guard itself instead of a slot cancels the question; the new piece stays unworn
    // and the lock is released.
    TapObject(view().pnlUIGuard.get());
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon1_equip_uid, now.weapon1_equip_uid);
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon2_equip_uid, now.weapon2_equip_uid);
    EXPECT_FALSE(view().IsLocked());
}

TEST_F(HomeEventsTest, ModelErrorInAHandlerIsUndoneAndLeavesTheViewAndTheSaveAlone) {
    Boot(WithoutDetailPopup);
    TapTab(TabPage::Equip);
    const DBTAvatar avatar = AvatarModel::Instance().GetAvatar();
    const int64_t uid = avatar.weapon1_equip_uid;
    ASSERT_GT(uid, 0);
    // Taken before the failing action. The emptiness check matters, as two unreadable files would
    // compare equal later.
    const std::string saved = SaveBytes();
    ASSERT_FALSE(saved.empty());
    TapObject(view().btnEquipWeapon1.get());
    ASSERT_TRUE(presenter().confirmPopup->IsVisible());
    // The avatar record goes missing before the answer: taking the piece off then fails.
    DBModel::Instance().dbTAvatarCache().Delete(avatar);
    ConfirmOk();
    // The error is caught and counted in the presenter instead of reaching the test. The popup
    // still closes and the view unlocks, so the player is not stuck.
    EXPECT_EQ(presenter().handlerErrors(), 1);
    EXPECT_FALSE(view().IsLocked());
    EXPECT_EQ(SaveBytes(), saved);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(uid)->slot, 1);  // the piece is still worn
    EXPECT_TRUE(presenter().isActiveAndEnabled());
    // Changing the page shows that the presenter still answers input after the error.
    TapTab(TabPage::Guild);
    EXPECT_EQ(view().selectedPage(), TabPage::Guild);
}

}  // namespace
