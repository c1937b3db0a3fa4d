/*
 * Keeps a grant count and the time of the last grant under each time_bonus_id. The count belongs
 * to the day of last_ut, so IsToday should be asked before daily_count is read as today's number.
 */
#pragma once
// Grant rows of the time bonuses.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"
#include "datastore/data_platform.h"

// Grants of one time bonus.
struct DBTTimeBonus {
    int32_t time_bonus_id = 0;
    int64_t last_ut = 0;
    int32_t daily_count = 0;

    int32_t ToKey() const { return time_bonus_id; }
    bool IsEqualKey(int32_t key) const { return time_bonus_id == key; }
    DBTTimeBonus DeepCopy() const { return *this; }
    // Starts with no grants and a zero time.
    static DBTTimeBonus CreateById(int32_t timeBonusId) {
        DBTTimeBonus t;
        t.time_bonus_id = timeBonusId;
        return t;
    }
    // last_ut lies on the current local day.
    bool IsToday() const { return DataPlatform::IsSameDay(last_ut, DataPlatform::UnixTime()); }
    // Leaves last_ut unchanged, so clearing does not make IsToday true. The count is not reset by
    // the change of day itself; it stays until this call or another write.
    void ClearCount() { daily_count = 0; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTTimeBonus, time_bonus_id),
                               JSON_FIELD(DBTTimeBonus, last_ut),
                               JSON_FIELD(DBTTimeBonus, daily_count));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTTimeBonus, IsToday));
    }
};

class DBTTimeBonusCache : public CacheTable<int32_t, DBTTimeBonus> {
protected:
    std::string TableFileName() const override { return "dbt_time_bonus"; }
};
