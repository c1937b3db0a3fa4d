/*
 * Keeps one time stamp per loot box, keyed by loot_box_id.
 */
#pragma once
// Loot-box rows.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// The latest opening of a loot box paid by an advertisement.
struct DBTLootBox {
    int32_t loot_box_id = 0;
    int64_t last_ad_ut = 0;

    DBTLootBox() = default;
    // Being explicit, it keeps a bare number from turning into a row unnoticed; last_ad_ut stays
    // 0.
    explicit DBTLootBox(int32_t lootBoxId) : loot_box_id(lootBoxId) {}

    int32_t ToKey() const { return loot_box_id; }
    bool IsEqualKey(int32_t key) const { return loot_box_id == key; }
    DBTLootBox DeepCopy() const { return *this; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTLootBox, loot_box_id),
                               JSON_FIELD(DBTLootBox, last_ad_ut));
    }
};

class DBTLootBoxCache : public CacheTable<int32_t, DBTLootBox> {
protected:
    // The table name has no underscore between loot and box, unlike the header name, so do not
    // derive one from the other.
    std::string TableFileName() const override { return "dbt_lootbox"; }
};
