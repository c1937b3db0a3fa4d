#pragma once
// The player's pieces of equipment: creation with random enchantments, lookups,
// weapon stats and defence at a level, the slot a piece occupies, and the three
// upgrades (enhance, merge, purge). Every change is checked in full before any
// table is touched, so an operation that raises leaves the tables as they were.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_equipment.h"
#include "datastore/dbm_item.h"
#include "datastore/dbt_equipment.h"
#include "models/player_status.h"
#include "shell/singleton_base.h"

// A master record with one owned piece of it (or none).
struct EquipInfo {
    DBMEquipment m_equip;
    std::optional<DBTEquipment> t_equip;
};

// One item given back by a purge.
struct RefundItem {
    int32_t item_id = 0;
    int32_t item_count = 0;
    RefundItem() = default;
    RefundItem(int32_t itemId, int32_t itemCount) : item_id(itemId), item_count(itemCount) {}
    bool operator==(const RefundItem&) const = default;
};

// What a purge of one piece pays.
struct PurgeRefund {
    std::optional<DBTEquipment> equipment;
    int32_t sell_coin = 0;
    std::vector<RefundItem> purge_materials;
    void SetDefault() {
        equipment.reset();
        sell_coin = 0;
        purge_materials = {};
    }
};

class EquipmentModel : public SingletonBase<EquipmentModel> {
public:
    // Share of each enhancement cost a purge gives back.
    static constexpr float RateRefundCost = 0.25f;

    std::optional<DBMEquipment> GetMasterEquipment(int32_t equipment_id) const;
    std::optional<DBMEquipCost> GetMasterEquipCost(int32_t lv) const;
    std::optional<DBMEnchant> GetMasterEnchant(int32_t enchant_id) const;
    // The set's items by item id; absent when the set does not exist.
    std::optional<std::vector<DBMMaterial>> GetMasterMaterials(int32_t material_id) const;

    std::optional<DBTEquipment> GetEquipment(int64_t equipment_uid) const;
    // Every piece by equipment_id ascending, then rarity descending.
    std::vector<DBTEquipment> GetEquipments() const;
    std::vector<DBTEquipment> GetMergeEquipments() const;
    // The worn pieces, in table order.
    std::vector<DBTEquipment> GetEquipedEquipments() const;
    // Owned pieces of `equipmentId` with at least `rarity`, by unique id; empty
    // when the master does not exist.
    std::vector<EquipInfo> GetEquipInfos(int32_t equipmentId, int32_t rarity) const;
    // Pieces owned per equipment id and rarity 0 to 5.
    std::map<int32_t, std::array<int32_t, 6>> GetEquipmentCountByRarityKeyValue() const;
    std::optional<WeaponStatus> GetWeaponStatus(int32_t equipmentId, int32_t lv) const;
    int32_t GetEquipDefense(int32_t equipmentId, int32_t lv) const;
    DBMEquipment::EquipType GetEquipType(const DBTEquipment& equipment) const;
    DBMEquipment::EquipType GetEquipType(int64_t equipment_uid) const;

    void SetEquipSlot(int64_t equipment_uid, DBTEquipment::EquipSlot slot);
    void UnsetEquipSlot(int64_t equipment_uid) { SetEquipSlot(equipment_uid, DBTEquipment::EquipSlot::None); }
    // A new piece at level 1; a negative rarity means the master's base rarity.
    DBTEquipment AddEquip(int32_t equip_id, int32_t rarity);
    static int32_t RandEnchantId(const std::vector<DBMEnchant>& pool);
    // Removes the piece, emptying its avatar slot first.
    void DeleteEquip(const DBTEquipment& equipment);
    // One level for the master's material set and the level's cost in coins.
    DBTEquipment EnhanceEquipment(int64_t equipment_uid);
    // The main piece gains a rarity (and one of the sub's enchantments in the
    // slot the new rarity opens); the sub piece is removed.
    DBTEquipment MergeEquipments(int64_t main_uid, int64_t sub_uid);
    PurgeRefund CalcPurgeRefund(int64_t equipment_uid) const;
    // A quarter of `cost`, rounded up.
    static int32_t CalcRefundCost(int32_t cost);
    // Pays the refund and removes the piece; nothing for an unknown id.
    void PurgeEquipment(int64_t equipment_uid);

private:
    friend class SingletonBase<EquipmentModel>;
    EquipmentModel() = default;
    DBTEquipmentCache& m_DBTEquipmentCache() const;
    // Raises "No avatar registration" now when removing `equipment` would need
    // the avatar record, so that nothing is changed before the error.
    static void CheckRemovable(const DBTEquipment& equipment);
};
