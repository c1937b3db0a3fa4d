/*
 * Shows one owned piece with its stats, enchantments and enhancement cost. ShowEquip stores the
 * record and opens the popup, and OnPrepare fills the view from it. Equip, unset and close note an
 * action in doneAction and hide, while purge and enhance call out and leave the popup open.
 * RefreshEquipment brings in a changed record, and each fill reads coins, master data and item
 * counts afresh from the models.
 */
#include "screens/popups/equipment/equip_detail_popup.h"

#include <string>

#include "engine/format/format.h"
#include "models/equipment_model.h"
#include "models/item_model.h"
#include "models/user_model.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_text.h"
#include "shell/res_manager.h"

namespace {

// Makes the panel visible each time, since a fill for a piece of armour may have hidden it before
// a weapon is shown.
void SetPanel(CaptionValuePanel* panel, const std::string& caption, int32_t value) {
    if (!panel) return;
    panel->IsVisible(true);
    if (engine::ui::Text* t = panel->caption()) t->SetText(caption);
    if (engine::ui::Text* t = panel->valueText()) t->SetText(std::to_string(value));
}

void HidePanel(CaptionValuePanel* panel) {
    if (panel) panel->IsVisible(false);
}

void SetText(engine::ui::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void EquipDetailPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("txtEquipName", &EquipDetailPopup::txtEquipName);
    f.Add("txtRarity", &EquipDetailPopup::txtRarity);
    f.Add("txtLevel", &EquipDetailPopup::txtLevel);
    f.Add("txtInfo", &EquipDetailPopup::txtInfo);
    f.Add("lblEnchant", &EquipDetailPopup::lblEnchant);
    f.Add("lblMaterial", &EquipDetailPopup::lblMaterial);
    f.Add("txtEnhanceCoins", &EquipDetailPopup::txtEnhanceCoins);
    f.Add("pnlIcon", &EquipDetailPopup::pnlIcon);
    f.Add("pnlStatBasic", &EquipDetailPopup::pnlStatBasic);
    f.Add("pnlStatRange", &EquipDetailPopup::pnlStatRange);
    f.Add("pnlStatWait", &EquipDetailPopup::pnlStatWait);
    f.Add("listEnchants", &EquipDetailPopup::listEnchants);
    f.Add("pnlMatItemBase", &EquipDetailPopup::pnlMatItemBase);
    f.Add("coinEffect", &EquipDetailPopup::coinEffect);
    f.Add("btnPurge", &EquipDetailPopup::btnPurge);
    f.Add("btnEquip", &EquipDetailPopup::btnEquip);
    f.Add("btnUnset", &EquipDetailPopup::btnUnset);
    f.Add("btnEnhance", &EquipDetailPopup::btnEnhance);
    f.Add("btnClose", &EquipDetailPopup::btnClose);
}

void EquipDetailPopup::Start() { Bind(); }

void EquipDetailPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // Builds a listener that holds its action by value, as closeWith's argument is gone by the
    // time of the press. The action is stored before Hide so that it is in place when the popup
    // closes.
    auto closeWith = [this](EquipAction action) {
        return [this, action](UIReactor*) {
            doneAction = action;
            Hide();
        };
    };
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener(closeWith(EquipAction::None));
    if (UISoundButton* b = btnEquip.get()) b->onClick.AddListener(closeWith(EquipAction::Equip));
    if (UISoundButton* b = btnUnset.get()) b->onClick.AddListener(closeWith(EquipAction::Unset));
    // The popup passes itself along and does not hide here, so what happens to it after a purge is
    // up to the callback.
    if (UISoundButton* b = btnPurge.get()) b->onClick.AddListener([this](UIReactor*) {
        if (m_DBTEquipment && onPurge) onPurge(this, *m_DBTEquipment);
    });
    if (UISoundButton* b = btnEnhance.get()) b->onClick.AddListener([this](UIReactor*) {
        // The coin burst starts with the press, before the callback has given any result.
        if (UIBurstEffect* e = coinEffect.get()) e->Play();
        if (m_DBTEquipment && onEnhance) onEnhance(this, *m_DBTEquipment);
    });
    template_rows::HideTemplate(pnlMatItemBase.get());
    // The effect stays inactive until it is wanted, so opening the popup does not show it.
    if (UIBurstEffect* e = coinEffect.get()) e->gameObject()->SetActive(false);
}

void EquipDetailPopup::ShowEquip(UIView* parent, const DBTEquipment& equipment, OnViewEvent onClose) {
    Bind();
    // A slot above 0 means the piece is worn. Slot 2 offers only unset, while slot 0 offers equip
    // and purge, so a worn piece has to be taken off before this popup offers to purge it.
    const bool equipped = equipment.slot > 0;
    if (UISoundButton* b = btnUnset.get()) b->gameObject()->SetActive(equipped);
    if (UISoundButton* b = btnEquip.get()) b->gameObject()->SetActive(!equipped);
    if (UISoundButton* b = btnPurge.get()) b->gameObject()->SetActive(!equipped);
    doneAction = EquipAction::None;
    if (UIBurstEffect* e = coinEffect.get()) e->Stop();
    // Has to precede ShowModal, because OnPrepare fills the view from this member and does nothing
    // when it is empty.
    m_DBTEquipment = equipment;
    ShowModal(parent, std::move(onClose));
}

void EquipDetailPopup::OnPrepare() {
    if (m_DBTEquipment) SetEquipmentDetail(*m_DBTEquipment);
}

// Storing the record first makes the next purge or enhance press report the new state. The equip,
// unset and purge buttons keep the visibility that ShowEquip gave them.
void EquipDetailPopup::RefreshEquipment(const DBTEquipment& equipment, bool /*isEnhanced*/) {
    m_DBTEquipment = equipment;
    SetEquipmentDetail(equipment);
}

void EquipDetailPopup::SetEnhanceUsable(bool usable) { popup_looks::SetUsable(btnEnhance.get(), usable); }

// Fills the whole view for the given record. An equipment id without master data returns before
// any text is changed.
void EquipDetailPopup::SetEquipmentDetail(const DBTEquipment& equipment) {
    Bind();
    const int64_t coins = UserModel::Instance().GetUser().coin;
    EquipmentModel& equipModel = EquipmentModel::Instance();
    const std::optional<DBMEquipment> master = equipModel.GetMasterEquipment(equipment.equipment_id);
    if (!master) return;

    SetText(txtEquipName.get(), AppText::GetStr(master->name_key.value_or("")));
    SetText(txtRarity.get(), AppRes::ToText(AppRes::Str::rarity_junk, equipment.rarity));
    const int32_t maxLevel = equipment.MaxLevel();
    SetText(txtLevel.get(), engine::fmt::Format("{0}/{1}", equipment.lv, maxLevel));

    // Weapons use all three stat panels: attack, range and wait. The other listed kinds show
    // defense in the first and hide the other two, which may still be visible from a weapon.
    switch (master->equipType()) {
        case DBMEquipment::EquipType::Weapon:
            SetPanel(pnlStatBasic.get(), CaptionAttack, master->GetAttack(equipment.lv));
            SetPanel(pnlStatRange.get(), AppRes::ToText(AppRes::Str::stat_range), master->range);
            SetPanel(pnlStatWait.get(), AppRes::ToText(AppRes::Str::stat_wait), master->GetSpeed(equipment.lv));
            break;
        case DBMEquipment::EquipType::Head:
        case DBMEquipment::EquipType::Body:
        case DBMEquipment::EquipType::Cloak:
        case DBMEquipment::EquipType::Muffler:
        case DBMEquipment::EquipType::Accessory:
            SetPanel(pnlStatBasic.get(), CaptionDefense, master->GetDefense(equipment.lv));
            HidePanel(pnlStatRange.get());
            HidePanel(pnlStatWait.get());
            break;
        default: break;
    }

    SetText(txtInfo.get(), AppText::GetStr(master->info_key.value_or("")));
    if (IconPanel* icon = pnlIcon.get())
        icon->SetIconInfo(ResManager::Instance().GetEqupIcon(master->icon_key.value_or("")), equipment.rarity);

    // Gathering the five ids in an array lets one index pair each enchantment with its label.
    const int32_t enchantIds[EnchantSlots] = {equipment.enchant1_id, equipment.enchant2_id, equipment.enchant3_id,
                                              equipment.enchant4_id, equipment.enchant5_id};
    // The loop stops at the shorter of the slot count and the label list. An id of 0 or an unknown
    // enchantment writes an empty text, which clears what the previous piece left there.
    for (int i = 0; i < EnchantSlots && i < static_cast<int>(listEnchants.size()); ++i) {
        std::string text;
        if (enchantIds[i] > 0)
            if (const std::optional<DBMEnchant> enchant = equipModel.GetMasterEnchant(enchantIds[i]))
                text = AppText::GetStr(enchant->info_key.value_or(""));
        SetText(listEnchants[static_cast<size_t>(i)].get(), text);
    }

    // The price is looked up by the current level. No entry, or a price below 1, means no
    // enhancement is offered: dashes, an unusable button, and the old material rows removed here
    // because SetMaterialItems is not reached.
    const std::optional<DBMEquipCost> cost = equipModel.GetMasterEquipCost(equipment.lv);
    if (!cost || cost->cost < 1) {
        SetText(txtEnhanceCoins.get(), "---");
        SetEnhanceUsable(false);
        template_rows::DestroyRows(m_ListMatItemPanels);
        return;
    }
    SetText(txtEnhanceCoins.get(), engine::fmt::Format("{0:#,0}", cost->cost));
    // Level 9 of 10 with 500 coins and a price of 500 passes; level 10 of 10 fails however many
    // coins there are.
    bool usable = equipment.lv < maxLevel && coins >= cost->cost;
    // Called on its own and not joined to the condition above, because it also builds the rows. A
    // short-circuit would leave them out when coins are lacking or the level is at its maximum.
    if (!SetMaterialItems(*master)) usable = false;
    SetEnhanceUsable(usable);
}

// Rebuilds the material rows and tells whether the player holds enough of each. Equipment without
// a material list needs nothing, so the answer is true and no rows appear.
bool EquipDetailPopup::SetMaterialItems(const DBMEquipment& master) {
    template_rows::DestroyRows(m_ListMatItemPanels);
    const std::optional<std::vector<DBMMaterial>> materials =
        EquipmentModel::Instance().GetMasterMaterials(master.material_id);
    if (!materials || materials->empty()) return true;
    bool enough = true;
    ItemModel& items = ItemModel::Instance();
    for (const DBMMaterial& material : *materials) {
        MaterialItemPanel* panel = template_rows::AddFromTemplate(pnlMatItemBase.get());
        const std::optional<DBTItem> owned = items.GetItem(material.item_id);
        const int32_t have = owned ? owned->count : 0;
        // Counted before the panel check, so the answer stays right even when no row can be made.
        // Owning 2 of 3 makes the result false, but the loop goes on so the remaining materials
        // are listed too.
        if (have < material.item_count) enough = false;
        if (!panel) continue;
        panel->SetEnabled(true);
        m_ListMatItemPanels.emplace_back(panel);
        const std::optional<DBMItem> item = items.GetMasterItem(material.item_id);
        // An item without master data gets no icon but still shows its counts.
        panel->SetMaterialInfo(item ? ResManager::Instance().GetItemIcon(item->icon_key.value_or("")) : nullptr, have,
                               material.item_count);
    }
    return enough;
}

void EquipDetailPopup::OnChangeLanguage(int) {
    auto noBreak = [](UIButton* button, AppRes::Str key) {
        if (!button) return;
        if (engine::ui::Text* c = button->caption()) c->SetText(AppRes::ToTextNoBreak(key));
    };
    noBreak(btnPurge.get(), AppRes::Str::done_purge);
    noBreak(btnEquip.get(), AppRes::Str::done_equip);
    noBreak(btnUnset.get(), AppRes::Str::done_unset);
    popup_looks::SetCaption(btnEnhance.get(), AppRes::Str::done_enhance);
    popup_looks::SetLabel(lblEnchant.get(), AppRes::Str::enchant);
    popup_looks::SetLabel(lblMaterial.get(), AppRes::Str::enhance_materials);
    // Rarity, stat captions, name and enchantments are texts too.
    if (m_DBTEquipment && IsVisible()) SetEquipmentDetail(*m_DBTEquipment);
}

ENGINE_REGISTER_COMPONENT(EquipDetailPopup);
