/*
 * Fills one material cell: the base reward panel takes the icon, then the owned and needed counts
 * are written over it.
 */
#include "screens/popups/equipment/equip_craft_material_panel.h"

#include "engine/format/format.h"

int32_t EquipCraftMaterialPanel::NeedCount(const CraftMaterialInfo& material) {
    return material.kind() == CraftMaterialInfo::Kind::Item ? material.m_craft_material.item_count : 1;
}

void EquipCraftMaterialPanel::SetMaterialInfo(const CraftMaterialInfo& material) {
    SetReward(material.m_craft_material.ToRewardInfo(), true, false);
    if (engine::ui::Text* t = txtCount.get()) {
        // Both numbers get thousands separators, so 1200 owned of 3 needed reads "1,200 / 3".
        t->SetText(engine::fmt::Format("{0:#,0} / {1:#,0}", material.count, NeedCount(material)));
        t->SetColor(material.HasCraftable() ? ColorNormal : ColorLess);
    }
}

ENGINE_REGISTER_COMPONENT(EquipCraftMaterialPanel);
