/*
 * Both buttons work alike: the setter stores a copy of the record and draws its icon, and a
 * listener added in Awake sends the stored record with each click. The record is read at click
 * time, so a later set replaces what the same listener reports.
 */
#include "screens/popups/debug/debug_icon_buttons.h"

#include "shell/res_manager.h"

namespace {

void ShowIcon(IconPanel* panel, ResManager::Sprite sprite) {
    if (!panel) return;
    panel->SetIconInfo(sprite, 0);
    // Must follow SetIconInfo, since the native size is that of the sprite just assigned.
    if (engine::ui::Image* icon = panel->icon()) icon->SetNativeSize();
}

}  // namespace

void DebugEquipButton::DeclareFields(engine::FieldList& f) {
    UISoundButton::DeclareFields(f);
    f.Add("pnlIcon", &DebugEquipButton::pnlIcon);
}

void DebugEquipButton::Awake() {
    // This override replaces the base Awake, so the base setup has to be called here.
    UISoundButton::Awake();
    onClick.AddListener([this](UIReactor*) { onClickEquip.Invoke(this, m_DBMEquipment); });
}

void DebugEquipButton::SetEquipment(const DBMEquipment& equip) {
    m_DBMEquipment = equip;
    ShowIcon(pnlIcon.get(), ResManager::Instance().GetEqupIcon(equip.icon_key.value_or("")));
    IsInteractable(true);
}

void DebugItemButton::DeclareFields(engine::FieldList& f) {
    UISoundButton::DeclareFields(f);
    f.Add("pnlIcon", &DebugItemButton::pnlIcon);
}

void DebugItemButton::Awake() {
    UISoundButton::Awake();
    onClick.AddListener([this](UIReactor*) { onClickItem.Invoke(this, m_DBMItem); });
}

void DebugItemButton::SetItem(const DBMItem& item) {
    m_DBMItem = item;
    ShowIcon(pnlIcon.get(), ResManager::Instance().GetItemIcon(item.icon_key.value_or("")));
    IsInteractable(true);
}

ENGINE_REGISTER_COMPONENT(DebugEquipButton);
ENGINE_REGISTER_COMPONENT(DebugItemButton);
