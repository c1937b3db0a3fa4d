#pragma once
// Progress rows of the login bonuses.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// Progress of one login bonus the player has met.
struct DBTLoginBonus {
    int32_t login_bonus_id = 0;
    int32_t bonus_count = 0;
    int32_t bonus_max = 0;
    int64_t last_ut = 0;
    int32_t total = 0;

    DBTLoginBonus() = default;
    DBTLoginBonus(int32_t bonusId, int32_t count) : login_bonus_id(bonusId), bonus_max(count) {}

    int32_t ToKey() const { return login_bonus_id; }
    bool IsEqualKey(int32_t key) const { return login_bonus_id == key; }
    DBTLoginBonus DeepCopy() const { return *this; }
    bool IsFinised() const { return bonus_count >= bonus_max; }
    // Starts a new cycle; the restart count goes up by one, kept within 0 to
    // INT32_MAX (computed wide, so it saturates instead of wrapping).
    void Refresh() {
        bonus_count = 0;
        int64_t next = static_cast<int64_t>(total) + 1;
        total = static_cast<int32_t>(next < 0 ? 0 : (next > INT32_MAX ? INT32_MAX : next));
    }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTLoginBonus, login_bonus_id),
                               JSON_FIELD(DBTLoginBonus, bonus_count),
                               JSON_FIELD(DBTLoginBonus, bonus_max),
                               JSON_FIELD(DBTLoginBonus, last_ut),
                               JSON_FIELD(DBTLoginBonus, total));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTLoginBonus, IsFinised));
    }
};

class DBTLoginBonusCache : public CacheTable<int32_t, DBTLoginBonus> {
protected:
    std::string TableFileName() const override { return "dbt_login_bonus"; }
};
