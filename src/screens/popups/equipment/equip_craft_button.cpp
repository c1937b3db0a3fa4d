/*
 * Keeps a copy of the recipe's CraftInfo and derives the icon, badge, usability and lock mark from
 * it. RefreshBadge can also run alone and works from that stored copy, so new recipe data has to
 * come in through SetCraftEquipInfo.
 */
#include "screens/popups/equipment/equip_craft_button.h"

#include "datastore/dbm_equipment.h"
#include "engine/core/game_object.h"
#include "screens/home/equip_button.h"
#include "shell/res_manager.h"

void EquipCraftButton::DeclareFields(engine::FieldList& f) {
    SelectIndexButton::DeclareFields(f);
    f.Add("pnlIcon", &EquipCraftButton::pnlIcon);
    f.Add("imgLockIcon", &EquipCraftButton::imgLockIcon);
    f.Add("imgNewIcon", &EquipCraftButton::imgNewIcon);
}

void EquipCraftButton::ChangeEnable(bool enable) {
    SelectIndexButton::ChangeEnable(enable);
    // Applied after the base look, so this tint is the last one set here.
    if (auto* img = GetComponent<engine::ui::Image>()) img->SetColor(enable ? EquipButton::ColorNormal : EquipButton::ColorLocked);
}

void EquipCraftButton::SetCraftEquipInfo(const CraftInfo& info) {
    m_EquipCraftInfo = info;
    if (IconPanel* panel = pnlIcon.get()) {
        panel->IsVisible(info.isUnlocked);
        if (info.isUnlocked) {
            panel->SetIconInfo(ResManager::Instance().GetEqupIcon(info.m_equip.icon_key.value_or("")),
                               static_cast<int32_t>(DBMEquipment::Rarity::None));
            if (engine::ui::Image* img = panel->icon(); img && img->sprite()) img->SetNativeSize();
        }
    }
    // Needs the copy stored above; before the first store RefreshBadge changes nothing.
    RefreshBadge();
    IsInteractable(info.isUnlocked && info.HasAllMaterials());
    if (engine::ui::Image* lock = imgLockIcon.get()) lock->gameObject()->SetActive(!info.isUnlocked);
}

void EquipCraftButton::RefreshBadge() {
    engine::ui::Image* badge = imgNewIcon.get();
    if (!badge || !m_EquipCraftInfo) return;
    const CraftInfo& info = *m_EquipCraftInfo;
    // A recipe never crafted shows the badge, loses it while its first craft runs, and shows it
    // again once the result can be collected.
    const bool fresh = info.isUnlocked && !info.IsCrafted() && !info.IsCraftingNow();
    badge->gameObject()->SetActive(fresh || info.IsGetable());
}

ENGINE_REGISTER_COMPONENT(EquipCraftButton);
