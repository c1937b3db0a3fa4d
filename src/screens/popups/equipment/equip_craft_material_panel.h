#pragma once
// One material of a recipe: its icon (an item, or a piece of equipment at its rarity) and
// "owned / needed", red while the player holds too few.
#include "engine/core/vector_math.h"
#include "models/craft_model.h"
#include "screens/popups/rewards/reward_panel.h"

class EquipCraftMaterialPanel : public RewardPanel {
public:
    static constexpr engine::Color ColorNormal = engine::Color::white();
    static constexpr engine::Color ColorLess{1.0f, 0.0f, 0.0f, 1.0f};

    static void DeclareFields(engine::FieldList& f) { RewardPanel::DeclareFields(f); }

    void SetMaterialInfo(const CraftMaterialInfo& material);
    // The count needed: the item count for an item, 1 otherwise.
    static int32_t NeedCount(const CraftMaterialInfo& material);
};
