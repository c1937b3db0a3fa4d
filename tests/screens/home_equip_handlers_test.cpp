// The home screen's equipment handlers with the real popups, models and save file, the home view
// replaced by counting fakes (save, refresh, error log) and the advertisement bridge by a fake:
// enhance, purge, merge, crafting and its time cuts and collection each change the decoded save
// exactly as the models say, and the faults of the old behaviour end in the sound one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screens/home/home_equip_handlers.h"
#include "equip_test_support.h"

using namespace equiptest;
using Slot = DBTEquipment::EquipSlot;
using QuestType = DBMQuest::QuestType;

namespace {

// Stands in for the platform's advertisement layer. ShowRewardAD doesn't run its callback but
// keeps it, so a test decides when the advertisement ends and whether it earned the reward by
// calling pending(true) or pending(false).
class FakeAdBridge : public AdBridge {
public:
    bool canPlay = true;
    // The callback of the latest advertisement asked for. Calling it does not empty it, so a test
    // that wants to see that no new advertisement was requested must first set it to nullptr.
    std::function<void(bool)> pending;
    std::vector<DBTAdTime::AdType> shown;
    bool GetCanPlayAD(DBTAdTime::AdType, bool) override { return canPlay; }
    void PlayAD(DBTAdTime::AdType, bool) override {}
    void ShowRewardAD(DBTAdTime::AdType type, std::function<void(bool)> cb) override {
        shown.push_back(type);
        pending = std::move(cb);
    }
};

// The user tables as the save file holds them, read back by a data store of their own.
struct Decoded {
    // These are copies taken when the file was read. A later change in the game needs another
    // ReadSave() to become visible.
    DBTUser user;
    std::vector<DBTEquipment> equipments;
    std::map<int32_t, int32_t> items;
    std::map<int32_t, DBTCraft> crafts;
    std::map<int32_t, DBTQuest> quests;
    DBTAvatar avatar;
    // The id counter of the equipment table as saved. It equals the id given to the newest piece,
    // which lets a test check that a new id came from the counter.
    int64_t counter = 0;

    // Gives nullopt for a piece that is not in the save, so tests use the result as an existence
    // check as well as for reading fields.
    std::optional<DBTEquipment> Equip(int64_t uid) const {
        for (const DBTEquipment& e : equipments)
            if (e.equipment_uid == uid) return e;
        return std::nullopt;
    }
    // A set folds duplicates together. Comparing its size with equipments.size() therefore shows
    // whether two pieces share an id.
    std::set<int64_t> Uids() const {
        std::set<int64_t> s;
        for (const DBTEquipment& e : equipments) s.insert(e.equipment_uid);
        return s;
    }
    // An item without a row counts as 0, so callers need not tell "never owned" from "used up".
    int32_t Item(int32_t id) const { return items.count(id) ? items.at(id) : 0; }
    // How far the quests of one type (a daily and a lasting one) have counted: the most of them.
    int32_t QuestProgress(QuestType type) const {
        // Taking the highest count instead of the sum keeps one action readable as 1: if a daily
        // and a lasting quest both advance from 0 to 1, the result is 1, not 2. Quests without a
        // saved row are skipped, so 0 also means that nothing was recorded.
        int32_t most = 0;
        // The quest definitions come from the shared data model, since they are master data. Only
        // the counts looked up in quests come from the save file.
        for (const DBMQuest& q : DBModel::Instance().dbMQuestCache().GetAllRecords())
            if (q.quest_type == static_cast<int32_t>(type) && quests.count(q.quest_id))
                most = std::max(most, quests.at(q.quest_id).count);
        return most;
    }
};

// Loads the file into a DBModel separate from the shared instance. A change that the handlers made
// in memory but did not save stays invisible here, which is what makes the checks on Decoded prove
// a real save.
Decoded ReadSave() {
    DBModel fresh;
    EXPECT_TRUE(fresh.Load(true)) << "the save file reads back";
    Decoded d;
    // An empty user table yields a default record, so a missing row shows up as a failed value
    // check in the test and not as a bad access.
    d.user = fresh.dbTUserCache().GetFirst().value_or(DBTUser{});
    d.equipments = fresh.dbTEquipmentCache().GetAllRecords();
    for (const DBTItem& i : fresh.dbTItemCache().GetAllRecords()) d.items[i.item_id] = i.count;
    for (const DBTCraft& c : fresh.dbTCraftCache().GetAllRecords()) d.crafts[c.craft_id] = c;
    for (const DBTQuest& q : fresh.dbTQuestCache().GetAllRecords()) d.quests[q.quest_id] = q;
    d.avatar = fresh.dbTAvatarCache().GetFirst().value_or(DBTAvatar{});
    d.counter = fresh.dbTEquipmentCache().nowKey();
    return d;
}

// Connects the handlers to the real popups of the base fixture and to counters in place of the
// home view. Tests act through taps or by calling a handler directly, then compare the counters
// and the decoded save.
struct HandlersTest : EquipPopupsFixture {
    FakeAdBridge ads;
    int saves = 0;
    int refreshes = 0;
    std::vector<std::string> errors;
    // Held by pointer because the handlers can be built only after the popups are loaded, and must
    // go before the fixture is torn down.
    std::unique_ptr<HomeEquipHandlers> handlers;

    void SetUp() override {
        EquipPopupsFixture::SetUp();
        LoadEquipPopups();
        // The model keeps the address of a member of this fixture, so TearDown has to take it back
        // before the fixture dies.
        AdModel::Instance().SetBridge(&ads);
        HomeEquipContext ctx;
        ctx.detailPopup = detail;
        ctx.purgePopup = purge;
        ctx.mergePopup = merge;
        ctx.craftListPopup = list;
        ctx.craftPopup = craft;
        ctx.craftMaterialPopup = selector;
        // Counts the request and then really writes the file. Saves made by calling DBModel
        // directly, as SetUp and some tests do, don't raise the counter, so it shows only what the
        // handlers asked for.
        ctx.save = [this] {
            ++saves;
            return DBModel::Instance().Save();
        };
        ctx.refreshHome = [this] { ++refreshes; };
        ctx.logError = [this](const std::string& e) { errors.push_back(e); };
        // The callbacks in the context capture this fixture, so the handlers must not outlive it.
        handlers = std::make_unique<HomeEquipHandlers>(std::move(ctx));
        handlers->Bind();
        // A first save, so that every test reads back a file even when nothing is saved later.
        ASSERT_TRUE(DBModel::Instance().Save());
        ui.Frames(1);
    }
    void TearDown() override {
        // The order matters: the handlers go first because they refer to the popups and to this
        // fixture, then the bridge is detached, and the base fixture is torn down last.
        handlers.reset();
        AdModel::Instance().SetBridge(nullptr);
        EquipPopupsFixture::TearDown();
    }
    void OpenDetail(const DBTEquipment& e) {
        // The wait lets the opening of the popup finish before the test taps anything in it.
        detail->ShowEquip(home, e, nullptr);
        ui.Seconds(0.6);
    }
    void OpenCraftList() {
        // The rows are built from the crafts as they are at this moment, so a test must put its
        // craft rows and items in place before calling this.
        list->ShowCraftList(home, CraftModel::Instance().GetEquipCrafts(), true, Gems(), nullptr);
        ui.Seconds(0.6);
    }
    // Finds the row by the equipment it produces. The list owns the panels and rebuilds them after
    // a craft, time cut or collection, so call this again after such a step and do not keep the
    // pointer.
    EquipCraftPanel* Row(int32_t equipmentId) {
        for (const auto& r : list->craftPanels())
            if (r && r->craftInfo() && r->craftInfo()->m_equip.equipment_id == equipmentId) return r.get();
        return nullptr;
    }
    void Tap(UIReactor* r) { TapObjectAndWait(r->gameObject()); }
    // Items for one enhancement of `master`'s material set, `extra` more of each.
    static void GiveEnhanceMaterials(int32_t equipmentId, int32_t extra) {
        // The id must belong to a master record with a material set, because both results are
        // dereferenced unchecked.
        const auto master = EquipmentModel::Instance().GetMasterEquipment(equipmentId);
        const auto mats = EquipmentModel::Instance().GetMasterMaterials(master->material_id);
        // Sets the count to the need plus extra, so one enhancement leaves exactly extra of each
        // item. With a need of 5 and extra 2, the count is 7 before and 2 after.
        for (const DBMMaterial& m : *mats) SetItem(m.item_id, m.item_count + extra);
    }
};

}  // namespace

TEST_F(HandlersTest, EnhanceSpendsCoinsAndMaterialsRaisesTheLevelAndSavesOnce) {
    // The arguments of Add are equipment id, rarity and level, so this piece starts at level 3 and
    // must end at 4.
    const DBTEquipment sword = Add(1303, 3, 3);
    // A bystander whose level must stay 1, which shows that the enhancement touches only the
    // chosen piece.
    const DBTEquipment other = Add(2001, 1, 1);
    GiveEnhanceMaterials(1303, 2);
    const auto master = *EquipmentModel::Instance().GetMasterEquipment(1303);
    const auto mats = *EquipmentModel::Instance().GetMasterMaterials(master.material_id);
    // The cost is looked up by the level before the enhancement, here 3, and must be read before
    // the tap raises it.
    const int32_t cost = EquipmentModel::Instance().GetMasterEquipCost(3)->cost;
    const int64_t coins = Coins();
    OpenDetail(sword);
    ASSERT_TRUE(detail->btnEnhance->IsInteractable());

    Tap(detail->btnEnhance.get());
    EXPECT_EQ(saves, 1);
    EXPECT_GE(refreshes, 1);
    EXPECT_TRUE(errors.empty());
    const Decoded d = ReadSave();
    EXPECT_EQ(d.user.coin, coins - cost);
    // The materials were given with 2 to spare, so 2 left means that the need was taken exactly
    // once.
    for (const DBMMaterial& m : mats) EXPECT_EQ(d.Item(m.item_id), 2) << "item " << m.item_id;
    EXPECT_EQ(d.Equip(sword.equipment_uid)->lv, 4);
    EXPECT_EQ(d.Equip(other.equipment_uid)->lv, 1);
    EXPECT_EQ(d.equipments.size(), 2u);
    EXPECT_EQ(d.QuestProgress(QuestType::EnhanceEquipment), 1);
    // The popup shows the new level and stays open.
    EXPECT_EQ(detail->txtLevel->text(), "4/30");
    EXPECT_EQ(detail->equipment()->lv, 4);
    EXPECT_TRUE(detail->IsVisible());

    // A piece gone behind the popup's back: the error is logged, nothing saved, the popup usable.
    DBModel::Instance().dbTEquipmentCache().Delete(sword);
    // The popup still holds its own record of the deleted piece, so the tap reaches the handler
    // with an id the model no longer knows.
    Tap(detail->btnEnhance.get());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(detail->IsLocked());
}

TEST_F(HandlersTest, PurgeCountsItsQuestOnlyWhenCarriedOutAndPaysTheRefund) {
    const DBTEquipment piece = Add(1303, 3, 4);
    // Same equipment, rarity and level as the first piece, so only the unique id can tell them
    // apart. A purge that matched on anything else could remove the wrong one.
    const DBTEquipment keep = Add(1303, 3, 4);
    // Worked out while the piece still exists, since the calculation looks it up by its id.
    const PurgeRefund refund = EquipmentModel::Instance().CalcPurgeRefund(piece.equipment_uid);
    const int64_t coins = Coins();
    OpenDetail(piece);

    // Opened and cancelled: nothing changes, not even the purge quest.
    Tap(detail->btnPurge.get());
    ASSERT_TRUE(purge->IsVisible());
    EXPECT_TRUE(detail->IsLocked()) << "the purge popup is modal over the detail popup";
    ASSERT_FALSE(purge->materialPanels().empty());
    Tap(purge->btnClose.get());
    ui.Seconds(0.6);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(EquipmentModel::Instance().GetEquipment(piece.equipment_uid));
    // Quest progress would also read 0 if there were no quests at all, so their presence is
    // checked before the zero below is relied on.
    ASSERT_FALSE(QuestModel::Instance().GetQuests().empty());
    // Written directly because a cancelled purge saves nothing, and the file would otherwise still
    // hold the state from SetUp. This save bypasses the counter, which is why exactly 1 is
    // expected after the real purge.
    DBModel::Instance().Save();
    EXPECT_EQ(ReadSave().QuestProgress(QuestType::PurgeEquipment), 0) << "a cancelled purge counts nothing";

    // Decided: the piece goes, the refund is paid, the quest counts once, the detail closes.
    Tap(detail->btnPurge.get());
    Tap(purge->btnDecide.get());
    ui.Seconds(0.8);
    EXPECT_EQ(saves, 1);
    EXPECT_GE(refreshes, 1);
    EXPECT_FALSE(detail->IsVisible());
    const Decoded d = ReadSave();
    EXPECT_FALSE(d.Equip(piece.equipment_uid));
    EXPECT_TRUE(d.Equip(keep.equipment_uid));
    EXPECT_EQ(d.user.coin, coins + refund.sell_coin);
    // Compares whole counts and not gains, so it depends on the test starting with none of the
    // refunded items.
    for (const RefundItem& r : refund.purge_materials) EXPECT_EQ(d.Item(r.item_id), r.item_count);
    EXPECT_EQ(d.QuestProgress(QuestType::PurgeEquipment), 1);
}

TEST_F(HandlersTest, AWornPieceIsNeverPurgedNorUsedUpByACraft) {
    const DBTEquipment worn = Wear(Add(1302, 2, 5), Slot::Weapon1);
    ASSERT_EQ(worn.slot, 1);
    // A purge asked for a stale record of a piece that is worn now.
    DBTEquipment stale = worn;
    // The copy has the same id but claims to be unworn. The refusal must therefore come from
    // looking up the current piece, not from the slot in the record passed in.
    stale.slot = 0;
    handlers->OnPurge(stale);
    ui.Seconds(0.6);
    EXPECT_FALSE(purge->IsVisible());
    EXPECT_EQ(errors.size(), 1u);

    // A craft told to use the worn piece refuses and changes nothing.
    SetItem(118, 10);
    // The recipe takes 4 of item 118 and 2 of item 116, so 10 of each is plenty and a lack of
    // materials cannot be the reason for the refusal.
    SetItem(116, 10);
    // Called directly because the selector never offers a worn piece, so this case cannot be
    // reached by tapping.
    handlers->OnCraft({worn.equipment_uid}, CraftOf(1305));
    EXPECT_EQ(saves, 0);
    // The error list is not cleared between the steps: one entry from the purge and one from the
    // craft.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(EquipmentModel::Instance().GetEquipment(worn.equipment_uid));
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon1_equip_uid, worn.equipment_uid);
    EXPECT_FALSE(CraftOf(1305).IsCraftingNow());
}

TEST_F(HandlersTest, MergeRaisesTheMainRemovesThePartnerAndRefreshesTheCharacter) {
    // Two Uncommon copies merge into a Rare one, which the rarity quest counts.
    const DBTEquipment main = Add(1301, 2, 6);
    // The partner is worn on purpose, so that the merge also has to empty the avatar's weapon
    // slot.
    const DBTEquipment worn = Wear(Add(1301, 2, 2), Slot::Weapon1);
    const DBTEquipment other = Add(2001, 1, 1);
    merge->ShowMergeEquipments(home, EquipmentModel::Instance().GetMergeEquipments(), nullptr);
    ui.Seconds(0.6);
    // Only the two alike pieces are listed. The single piece of equipment 2001 has no partner to
    // merge with.
    ASSERT_EQ(merge->equipButtons().size(), 2u);
    for (const auto& b : merge->equipButtons())
        Tap(b.get());  // the main pick first (the older piece), then its worn partner
    ASSERT_TRUE(merge->selectedMainEquip() && merge->selectedSubEquip());
    // Both ids are copied now because the popup clears its selection once the merge is done.
    const int64_t mainUid = merge->selectedMainEquip()->equipment_uid;
    const int64_t subUid = merge->selectedSubEquip()->equipment_uid;
    Tap(merge->btnDecide.get());
    // The merge is saved at once, while the popup stays locked to show the result. Closing the
    // game during the display would not lose it.
    EXPECT_TRUE(merge->IsLocked());
    EXPECT_EQ(saves, 1);
    // Remembered so that the refresh after the display can be told from the one made at the
    // decision.
    const int refreshesAtDecide = refreshes;
    EXPECT_GE(refreshesAtDecide, 1) << "quest badges and the character change at once";

    const Decoded d = ReadSave();
    EXPECT_EQ(d.Equip(mainUid)->rarity, 3);
    EXPECT_FALSE(d.Equip(subUid));
    EXPECT_TRUE(d.Equip(other.equipment_uid));
    EXPECT_EQ(d.Uids(), (std::set<int64_t>{mainUid, other.equipment_uid})) << "only the partner is gone";
    EXPECT_EQ(d.QuestProgress(QuestType::MergeEquipment), 1);
    EXPECT_EQ(d.QuestProgress(QuestType::GetRarityEquipment), 1);
    // Confirms that the first tap chose the main piece and the second its partner. The slot check
    // that follows means something only if the worn piece was the one used up.
    ASSERT_EQ(mainUid, main.equipment_uid);
    ASSERT_EQ(subUid, worn.equipment_uid);
    EXPECT_EQ(d.avatar.weapon1_equip_uid, 0) << "the worn partner left its slot";

    // The merged piece fades in, stays, then the list is rebuilt and the popup is usable again.
    ui.Seconds(1.7);
    EXPECT_GT(refreshes, refreshesAtDecide) << "the home view refreshes once the merged piece was shown";
    EXPECT_FALSE(merge->IsLocked());
    EXPECT_FALSE(merge->pnlResult->IsVisible());
    EXPECT_TRUE(merge->equipButtons().empty());
    EXPECT_FALSE(merge->selectedMainEquip());
    EXPECT_EQ(merge->doneAction, EquipMergePopup::MergeAction::Decide);
    EXPECT_TRUE(errors.empty());
}

TEST_F(HandlersTest, AMergeTheModelRefusesUnlocksThePopupAndLogs) {
    Add(1301, 1, 6);
    const DBTEquipment sub = Add(1301, 1, 2);
    merge->ShowMergeEquipments(home, EquipmentModel::Instance().GetMergeEquipments(), nullptr);
    ui.Seconds(0.6);
    for (const auto& b : merge->equipButtons()) Tap(b.get());
    // The partner disappears before the decision reaches the model.
    DBModel::Instance().dbTEquipmentCache().Delete(sub);
    // The popup still has both pieces selected, so the decision goes through to the model, which
    // then fails to find the partner.
    Tap(merge->btnDecide.get());
    EXPECT_FALSE(merge->IsLocked()) << "the popup is usable again";
    ASSERT_EQ(errors.size(), 1u);
    // The test searches for this text inside the logged message, so rewording the model's error
    // breaks it.
    EXPECT_NE(errors[0].find("sub equip not found"), std::string::npos) << errors[0];
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(merge->selectedMainEquip());
    // One piece is left and it has no partner, so there is nothing to offer.
    EXPECT_TRUE(merge->equipButtons().empty()) << "rebuilt from what is owned now";
    Tap(merge->btnClose.get());
    ui.Seconds(0.6);
    EXPECT_FALSE(merge->IsVisible());
}

TEST_F(HandlersTest, CraftOffersNeitherWornNorPlacedPiecesSpendsTheChosenOneAndRefreshes) {
    const DBTEquipment a = Add(1302, 2, 3);
    const DBTEquipment worn = Wear(Add(1302, 3, 9), Slot::Weapon1);
    const DBTEquipment c = Add(1302, 2, 1);
    const DBTEquipment low = Add(1302, 1, 1);  // below the rarity asked
    SetItem(118, 10);
    SetItem(116, 3);
    // Together with the materials above, this makes the craft button of the row usable, as is
    // checked after the list opens.
    SetItem(CraftOf(1305).m_craft.unlock_item_id, 1);
    OpenCraftList();
    EquipCraftPanel* row = Row(1305);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->btnCraft->IsInteractable());
    Tap(row->btnCraft.get());
    ASSERT_TRUE(craft->IsVisible());
    ASSERT_EQ(craft->equipSlots().size(), 1u);
    // The items suffice already, but the decision stays disabled until a piece is placed in the
    // equipment slot.
    EXPECT_FALSE(craft->btnDecide->IsInteractable());

    Tap(craft->equipSlots()[0].get());
    ASSERT_TRUE(selector->IsVisible());
    std::vector<int64_t> offered;
    for (const auto& b : selector->equipButtons()) offered.push_back(b->GetEquipment()->equipment_uid);
    // The order is checked as well as the content, because the tap that follows picks the first
    // button and the test then expects piece a to be gone.
    EXPECT_EQ(offered, (std::vector<int64_t>{a.equipment_uid, c.equipment_uid})) << "no worn piece, none too rare";
    (void)low;
    Tap(selector->equipButtons()[0].get());
    ui.Seconds(0.6);
    EXPECT_TRUE(craft->btnDecide->IsInteractable());
    const int refreshesBefore = refreshes;
    Tap(craft->btnDecide.get());
    ui.Seconds(0.6);
    EXPECT_EQ(saves, 1);
    EXPECT_GT(refreshes, refreshesBefore) << "slots, inventory and character refresh after a craft";
    EXPECT_TRUE(errors.empty());

    const Decoded d = ReadSave();
    EXPECT_FALSE(d.Equip(a.equipment_uid));
    EXPECT_TRUE(d.Equip(worn.equipment_uid));
    EXPECT_TRUE(d.Equip(c.equipment_uid));
    EXPECT_EQ(d.avatar.weapon1_equip_uid, worn.equipment_uid);
    // 10 minus the 4 needed leaves 6, and for item 116 below, 3 minus 2 leaves 1.
    EXPECT_EQ(d.Item(118), 6);
    EXPECT_EQ(d.Item(116), 1);
    const int32_t craftId = CraftOf(1305).m_craft.craft_id;
    ASSERT_TRUE(d.crafts.count(craftId));
    EXPECT_EQ(d.crafts.at(craftId).state, static_cast<int32_t>(DBTCraft::CraftState::Crafting));
    // craft_time is in minutes and craft_ut in seconds, so a craft of 30 minutes ends 1800 seconds
    // from now. The widening to 64 bits comes before the multiplication so that it cannot
    // overflow. The exact match needs NowSlot() to give the same value as when the craft began.
    EXPECT_EQ(d.crafts.at(craftId).craft_ut, NowSlot() + int64_t{CraftOf(1305).m_craft.craft_time} * 60);
    // The list was rebuilt from the models: the row now shows the running craft.
    ASSERT_NE(Row(1305), nullptr);
    // The row is looked up again because the rebuild replaced the earlier panel.
    EXPECT_TRUE(Row(1305)->pnlComplete->IsVisible());
}

TEST_F(HandlersTest, APiecePlacedInOneSlotIsNotOfferedForAnother) {
    const DBTEquipment a = Add(1302, 2, 3);
    const DBTEquipment b = Add(1302, 2, 4);
    // A recipe of two slots of one equipment.
    CraftInfo twin = CraftOf(1305);
    // Doubles the first material, which is the equipment one, so the popup shows two slots that
    // accept the same pieces.
    twin.craftMats.insert(twin.craftMats.begin(), twin.craftMats.front());
    craft->ShowCraft(home, twin, nullptr);
    ui.Seconds(0.6);
    ASSERT_EQ(craft->equipSlots().size(), 2u);
    Tap(craft->equipSlots()[0].get());
    ASSERT_EQ(selector->equipButtons().size(), 2u);
    Tap(selector->equipButtons()[0].get());
    ui.Seconds(0.6);
    Tap(craft->equipSlots()[1].get());
    // Piece a now sits in the first slot, so of the two pieces only b remains for the second.
    ASSERT_EQ(selector->equipButtons().size(), 1u);
    EXPECT_EQ(selector->equipButtons()[0]->GetEquipment()->equipment_uid, b.equipment_uid);
    // Closed without a choice, so the second slot stays empty and b is still free for the first
    // slot's list below.
    Tap(selector->btnClose.get());
    ui.Seconds(0.6);
    // The first slot still offers its own piece (pressing it again empties the slot).
    Tap(craft->equipSlots()[0].get());
    std::vector<int64_t> offered;
    for (const auto& btn : selector->equipButtons()) offered.push_back(btn->GetEquipment()->equipment_uid);
    EXPECT_EQ(offered, (std::vector<int64_t>{a.equipment_uid, b.equipment_uid}));
    EXPECT_TRUE(selector->equipButtons()[0]->IsSelected());
    // The rule asked directly, without a popup: two pieces fit, a is passed as already placed, and
    // one candidate is left.
    EXPECT_EQ(HomeEquipHandlers::CraftCandidates(1302, 2, 0, {a.equipment_uid}).size(), 1u);
}

TEST_F(HandlersTest, TimeCutsChargeGemsOrAWatchedAdvertisementAndNothingElse) {
    const int32_t craftId = CraftOf(1305).m_craft.craft_id;
    // Upsert replaces the row of this craft, so each call starts a running craft afresh with rest
    // seconds to go, whatever the step before left behind.
    auto startCraft = [&](int64_t rest) {
        DBTCraft row = DBTCraft::CreateById(craftId);
        row.state = static_cast<int32_t>(DBTCraft::CraftState::Crafting);
        row.craft_ut = NowSlot() + rest;
        DBModel::Instance().dbTCraftCache().Upsert(row);
    };
    startCraft(3600);
    const int32_t cost = CraftModel::CalcGemCost(NowSlot() + 3600);
    // The price is the remaining seconds divided by the seconds one gem covers. If a gem covered
    // 600 seconds, 3600 seconds would cost 6 gems.
    EXPECT_EQ(cost, 3600 / AppModel::Instance().CraftCostTime());
    OpenCraftList();
    ASSERT_TRUE(Row(1305)->pnlTimeReduce->IsVisible());
    const int64_t gems = Gems();
    Tap(Row(1305)->btnGemUse.get());
    EXPECT_EQ(saves, 1);
    Decoded d = ReadSave();
    EXPECT_EQ(d.user.free_gem, gems - cost);
    // The end is set one second into the past, not to the present, so the craft is clearly over at
    // the same clock value.
    EXPECT_EQ(d.crafts.at(craftId).craft_ut, NowSlot() - 1);
    EXPECT_TRUE(Row(1305)->IsGetable()) << "the list shows the craft ready";

    // Too few gems: nothing changes.
    startCraft(3600);
    DBTUser poor = UserModel::Instance().GetUser();
    // One gem short is the closest failing amount, so it tests the exact boundary of the price
    // check.
    poor.free_gem = cost - 1;
    DBModel::Instance().dbTUserCache().Upsert(poor);
    // Calls the handler directly, so the refusal is shown to come from the handler's side and not
    // from a disabled button.
    handlers->OnTimeReduction(CraftOf(1305), EquipCraftPanel::PayType::UseGem);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Gems(), cost - 1);
    EXPECT_FALSE(CraftOf(1305).IsGetable());

    // An advertisement not watched to its reward changes nothing; a watched one finishes the craft.
    handlers->OnTimeReduction(CraftOf(1305), EquipCraftPanel::PayType::AdView);
    // A stored callback shows that the advertisement was requested. The craft may change only once
    // this callback reports the reward.
    ASSERT_TRUE(ads.pending);
    ads.pending(false);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(CraftOf(1305).IsGetable());
    handlers->OnTimeReduction(CraftOf(1305), EquipCraftPanel::PayType::AdView);
    ASSERT_TRUE(ads.pending);
    ads.pending(true);
    // One save for the gems earlier and one for the rewarded advertisement. The refused and the
    // unwatched attempts added none.
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(ReadSave().crafts.at(craftId).craft_ut < NowSlot());
    EXPECT_EQ(Gems(), cost - 1) << "an advertisement costs no gems";
    // A cooling-down placement offers nothing.
    ads.canPlay = false;
    // The callback used above is still stored, so it is cleared to make the final check show that
    // no new request came in.
    ads.pending = nullptr;
    startCraft(3600);
    handlers->OnTimeReduction(CraftOf(1305), EquipCraftPanel::PayType::AdView);
    EXPECT_FALSE(ads.pending);
}

TEST_F(HandlersTest, CollectingACraftAddsOneNewPieceWithAFreshIdAndShowsIt) {
    const DBTEquipment before = Add(1301, 1, 1);
    const int32_t craftId = CraftOf(1305).m_craft.craft_id;
    DBTCraft row = DBTCraft::CreateById(craftId);
    row.state = static_cast<int32_t>(DBTCraft::CraftState::Crafting);
    // An end time 10 seconds in the past makes the craft ready to collect without any waiting.
    row.craft_ut = NowSlot() - 10;
    DBModel::Instance().dbTCraftCache().Upsert(row);
    OpenCraftList();
    ASSERT_TRUE(Row(1305)->btnComplete->IsInteractable());
    const int refreshesBefore = refreshes;
    Tap(Row(1305)->btnComplete.get());
    EXPECT_EQ(saves, 1);
    // The new piece is already in the save while the list is locked to display it.
    EXPECT_TRUE(list->IsLocked());
    EXPECT_TRUE(list->pnlResult->IsVisible());

    const Decoded d = ReadSave();
    ASSERT_EQ(d.equipments.size(), 2u);
    EXPECT_EQ(d.Uids().size(), 2u) << "ids stay unique";
    EXPECT_TRUE(d.Equip(before.equipment_uid));
    // Picks whichever record is not the earlier piece, so the test does not depend on the order of
    // the saved records.
    const DBTEquipment made = d.equipments[0].equipment_uid == before.equipment_uid ? d.equipments[1] : d.equipments[0];
    EXPECT_EQ(made.equipment_id, 1305);
    EXPECT_GT(made.equipment_uid, before.equipment_uid);
    EXPECT_EQ(d.counter, made.equipment_uid) << "the id counter issued the new id";
    EXPECT_EQ(d.crafts.at(craftId).state, static_cast<int32_t>(DBTCraft::CraftState::None));
    EXPECT_EQ(d.crafts.at(craftId).crafted, 1);
    EXPECT_EQ(d.QuestProgress(QuestType::CraftEquipment), 1);

    ui.Seconds(1.7);
    EXPECT_FALSE(list->IsLocked());
    EXPECT_FALSE(list->pnlResult->IsVisible());
    EXPECT_GT(refreshes, refreshesBefore);
    EXPECT_FALSE(Row(1305)->pnlComplete->IsVisible()) << "the row is back to its materials";

    // Collecting again (a stale row) is refused by the model, logged, and adds nothing.
    handlers->OnCompleteCraft(CraftOf(1305));
    // The craft went back to the None state when it was collected, so the second request finds
    // nothing to collect and the save count stays at 1.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipments().size(), 2u);
}
