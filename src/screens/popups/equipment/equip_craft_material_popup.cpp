/*
 * Builds one button per owned piece and keeps the current choice in m_SelectedEquip, which starts
 * as the slot's piece. A press changes that choice and hides the popup, while the close button
 * hides it unchanged. Both ways end in the callback given to ShowModal, which reports whatever the
 * choice is by then.
 */
#include "screens/popups/equipment/equip_craft_material_popup.h"

#include "engine/core/game_object.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/ui/common_panels.h"

void EquipCraftMaterialPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblCaption", &EquipCraftMaterialPopup::lblCaption);
    f.Add("lblNoEquip", &EquipCraftMaterialPopup::lblNoEquip);
    f.Add("btnEquipBase", &EquipCraftMaterialPopup::btnEquipBase);
    f.Add("scrEquips", &EquipCraftMaterialPopup::scrEquips);
    f.Add("btnClose", &EquipCraftMaterialPopup::btnClose);
}

void EquipCraftMaterialPopup::Start() { Bind(); }

// Runs from Start and from ShowEquipSelector, whichever comes first; m_Bound keeps the close
// listener from being added twice.
void EquipCraftMaterialPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // Closing keeps the slot's current piece.
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    template_rows::HideTemplate(btnEquipBase.get());
}

void EquipCraftMaterialPopup::ShowEquipSelector(UIView* parent, int64_t equipment_uid,
                                                const std::vector<EquipInfo>& equips, OnClose close) {
    Bind();
    // The choice is set again only when a listed piece has the given uid. With no match, closing
    // without a press reports no piece.
    m_SelectedEquip.reset();
    template_rows::DestroyRows(m_EquipButtonList);
    for (const EquipInfo& info : equips) {
        if (!info.t_equip) continue;
        EquipButton* button = template_rows::AddFromTemplate(btnEquipBase.get());
        if (!button) break;
        button->SetEnabled(true);
        m_EquipButtonList.emplace_back(button);
        button->SetEqupInfo(*info.t_equip);
        const bool current = info.t_equip->equipment_uid == equipment_uid;
        button->IsSelected(current);
        if (current) m_SelectedEquip = *info.t_equip;
        // With piece 7 in the slot, pressing 7 reports an empty slot and pressing 9 reports piece
        // 9.
        button->onClickEquip.AddListener([this](EquipButton*, const DBTEquipment& record) {
            // The piece already in the slot empties it; any other piece takes its place.
            if (m_SelectedEquip && m_SelectedEquip->equipment_uid == record.equipment_uid)
                m_SelectedEquip.reset();
            else
                m_SelectedEquip = record;
            Hide();
        });
    }
    if (engine::ui::Text* t = lblNoEquip.get()) t->gameObject()->SetActive(m_EquipButtonList.empty());
    ScrollRectExtensions::ToScrollTop(scrEquips.get());
    // The callback holds a handle, not a bare pointer, so a popup destroyed before closing yields
    // an empty answer.
    engine::Handle<EquipCraftMaterialPopup> self = this;
    ShowModal(parent, [self, close = std::move(close)](UIView*) {
        if (close) close(self ? self->m_SelectedEquip : std::nullopt);
    });
}

void EquipCraftMaterialPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblCaption.get(), AppRes::Str::msg_select_mat_equip);
    popup_looks::SetLabel(lblNoEquip.get(), AppRes::Str::msg_craft_less);
}

ENGINE_REGISTER_COMPONENT(EquipCraftMaterialPopup);
