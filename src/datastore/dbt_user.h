/*
 * Holds the user row as a plain record and binds it to the cache base under an integer key. The
 * field list drives how the JSON codec writes and reads the row. The two computed values are
 * listed as properties with getters only, so they can be written but are ignored on reading.
 */
#pragma once
// The user row.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// The player's one user row: currencies, stamina and the daily check time.
struct DBTUser {
    int32_t user_id = 0;
    std::optional<std::string> user_key;
    std::optional<std::string> token;
    std::optional<std::string> local_token;
    std::optional<std::string> nickname;
    int32_t max_lv = 0;
    int32_t equipment_max = 0;
    int64_t free_gem = 0;
    int64_t coin = 0;
    int32_t tutorial_step = 0;
    int32_t stamina_now = 0;
    int32_t stamina_max = 0;
    int64_t stamina_ut = 0;
    int64_t start_ut = 0;
    int64_t login_ut = 0;
    int64_t check_ut = 0;

    int32_t ToKey() const { return user_id; }
    bool IsEqualKey(int32_t key) const { return user_id == key; }
    // Each member is held by value, so a plain copy shares nothing with the original.
    DBTUser DeepCopy() const { return *this; }
    int64_t TotalGems() const { return free_gem; }
    // A missing text and an empty one count the same; the engine options write a missing text as
    // "", which reads back as empty.
    bool IsNeedIdCheck() const { return !local_token || local_token->empty(); }

    // A field left out of this list is neither written nor read, and the order here is the order
    // in the output.
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTUser, user_id),
                               JSON_FIELD(DBTUser, user_key),
                               JSON_FIELD(DBTUser, token),
                               JSON_FIELD(DBTUser, local_token),
                               JSON_FIELD(DBTUser, nickname),
                               JSON_FIELD(DBTUser, max_lv),
                               JSON_FIELD(DBTUser, equipment_max),
                               JSON_FIELD(DBTUser, free_gem),
                               JSON_FIELD(DBTUser, coin),
                               JSON_FIELD(DBTUser, tutorial_step),
                               JSON_FIELD(DBTUser, stamina_now),
                               JSON_FIELD(DBTUser, stamina_max),
                               JSON_FIELD(DBTUser, stamina_ut),
                               JSON_FIELD(DBTUser, start_ut),
                               JSON_FIELD(DBTUser, login_ut),
                               JSON_FIELD(DBTUser, check_ut));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTUser, TotalGems),
                               JSON_PROPERTY(DBTUser, IsNeedIdCheck));
    }
};

class DBTUserCache : public CacheTable<int32_t, DBTUser> {
protected:
    std::string TableFileName() const override { return "dbt_user"; }
};
