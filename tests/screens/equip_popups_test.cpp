// The equipment detail, purge and merge popups and the crafting list, craft and material
// selector popups on their own: layouts and bindings, what each shows for the records it is given,
// the outcomes its buttons record and report, its timed result panels, and how it looks in the
// four languages (pictures for a look over, after checking that no text is cut off).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/format/format.h"
#include "shell/app_text.h"
#include "engine/ui/graphic.h"
#include "screens/popups/equipment/equip_craft_list_popup.h"
#include "screens/popups/equipment/equip_craft_material_popup.h"
#include "screens/popups/equipment/equip_craft_popup.h"
#include "screens/popups/equipment/equip_detail_popup.h"
#include "screens/popups/equipment/equip_merge_popup.h"
#include "screens/popups/equipment/equip_purge_popup.h"
#include "shell/ui/ui_tab_button.h"
#include "equip_test_support.h"

using namespace equiptest;
using outgame::kLanguages;
using outgame::Lang;
using Str = AppRes::Str;
using Slot = DBTEquipment::EquipSlot;

namespace {

// Shows six equipment and crafting popups over a home view and checks what they display, which
// callbacks they raise and when their locks are released. A test first calls LoadAll, then writes
// items, pieces or crafts into the model caches, or builds records by hand, shows a popup and
// waits for it to settle before tapping. The popups show the records they are handed, so after a
// cache changes the test queries the model again and shows or refreshes the popup. Small helpers
// reduce images to sprite names and buttons to uids.
std::string SpriteOf(const engine::ui::Image* image) {
    // A missing image and an image without a sprite both read as an empty name, so the comparison
    // fails instead of crashing.
    return image && image->sprite() ? image->sprite()->sprite.name : std::string();
}

// False for a null component, and also for one that is switched on under a parent that is off.
// Parts of a popup can therefore read as active only while the popup itself is shown.
bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Keeps the order of the buttons and skips those without equipment, so the result can be shorter
// than the list.
std::vector<int64_t> Uids(const std::vector<engine::Handle<EquipButton>>& buttons) {
    std::vector<int64_t> out;
    for (const auto& b : buttons)
        if (b && b->GetEquipment()) out.push_back(b->GetEquipment()->equipment_uid);
    return out;
}

// Every component reference of `c` (but the m_ ones) names the object called after the field.
template <class Declare>
void ExpectFieldsBound(engine::Component* c, Declare declare, const char* what) {
    // The list is filled with descriptions of the fields, and getRefs then reads what the live
    // component holds for each.
    engine::FieldList list;
    declare(list);
    for (const engine::FieldInfo& f : list.fields()) {
        // rfind with position 0 can match at the start of the name only, so this tests for the
        // prefix: "m_List" is skipped, "item_m_" is not.
        if (f.kind != engine::FieldKind::ComponentRef || f.name.rfind("m_", 0) == 0) continue;
        const std::vector<engine::Object*> refs = f.getRefs(*c);
        // A failed ASSERT leaves this helper at the first bad field, but the test that called it
        // goes on with its next line.
        ASSERT_EQ(refs.size(), 1u) << what << "." << f.name;
        ASSERT_NE(refs[0], nullptr) << what << "." << f.name;
        EXPECT_EQ(dynamic_cast<engine::Component*>(refs[0])->gameObject()->name(), f.name) << what;
    }
}

struct EquipPopupsTest : EquipPopupsFixture {
    // Each test calls this before it touches a popup. English is set at the end, once all six
    // popups exist to receive it.
    void LoadAll() {
        LoadEquipPopups();
        ASSERT_TRUE(detail && purge && merge && list && craft && selector);
        Languages(Lang::English);
    }
    // The text lookup and the popups are told separately: SetLanguage does the first, and the loop
    // passes the same language as an int to each popup that is loaded.
    void Languages(Lang lang) {
        SetLanguage(lang);
        for (UIBasePopup* p : std::initializer_list<UIBasePopup*>{detail, purge, merge, list, craft, selector})
            if (p) p->OnChangeLanguage(static_cast<int>(lang));
    }
};

}  // namespace

TEST_F(EquipPopupsTest, LayoutsBindEveryFieldAndHideTheirTemplates) {
    LoadAll();
    ui.Frames(1);
    ExpectFieldsBound(detail, EquipDetailPopup::DeclareFields, "detail");
    // This field holds five references, so the check for exactly one reference cannot cover it and
    // its entries are tested here.
    ASSERT_EQ(detail->listEnchants.size(), 5u);
    for (const auto& t : detail->listEnchants) EXPECT_TRUE(t);
    ExpectFieldsBound(purge, EquipPurgePopup::DeclareFields, "purge");
    ExpectFieldsBound(merge, EquipMergePopup::DeclareFields, "merge");
    // The templates inside the popups are checked like the popups themselves, because the rows
    // shown later are copied from them.
    ExpectFieldsBound(merge->btnEquipBase.get(), EquipButton::DeclareFields, "merge candidate");
    ExpectFieldsBound(list, EquipCraftListPopup::DeclareFields, "craft list");
    ExpectFieldsBound(list->pnlEquipCraftBase.get(), EquipCraftPanel::DeclareFields, "craft row");
    ExpectFieldsBound(list->pnlEquipCraftBase->btnCraft.get(), EquipCraftButton::DeclareFields, "recipe button");
    ExpectFieldsBound(craft, EquipCraftPopup::DeclareFields, "craft");
    ExpectFieldsBound(selector, EquipCraftMaterialPopup::DeclareFields, "selector");
    // The craft row test below casts these tabs to NoticeTabButton with static_cast, which is
    // valid only if the dynamic_cast here succeeds for each of them.
    ASSERT_EQ(list->tabEquipCraft->TabButtons().size(), 4u);
    for (const auto& tab : list->tabEquipCraft->TabButtons())
        EXPECT_NE(dynamic_cast<NoticeTabButton*>(tab.get()), nullptr);

    EXPECT_FALSE(Active(detail->pnlMatItemBase.get()));
    EXPECT_FALSE(Active(purge->pnlMatItemBase.get()));
    EXPECT_FALSE(Active(merge->btnEquipBase.get()));
    EXPECT_FALSE(Active(list->pnlEquipCraftBase.get()));
    EXPECT_FALSE(Active(craft->pnlCraftMatItemBase.get()));
    EXPECT_FALSE(Active(craft->btnCraftMatEquipBase.get()));
    EXPECT_FALSE(Active(selector->btnEquipBase.get()));
    // Every button of a popup answers to the popup's own controller, so its lock silences them.
    auto* controller = detail->GetComponent<UIReactionController>();
    for (UIReactor* b : std::initializer_list<UIReactor*>{detail->btnPurge.get(), detail->btnEquip.get(),
                                                         detail->btnUnset.get(), detail->btnEnhance.get(),
                                                         detail->btnClose.get()})
        EXPECT_EQ(b->reactionController(), controller);
}

namespace {

// Fills every popup with the content a player would see, over the home view.
struct Scenes {
    // The test supplies the loaded popups and the home view; the records go straight into the
    // model caches.
    EquipPopupsTest& t;
    void Detail() {
        SetItemsForDetail();
        DBTEquipment sword = EquipFixture::Add(1303, 3, 12);
        sword.enchant1_id = 1;
        sword.enchant2_id = 2;
        sword.enchant3_id = 3;
        // Add returned a copy, so the enchants set on it reach the model only through this write.
        // Three of the five enchant lines are filled and two stay empty.
        DBModel::Instance().dbTEquipmentCache().Upsert(sword);
        t.detail->ShowEquip(t.home, sword, nullptr);
    }
    // Leaves the first material one short and gives 1234 of the others, so one picture shows both
    // states: if the first needs 10, 9 are held.
    static void SetItemsForDetail() {
        const auto master = EquipmentModel::Instance().GetMasterEquipment(1303);
        const auto mats = EquipmentModel::Instance().GetMasterMaterials(master->material_id);
        int n = 0;
        for (const DBMMaterial& m : *mats) EquipFixture::SetItem(m.item_id, n++ == 0 ? m.item_count - 1 : 1234);
    }
    void Merge() {
        // The copies of 1302 get rarity 2 and the other ids rarity 1. Each id appears at least
        // twice, since a single copy is not offered for merging.
        for (int32_t id : {1301, 1301, 1302, 1302, 1302, 2001, 2001, 3002, 3002, 4001, 4001, 6001, 6001})
            EquipFixture::Add(id, id == 1302 ? 2 : 1, 5);
        t.merge->ShowMergeEquipments(t.home, EquipmentModel::Instance().GetMergeEquipments(), nullptr);
    }
    void CraftList() {
        // A running craft, a finished one, an unlocked recipe and locked ones.
        for (const CraftInfo& info : CraftModel::Instance().GetEquipCrafts())
            if (info.unlock_item) EquipFixture::SetItem(info.unlock_item->item_id, 1);
        EquipFixture::SetItem(118, 10);
        EquipFixture::SetItem(116, 1);
        DBTCraft running = DBTCraft::CreateById(CraftOf(1305).m_craft.craft_id);
        running.state = static_cast<int32_t>(DBTCraft::CraftState::Crafting);
        // craft_ut is the moment the craft ends. This one has 3600 + 1500 seconds left, that is 1
        // hour 25 minutes.
        running.craft_ut = NowSlot() + 3600 + 25 * 60;
        DBModel::Instance().dbTCraftCache().Upsert(running);
        DBTCraft done = DBTCraft::CreateById(CraftOf(1404).m_craft.craft_id);
        done.state = static_cast<int32_t>(DBTCraft::CraftState::Crafting);
        // The state stays Crafting although the end lies 5 seconds back: a craft counts as
        // finished by its time, not by another state.
        done.craft_ut = NowSlot() - 5;
        DBModel::Instance().dbTCraftCache().Upsert(done);
        // The loop above handed out each unlock item, so this one has to be taken away afterwards
        // for recipe 1503 to appear locked.
        DBModel::Instance().dbTItemCache().Delete(DBTItem(CraftOf(1503).m_craft.unlock_item_id, 0));
        t.list->ShowCraftList(t.home, CraftModel::Instance().GetEquipCrafts(), true, 100, nullptr);
    }
    void Craft() {
        EquipFixture::SetItem(118, 10);
        EquipFixture::SetItem(116, 1);
        // Owning a fitting piece does not fill the slot; the popup still opens with the slot empty
        // and waits for a choice.
        const DBTEquipment piece = EquipFixture::Add(1302, 2, 7);
        t.craft->ShowCraft(t.home, CraftOf(1305), nullptr);
        (void)piece;
    }
};

}  // namespace

TEST_F(EquipPopupsTest, EveryPopupFitsItsTextsInEveryLanguage) {
    LoadAll();
    Scenes scenes{*this};
    // The opening is kept as a function, so that the records of an entry are written just before
    // its popup is shown and not while the table is built.
    struct Shown { const char* name; UIBasePopup* popup; std::function<void()> open; };
    // The entries run in this order over the same caches, and nothing here clears them in between,
    // so pieces added by one entry are still there for the next.
    const Shown shown[] = {
        {"equip_detail", detail, [&] { scenes.Detail(); }},
        {"equip_merge", merge, [&] { scenes.Merge(); }},
        {"equip_craft_list", list, [&] { scenes.CraftList(); }},
        {"equip_craft", craft, [&] { scenes.Craft(); }},
        {"equip_purge", purge, [&] {
             const DBTEquipment piece = EquipFixture::Add(1303, 3, 12);
             purge->ShowPurgeRefund(home, EquipmentModel::Instance().CalcPurgeRefund(piece.equipment_uid), nullptr);
         }},
        {"equip_select", selector, [&] {
             // This entry adds no piece of its own. The 1302 copies written by this test come from
             // the merge and craft entries before it, so moving it up changes what it can list.
             selector->ShowEquipSelector(home, 0, EquipmentModel::Instance().GetEquipInfos(1302, 1), nullptr);
         }},
    };
    for (const Shown& s : shown) {
        s.open();
        ui.Seconds(0.6);
        if (s.popup == merge) {
            // The main pick and its partner chosen.
            TapObjectAndWait(merge->equipButtons()[0]->gameObject());
            TapObjectAndWait(merge->equipButtons()[1]->gameObject());
        }
        // The language changes while the popup is open, so rows and counts already on screen have
        // to be redrawn as well as the fixed captions.
        for (Lang lang : kLanguages) {
            Languages(lang);
            ui.Frames(2);
            ExpectTextsFit(s.popup->gameObject(), std::string(s.name) + " " + AppRes::LanguageName(lang),
                           {"txtCount", "txtLv", "txtStatus", "Caption", "txtEnchant4", "txtEnchant5", "Value"});
            Shot(std::string(s.name) + "_" + AppRes::LanguageName(lang));
        }
        // A shown popup locks home, so this one is closed and given time to finish before the next
        // opens over the same view.
        s.popup->Hide();
        ui.Seconds(0.6);
    }
}

TEST_F(EquipPopupsTest, DetailShowsTheRightActionsStatsAndWhetherOneEnhancementIsAffordable) {
    LoadAll();
    // The result can be empty when a level has no cost row, which the last part of this test
    // relies on.
    const auto cost = [](int32_t lv) { return EquipmentModel::Instance().GetMasterEquipCost(lv); };
    // Gives exactly the amount needed, less shortOfFirst for the first material. With a need of
    // 10, a shortage of 0 stores 10, which must be enough, and a shortage of 1 stores 9.
    auto giveMaterials = [](int32_t equipmentId, int32_t shortOfFirst) {
        const auto master = EquipmentModel::Instance().GetMasterEquipment(equipmentId);
        const auto mats = EquipmentModel::Instance().GetMasterMaterials(master->material_id);
        int n = 0;
        for (const DBMMaterial& m : *mats) SetItem(m.item_id, m.item_count - (n++ == 0 ? shortOfFirst : 0));
    };
    struct Case {
        const char* name;
        int32_t id, rarity, lv;
        bool worn;
        int32_t short_;
        bool enhance;
    };
    // Each of the two refused cases fails for one reason only: the third lacks a single material
    // at a level that could rise, the fourth has all its materials but is at its maximum level.
    const Case cases[] = {
        {"weapon, everything held", 1303, 3, 5, false, 0, true},
        {"worn head piece", 2001, 1, 2, true, 0, true},
        {"one material short", 1303, 3, 5, false, 1, false},
        {"at its rarity's maximum level", 1301, 1, 10, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBTEquipment e = Add(c.id, c.rarity, c.lv);
        // The thousands of the id pick the slot: 2001 / 1000 is 2 and goes on the head, anything
        // else here into the first weapon slot. Wear's result replaces e, so the popup is shown
        // the worn record.
        if (c.worn) e = Wear(e, c.id / 1000 == 2 ? Slot::Head : Slot::Weapon1);
        giveMaterials(c.id, c.short_);
        detail->ShowEquip(home, e, nullptr);
        ui.Seconds(0.6);
        EXPECT_EQ(Active(detail->btnUnset.get()), c.worn);
        // Equip and purge are offered together and only for a piece that is not worn; a worn piece
        // has to be taken off first.
        EXPECT_EQ(Active(detail->btnEquip.get()), !c.worn);
        EXPECT_EQ(Active(detail->btnPurge.get()), !c.worn);
        EXPECT_TRUE(Active(detail->btnEnhance.get()));
        // When an enhancement is not possible the button stays in view and is merely disabled.
        EXPECT_EQ(detail->btnEnhance->IsInteractable(), c.enhance);
        // The price is looked up with the piece's current level, not the next one, and is shown
        // with thousands separators.
        EXPECT_EQ(detail->txtEnhanceCoins->text(), engine::fmt::Format("{0:#,0}", cost(c.lv)->cost));
        const auto master = *EquipmentModel::Instance().GetMasterEquipment(c.id);
        const bool weapon = master.equipType() == DBMEquipment::EquipType::Weapon;
        // A weapon shows its attack at this level. Any other kind shows its defense value under a
        // heart and hides range and wait.
        EXPECT_EQ(detail->pnlStatBasic->caption()->text(), weapon ? "ATK" : "♥");
        EXPECT_EQ(detail->pnlStatBasic->valueText()->text(),
                  std::to_string(weapon ? master.GetAttack(c.lv) : master.GetDefense(c.lv)));
        EXPECT_EQ(Active(detail->pnlStatRange.get()), weapon);
        EXPECT_EQ(Active(detail->pnlStatWait.get()), weapon);
        EXPECT_EQ(detail->txtLevel->text(), std::to_string(c.lv) + "/" + std::to_string(e.MaxLevel()));
        EXPECT_EQ(detail->txtRarity->text(), AppRes::ToText(Str::rarity_junk, c.rarity));
        if (c.short_ > 0) {
            ASSERT_FALSE(detail->materialPanels().empty());
            bool red = false;
            for (const auto& p : detail->materialPanels())
                red = red || p->txtCount->color() == MaterialItemPanel::ColorLess;
            EXPECT_TRUE(red) << "the short material reads red";
        }
        detail->Hide();
        ui.Seconds(0.6);
    }

    // Without a cost row for the level: "---", no enhancement, no materials.
    DBTEquipment top = Add(1306, 5, 50);
    // A precondition on the master data: a missing row and a cost of zero both count as no cost.
    // If level 50 gains a price, the test stops here and needs another level.
    ASSERT_FALSE(cost(50) && cost(50)->cost > 0);
    detail->ShowEquip(home, top, nullptr);
    ui.Seconds(0.6);
    EXPECT_EQ(detail->txtEnhanceCoins->text(), "---");
    EXPECT_FALSE(detail->btnEnhance->IsInteractable());
    EXPECT_TRUE(detail->materialPanels().empty());
    detail->Hide();
    ui.Seconds(0.6);
}

TEST_F(EquipPopupsTest, DetailButtonsRecordTheirOutcomeOrRaiseTheirEvents) {
    LoadAll();
    const DBTEquipment e = Add(1303, 3, 5);
    const auto mats = EquipmentModel::Instance().GetMasterMaterials(
        EquipmentModel::Instance().GetMasterEquipment(1303)->material_id);
    // The enhance button has to be enabled for the taps below, so the materials must not run
    // short.
    for (const DBMMaterial& m : *mats) SetItem(m.item_id, 99);
    std::vector<std::string> heard;
    // The handlers only note the event and change no record, so both passes of the loop start from
    // the same piece.
    detail->onEnhance = [&](UIView*, const DBTEquipment& r) { heard.push_back("enhance " + std::to_string(r.equipment_uid)); };
    detail->onPurge = [&](UIView*, const DBTEquipment& r) { heard.push_back("purge " + std::to_string(r.equipment_uid)); };
    struct Case { const char* button; EquipDetailPopup::EquipAction action; };
    const Case cases[] = {{"btnClose", EquipDetailPopup::EquipAction::None},
                          {"btnEquip", EquipDetailPopup::EquipAction::Equip}};
    for (const Case& c : cases) {
        // Empty until the popup closes, which keeps "did not close" apart from "closed with None".
        std::optional<EquipDetailPopup::EquipAction> closed;
        detail->ShowEquip(home, e, [&](UIView*) { closed = detail->doneAction; });
        ui.Seconds(0.6);
        EXPECT_TRUE(home->IsLocked());
        // Switched off before the tap, so that finding it active afterwards proves this tap
        // started it, on the second pass too.
        detail->coinEffect->gameObject()->SetActive(false);
        TapObjectAndWait(detail->btnEnhance->gameObject());
        EXPECT_TRUE(detail->coinEffect->gameObject()->activeSelf()) << "the coins burst at once";
        TapObjectAndWait(detail->btnPurge->gameObject());
        EXPECT_TRUE(detail->IsVisible()) << "enhance and purge leave the popup open";
        EXPECT_EQ(detail->doneAction, EquipDetailPopup::EquipAction::None);
        // One side is made a std::string because comparing two char pointers would compare
        // addresses and not the text.
        TapObjectAndWait(c.button == std::string("btnClose") ? detail->btnClose->gameObject()
                                                             : detail->btnEquip->gameObject());
        ui.Seconds(0.6);
        ASSERT_TRUE(closed);
        EXPECT_EQ(*closed, c.action);
        EXPECT_FALSE(home->IsLocked());
    }
    const std::string uid = std::to_string(e.equipment_uid);
    // Two passes with one enhance and one purge tap each give four entries; closing and equipping
    // raise neither event.
    EXPECT_EQ(heard, (std::vector<std::string>{"enhance " + uid, "purge " + uid, "enhance " + uid, "purge " + uid}));

    // The purge popup: coins first, then each refunded item; close and decide record their outcome.
    PurgeRefund refund;
    refund.equipment = e;
    refund.sell_coin = 1250;
    // Two refunded items make three panels, because the coins take the first one: 1250 coins read
    // "1,250", then come the counts 3 and 1.
    refund.purge_materials = {RefundItem(105, 3), RefundItem(116, 1)};
    for (bool decide : {false, true}) {
        std::optional<EquipPurgePopup::PurgeAction> closed;
        purge->ShowPurgeRefund(home, refund, [&](UIView*) { closed = purge->doneAction; });
        ui.Seconds(0.6);
        ASSERT_EQ(purge->materialPanels().size(), 3u);
        EXPECT_EQ(purge->materialPanels()[0]->txtCount->text(), "1,250");
        EXPECT_EQ(SpriteOf(purge->materialPanels()[0]->icon()), "coin");
        EXPECT_EQ(purge->materialPanels()[1]->txtCount->text(), "3");
        TapObjectAndWait(decide ? purge->btnDecide->gameObject() : purge->btnClose->gameObject());
        ui.Seconds(0.6);
        ASSERT_TRUE(closed);
        EXPECT_EQ(*closed, decide ? EquipPurgePopup::PurgeAction::Decide : EquipPurgePopup::PurgeAction::None);
    }
}

TEST_F(EquipPopupsTest, MergeOffersLikePairsAndPicksAMainAndAPartner) {
    LoadAll();
    // Builds a record without storing it, so the uids can be chosen by hand. A slot other than 0
    // marks the piece as worn.
    auto e = [](int64_t uid, int32_t id, int32_t rarity, int32_t slot = 0) {
        DBTEquipment r;
        r.equipment_uid = uid;
        r.equipment_id = id;
        r.rarity = rarity;
        r.lv = 1;
        r.slot = slot;
        return r;
    };
    struct Case { const char* name; std::vector<DBTEquipment> owned; std::vector<int64_t> offered; };
    // A piece is offered if another one has the same id and the same rarity. In the first case uid
    // 3 has no twin, which leaves {1, 2}; the rarity 5 pair is refused although it matches.
    const Case cases[] = {
        {"two common copies", {e(1, 1301, 1), e(2, 1301, 1), e(3, 2001, 1)}, {1, 2}},
        {"a single copy", {e(1, 1301, 1), e(2, 1302, 1)}, {}},
        {"two legendary copies", {e(1, 6001, 5), e(2, 6001, 5)}, {}},
        {"three copies", {e(1, 1301, 2), e(2, 1301, 2), e(3, 1301, 2), e(4, 1302, 2), e(5, 1302, 2)}, {1, 2, 3, 4, 5}},
        {"a worn copy counts", {e(1, 1301, 1, 1), e(2, 1301, 1)}, {1, 2}},
        {"same id, other rarity", {e(1, 1301, 2), e(2, 1301, 1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        merge->ShowMergeEquipments(home, c.owned, nullptr);
        ui.Seconds(0.6);
        EXPECT_EQ(Uids(merge->equipButtons()), c.offered);
        EXPECT_EQ(merge->lblNoMerge->gameObject()->activeSelf(), c.offered.empty());
        EXPECT_FALSE(merge->btnDecide->gameObject()->activeSelf());
        merge->Hide();
        ui.Seconds(0.6);
    }

    merge->ShowMergeEquipments(home, cases[3].owned, nullptr);
    ui.Seconds(0.6);
    // The order follows the fourth case: b[0] to b[2] are uids 1 to 3 of equipment 1301, b[3] and
    // b[4] are uids 4 and 5 of 1302.
    const auto& b = merge->equipButtons();
    TapObjectAndWait(b[0]->gameObject());
    EXPECT_EQ(merge->selectedMainEquip()->equipment_uid, 1);
    EXPECT_FALSE(b[1]->IsSelectLock());
    EXPECT_FALSE(b[2]->IsSelectLock());
    // Once a main is picked, only pieces that could be its partner stay open to selection.
    EXPECT_TRUE(b[3]->IsSelectLock()) << "other equipment is locked";
    TapObjectAndWait(b[0]->gameObject());
    EXPECT_FALSE(merge->selectedMainEquip()) << "the main again clears the pick";
    for (const auto& x : b) EXPECT_FALSE(x->IsSelectLock());
    // The first pick becomes the main and the second its partner, so from here uid 2 is the main
    // and uid 3 the partner.
    TapObjectAndWait(b[1]->gameObject());
    TapObjectAndWait(b[2]->gameObject());
    EXPECT_EQ(merge->selectedSubEquip()->equipment_uid, 3);
    EXPECT_TRUE(merge->btnDecide->gameObject()->activeSelf());
    EXPECT_FALSE(b[1]->IsInteractable()) << "the main waits until the partner is dropped";
    TapObjectAndWait(b[0]->gameObject());
    EXPECT_EQ(merge->selectedSubEquip()->equipment_uid, 3) << "a third piece changes nothing";
    TapObjectAndWait(b[2]->gameObject());
    // Tapping the partner again drops only the partner: the decide button goes, and the main can
    // be tapped once more.
    EXPECT_FALSE(merge->selectedSubEquip());
    EXPECT_FALSE(merge->btnDecide->gameObject()->activeSelf());
    EXPECT_TRUE(b[1]->IsInteractable());

    // Decide locks and reports; the answer fades the merged piece in over 0.5 s, holds it 1 s,
    // then rebuilds the list with no picks.
    TapObjectAndWait(b[2]->gameObject());
    std::vector<std::pair<int64_t, int64_t>> merged;
    merge->onMerge = [&](int64_t a, int64_t s) { merged.push_back({a, s}); };
    sounds.clear();
    TapObjectAndWait(merge->btnDecide->gameObject());
    ASSERT_EQ(merged.size(), 1u);
    // The first value is the main, the second the partner that is used up.
    EXPECT_EQ(merged[0], (std::pair<int64_t, int64_t>{2, 3}));
    // The popup stays locked from the decision until the result has been shown, so a second merge
    // cannot start in between.
    EXPECT_TRUE(merge->IsLocked());
    bool completed = false;
    // The list is the complete new set of pieces. Uid 2 now has rarity 3 and no twin, so only 4
    // and 5 are offered after the rebuild.
    merge->SetMergedEquipment(e(2, 1301, 3), {e(2, 1301, 3), e(4, 1302, 2), e(5, 1302, 2)}, [&] { completed = true; });
    EXPECT_EQ(merge->pnlResult->alpha(), 0.0f);
    ui.Seconds(0.3);
    // After 0.3 of 0.5 seconds a linear fade would already stand at 0.6, so a value below 0.5
    // tells the two curves apart.
    EXPECT_LT(merge->pnlResult->alpha(), 0.5f) << "the in-exponential fade starts slowly";
    ui.Seconds(0.4);
    // At 0.7 seconds the fade is over and the hold runs until 1.5, so the piece is fully visible
    // but the callback has not come. At 1.7 seconds both are past.
    EXPECT_FLOAT_EQ(merge->pnlResult->alpha(), 1.0f);
    EXPECT_FALSE(completed);
    ui.Seconds(1.0);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(merge->IsLocked());
    EXPECT_EQ(Uids(merge->equipButtons()), (std::vector<int64_t>{4, 5}));
    EXPECT_FALSE(merge->selectedMainEquip());
    EXPECT_FALSE(merge->selectedSubEquip());
    EXPECT_EQ(merge->doneAction, EquipMergePopup::MergeAction::Decide);
}

TEST_F(EquipPopupsTest, CraftRowsShowTheirTimeCutsFormatsBadgesAndTabs) {
    LoadAll();
    for (const CraftInfo& info : CraftModel::Instance().GetEquipCrafts())
        if (info.unlock_item) SetItem(info.unlock_item->item_id, 1);
    const int32_t spearCraft = CraftOf(1305).m_craft.craft_id;
    // Replaces the one craft row with a craft that ends `rest` seconds from now; a negative value
    // is already finished. The list shows it only after the next refresh.
    auto run = [&](int64_t rest) {
        DBTCraft row = DBTCraft::CreateById(spearCraft);
        row.state = static_cast<int32_t>(DBTCraft::CraftState::Crafting);
        row.craft_ut = NowSlot() + rest;
        DBModel::Instance().dbTCraftCache().Upsert(row);
    };
    // Finds the row of an equipment id, or null if there is none. It is asked again after a
    // refresh, so the test does not depend on the list keeping its panels.
    auto rowOf = [&](int32_t id) -> EquipCraftPanel* {
        for (const auto& r : list->craftPanels())
            if (r->craftInfo()->m_equip.equipment_id == id) return r.get();
        return nullptr;
    };
    struct Case { int64_t rest; bool offers; std::string time; bool getable; };
    // Time cuts are offered from 60 seconds on. From one hour the text changes to hours and
    // minutes and drops the seconds: 3599 reads 59 and 59, 3630 reads 1 and 0. A time already past
    // is shown as 0 and 0, not as a negative.
    const Case cases[] = {
        {59, false, AppRes::ToFormat(Str::time_format_ms, 0, 59), false},
        {60, true, AppRes::ToFormat(Str::time_format_ms, 1, 0), false},
        {3630, true, AppRes::ToFormat(Str::time_format_hm, 1, 0), false},
        {3599, true, AppRes::ToFormat(Str::time_format_ms, 59, 59), false},
        {-5, false, AppRes::ToFormat(Str::time_format_ms, 0, 0), true},
    };
    list->ShowCraftList(home, CraftModel::Instance().GetEquipCrafts(), true, 100, nullptr);
    ui.Seconds(0.6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        run(c.rest);
        list->RefreshCraftInfos(CraftModel::Instance().GetEquipCrafts(), true, 100, false);
        EquipCraftPanel* row = rowOf(1305);
        ASSERT_NE(row, nullptr);
        // While a craft runs or waits to be collected, the completion panel takes the place of the
        // materials.
        EXPECT_TRUE(row->pnlComplete->IsVisible());
        EXPECT_FALSE(row->pnlMaterials->IsVisible());
        EXPECT_EQ(row->pnlTimeReduce->IsVisible(), c.offers);
        EXPECT_EQ(row->pnlCraftTime->valueText()->text(), c.time);
        EXPECT_EQ(row->btnComplete->IsInteractable(), c.getable);
        EXPECT_EQ(row->btnComplete->caption()->text(), c.getable ? AppRes::ToText(Str::do_get) : "");
        auto* weaponTab = static_cast<NoticeTabButton*>(list->tabEquipCraft->TabButtons()[0].get());
        // The badge on the tab appears only with a finished craft, not with one that is still
        // running.
        EXPECT_EQ(weaponTab->IsNoticeVisible(), c.getable);
    }
    // Gems short of the cost, and an advertisement cooling down, cannot be used.
    run(1800);
    // The price follows from the time left. The refresh below has one gem too few and the one
    // after it exactly enough, so both sides of the limit are tested.
    const int32_t cost = CraftModel::CalcGemCost(NowSlot() + 1800);
    list->RefreshCraftInfos(CraftModel::Instance().GetEquipCrafts(), false, cost - 1, false);
    EXPECT_EQ(rowOf(1305)->btnGemUse->caption()->text(), std::to_string(cost));
    EXPECT_FALSE(rowOf(1305)->btnGemUse->IsInteractable());
    EXPECT_FALSE(rowOf(1305)->btnAdPlay->IsInteractable());
    list->RefreshCraftTime(true, cost);
    EXPECT_TRUE(rowOf(1305)->btnGemUse->IsInteractable());
    EXPECT_TRUE(rowOf(1305)->btnAdPlay->IsInteractable());
    // The 10-second refresh turns a craft that has just finished collectable, and badges its tab.
    SetNow(NowSlot() + 1800);
    list->RefreshCraftTime(true, cost);
    // The clock now stands exactly at the craft's end, so zero seconds left already counts as
    // finished.
    EXPECT_TRUE(rowOf(1305)->btnComplete->IsInteractable());
    EXPECT_TRUE(static_cast<NoticeTabButton*>(list->tabEquipCraft->TabButtons()[0].get())->IsNoticeVisible());

    // Kinds: the accessory tab holds every kind but weapons, head and body pieces.
    for (auto t : {DBMEquipment::EquipType::Cloak, DBMEquipment::EquipType::Muffler,
                   DBMEquipment::EquipType::Accessory, DBMEquipment::EquipType::None})
        EXPECT_EQ(EquipCraftListPopup::GetCraftKind(t), EquipCraftListPopup::CraftKind::Accessory);
    // A tab filters by switching rows on and off. All panels stay in the list, which is why the
    // loop can also check the hidden ones.
    for (const auto& r : list->craftPanels())
        EXPECT_EQ(r->gameObject()->activeSelf(), EquipCraftListPopup::GetCraftKind(r->equipType()) ==
                                                     EquipCraftListPopup::CraftKind::Weapon);
    TapAndWait("Canvas/EquipCraftListPopup/Panel/tabEquipCraft/btnAccessory");
    for (const auto& r : list->craftPanels())
        EXPECT_EQ(r->gameObject()->activeSelf(), EquipCraftListPopup::GetCraftKind(r->equipType()) ==
                                                     EquipCraftListPopup::CraftKind::Accessory);

    // A locked recipe shows its unlock item instead of its materials; materials short read red.
    DBModel::Instance().dbTItemCache().Delete(DBTItem(CraftOf(1503).m_craft.unlock_item_id, 0));
    // The recipes are queried again after the deletion, because the rows show the infos handed to
    // them.
    list->RefreshCraftInfos(CraftModel::Instance().GetEquipCrafts(), true, 100, false);
    EquipCraftPanel* locked = rowOf(1503);
    EXPECT_TRUE(locked->pnlUnlockItem->IsVisible());
    EXPECT_FALSE(locked->materials->IsVisible());
    EXPECT_FALSE(locked->btnCraft->IsInteractable());
    EXPECT_TRUE(locked->btnCraft->imgLockIcon->gameObject()->activeSelf());
    EquipCraftPanel* open = rowOf(1404);
    EXPECT_TRUE(open->materials->IsVisible());
    ASSERT_FALSE(open->materialPanels().empty());
    // This test has given out unlock items but no materials, so each count of the unlocked recipe
    // falls short.
    for (const auto& cell : open->materialPanels())
        EXPECT_EQ(cell->txtCount->color(), EquipCraftMaterialPanel::ColorLess);
    EXPECT_FALSE(open->btnCraft->IsInteractable());

    // Every opening lands on the weapon tab at the top.
    list->Hide();
    ui.Seconds(0.6);
    list->ShowCraftList(home, CraftModel::Instance().GetEquipCrafts(), true, 100, nullptr);
    ui.Seconds(0.6);
    // The accessory tab was selected when the list was hidden, so index 0 shows that opening
    // resets the tab.
    EXPECT_EQ(list->tabEquipCraft->SelectedTabIndex(), 0);

    // A collected piece is shown over the list, locked, for 1.5 s.
    bool done = false;
    DBTEquipment piece;
    piece.equipment_id = 1305;
    piece.rarity = 2;
    // The piece supplies id and rarity, and its master record is passed separately. The callback
    // comes when the result panel closes: not yet after 1.4 seconds, but by 1.7.
    list->SetCraftedEquipment(piece, *EquipmentModel::Instance().GetMasterEquipment(1305), [&] { done = true; });
    EXPECT_TRUE(list->IsLocked());
    EXPECT_TRUE(list->pnlResult->IsVisible());
    ui.Seconds(1.4);
    EXPECT_FALSE(done);
    ui.Seconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(list->IsLocked());
    EXPECT_FALSE(list->pnlResult->IsVisible());
}

TEST_F(EquipPopupsTest, CraftPopupNeedsEverySlotFilledAndTheSelectorChoosesEmptiesOrKeeps) {
    LoadAll();
    // The argument is in minutes: 90 becomes 1 hour 30 minutes, while 45 stays below an hour and
    // is shown as 45 minutes 0 seconds.
    EXPECT_EQ(EquipCraftPopup::FormatCraftTime(90), AppRes::ToFormat(Str::time_format_hm, 1, 30));
    EXPECT_EQ(EquipCraftPopup::FormatCraftTime(45), AppRes::ToFormat(Str::time_format_ms, 45, 0));

    // Items only: decide at once.
    CraftInfo itemsOnly = CraftOf(1305);
    // The first material of this recipe is its equipment. Without it two item materials remain,
    // which is the number of cells checked below.
    itemsOnly.craftMats.erase(itemsOnly.craftMats.begin());
    std::vector<std::vector<int64_t>> crafted;
    craft->onCraft = [&](const std::vector<int64_t>& uids, const CraftInfo&) { crafted.push_back(uids); };
    std::optional<EquipCraftPopup::CraftAction> closed;
    craft->ShowCraft(home, itemsOnly, [&](EquipCraftPopup::CraftAction a) { closed = a; });
    ui.Seconds(0.6);
    EXPECT_TRUE(craft->btnDecide->IsInteractable());
    EXPECT_FALSE(craft->lblMessage->gameObject()->activeSelf());
    EXPECT_EQ(craft->itemCells().size(), 2u);
    EXPECT_EQ(craft->lblCaption->text(),
              AppRes::ToFormat(Str::craft_equipment, AppText::GetStr(itemsOnly.m_equip.name_key.value_or(""))));
    TapObjectAndWait(craft->btnDecide->gameObject());
    ui.Seconds(0.6);
    ASSERT_EQ(crafted.size(), 1u);
    // The list carries the uids of the chosen pieces only, so a recipe made from items alone
    // reports an empty list.
    EXPECT_TRUE(crafted[0].empty());
    EXPECT_EQ(closed, EquipCraftPopup::CraftAction::Decide);

    // An equipment slot: decide waits for a piece; the selector's answers fill, keep or empty it.
    const DBTEquipment a = Add(1302, 2, 3);
    const DBTEquipment b = Add(1302, 3, 4);
    // The craft popup does not open the selector itself. It passes the uid now in the slot, the
    // wanted id and rarity and a function for the answer, which moves on to the selector and comes
    // back with the choice.
    craft->onSelectMatrial = [&](int64_t uid, int32_t id, int32_t rarity, EquipCraftPopup::OnAnswer answer) {
        selector->ShowEquipSelector(craft, uid, EquipmentModel::Instance().GetEquipInfos(id, rarity), std::move(answer));
    };
    // Still holds Decide from the first half, which would hide a missing callback in the second.
    closed.reset();
    craft->ShowCraft(home, CraftOf(1305), [&](EquipCraftPopup::CraftAction x) { closed = x; });
    ui.Seconds(0.6);
    ASSERT_EQ(craft->equipSlots().size(), 1u);
    EquipButton* slot = craft->equipSlots()[0].get();
    EXPECT_FALSE(craft->btnDecide->IsInteractable());
    EXPECT_TRUE(craft->lblMessage->gameObject()->activeSelf());
    // The equipment slot sits under the same parent as the item cells, so both kinds share one row
    // of materials.
    EXPECT_EQ(slot->transform()->parent(), craft->pnlCraftMatItemBase->transform()->parent());
    TapObjectAndWait(craft->btnDecide->gameObject());
    EXPECT_EQ(crafted.size(), 1u) << "decide does nothing while a slot is empty";

    TapObjectAndWait(slot->gameObject());
    ASSERT_EQ(Uids(selector->equipButtons()), (std::vector<int64_t>{a.equipment_uid, b.equipment_uid}));
    // One tap both chooses the piece and closes the selector, so no separate confirmation follows.
    TapObjectAndWait(selector->equipButtons()[1]->gameObject());
    ui.Seconds(0.6);
    EXPECT_EQ(slot->GetEquipment()->equipment_uid, b.equipment_uid);
    EXPECT_TRUE(craft->btnDecide->IsInteractable());
    TapObjectAndWait(slot->gameObject());
    // The slot's uid was passed along with the request, which is how the selector can mark the
    // piece already in use.
    EXPECT_TRUE(selector->equipButtons()[1]->IsSelected());
    TapObjectAndWait(selector->btnClose->gameObject());
    ui.Seconds(0.6);
    EXPECT_EQ(slot->GetEquipment()->equipment_uid, b.equipment_uid) << "closing keeps the piece";
    TapObjectAndWait(slot->gameObject());
    TapObjectAndWait(selector->equipButtons()[1]->gameObject());
    ui.Seconds(0.6);
    EXPECT_FALSE(slot->GetEquipment()) << "the selected piece again empties the slot";
    // An emptied slot disables decide again, so the button follows the slots in both directions.
    EXPECT_FALSE(craft->btnDecide->IsInteractable());
    TapObjectAndWait(craft->btnClose->gameObject());
    ui.Seconds(0.6);
    EXPECT_EQ(closed, EquipCraftPopup::CraftAction::None);
    // Each showing starts with empty slots.
    craft->ShowCraft(home, CraftOf(1305), nullptr);
    ui.Seconds(0.6);
    EXPECT_FALSE(craft->equipSlots()[0]->GetEquipment());
}
