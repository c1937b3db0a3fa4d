/*
 * Keeps one row per present, keyed by present_id, with a time stamp beside it.
 */
#pragma once
// Granted presents.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// A present already granted.
struct DBTPresent {
    int32_t present_id = 0;
    int64_t last_ut = 0;

    DBTPresent() = default;
    // Fills in the key alone and leaves last_ut at 0, so the time has to be set separately.
    // Explicit, so an integer does not convert silently.
    explicit DBTPresent(int32_t presentId) : present_id(presentId) {}

    int32_t ToKey() const { return present_id; }
    bool IsEqualKey(int32_t key) const { return present_id == key; }
    DBTPresent DeepCopy() const { return *this; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTPresent, present_id),
                               JSON_FIELD(DBTPresent, last_ut));
    }
};

class DBTPresentCache : public CacheTable<int32_t, DBTPresent> {
protected:
    std::string TableFileName() const override { return "dbt_present"; }
};
