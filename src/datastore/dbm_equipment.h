/*
 * Declares the rows for equipment, enhancement costs and enchantments, with a table cache over
 * each. Enumerated columns are stored as plain int32_t, and small accessors cast some of them to
 * enum types on request. Equipment statistics go through one Lerp with a fixed level span, while
 * level limits and colours are looked up from the rarity by static functions that need no row.
 * Only the enchantment cache adds a search of its own, which scans the records on each call
 * instead of keeping an index.
 */
#pragma once
// Master records of the equipment, its enhancement costs and its enchantments.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"
#include "datastore/data_color.h"
#include "datastore/level_lerp.h"

// One equipment kind; its statistics are given at levels 1 and 50.
struct DBMEquipment {
    // The numbers are matched against the equip_type column, so renumbering an entry changes the
    // meaning of existing table rows.
    enum class EquipType : int32_t { None = 0, Weapon = 1, Head = 2, Body = 3, Cloak = 4, Muffler = 5, Accessory = 6 };
    // None and Junk are two names for the same value 0, so code cannot tell them apart and a
    // switch cannot have a case for both. Count is one past the last rarity and equals the length
    // of RarityMaxLevels.
    enum class Rarity : int32_t { None = 0, Junk = 0, Common = 1, Uncommon = 2, Rare = 3, Epic = 4, Legendary = 5, Count = 6 };

    static constexpr int32_t MinLevel = 1;
    static constexpr int32_t MaxLevel = 50;
    // MaxLevel - MinLevel, 50 - 1. It is kept as a separate constant, so it has to be changed by
    // hand along with them.
    static constexpr float LevelGap = 49.0f;
    // Level limit per rarity; index 0 serves every rarity outside 1 to 5.
    static constexpr int32_t RarityMaxLevels[6] = {10, 10, 20, 30, 40, 50};
    // Channels are written as a 0 to 255 value over 255.0f, so 180 becomes about 0.706. The float
    // divisor matters: in integer arithmetic 180 / 255 would be 0.
    static constexpr DataColor ColorRarityNone{168 / 255.0f, 148 / 255.0f, 138 / 255.0f, 1.0f};
    static constexpr DataColor ColorRarityCommon{160 / 255.0f, 160 / 255.0f, 160 / 255.0f, 1.0f};
    static constexpr DataColor ColorRarityUncommon{0 / 255.0f, 180 / 255.0f, 132 / 255.0f, 1.0f};
    static constexpr DataColor ColorRarityRare{0 / 255.0f, 132 / 255.0f, 180 / 255.0f, 1.0f};
    static constexpr DataColor ColorRarityEpic{157 / 255.0f, 114 / 255.0f, 183 / 255.0f, 1.0f};
    static constexpr DataColor ColorRarityLegendary{255 / 255.0f, 174 / 255.0f, 44 / 255.0f, 1.0f};

    int32_t equipment_id = 0;
    std::optional<std::string> name_key;
    std::optional<std::string> info_key;
    int32_t equip_type = 0;
    // A raw number with no range check on the row. RarityToColor and RarityToMaxLevel accept such
    // a number as it is and fall back for values they do not know.
    int32_t base_rarity = 0;
    std::optional<std::string> icon_key;
    std::optional<std::string> asset_name;
    int32_t range = 0;
    int32_t attack_min = 0;
    int32_t attack_max = 0;
    int32_t speed_min = 0;
    int32_t speed_max = 0;
    int32_t combo_min = 0;
    int32_t combo_max = 0;
    int32_t defense_min = 0;
    int32_t defense_max = 0;
    int32_t enchant_kind = 0;
    int32_t enchant_id = 0;
    int32_t material_id = 0;
    int32_t craft_id = 0;
    int32_t sell_coin = 0;

    int32_t ToKey() const { return equipment_id; }
    bool IsEqualKey(int32_t key) const { return equipment_id == key; }

    // The cast checks nothing: a number without an enumerator, such as 9, comes back as an unnamed
    // EquipType, so a switch over the result needs a default.
    EquipType equipType() const { return static_cast<EquipType>(equip_type); }

    // Display colour of a rarity; any value outside 1 to 5 gets ColorRarityNone.
    static DataColor RarityToColor(int32_t rarity);
    // The range test keeps the index inside the array. Rarity 3 gives 30 and 5 gives 50, while 0,
    // 6 or -1 take entry 0 and give 10. The limit is only reported here; the statistic getters do
    // not apply it.
    static int32_t RarityToMaxLevel(int32_t rarity) {
        return (rarity >= 1 && rarity <= 5) ? RarityMaxLevels[rarity] : RarityMaxLevels[0];
    }

    // Interpolated at `lv` over levels 1 to 50, not clamped; speed is at least 1.
    int32_t GetAttack(int32_t lv) const { return Lerp(attack_min, attack_max, lv); }
    int32_t GetSpeed(int32_t lv) const {
        // The floor is applied after interpolation, so a row whose speed_min is 0 still yields 1
        // at level 1. Callers can count on a positive speed even for levels below the range.
        int32_t v = Lerp(speed_min, speed_max, lv);
        return v > 1 ? v : 1;
    }
    // Unlike GetSpeed, this has no lower bound, so 0 or, outside levels 1 to 50, even a negative
    // value can come out. The same holds for attack and defense.
    int32_t GetCombo(int32_t lv) const { return Lerp(combo_min, combo_max, lv); }
    int32_t GetDefense(int32_t lv) const { return Lerp(defense_min, defense_max, lv); }

private:
    static int32_t Lerp(int32_t valmin, int32_t valmax, int32_t lv) { return LevelLerp(valmin, valmax, lv, LevelGap); }

public:

    // Lists the stored columns only; limits and colours are compile-time constants and do not
    // belong here. A new column needs its member and its entry.
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMEquipment, equipment_id),
                               JSON_FIELD(DBMEquipment, name_key),
                               JSON_FIELD(DBMEquipment, info_key),
                               JSON_FIELD(DBMEquipment, equip_type),
                               JSON_FIELD(DBMEquipment, base_rarity),
                               JSON_FIELD(DBMEquipment, icon_key),
                               JSON_FIELD(DBMEquipment, asset_name),
                               JSON_FIELD(DBMEquipment, range),
                               JSON_FIELD(DBMEquipment, attack_min),
                               JSON_FIELD(DBMEquipment, attack_max),
                               JSON_FIELD(DBMEquipment, speed_min),
                               JSON_FIELD(DBMEquipment, speed_max),
                               JSON_FIELD(DBMEquipment, combo_min),
                               JSON_FIELD(DBMEquipment, combo_max),
                               JSON_FIELD(DBMEquipment, defense_min),
                               JSON_FIELD(DBMEquipment, defense_max),
                               JSON_FIELD(DBMEquipment, enchant_kind),
                               JSON_FIELD(DBMEquipment, enchant_id),
                               JSON_FIELD(DBMEquipment, material_id),
                               JSON_FIELD(DBMEquipment, craft_id),
                               JSON_FIELD(DBMEquipment, sell_coin));
    }
};

// Coins one enhancement step from level `lv` costs.
struct DBMEquipCost {
    // The level is itself the key, so one row serves one level, and the price depends neither on
    // the equipment kind nor on its rarity.
    int32_t lv = 0;
    int32_t cost = 0;

    int32_t ToKey() const { return lv; }
    bool IsEqualKey(int32_t key) const { return lv == key; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMEquipCost, lv),
                               JSON_FIELD(DBMEquipCost, cost));
    }
};

// One enchantment.
struct DBMEnchant {
    enum class EnchantKind : int32_t { None = 0, Attack = 1, Defense = 2, Speed = 3, Special = 4 };
    // The tens digit repeats the EnchantKind number: 23 / 10 = 2, which is Defense. A new type
    // should keep to this pattern. Special, kind 4, has no type in this list.
    enum class EnchantType : int32_t {
        None = 0,
        AttackValue = 11,
        AttackPercent = 12,
        RangePercent = 13,
        DefenseValue = 21,
        DefensePercent = 22,
        EvasionPercent = 23,
        SpeedPercent = 31,
    };

    int32_t enchant_id = 0;
    // Stored beside enchant_type rather than derived from it, so a table row must fill in both
    // consistently. FindByKind looks at this column alone.
    int32_t enchant_kind = 0;
    std::optional<std::string> info_key;
    int32_t enchant_type = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;

    int32_t ToKey() const { return enchant_id; }
    bool IsEqualKey(int32_t key) const { return enchant_id == key; }

    // Unchecked like the cast in equipType: an unknown number passes through as a value without a
    // name.
    EnchantKind kindEnchant() const { return static_cast<EnchantKind>(enchant_kind); }
    EnchantType enchantType() const { return static_cast<EnchantType>(enchant_type); }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMEnchant, enchant_id),
                               JSON_FIELD(DBMEnchant, enchant_kind),
                               JSON_FIELD(DBMEnchant, info_key),
                               JSON_FIELD(DBMEnchant, enchant_type),
                               JSON_FIELD(DBMEnchant, value1),
                               JSON_FIELD(DBMEnchant, value2),
                               JSON_FIELD(DBMEnchant, value3));
    }
};

class DBMEquipmentCache : public CacheMaster<int32_t, DBMEquipment> {
protected:
    std::string TableFileName() const override { return "dbm_equipment"; }
};

class DBMEquipCostCache : public CacheMaster<int32_t, DBMEquipCost> {
protected:
    std::string TableFileName() const override { return "dbm_equip_cost"; }
};

class DBMEnchantCache : public CacheMaster<int32_t, DBMEnchant> {
public:
    // Kind 0: every enchantment; otherwise those of that kind. Table order either
    // way; an empty list when there are none or the table was never imported.
    std::vector<DBMEnchant> FindByKind(int32_t enchantKind) const {
        // Kind 0 acts as a wildcard, so rows whose own kind is 0 show up only in the full list and
        // cannot be asked for separately. The test of m_Records comes first because there may be
        // no rows to dereference.
        if (enchantKind == 0) return m_Records ? *m_Records : std::vector<DBMEnchant>{};
        // The rows that pass have the same kind, so the comparator never ranks one before another.
        // Table order therefore rests on ScanRows leaving equal rows in place; adding a column to
        // the comparator would change the order callers see.
        return ScanRows(
            m_Records, [&](const DBMEnchant& r) { return r.enchant_kind == enchantKind; },
            [](const DBMEnchant& a, const DBMEnchant& b) { return a.enchant_kind < b.enchant_kind; });
    }
protected:
    std::string TableFileName() const override { return "dbm_enchant"; }
};
