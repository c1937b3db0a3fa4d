/*
 * Keeps one row per recipe, keyed by craft_id, holding whether it has been crafted and whether a
 * craft is running. Completion is not stored: it is worked out from the state and the clock when
 * asked, so the answer can change while the row stays the same.
 */
#pragma once
// Craft rows.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"
#include "datastore/data_platform.h"

// The state of one recipe the player has used.
struct DBTCraft {
    enum class CraftState : int32_t { None = 0, Crafting = 1 };

    int32_t craft_id = 0;
    int32_t crafted = 0;
    int64_t craft_ut = 0;
    int32_t state = 0;

    int32_t ToKey() const { return craft_id; }
    bool IsEqualKey(int32_t key) const { return craft_id == key; }
    DBTCraft DeepCopy() const { return *this; }
    // A new row has state None and a zero time, so IsCrafted and IsComplete both give false.
    static DBTCraft CreateById(int32_t craftId) {
        DBTCraft c;
        c.craft_id = craftId;
        return c;
    }
    bool IsCrafted() const { return crafted > 0; }
    // Writes 1 or 0, so a larger number held before is not kept: 3 becomes 1 when set to true.
    void IsCrafted(bool value) { crafted = value ? 1 : 0; }
    CraftState craftState() const { return static_cast<CraftState>(state); }
    // A running craft whose end time has come.
    bool IsComplete() const {
        // The state is tested first, so an idle row with craft_ut 0 does not count as complete.
        // With craft_ut 1000 a running craft gives false at 999 and true from 1000 on.
        return state == static_cast<int32_t>(CraftState::Crafting) && DataPlatform::UnixTime() >= craft_ut;
    }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTCraft, craft_id),
                               JSON_FIELD(DBTCraft, crafted),
                               JSON_FIELD(DBTCraft, craft_ut),
                               JSON_FIELD(DBTCraft, state));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY_RW(DBTCraft, IsCrafted, bool),
                               JSON_PROPERTY(DBTCraft, craftState),
                               JSON_PROPERTY(DBTCraft, IsComplete));
    }
};

class DBTCraftCache : public CacheTable<int32_t, DBTCraft> {
protected:
    std::string TableFileName() const override { return "dbt_craft"; }
};
