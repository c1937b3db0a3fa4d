/*
 * Shows a material's icon with its count through two overloads, one setting the owned count
 * against a needed one and the other showing a count alone; both draw the icon with no rarity.
 */
#include "screens/popups/rewards/material_item_panel.h"

#include "datastore/dbm_equipment.h"
#include "engine/format/format.h"

void MaterialItemPanel::DeclareFields(engine::FieldList& f) {
    IconPanel::DeclareFields(f);
    f.Add("txtCount", &MaterialItemPanel::txtCount);
}

void MaterialItemPanel::SetMaterialInfo(const engine::Sprite* iconSprite, int32_t haveCount, int32_t needCount) {
    SetIconInfo(iconSprite, static_cast<int32_t>(DBMEquipment::Rarity::None));
    if (engine::ui::Text* t = txtCount.get()) {
        t->SetText(engine::fmt::Format("{0:#,0} / {1:#,0}", haveCount, needCount));
        // Having exactly enough is not short: 5 of 5 stays in the normal colour, 4 of 5 turns red.
        t->SetColor(haveCount < needCount ? ColorLess : ColorNormal);
    }
}

void MaterialItemPanel::SetMaterialInfo(const engine::Sprite* iconSprite, int32_t count) {
    SetIconInfo(iconSprite, static_cast<int32_t>(DBMEquipment::Rarity::None));
    if (engine::ui::Text* t = txtCount.get()) {
        t->SetText(engine::fmt::Format("{0:#,0}", count));
        // Set each time, because the other overload may have left the text red.
        t->SetColor(ColorNormal);
    }
}

ENGINE_REGISTER_COMPONENT(MaterialItemPanel);
