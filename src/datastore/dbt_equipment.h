#pragma once
// The owned equipment and the counter that issues its unique ids.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"
#include "datastore/dbm_equipment.h"

// One owned piece of equipment.
struct DBTEquipment {
    enum class EquipSlot : int32_t { None = 0, Weapon1 = 1, Weapon2 = 2, Head = 3, Body = 4, Accessory1 = 5, Accessory2 = 6 };

    int64_t equipment_uid = 0;
    int32_t equipment_id = 0;
    int32_t rarity = 0;
    int32_t lv = 0;
    int32_t enchant1_id = 0;
    int32_t enchant2_id = 0;
    int32_t enchant3_id = 0;
    int32_t enchant4_id = 0;
    int32_t enchant5_id = 0;
    int32_t slot = 0;

    int64_t ToKey() const { return equipment_uid; }
    bool IsEqualKey(int64_t key) const { return equipment_uid == key; }
    DBTEquipment DeepCopy() const { return *this; }
    EquipSlot equipSlot() const { return static_cast<EquipSlot>(slot); }
    bool CanMerge() const { return rarity < 5; }
    int32_t MaxLevel() const { return DBMEquipment::RarityToMaxLevel(rarity); }
    // The enchantment ids above 0, in slot order.
    std::vector<int32_t> GetEnchantIds() const {
        std::vector<int32_t> ids;
        for (int32_t id : {enchant1_id, enchant2_id, enchant3_id, enchant4_id, enchant5_id})
            if (id > 0) ids.push_back(id);
        return ids;
    }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTEquipment, equipment_uid),
                               JSON_FIELD(DBTEquipment, equipment_id),
                               JSON_FIELD(DBTEquipment, rarity),
                               JSON_FIELD(DBTEquipment, lv),
                               JSON_FIELD(DBTEquipment, enchant1_id),
                               JSON_FIELD(DBTEquipment, enchant2_id),
                               JSON_FIELD(DBTEquipment, enchant3_id),
                               JSON_FIELD(DBTEquipment, enchant4_id),
                               JSON_FIELD(DBTEquipment, enchant5_id),
                               JSON_FIELD(DBTEquipment, slot));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTEquipment, equipSlot),
                               JSON_PROPERTY(DBTEquipment, CanMerge),
                               JSON_PROPERTY(DBTEquipment, MaxLevel));
    }
};

class DBTEquipmentCache : public CacheTable<int64_t, DBTEquipment> {
public:
    // Issues the next unique equipment id; the first one is 1.
    int64_t nextKey() { return ++m_Autoincrement_key; }
    int64_t nowKey() const { return m_Autoincrement_key; }

    // Sets the counter to `key`, then loads the table. The counter never stays
    // below the largest id in the loaded table, so issued ids stay unique.
    DBTEquipmentCache& Load(int64_t key, const std::optional<std::vector<uint8_t>>& buff) {
        m_Autoincrement_key = key;
        CacheTable::Load(buff);
        RaiseCounterToStoredIds();
        return *this;
    }
    using CacheTable::Load;

    // Installs a decoded table with its counter (see CacheTable::DecodeTable).
    void ApplyTable(int64_t key, std::optional<KeyMap> map) {
        m_Autoincrement_key = key;
        CacheTable::ApplyTable(std::move(map));
        RaiseCounterToStoredIds();
    }
    using CacheTable::ApplyTable;

    // All owned pieces by equipment_id ascending, then rarity descending; ties keep map order.
    std::vector<DBTEquipment> GetMergeEquipments() const {
        std::vector<DBTEquipment> list = Records();
        std::stable_sort(list.begin(), list.end(), [](const DBTEquipment& a, const DBTEquipment& b) {
            if (a.equipment_id != b.equipment_id) return a.equipment_id < b.equipment_id;
            return a.rarity > b.rarity;
        });
        return list;
    }

protected:
    int64_t m_Autoincrement_key = 0;

private:
    void RaiseCounterToStoredIds() {
        KVRecords()->ForEach([&](int64_t uid, const DBTEquipment&) {
            if (uid > m_Autoincrement_key) m_Autoincrement_key = uid;
        });
    }
protected:
    std::string TableFileName() const override { return "dbt_equipment"; }
};
