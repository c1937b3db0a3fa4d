/*
 * Keeps the count of each item under its item_id, one row per item kind.
 */
#pragma once
// Owned items.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// The count of one item kind the player has obtained.
struct DBTItem {
    int32_t item_id = 0;
    int32_t count = 0;

    DBTItem() = default;
    // Both arguments are int32_t, so swapping id and count would still compile. The count is
    // stored as given, with no check of its range.
    DBTItem(int32_t itemId, int32_t itemCount) : item_id(itemId), count(itemCount) {}

    int32_t ToKey() const { return item_id; }
    bool IsEqualKey(int32_t key) const { return item_id == key; }
    DBTItem DeepCopy() const { return *this; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTItem, item_id),
                               JSON_FIELD(DBTItem, count));
    }
};

class DBTItemCache : public CacheTable<int32_t, DBTItem> {
protected:
    std::string TableFileName() const override { return "dbt_item"; }
};
