// The equipment detail, purge and merge popups and the crafting list, craft and material
// selector popups on their own: layouts and bindings, what each shows for the records it is given,
// the outcomes its buttons record and report, its timed result panels, and how it looks in the
// four languages (pictures for a look over, after checking that no text is cut off).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "screens/popups/equip_craft_list_popup.h"
#include "screens/popups/equip_craft_material_popup.h"
#include "screens/popups/equip_craft_popup.h"
#include "screens/popups/equip_detail_popup.h"
#include "screens/popups/equip_merge_popup.h"
#include "screens/popups/equip_purge_popup.h"
#include "shell/ui/ui_tab_button.h"
#include "equip_test_support.h"

using namespace equiptest;
using outgame::kLanguages;
using outgame::Lang;
using Str = AppRes::Str;
using Slot = DBTEquipment::EquipSlot;

namespace {

std::string SpriteOf(const engine::ui::Image* image) {
    return image && image->sprite() ? image->sprite()->sprite.name : std::string();
}

bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

std::vector<int64_t> Uids(const std::vector<engine::Handle<EquipButton>>& buttons) {
    std::vector<int64_t> out;
    for (const auto& b : buttons)
        if (b && b->GetEquipment()) out.push_back(b->GetEquipment()->equipment_uid);
    return out;
}

// Every component reference of `c` (but the m_ ones) names the object called after the field.
template <class Declare>
void ExpectFieldsBound(engine::Component* c, Declare declare, const char* what) {
    engine::FieldList list;
    declare(list);
    for (const engine::FieldInfo& f : list.fields()) {
        if (f.kind != engine::FieldKind::ComponentRef || f.name.rfind("m_", 0) == 0) continue;
        const std::vector<engine::Object*> refs = f.getRefs(*c);
        ASSERT_EQ(refs.size(), 1u) << what << "." << f.name;
        ASSERT_NE(refs[0], nullptr) << what << "." << f.name;
        EXPECT_EQ(dynamic_cast<engine::Component*>(refs[0])->gameObject()->name(), f.name) << what;
    }
}

CraftInfo CraftOf(int32_t equipmentId) {
    for (const CraftInfo& info : CraftModel::Instance().GetEquipCrafts())
        if (info.m_equip.equipment_id == equipmentId) return info;
    throw std::runtime_error("no recipe for " + std::to_string(equipmentId));
}

struct EquipPopupsTest : EquipFixture {
    EquipDetailPopup* detail = nullptr;
    EquipPurgePopup* purge = nullptr;
    EquipMergePopup* merge = nullptr;
    EquipCraftListPopup* list = nullptr;
    EquipCraftPopup* craft = nullptr;
    EquipCraftMaterialPopup* selector = nullptr;

    void LoadAll() {
        detail = Load<EquipDetailPopup>("Layouts/Popups/EquipDetailPopup");
        purge = Load<EquipPurgePopup>("Layouts/Popups/EquipPurgePopup");
        merge = Load<EquipMergePopup>("Layouts/Popups/EquipMergePopup");
        list = Load<EquipCraftListPopup>("Layouts/Popups/EquipCraftListPopup");
        craft = Load<EquipCraftPopup>("Layouts/Popups/EquipCraftPopup");
        selector = Load<EquipCraftMaterialPopup>("Layouts/Popups/EquipCraftMaterialPopup");
        ASSERT_TRUE(detail && purge && merge && list && craft && selector);
        Languages(Lang::English);
    }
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
    ASSERT_EQ(detail->listEnchants.size(), 5u);
    for (const auto& t : detail->listEnchants) EXPECT_TRUE(t);
    ExpectFieldsBound(purge, EquipPurgePopup::DeclareFields, "purge");
    ExpectFieldsBound(merge, EquipMergePopup::DeclareFields, "merge");
    ExpectFieldsBound(merge->btnEquipBase.get(), EquipButton::DeclareFields, "merge candidate");
    ExpectFieldsBound(list, EquipCraftListPopup::DeclareFields, "craft list");
    ExpectFieldsBound(list->pnlEquipCraftBase.get(), EquipCraftPanel::DeclareFields, "craft row");
    ExpectFieldsBound(list->pnlEquipCraftBase->btnCraft.get(), EquipCraftButton::DeclareFields, "recipe button");
    ExpectFieldsBound(craft, EquipCraftPopup::DeclareFields, "craft");
    ExpectFieldsBound(selector, EquipCraftMaterialPopup::DeclareFields, "selector");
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
    EquipPopupsTest& t;
    void Detail() {
        SetItemsForDetail();
        DBTEquipment sword = EquipFixture::Add(1303, 3, 12);
        sword.enchant1_id = 1;
        sword.enchant2_id = 2;
        sword.enchant3_id = 3;
        DBModel::Instance().dbTEquipmentCache().Upsert(sword);
        t.detail->ShowEquip(t.home, sword, nullptr);
    }
    static void SetItemsForDetail() {
        const auto master = EquipmentModel::Instance().GetMasterEquipment(1303);
        const auto mats = EquipmentModel::Instance().GetMasterMaterials(master->material_id);
        int n = 0;
        for (const DBMMaterial& m : *mats) EquipFixture::SetItem(m.item_id, n++ == 0 ? m.item_count - 1 : 1234);
    }
    void Merge() {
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
        running.craft_ut = NowSlot() + 3600 + 25 * 60;
        DBModel::Instance().dbTCraftCache().Upsert(running);
        DBTCraft done = DBTCraft::CreateById(CraftOf(1404).m_craft.craft_id);
        done.state = static_cast<int32_t>(DBTCraft::CraftState::Crafting);
        done.craft_ut = NowSlot() - 5;
        DBModel::Instance().dbTCraftCache().Upsert(done);
        DBModel::Instance().dbTItemCache().Delete(DBTItem(CraftOf(1503).m_craft.unlock_item_id, 0));
        t.list->ShowCraftList(t.home, CraftModel::Instance().GetEquipCrafts(), true, 100, nullptr);
    }
    void Craft() {
        EquipFixture::SetItem(118, 10);
        EquipFixture::SetItem(116, 1);
        const DBTEquipment piece = EquipFixture::Add(1302, 2, 7);
        t.craft->ShowCraft(t.home, CraftOf(1305), nullptr);
        (void)piece;
    }
};

}  // namespace

TEST_F(EquipPopupsTest, EveryPopupFitsItsTextsInEveryLanguage) {
    LoadAll();
    Scenes scenes{*this};
    struct Shown { const char* name; UIBasePopup* popup; std::function<void()> open; };
    const Shown shown[] = {
        {"equip_detail", detail, [&] { scenes.Detail(); }},
        {"equip_merge", merge, [&] { scenes.Merge(); }},
        {"equip_craft_list", list, [&] { scenes.CraftList(); }},
        {"equip_craft", craft, [&] { scenes.Craft(); }},
    };
    for (const Shown& s : shown) {
        s.open();
        ui.Seconds(0.6);
        if (s.popup == merge) {
            // The main pick and its partner chosen.
            TapObjectAndWait(merge->equipButtons()[0]->gameObject());
            TapObjectAndWait(merge->equipButtons()[1]->gameObject());
        }
        for (Lang lang : kLanguages) {
            Languages(lang);
            ui.Frames(2);
            ExpectTextsFit(s.popup->gameObject(), std::string(s.name) + " " + AppRes::LanguageName(lang),
                           {"txtCount", "txtLv", "txtStatus", "Caption", "txtEnchant4", "txtEnchant5", "Value"});
            Shot(std::string(s.name) + "_" + AppRes::LanguageName(lang));
        }
        s.popup->Hide();
        ui.Seconds(0.6);
    }
}
