/*
 * Creates the starting equipment and routes a reward, by its kind, to the model that owns the
 * table concerned. Item rewards split again: those consumed directly take effect at once and never
 * reach the item table, while the others are stored through ItemModel, multiplied by the extra
 * rate where the master allows it. Errors raised by the called models pass through to the caller.
 */
#include "models/inventory_model.h"

#include <string>

#include "engine/debug_log.h"
#include "models/equipment_model.h"
#include "models/item_model.h"
#include "models/null_reference_error.h"
#include "models/stamina_model.h"
#include "models/user_model.h"
#include "shell/log.h"

void InventoryModel::OnInit() {
    m_EquipModel = &EquipmentModel::Instance();
    m_ItemModel = &ItemModel::Instance();
}

void InventoryModel::Initialization() {
    auto& equip = EquipmentModel::Instance();
    // All three masters are checked first, so a missing one creates no piece at all.
    for (int32_t id : {InitEquipIdWeapon, InitEquipIdBody, InitEquipIdMuffler})
        if (!equip.GetMasterEquipment(id)) throw NullReferenceError("m_equipment not found");
    // A rarity of -1 makes AddEquip use the master's base rarity.
    equip.AddEquip(InitEquipIdWeapon, -1);
    equip.AddEquip(InitEquipIdBody, -1);
    equip.AddEquip(InitEquipIdMuffler, -1);
}

void InventoryModel::ObtainReward(const RewardInfo& reward, const OnConsume& onConsume, int32_t applyExRate) {
    // The models are looked up at each call so that a model rebuilt in between is the one used.
    auto& items = ItemModel::Instance();
    switch (reward.kind()) {
        case RewardInfo::Kind::Item: {
            auto master = items.GetMasterItem(reward.item_id);
            // A reward for an unknown item is dropped silently here, before AddItem could raise
            // for it.
            if (!master) return;
            if (master->IsDirectConsume()) {
                // Only stamina cures act here. Other directly consumed items are just logged and
                // handed to onConsume, so their effect is up to that callback.
                if (master->itemKind() == DBMItem::ItemKind::StaminaCure) {
                    // Multiplied in 64 bits and then clamped to the 32-bit range: a value of 50
                    // with a count of 3 recovers 150.
                    const int64_t points = int64_t{master->value} * reward.item_count;
                    StaminaModel::Instance().RecoverStamina(
                        static_cast<int32_t>(points > INT32_MAX ? INT32_MAX : points < INT32_MIN ? INT32_MIN : points));
                }
                Log::Output("consume item:" + std::to_string(reward.item_id) + " x" + std::to_string(reward.item_count));
                if (onConsume) onConsume(*master, reward.item_count);
                return;
            }
            int64_t count = reward.item_count;
            // The rate applies only above 1 and only to items whose master permits it: 5 items at
            // rate 3 become 15, while at rate 0 they stay 5.
            if (applyExRate > 1 && master->IsApplyExRewardRate()) count *= applyExRate;
            const int32_t granted = static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count);
            Log::Output("obtain item:" + std::to_string(reward.item_id) + " x" + std::to_string(granted));
            items.AddItem(reward.item_id, granted);
            return;
        }
        case RewardInfo::Kind::Equip:
            Log::Output("obtain equip:" + std::to_string(reward.equip_id));
            EquipmentModel::Instance().AddEquip(reward.equip_id, reward.equip_rarity);
            return;
        case RewardInfo::Kind::Coin:
            UserModel::Instance().AddCoin(reward.coin);
            return;
        case RewardInfo::Kind::Vmoney:
            Log::Output("obtain gem:" + std::to_string(reward.vmoney));
            UserModel::Instance().AddFreeGem(reward.vmoney);
            return;
        case RewardInfo::Kind::None:
            engine::DebugLogError("Not found reward data");
            return;
    }
}
