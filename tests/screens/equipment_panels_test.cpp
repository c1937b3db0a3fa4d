// The equipment button and the equipment inventory panel: the button's texts, looks and click
// report; the inventory rebuilt from the owned list, its merge and craft badges, kind tabs,
// callbacks and captions, and how it looks in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastore/dbm_equipment.h"
#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "screens/home/equip_button.h"
#include "screens/home/inventory_panel.h"
#include "shell/ui/ui_tab_button.h"
#include "screens/popups/common/template_rows.h"
#include "outgame_test_support.h"

using namespace outgame;
using uidriver::UITestDriver;
using Str = AppRes::Str;

namespace {

constexpr const char* kInventory = "Layouts/Home/EquipInventoryPanel";
// Prefix of the object paths used for taps and text look-ups, such as INV + "btnMerge"; it matches
// the panel being instantiated under the canvas.
const std::string INV = "Canvas/EquipInventoryPanel/";

// Builds a record by hand without touching the models. Slot 0 means not worn; the inventory tests
// use slots 1 and 3 for worn pieces, which the panel leaves out of its list.
DBTEquipment Equip(int64_t uid, int32_t id, int32_t rarity, int32_t lv = 1, int32_t slot = 0) {
    DBTEquipment e;
    e.equipment_uid = uid;
    e.equipment_id = id;
    e.rarity = rarity;
    e.lv = lv;
    e.slot = slot;
    return e;
}

std::string SpriteOf(const engine::ui::Image* image) {
    // A null image or one without a sprite yields an empty string, so a missing sprite shows up as
    // a failed comparison and not as a crash.
    return image && image->sprite() ? image->sprite()->sprite.name : std::string();
}

// Turns buttons into uids so that a whole list can be compared in one expectation, order included.
// Null handles are skipped; with visibleOnly, buttons switched off by the kind tabs are skipped
// too. A counted button must hold a record, because GetEquipment() is dereferenced.
std::vector<int64_t> Uids(const std::vector<engine::Handle<EquipButton>>& buttons, bool visibleOnly = false) {
    std::vector<int64_t> out;
    for (const auto& b : buttons)
        if (b && (!visibleOnly || b->gameObject()->activeSelf())) out.push_back(b->GetEquipment()->equipment_uid);
    return out;
}

struct EquipmentPanelsTest : OutgameFixture {
    EquipInventoryPanel* panel = nullptr;

    // Tests call this first, since panel stays null until then. One frame runs before the panel is
    // used.
    EquipInventoryPanel* LoadPanel() {
        engine::GameObject* root = engine::Instantiate(kInventory, ui.canvas->transform());
        panel = root->GetComponent<EquipInventoryPanel>();
        ui.Frames(1);
        return panel;
    }
};

}  // namespace

TEST_F(EquipmentPanelsTest, LayoutBindsEveryFieldAndKeepsTheTemplateHidden) {
    LoadPanel();
    // Walks the declared fields of a component and compares the name of each referenced object
    // with the field name, so a layout reference wired to the wrong object is caught. Other kinds
    // of field and names starting with "m_" are skipped; rfind with position 0 is a prefix test.
    auto check = [](engine::Component* c, auto declare) {
        engine::FieldList list;
        declare(list);
        for (const engine::FieldInfo& f : list.fields()) {
            if (f.kind != engine::FieldKind::ComponentRef || f.name.rfind("m_", 0) == 0) continue;
            const std::vector<engine::Object*> refs = f.getRefs(*c);
            // Exactly one reference is required before refs[0] is read. The assertion leaves the
            // lambda, not the whole test.
            ASSERT_EQ(refs.size(), 1u) << f.name;
            EXPECT_EQ(dynamic_cast<engine::Component*>(refs[0])->gameObject()->name(), f.name);
        }
    };
    check(panel, EquipInventoryPanel::DeclareFields);
    check(panel->btnEquipBase.get(), EquipButton::DeclareFields);
    EXPECT_FALSE(panel->btnEquipBase->gameObject()->activeSelf());
    ASSERT_EQ(panel->tabEquipType->TabButtons().size(), 4u);
    for (const auto& tab : panel->tabEquipType->TabButtons()) {
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->reactionController(), panel->tabEquipType.get()) << "tabs answer to their group";
    }
    // Clicks pass through two levels: the tabs answer to their group, while the group, the merge
    // button and the equipment template answer to the controller on the panel itself.
    auto* controller = panel->GetComponent<UIReactionController>();
    EXPECT_EQ(panel->btnEquipBase->reactionController(), controller);
    EXPECT_EQ(panel->btnMerge->reactionController(), controller);
    EXPECT_EQ(panel->tabEquipType->reactionController(), controller);
    EXPECT_NE(panel->btnMerge->noticeIcon(), nullptr);
    EXPECT_NE(panel->btnCraft->noticeIcon(), nullptr);
}

TEST_F(EquipmentPanelsTest, ButtonShowsLevelAndAttackOrDefenceAndGreysWhenEmptyOrLocked) {
    LoadPanel();
    auto* b = template_rows::AddFromTemplate(panel->btnEquipBase.get());
    ui.Frames(1);
    const DBMEquipment sword = EquipmentModel::Instance().GetMasterEquipment(1301).value();
    const DBMEquipment cloak = EquipmentModel::Instance().GetMasterEquipment(4001).value();
    // Expected looks for one weapon and one cloak: the weapon's status line shows attack, the
    // cloak's shows defence behind a heart.
    struct Case { DBTEquipment e; std::string lv, status, icon; DBMEquipment::EquipType type; };
    const Case cases[] = {
        {Equip(1, 1301, 3, 12), "Lv.12", "ATK:" + std::to_string(sword.GetAttack(12)), "sword_bronze",
         DBMEquipment::EquipType::Weapon},
        {Equip(2, 4001, 5, 50), "Lv.50", "♥:" + std::to_string(cloak.GetDefense(50)), "cloak_red",
         DBMEquipment::EquipType::Cloak},
    };
    // The same button is reused for both cases, so the second also proves that the first one's
    // texts and icon are replaced.
    for (const Case& c : cases) {
        b->SetEqupInfo(c.e);
        EXPECT_EQ(b->txtLv->text(), c.lv);
        EXPECT_EQ(b->txtStatus->text(), c.status);
        EXPECT_EQ(SpriteOf(b->pnlIcon->icon()), c.icon);
        EXPECT_EQ(b->equipType, c.type);
        EXPECT_TRUE(b->IsUniqueEquipment());
        EXPECT_TRUE(b->IsInteractable());
        EXPECT_EQ(b->imgButtonSurface()->color(), EquipButton::ColorNormal);
        EXPECT_EQ(SpriteOf(b->pnlIcon->imgRarity.get()), IconPanel::RarityKey(c.e.rarity));
    }
    // Pins the formula with plain numbers, apart from GetAttack: level 12 is 11 steps of the 49 up
    // to level 50, 102 * 11 / 49 is 22 in integer division, and 8 + 22 gives "ATK:30".
    EXPECT_EQ(cases[0].status, "ATK:" + std::to_string(8 + (110 - 8) * 11 / 49)) << "attack at level 12";

    // A record without its master keeps what was shown, but holds the new record.
    b->SetEqupInfo(Equip(3, 99999, 2, 7));
    // Level and icon are still those of the cloak, the last case of the loop, although the new
    // record says level 7.
    EXPECT_EQ(b->txtLv->text(), "Lv.50");
    EXPECT_EQ(SpriteOf(b->pnlIcon->icon()), "cloak_red");
    EXPECT_EQ(b->GetEquipment()->equipment_uid, 3);
    EXPECT_TRUE(b->IsInteractable());

    // A master equipment alone: plain background, badge of the rarity asked, no texts, no record.
    b->SetMasterEquipInfo(1301, 4);
    EXPECT_FALSE(b->IsUniqueEquipment());
    EXPECT_EQ(b->txtLv->text(), "");
    EXPECT_EQ(b->txtStatus->text(), "");
    EXPECT_EQ(SpriteOf(b->pnlIcon->imgRarity.get()), "rarity4");
    // The background takes the colour of rarity 0 even though rarity 4 was asked for; only the
    // badge follows the argument.
    const DataColor none = DBMEquipment::RarityToColor(0);
    EXPECT_EQ(b->pnlIcon->bgRarity()->color(), engine::Color(none.r, none.g, none.b, none.a));

    b->UnsetEquipInfo();
    EXPECT_FALSE(b->IsUniqueEquipment());
    EXPECT_FALSE(b->pnlIcon->IsVisible());
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(b->imgButtonSurface()->color(), EquipButton::ColorLocked) << "an empty button is grey";

    // Gives the button a record again, so that the grey look checked next comes from the lock and
    // not from being empty.
    b->SetEqupInfo(Equip(4, 2001, 1, 3));
    b->IsSelectLock(true);
    EXPECT_TRUE(b->imgLockIcon->enabled());
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(b->imgButtonSurface()->color(), EquipButton::ColorLocked);
    // The record survives the lock, so unlocking alone makes the button usable again.
    b->IsSelectLock(false);
    EXPECT_FALSE(b->imgLockIcon->enabled());
    EXPECT_TRUE(b->IsInteractable());
}

TEST_F(EquipmentPanelsTest, AButtonReportsItsRecordOnlyWhileItHoldsOne) {
    LoadPanel();
    auto* b = template_rows::AddFromTemplate(panel->btnEquipBase.get());
    b->SetEqupInfo(Equip(42, 3001, 2, 5));
    ui.Frames(1);
    // Keeps the sender and the uid, since the record reaches the listener by reference. The
    // listener stays attached for the rest of the test, so a later unwanted report would raise the
    // size above 1.
    std::vector<std::pair<EquipButton*, int64_t>> heard;
    b->onClickEquip.AddListener([&](EquipButton* s, const DBTEquipment& e) { heard.push_back({s, e.equipment_uid}); });
    TapObjectAndWait(b->gameObject());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, b);
    EXPECT_EQ(heard[0].second, 42);

    // Three states must stay silent under a tap: empty, showing a master without a record, and
    // holding a record but locked.
    b->UnsetEquipInfo();
    TapObjectAndWait(b->gameObject());
    b->SetMasterEquipInfo(3001, 2);
    TapObjectAndWait(b->gameObject());
    EXPECT_EQ(heard.size(), 1u) << "no record, no report";
    b->SetEqupInfo(Equip(43, 3001, 2, 5));
    b->IsSelectLock(true);
    TapObjectAndWait(b->gameObject());
    EXPECT_EQ(heard.size(), 1u) << "a locked button reports nothing";
}

TEST_F(EquipmentPanelsTest, InventoryListsUnequippedPiecesInOrderAndLightsTheMergeBadge) {
    LoadPanel();
    struct Case {
        const char* name;
        std::vector<DBTEquipment> owned;
        std::vector<int64_t> listed;  // every button, in order
        bool merge;
    };
    // Worn pieces are missing from the list but still count for the badge: in the third case uid 1
    // is worn and uid 2 alone is listed, yet merge is true. A pair needs the same id and rarity on
    // neighbouring entries of the owned list; in the fifth case uid 2 has another rarity and
    // stands between uids 1 and 3, so the badge stays dark.
    const Case cases[] = {
        {"all different", {Equip(1, 1301, 3), Equip(2, 1301, 2), Equip(3, 2001, 1, 1, 3)}, {1, 2}, false},
        {"two unequipped copies", {Equip(1, 1301, 2), Equip(2, 1301, 2), Equip(3, 2001, 1)}, {1, 2, 3}, true},
        {"equipped and unequipped copy", {Equip(1, 1301, 2, 1, 1), Equip(2, 1301, 2)}, {2}, true},
        {"two legendary copies", {Equip(1, 6001, 5), Equip(2, 6001, 5)}, {1, 2}, true},
        {"same rarity, not neighbours", {Equip(1, 1301, 2), Equip(2, 1301, 1), Equip(3, 1301, 2)}, {1, 2, 3}, false},
        {"nothing owned", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One panel serves all the cases, so each call after the first also checks that the
        // previous buttons and badge do not linger, down to the empty list at the end.
        panel->SetEquipInventory(c.owned, false, nullptr, nullptr, nullptr);
        EXPECT_EQ(Uids(panel->equipButtons()), c.listed);
        EXPECT_EQ(panel->btnMerge->IsNoticeVisible(), c.merge);
        for (const auto& b : panel->equipButtons()) {
            // New buttons must sit beside the template, under the same parent.
            EXPECT_EQ(b->transform()->parent(), panel->btnEquipBase->transform()->parent());
            EXPECT_TRUE(b->enabled());
        }
        ui.Frames(1);
    }

    // Unequipping a piece and refreshing brings it back in its place.
    std::vector<DBTEquipment> owned = {Equip(1, 1301, 3), Equip(2, 1302, 1, 1, 1), Equip(3, 1303, 1)};
    panel->SetEquipInventory(owned, false, nullptr, nullptr, nullptr);
    // A copy of the handles, kept across the rebuild to see what becomes of the old buttons.
    const auto before = panel->equipButtons();
    EXPECT_EQ(Uids(before), (std::vector<int64_t>{1, 3}));
    owned[1].slot = 0;
    panel->SetEquipInventory(owned, true, nullptr, nullptr, nullptr);
    EXPECT_EQ(Uids(panel->equipButtons()), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(panel->btnCraft->IsNoticeVisible());
    // The old handles are tested after a frame has passed, which gives the destruction time to
    // take effect.
    ui.Frames(1);
    for (const auto& b : before) EXPECT_FALSE(b) << "old buttons are destroyed";
    // The craft badge follows the flag passed in, here without supplying the owned list again.
    panel->RefreshCrafted(false);
    EXPECT_FALSE(panel->btnCraft->IsNoticeVisible());
}

TEST_F(EquipmentPanelsTest, KindTabsFilterTheListAndEnteringThePageShowsWeaponsAtTheTop) {
    LoadPanel();
    // Two weapons, one head piece, one body piece and three of other types, so that each tab has
    // its own distinct answer.
    const std::vector<DBTEquipment> owned = {Equip(1, 1301, 1), Equip(2, 1401, 1), Equip(3, 2001, 1), Equip(4, 3001, 1),
                                             Equip(5, 4001, 1), Equip(6, 5001, 1), Equip(7, 6001, 1)};
    panel->SetEquipInventory(owned, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(Uids(panel->equipButtons(), true), (std::vector<int64_t>{1, 2})) << "weapons first";
    ui.Frames(1);
    struct Case { const char* tab; int kind; std::vector<int64_t> shown; };
    // The kind is also the tab's index in the group. Weapons come last because the panel starts
    // there: this way every tap really changes the tab, which is what triggers the scroll back to
    // the top.
    const Case cases[] = {
        {"tabOthers", 3, {5, 6, 7}}, {"tabHead", 1, {3}}, {"tabBody", 2, {4}}, {"tabWeapon", 0, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Scrolled away first: a tab change goes back to the top.
        panel->scrEquips->content()->transform()->SetLocalPosition({0, 120, 0});
        TapAndWait(INV + "tabEquipType/" + c.tab);
        EXPECT_EQ(panel->tabEquipType->SelectedTabIndex(), c.kind);
        EXPECT_EQ(Uids(panel->equipButtons(), true), c.shown);
        // (the view may still be settling by a fraction of a unit)
        EXPECT_NEAR(panel->scrEquips->content()->transform()->localPosition().y, 0.0f, 0.5f);
    }
    // None is included on purpose: a type without a tab of its own, even an unset one, falls under
    // the others.
    for (DBMEquipment::EquipType t : {DBMEquipment::EquipType::Cloak, DBMEquipment::EquipType::Muffler,
                                      DBMEquipment::EquipType::Accessory, DBMEquipment::EquipType::None})
        EXPECT_EQ(EquipInventoryPanel::GetEquipKind(t), EquipInventoryPanel::KindOthers);

    // A rebuild keeps the tab shown; entering the page goes back to weapons at the top.
    TapAndWait(INV + "tabEquipType/tabBody");
    panel->SetEquipInventory(owned, false, nullptr, nullptr, nullptr);
    // uid 4 is the body piece, so the tab tapped before the rebuild still filters the new buttons.
    EXPECT_EQ(Uids(panel->equipButtons(), true), (std::vector<int64_t>{4}));
    panel->scrEquips->content()->transform()->SetLocalPosition({0, 80, 0});
    // One call does both jobs: it leaves the body tab for weapons and undoes the scroll of 80. No
    // frame runs before the checks, so the position can be compared with exactly zero.
    panel->SetScrollTop();
    EXPECT_EQ(panel->tabEquipType->SelectedTabIndex(), 0);
    EXPECT_EQ(Uids(panel->equipButtons(), true), (std::vector<int64_t>{1, 2}));
    EXPECT_FLOAT_EQ(panel->scrEquips->content()->transform()->localPosition().y, 0.0f);
    panel->SetScrollTop();  // already on weapons: refused as a tab action, still at the top
    EXPECT_EQ(panel->tabEquipType->SelectedTabIndex(), 0);
}

TEST_F(EquipmentPanelsTest, ClicksReachTheCallbacksOfTheLastSet) {
    LoadPanel();
    std::vector<std::string> heard;
    panel->SetEquipInventory({Equip(7, 1301, 2, 4), Equip(8, 1302, 1)}, false,
                             [&](const DBTEquipment& e) { heard.push_back("equip " + std::to_string(e.equipment_uid)); },
                             [&] { heard.push_back("merge"); }, [&] { heard.push_back("craft"); });
    ui.Frames(1);
    // Index 1 is the second owned piece, uid 8. Tapping that one and not the first shows that the
    // record sent belongs to the tapped button.
    TapObjectAndWait(panel->equipButtons()[1]->gameObject());
    TapAndWait(INV + "btnMerge");
    TapAndWait(INV + "btnCraft");
    // One list collects all three callbacks, so their order and the absence of double reports are
    // checked together.
    EXPECT_EQ(heard, (std::vector<std::string>{"equip 8", "merge", "craft"}));

    // Callbacks left out are skipped.
    heard.clear();
    // The earlier lambdas write into the same list, so an empty list after three taps proves two
    // things: null callbacks are not called, and the callbacks of the previous set were dropped.
    panel->SetEquipInventory({Equip(7, 1301, 2, 4)}, false, nullptr, nullptr, nullptr);
    ui.Frames(1);
    TapObjectAndWait(panel->equipButtons()[0]->gameObject());
    TapAndWait(INV + "btnMerge");
    TapAndWait(INV + "btnCraft");
    EXPECT_TRUE(heard.empty());
}

TEST_F(EquipmentPanelsTest, CaptionsFollowTheLanguageAndEveryTextFits) {
    LoadPanel();
    // The two equal 1306 pieces stand next to each other and the craft flag is true, so the
    // captions are measured with both badges lit.
    panel->SetEquipInventory({Equip(1, 1306, 5, 50), Equip(2, 1306, 5, 50), Equip(3, 1504, 4, 40), Equip(4, 1309, 0, 10),
                              Equip(5, 1402, 2, 20), Equip(6, 1303, 3, 30), Equip(7, 1305, 1, 9), Equip(8, 1501, 1, 1),
                              Equip(9, 1404, 4, 38)},
                             true, nullptr, nullptr, nullptr);
    panel->btnEquipBase->IsSelectLock(false);
    // Puts a locked and a selected button among the ordinary ones, so their icons take part in the
    // pictures too.
    panel->equipButtons()[2]->IsSelectLock(true);
    panel->equipButtons()[3]->IsSelected(true);
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        // The panel is told of the change directly, after the language itself was switched; the
        // captions below are compared with the texts of the new language.
        panel->OnChangeLanguage(static_cast<int>(lang));
        EXPECT_EQ(UITestDriver::Text(INV + "btnMerge/Caption"), AppRes::ToText(Str::done_merge));
        EXPECT_EQ(UITestDriver::Text(INV + "btnCraft/Caption"), AppRes::ToText(Str::done_craft));
        // Lets the new texts go through layout before their sizes are measured and the picture is
        // taken.
        ui.Frames(2);
        ExpectTextsFit(panel->gameObject(), "inventory " + AppRes::LanguageName(lang));
        Shot("equip_inventory_" + AppRes::LanguageName(lang));
    }
    // The defence caption on the "others" tab.
    panel->SetEquipInventory({Equip(1, 4003, 4, 40), Equip(2, 5001, 1, 1), Equip(3, 6006, 5, 50)}, false, nullptr,
                             nullptr, nullptr);
    // The tab must be tapped because weapons are shown first and these three pieces would be
    // hidden.
    TapAndWait(INV + "tabEquipType/tabOthers");
    // Without three visible buttons the fit check would pass on little or nothing, so the test
    // stops here.
    ASSERT_EQ(Uids(panel->equipButtons(), true).size(), 3u);
    ExpectTextsFit(panel->gameObject(), "inventory others");
    Shot("equip_inventory_others");
}
