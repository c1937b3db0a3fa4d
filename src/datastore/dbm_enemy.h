/*
 * Declares the rows for enemies and for their drops, plus a table cache over each. Statistics are
 * read through the getters, which share one Lerp and so one level span. The drop cache adds an
 * index keyed by enemy: OnAfterImport builds it from the imported records and FindByEnemyAndLv
 * reads nothing else, so a lookup finds no rows until that hook has run.
 */
#pragma once
// Master records of the enemies and their drops.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"
#include "datastore/level_lerp.h"

// One kind of enemy; its statistics are given at levels 1 and 10.
struct DBMEnemy {
    static constexpr int32_t MinLevel = 1;
    static constexpr int32_t MaxLevel = 10;
    // Equals MaxLevel - MinLevel, 10 - 1. Change it together with the two limits, or the _max
    // columns would no longer be the values reached at MaxLevel.
    static constexpr float LevelGap = 9.0f;

    int32_t enemy_id = 0;
    std::optional<std::string> name_key;
    std::optional<std::string> asset_name;
    // In each _min/_max pair the first is the value at level 1 and the second at level 10. Nothing
    // here requires the second to be larger, so a statistic may also fall with the level.
    int32_t life_min = 0;
    int32_t life_max = 0;
    int32_t attack_min = 0;
    int32_t attack_max = 0;
    int32_t speed_min = 0;
    int32_t speed_max = 0;
    int32_t coin_min = 0;
    int32_t coin_max = 0;
    // Not a pair: exp is the same at whatever level the enemy appears.
    int32_t exp = 0;
    int32_t ai_type = 0;

    int32_t ToKey() const { return enemy_id; }
    bool IsEqualKey(int32_t key) const { return enemy_id == key; }

    // Interpolated at `lv` over levels 1 to 10, not clamped.
    int32_t GetLife(int32_t lv) const { return Lerp(life_min, life_max, lv); }
    // With attack_min 10 and attack_max 100, level 4 gives 10 + 90 * 3 / 9 = 40, and level 11 runs
    // on to 110.
    int32_t GetAttack(int32_t lv) const { return Lerp(attack_min, attack_max, lv); }
    int32_t GetSpeed(int32_t lv) const { return Lerp(speed_min, speed_max, lv); }
    int32_t GetCoin(int32_t lv) const { return Lerp(coin_min, coin_max, lv); }

private:
    static int32_t Lerp(int32_t valmin, int32_t valmax, int32_t lv) { return LevelLerp(valmin, valmax, lv, LevelGap); }

public:

    // A data member added above also needs an entry here, or the field list will not mention it.
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMEnemy, enemy_id),
                               JSON_FIELD(DBMEnemy, name_key),
                               JSON_FIELD(DBMEnemy, asset_name),
                               JSON_FIELD(DBMEnemy, life_min),
                               JSON_FIELD(DBMEnemy, life_max),
                               JSON_FIELD(DBMEnemy, attack_min),
                               JSON_FIELD(DBMEnemy, attack_max),
                               JSON_FIELD(DBMEnemy, speed_min),
                               JSON_FIELD(DBMEnemy, speed_max),
                               JSON_FIELD(DBMEnemy, coin_min),
                               JSON_FIELD(DBMEnemy, coin_max),
                               JSON_FIELD(DBMEnemy, exp),
                               JSON_FIELD(DBMEnemy, ai_type));
    }
};

// A possible drop of an enemy from level `lv` up (0 = every level).
struct DBMEnemyDrop {
    int32_t enemy_id = 0;
    int32_t detail_no = 0;
    int32_t lv = 0;
    int32_t drop_rate = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t coin = 0;
    int32_t vmoney = 0;

    // Filled by position, so the order must follow the members of KeyDBMEnemyDrop. As lv is part
    // of the key, one detail_no can occur again at another lv.
    KeyDBMEnemyDrop ToKey() const { return KeyDBMEnemyDrop{enemy_id, detail_no, lv}; }
    bool IsEqualKey(const KeyDBMEnemyDrop& key) const {
        return enemy_id == key.enemy_id && detail_no == key.detail_no && lv == key.lv;
    }
    // Six int32_t values by position: two swapped ones would still compile. The drop_rate and lv
    // are not carried over, so a caller that needs them must keep the row.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, coin, vmoney}; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMEnemyDrop, enemy_id),
                               JSON_FIELD(DBMEnemyDrop, detail_no),
                               JSON_FIELD(DBMEnemyDrop, lv),
                               JSON_FIELD(DBMEnemyDrop, drop_rate),
                               JSON_FIELD(DBMEnemyDrop, item_id),
                               JSON_FIELD(DBMEnemyDrop, item_count),
                               JSON_FIELD(DBMEnemyDrop, equip_id),
                               JSON_FIELD(DBMEnemyDrop, equip_rarity),
                               JSON_FIELD(DBMEnemyDrop, coin),
                               JSON_FIELD(DBMEnemyDrop, vmoney));
    }
};

class DBMEnemyCache : public CacheMaster<int32_t, DBMEnemy> {
protected:
    std::string TableFileName() const override { return "dbm_enemy"; }
};

class DBMEnemyDropCache : public CacheMaster<KeyDBMEnemyDrop, DBMEnemyDrop> {
public:
    // The enemy's drop rows by lv, then detail_no: all of them when lv is 0, else
    // those whose lv is 0 or not above `lv`. Empty when the enemy has no rows.
    std::optional<std::vector<DBMEnemyDrop>> FindByEnemyAndLv(int32_t enemyId, int32_t lv) const {
        auto it = m_KVEnemyDrops.find(enemyId);
        if (it == m_KVEnemyDrops.end()) return std::nullopt;
        // Must come before the filter, which for lv 0 would drop the rows with a positive lv
        // instead of returning them all.
        if (lv == 0) return it->second;
        std::vector<DBMEnemyDrop> out;
        // For rows with lv 0, 3 and 5, asking for 4 keeps 0 and 3. The order of the group is
        // preserved.
        for (const auto& r : it->second)
            if (r.lv == 0 || r.lv <= lv) out.push_back(r);
        // May be an empty list inside a filled optional: the enemy has rows, but they start above
        // `lv`.
        return out;
    }

protected:
    void OnAfterImport() override {
        // Assigns a whole new index, so groups from an earlier import do not linger.
        m_KVEnemyDrops = BuildGroupIndex(
            m_Records,
            [](const DBMEnemyDrop& a, const DBMEnemyDrop& b) {
                return std::tie(a.enemy_id, a.lv, a.detail_no) < std::tie(b.enemy_id, b.lv, b.detail_no);
            },
            [](const DBMEnemyDrop& r) { return r.enemy_id; });
    }
    GroupIndex<DBMEnemyDrop> m_KVEnemyDrops;
protected:
    std::string TableFileName() const override { return "dbm_enemy_drop"; }
};
