/*
 * Lets the player fill the equipment slots of one recipe and confirm the craft. ShowCraft stores
 * the recipe, builds the item cells and slots, and opens the popup. A pressed slot asks for a
 * piece through onSelectMatrial, and the answer updates that slot and then the decide button.
 * Deciding gathers the uids, calls onCraft and hides; the close callback then receives doneAction,
 * which has to be set before Hide.
 */
#include "screens/popups/equipment/equip_craft_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "screens/popups/equipment/equip_craft_panel.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_text.h"
#include "shell/res_manager.h"

void EquipCraftPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblCaption", &EquipCraftPopup::lblCaption);
    f.Add("lblMaterial", &EquipCraftPopup::lblMaterial);
    f.Add("lblMessage", &EquipCraftPopup::lblMessage);
    f.Add("pnlCraftEquip", &EquipCraftPopup::pnlCraftEquip);
    f.Add("pnlCraftTime", &EquipCraftPopup::pnlCraftTime);
    f.Add("pnlCraftMatItemBase", &EquipCraftPopup::pnlCraftMatItemBase);
    f.Add("btnCraftMatEquipBase", &EquipCraftPopup::btnCraftMatEquipBase);
    f.Add("btnClose", &EquipCraftPopup::btnClose);
    f.Add("btnDecide", &EquipCraftPopup::btnDecide);
}

// Minutes are widened to 64 bits before the multiplication, so a large value cannot overflow. 90
// minutes become 5400 seconds and use the same format as the rows of the crafting list.
std::string EquipCraftPopup::FormatCraftTime(int32_t minutes) {
    return EquipCraftPanel::FormatRestTime(int64_t{minutes} * 60);
}

void EquipCraftPopup::Start() { Bind(); }

void EquipCraftPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) {
        doneAction = CraftAction::None;
        Hide();
    });
    if (UISoundButton* b = btnDecide.get()) b->onClick.AddListener([this](UIReactor*) {
        // The slots are checked again at the press, so an empty slot stops the craft whatever the
        // button looks like.
        const std::optional<std::vector<int64_t>> uids = GetMaterialEquipUids();
        if (!uids || !m_EquipCraftInfo) return;
        // A copy goes to the callback, so the recipe it holds stays intact even if the popup's own
        // is replaced during the call.
        const CraftInfo info = *m_EquipCraftInfo;
        if (onCraft) onCraft(*uids, info);
        doneAction = CraftAction::Decide;
        Hide();
    });
    template_rows::HideTemplate(pnlCraftMatItemBase.get());
    template_rows::HideTemplate(btnCraftMatEquipBase.get());
}

void EquipCraftPopup::ShowCraft(UIView* parent, const CraftInfo& craftInfo, OnClose close) {
    Bind();
    m_EquipCraftInfo = craftInfo;
    // Cleared at each opening; otherwise a reused popup could report the Decide of its previous
    // showing.
    doneAction = CraftAction::None;
    SetCaption();
    SetCraftInfo(craftInfo);
    engine::Handle<EquipCraftPopup> self = this;
    ShowModal(parent, [self, close = std::move(close)](UIView*) {
        if (close) close(self ? self->doneAction : CraftAction::None);
    });
}

void EquipCraftPopup::SetCaption() {
    engine::ui::Text* t = lblCaption.get();
    if (!t) return;
    t->SetText("");
    if (m_EquipCraftInfo)
        t->SetText(AppRes::ToFormat(AppRes::Str::craft_equipment,
                                    AppText::GetStr(m_EquipCraftInfo->m_equip.name_key.value_or(""))));
}

// Rebuilds everything that depends on the recipe. The old slots and cells are destroyed first, so
// pieces placed for an earlier recipe do not carry over.
void EquipCraftPopup::SetCraftInfo(const CraftInfo& craftInfo) {
    if (IconPanel* p = pnlCraftEquip.get()) {
        p->SetIconInfo(ResManager::Instance().GetEqupIcon(craftInfo.m_equip.icon_key.value_or("")),
                       static_cast<int32_t>(DBMEquipment::Rarity::None));
        if (engine::ui::Image* img = p->icon(); img && img->sprite()) img->SetNativeSize();
        p->IsVisible(true);
    }
    if (CaptionValuePanel* p = pnlCraftTime.get())
        if (engine::ui::Text* v = p->valueText()) v->SetText(FormatCraftTime(craftInfo.m_craft.craft_time));

    template_rows::DestroyRows(m_CraftMatEquipButtonList);
    template_rows::DestroyRows(m_CraftMatItemPanelList);
    EquipCraftMaterialPanel* cellTemplate = pnlCraftMatItemBase.get();
    for (const CraftMaterialInfo& material : craftInfo.craftMats) {
        switch (material.kind()) {
            case CraftMaterialInfo::Kind::Equip: {
                EquipButton* base = btnCraftMatEquipBase.get();
                // This break leaves only the switch; the loop goes on with the next material.
                if (!base || !cellTemplate) break;
                // Slots share the item cells' container.
                EquipButton* slot = engine::Instantiate(*base, cellTemplate->transform()->parent());
                // The slot comes from a different template than the item cells, so it takes its
                // position from the cell template, and its scale is set to 1.
                slot->transform()->SetLocalPosition(cellTemplate->transform()->localPosition());
                slot->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
                slot->gameObject()->SetActive(true);
                slot->SetEnabled(true);
                m_CraftMatEquipButtonList.emplace_back(slot);
                // The listener outlives this call, so it captures its own copy of the material and
                // not a reference into craftInfo.
                const DBMCraftMaterial m = material.m_craft_material;
                // The slot starts by showing the equipment and rarity the recipe asks for, not a
                // piece the player owns.
                slot->SetMasterEquipInfo(m.equip_id, m.equip_rarity);
                slot->onClick.AddListener([this, slot, m](UIReactor*) { OnClickSlot(slot, m); });
                break;
            }
            case CraftMaterialInfo::Kind::Item: {
                EquipCraftMaterialPanel* cell = template_rows::AddFromTemplate(cellTemplate);
                if (!cell) break;
                cell->SetEnabled(true);
                m_CraftMatItemPanelList.emplace_back(cell);
                cell->SetMaterialInfo(material);
                break;
            }
            default: break;
        }
    }
    // Must come after the loop, because usability is judged from the finished slot list.
    SetCraftable();
}

// Sends the placed piece's uid, or 0 for an empty slot, with the equipment and rarity required.
// The answer may arrive after the popup is gone or the slots are rebuilt, so both are held as
// handles and tested before use.
void EquipCraftPopup::OnClickSlot(EquipButton* slot, const DBMCraftMaterial& material) {
    if (!onSelectMatrial) return;
    const int64_t uid = slot->GetEquipment() ? slot->GetEquipment()->equipment_uid : 0;
    engine::Handle<EquipCraftPopup> self = this;
    engine::Handle<EquipButton> target = slot;
    onSelectMatrial(uid, material.equip_id, material.equip_rarity,
                    [self, target, material](const std::optional<DBTEquipment>& piece) {
                        if (!self || !target) return;
                        // An empty answer puts the slot back to the required equipment, which
                        // makes the craft unusable until another piece is placed.
                        if (piece)
                            target->SetEqupInfo(*piece);
                        else
                            target->SetMasterEquipInfo(material.equip_id, material.equip_rarity);
                        self->SetCraftable();
                    });
}

// Slots holding 11 and 12 give {11, 12}; 11 and an empty slot give no value. A recipe without
// equipment slots gives an empty list, which is a value and therefore counts as craftable.
std::optional<std::vector<int64_t>> EquipCraftPopup::GetMaterialEquipUids() const {
    std::vector<int64_t> uids;
    for (const engine::Handle<EquipButton>& slot : m_CraftMatEquipButtonList) {
        if (!slot || !slot->GetEquipment()) return std::nullopt;
        uids.push_back(slot->GetEquipment()->equipment_uid);
    }
    return uids;
}

// Empty slots are skipped, so an index in the result need not be the slot's index: 11, empty, 12
// gives {11, 12}.
std::vector<int64_t> EquipCraftPopup::GetPlacedEquipUids() const {
    std::vector<int64_t> uids;
    for (const engine::Handle<EquipButton>& slot : m_CraftMatEquipButtonList)
        if (slot && slot->GetEquipment()) uids.push_back(slot->GetEquipment()->equipment_uid);
    return uids;
}

bool EquipCraftPopup::IsCraftable() const { return GetMaterialEquipUids().has_value(); }

// The hint asking for equipment shows exactly when the decide button is unusable. Call this after
// each change to a slot.
void EquipCraftPopup::SetCraftable() {
    const bool craftable = IsCraftable();
    popup_looks::SetUsable(btnDecide.get(), craftable);
    if (engine::ui::Text* t = lblMessage.get()) t->gameObject()->SetActive(!craftable);
}

void EquipCraftPopup::OnChangeLanguage(int) {
    SetCaption();
    popup_looks::SetLabel(lblMaterial.get(), AppRes::Str::craft_materials);
    popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_craft_need_equip);
    popup_looks::SetCaption(btnDecide.get(), AppRes::Str::done_craft);
    // The craft time holds unit texts of the language, so its value is formatted again along with
    // its caption.
    if (CaptionValuePanel* p = pnlCraftTime.get()) {
        if (engine::ui::Text* c = p->caption()) c->SetText(AppRes::ToText(AppRes::Str::craft_time));
        if (engine::ui::Text* v = p->valueText(); v && m_EquipCraftInfo)
            v->SetText(FormatCraftTime(m_EquipCraftInfo->m_craft.craft_time));
    }
}

ENGINE_REGISTER_COMPONENT(EquipCraftPopup);
