#pragma once
// Turns one reward into a change of the user's tables (an item count, a new
// piece of equipment, coins or gems) and creates a first-run user's starting
// equipment. Changes the tables in memory only; the caller saves and counts
// the quests the gain advances.
#include <cstdint>
#include <functional>

#include "datastore/dbm_item.h"
#include "datastore/reward_info.h"
#include "shell/singleton_base.h"

class EquipmentModel;
class ItemModel;

class InventoryModel : public SingletonBase<InventoryModel> {
public:
    static constexpr int32_t InitEquipIdWeapon = 1301;
    static constexpr int32_t InitEquipIdBody = 3001;
    static constexpr int32_t InitEquipIdMuffler = 5001;

    using OnConsume = std::function<void(const DBMItem&, int32_t)>;

    // The three starting pieces at their base rarities.
    void Initialization();
    // Grants `reward` by its kind. Materials and loot-box keys are multiplied by
    // `applyExRate` when it is above 1; life and stamina cures are used at once
    // (and reported to `onConsume` when given) instead of being stored.
    void ObtainReward(const RewardInfo& reward, const OnConsume& onConsume = {}, int32_t applyExRate = 1);

protected:
    void OnInit() override;

private:
    friend class SingletonBase<InventoryModel>;
    InventoryModel() = default;
    EquipmentModel* m_EquipModel = nullptr;
    ItemModel* m_ItemModel = nullptr;
};
