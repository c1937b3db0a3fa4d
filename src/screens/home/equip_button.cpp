/*
 * Shows one piece of equipment on a selectable button and passes a click on together with the held
 * record. SetEqupInfo, SetMasterEquipInfo and UnsetEquipInfo decide what is shown, and each ends
 * by setting the interactable state. Start wires the click and brings the surface colour and the
 * lock icon in line with the state set so far. Only SetEqupInfo stores a record, so a button
 * filled from master data is drawn but its clicks reach no listener.
 */
#include "screens/home/equip_button.h"

#include <string>

#include "engine/core/game_object.h"
#include "models/equipment_model.h"
#include "shell/res_manager.h"

void EquipButton::DeclareFields(engine::FieldList& f) {
    SelectIndexButton::DeclareFields(f);
    f.Add("pnlIcon", &EquipButton::pnlIcon);
    f.Add("imgLockIcon", &EquipButton::imgLockIcon);
    f.Add("txtLv", &EquipButton::txtLv);
    f.Add("txtStatus", &EquipButton::txtStatus);
}

engine::ui::Image* EquipButton::imgButtonSurface() {
    // The flag, not the handle, marks the lookup as done, so a button without an Image is searched
    // once and then keeps answering null.
    if (!m_IsCheckedImage) {
        m_IsCheckedImage = true;
        m_ImgButtonSurface = GetComponent<engine::ui::Image>();
    }
    return m_ImgButtonSurface.get();
}

void EquipButton::Start() {
    SelectIndexButton::Start();
    // Without this guard a second Start would add another click listener and report each click
    // twice.
    if (m_Bound) return;
    m_Bound = true;
    // The surface follows the interactable state from the start (grey while empty).
    ChangeEnable(IsInteractable());
    onClick.AddListener([this](UIReactor*) {
        if (!m_DBTEquipment || onClickEquip.listenerCount() == 0) return;
        const DBTEquipment record = *m_DBTEquipment;  // a listener may change the button
        onClickEquip.Invoke(this, record);
    });
    if (engine::ui::Image* lock = imgLockIcon.get()) lock->SetEnabled(m_IsSelectLock);
}

std::string EquipButton::StatusText(const DBMEquipment& master, int32_t lv) {
    if (master.equipType() == DBMEquipment::EquipType::Weapon) return CaptionAttack + std::to_string(master.GetAttack(lv));
    return CaptionDefense + std::to_string(master.GetDefense(lv));
}

void EquipButton::ShowMaster(const DBMEquipment& master, int32_t rarity) {
    // Stored before the panel check, so equipType is set even on a button that has no icon panel.
    equipType = master.equipType();
    IconPanel* panel = pnlIcon.get();
    if (!panel) return;
    panel->IsVisible(true);
    panel->SetIconInfo(ResManager::Instance().GetEqupIcon(master.icon_key.value_or("")), rarity);
    if (engine::ui::Image* img = panel->icon(); img && img->sprite()) img->SetNativeSize();
}

void EquipButton::SetEqupInfo(const DBTEquipment& equipment) {
    // Kept even when the master lookup fails, so a click still reports the new record.
    m_DBTEquipment = equipment;
    if (const std::optional<DBMEquipment> master = EquipmentModel::Instance().GetMasterEquipment(equipment.equipment_id)) {
        ShowMaster(*master, equipment.rarity);
        if (engine::ui::Text* t = txtLv.get()) t->SetText(CaptionLv + std::to_string(equipment.lv));
        if (engine::ui::Text* t = txtStatus.get()) t->SetText(StatusText(*master, equipment.lv));
    }
    IsInteractable(true);
}

void EquipButton::SetMasterEquipInfo(int32_t equip_id, int32_t rarity) {
    // Dropping the record makes IsUniqueEquipment false and keeps clicks silent, although the
    // button becomes interactable below.
    m_DBTEquipment.reset();
    if (const std::optional<DBMEquipment> master = EquipmentModel::Instance().GetMasterEquipment(equip_id)) {
        ShowMaster(*master, rarity);
        if (IconPanel* panel = pnlIcon.get())
            panel->SetCustomColor([] {
                const DataColor c = DBMEquipment::RarityToColor(static_cast<int32_t>(DBMEquipment::Rarity::None));
                return engine::Color{c.r, c.g, c.b, c.a};
            }());
        if (engine::ui::Text* t = txtLv.get()) t->SetText("");
        if (engine::ui::Text* t = txtStatus.get()) t->SetText("");
    }
    IsInteractable(true);
}

void EquipButton::UnsetEquipInfo() {
    m_DBTEquipment.reset();
    if (IconPanel* panel = pnlIcon.get()) panel->IsVisible(false);
    IsInteractable(false);
}

void EquipButton::IsSelectLock(bool locked) {
    m_IsSelectLock = locked;
    if (engine::ui::Image* lock = imgLockIcon.get()) lock->SetEnabled(locked);
    IsInteractable(!locked);
}

void EquipButton::ChangeEnable(bool enable) {
    SelectIndexButton::ChangeEnable(enable);
    if (engine::ui::Image* surface = imgButtonSurface()) surface->SetColor(enable ? ColorNormal : ColorLocked);
}

ENGINE_REGISTER_COMPONENT(EquipButton);
