/*
 * Keeps one time stamp per advertisement placement, with the placement number itself as the key of
 * the row in the cache.
 */
#pragma once
// Show times of the advertisement placements.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// The latest show request of one advertisement placement.
struct DBTAdTime {
    // The number of a placement is also its row key, so renumbering an entry would attach stored
    // times to another placement.
    enum class AdType : int32_t {
        None = 0,
        InHome = 1,
        InShop = 2,
        AfterPlay = 3,
        InPlay = 4,
        InCraft = 5,
        DoubleReward = 6,
        Reborn = 7,
        PhysicalRecovery = 8,
        Box1 = 9,
        Box2 = 10,
        ExploreBuff = 11,
        EquipCraft = 12,
        DoubleDiamond = 13,
    };

    int32_t ad_type = 0;
    int64_t last_ut = 0;

    int32_t ToKey() const { return ad_type; }
    bool IsEqualKey(int32_t key) const { return ad_type == key; }
    DBTAdTime DeepCopy() const { return *this; }
    // Sets the key alone, so a new row starts with last_ut at 0. The result is a separate value
    // and is not added to the cache here.
    static DBTAdTime CreateByType(AdType adType) {
        DBTAdTime a;
        a.ad_type = static_cast<int32_t>(adType);
        return a;
    }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTAdTime, ad_type),
                               JSON_FIELD(DBTAdTime, last_ut));
    }
};

class DBTAdTimeCache : public CacheTable<int32_t, DBTAdTime> {
protected:
    std::string TableFileName() const override { return "dbt_ad_time"; }
};
