/*
 * Two tables work together here: a bonus row gives the terms of a bonus, and its reward rows refer
 * to it through time_bonus_id. Bonuses have a single-number key, while a reward needs the pair of
 * time_bonus_id and detail_no. Lookup by kind scans the loaded bonuses on each call. Lookup of
 * rewards reads a group index that OnAfterImport builds from the loaded rows, so it gives results
 * only once that step has run.
 */
#pragma once
// Master records of the timed bonuses and their rewards.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One timed bonus.
struct DBMTimeBonus {
    enum class TimeBonusKind : int32_t { None = 0, InPlay = 1, InHome = 2 };

    int32_t time_bonus_id = 0;
    int32_t time_bonus_kind = 0;
    int32_t delay_min = 0;
    int32_t use_ad = 0;
    int32_t daily_limit = 0;

    int32_t ToKey() const { return time_bonus_id; }
    bool IsEqualKey(int32_t key) const { return time_bonus_id == key; }
    // Any nonzero number counts as true, negative ones included.
    bool UseAd() const { return use_ad != 0; }
    // Unlisted numbers pass through the cast unchanged and match no enumerator.
    TimeBonusKind timeBonusKind() const { return static_cast<TimeBonusKind>(time_bonus_kind); }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMTimeBonus, time_bonus_id),
                               JSON_FIELD(DBMTimeBonus, time_bonus_kind),
                               JSON_FIELD(DBMTimeBonus, delay_min),
                               JSON_FIELD(DBMTimeBonus, use_ad),
                               JSON_FIELD(DBMTimeBonus, daily_limit));
    }
};

// One possible reward of a timed bonus.
struct DBMTimeBonusReward {
    int32_t time_bonus_id = 0;
    int32_t detail_no = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t coin = 0;
    int32_t vmoney = 0;

    // Neither number identifies a reward alone, since detail_no may repeat under different
    // bonuses. IsEqualKey has to compare the same two fields.
    KeyDBMTimeBonusReward ToKey() const { return KeyDBMTimeBonusReward{time_bonus_id, detail_no}; }
    bool IsEqualKey(const KeyDBMTimeBonusReward& key) const {
        return time_bonus_id == key.time_bonus_id && detail_no == key.detail_no;
    }
    // The values are passed by position and all six are int32_t, so the order must follow the
    // members of RewardInfo; the compiler would not notice two of them swapped.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, coin, vmoney}; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMTimeBonusReward, time_bonus_id),
                               JSON_FIELD(DBMTimeBonusReward, detail_no),
                               JSON_FIELD(DBMTimeBonusReward, item_id),
                               JSON_FIELD(DBMTimeBonusReward, item_count),
                               JSON_FIELD(DBMTimeBonusReward, equip_id),
                               JSON_FIELD(DBMTimeBonusReward, equip_rarity),
                               JSON_FIELD(DBMTimeBonusReward, coin),
                               JSON_FIELD(DBMTimeBonusReward, vmoney));
    }
};

class DBMTimeBonusCache : public CacheMaster<int32_t, DBMTimeBonus> {
public:
    // The bonuses of that kind (0 included, not special), by time_bonus_id; an empty list when none.
    std::vector<DBMTimeBonus> FindByKind(int32_t timeBonusKind) const {
        // The kind is compared as a raw number, so a value outside the enum can be searched for as
        // well.
        return ScanRows(
            m_Records, [&](const DBMTimeBonus& r) { return r.time_bonus_kind == timeBonusKind; },
            [](const DBMTimeBonus& a, const DBMTimeBonus& b) { return a.time_bonus_id < b.time_bonus_id; });
    }
protected:
    std::string TableFileName() const override { return "dbm_time_bonus"; }
};

class DBMTimeBonusRewardCache : public CacheMaster<KeyDBMTimeBonusReward, DBMTimeBonusReward> {
public:
    // The bonus's reward rows by detail_no; empty when none.
    std::optional<std::vector<DBMTimeBonusReward>> FindByBonusId(int32_t bonusId) const { return FindGroup(m_KVTimeBonusRewards, bonusId); }

protected:
    void OnAfterImport() override {
        // std::tie compares the bonus id first and detail_no only on a tie. Rows (2,1), (1,2),
        // (1,1) are ordered (1,1), (1,2), (2,1), giving group 1 with details 1, 2 and group 2 with
        // detail 1. The assignment replaces the whole index, so no group from an earlier import
        // remains.
        m_KVTimeBonusRewards = BuildGroupIndex(
            m_Records, [](const DBMTimeBonusReward& a, const DBMTimeBonusReward& b) { return std::tie(a.time_bonus_id, a.detail_no) < std::tie(b.time_bonus_id, b.detail_no); },
            [](const DBMTimeBonusReward& r) { return r.time_bonus_id; });
    }
    // Derived from m_Records and read by FindByBonusId; a change to the records shows up here only
    // after OnAfterImport runs again.
    GroupIndex<DBMTimeBonusReward> m_KVTimeBonusRewards;
protected:
    std::string TableFileName() const override { return "dbm_time_bonus_reward"; }
};
