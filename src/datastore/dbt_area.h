/*
 * Keeps one row per area, keyed by area_id, with the stage, clear state and two time stamps. The
 * clear state is stored as a number, and the enum and the yes-or-no view are both worked out from
 * it.
 */
#pragma once
// Progress rows of the areas.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// Progress in one area the player has started.
struct DBTArea {
    enum class ClearState : int32_t { None = 0, ClearedDaily = 1, ClearedSuffle = 2 };

    int32_t area_id = 0;
    int32_t stage_no = 0;
    int32_t state = 0;
    int64_t last_ut = 0;
    int64_t shuffle_ut = 0;

    int32_t ToKey() const { return area_id; }
    bool IsEqualKey(int32_t key) const { return area_id == key; }
    DBTArea DeepCopy() const { return *this; }
    ClearState clearState() const { return static_cast<ClearState>(state); }
    // Both cleared states count: 1 and 2 give true, 0 gives false.
    bool IsCleared() const { return state > 0; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTArea, area_id),
                               JSON_FIELD(DBTArea, stage_no),
                               JSON_FIELD(DBTArea, state),
                               JSON_FIELD(DBTArea, last_ut),
                               JSON_FIELD(DBTArea, shuffle_ut));
    }
    // These values are computed from state and have no storage of their own, so they are kept
    // apart from the stored fields above.
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTArea, clearState),
                               JSON_PROPERTY(DBTArea, IsCleared));
    }
};

class DBTAreaCache : public CacheTable<int32_t, DBTArea> {
protected:
    std::string TableFileName() const override { return "dbt_area"; }
};
