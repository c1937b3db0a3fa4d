/*
 * Declares the rows for player levels and for price tiers, two unrelated tables that each use a
 * single number as key and need nothing beyond what CacheMaster offers.
 */
#pragma once
// Master records of the player levels within a run and of the price tiers.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One level of the player within a run.
struct DBMPlayerLv {
    // These limits are not enforced by the row, whose lv defaults to 0, a value outside them.
    // Raising MaxPlayerLv also calls for table rows for the added levels.
    static constexpr int32_t MinPlayerLv = 1;
    static constexpr int32_t MaxPlayerLv = 10;

    int32_t lv = 0;
    int32_t next_exp = 0;
    // An absolute value for this level, not interpolated as the enemy and equipment statistics
    // are, so each level needs its own row.
    int32_t life = 0;
    int32_t attack = 0;

    int32_t ToKey() const { return lv; }
    bool IsEqualKey(int32_t key) const { return lv == key; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMPlayerLv, lv),
                               JSON_FIELD(DBMPlayerLv, next_exp),
                               JSON_FIELD(DBMPlayerLv, life),
                               JSON_FIELD(DBMPlayerLv, attack));
    }
};

// One price tier.
struct DBMCostTier {
    int32_t tier = 0;
    // A tier holds a coin and a gem amount side by side; the row does not say which one applies.
    int32_t coin = 0;
    int32_t gem = 0;

    int32_t ToKey() const { return tier; }
    bool IsEqualKey(int32_t key) const { return tier == key; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMCostTier, tier),
                               JSON_FIELD(DBMCostTier, coin),
                               JSON_FIELD(DBMCostTier, gem));
    }
};

class DBMPlayerLvCache : public CacheMaster<int32_t, DBMPlayerLv> {
protected:
    std::string TableFileName() const override { return "dbm_player_lv"; }
};

class DBMCostTierCache : public CacheMaster<int32_t, DBMCostTier> {
protected:
    std::string TableFileName() const override { return "dbm_cost_tier"; }
};
