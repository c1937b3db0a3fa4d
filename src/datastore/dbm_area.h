/*
 * Defines the plain row structs of three tables linked by area_id, and the caches that hold them.
 * Each struct supplies its key, a key comparison and a JSON field list for the cache template to
 * work with. After an import, the enemy and drop caches build a sorted group index from m_Records
 * in OnAfterImport; FindByAreaId reads that index and not the records, so a change to the records
 * shows up there only after the index is rebuilt.
 */
#pragma once
// Master records of the areas: the area, its enemies and its chest contents.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One area of the game.
struct DBMArea {
    // The values are the numbers stored in wt_type, so renumbering them would change the meaning
    // of existing rows. Count is the number of kinds, 7 for the values 0 to 6, and not a weather
    // itself.
    enum class AreaWeatherType : int32_t { None = 0, SunnyNoon = 1, SunnyEvening = 2, Night = 3, CloudyNoon = 4, CloudyEvening = 5, RedSky = 6, Count = 7 };
    // The area whose clearing opens the skill page.
    static constexpr int32_t SkillUnlockAreaId = 3;

    int32_t area_id = 0;
    // Being optional, the text can be absent, which is distinct from present but empty; check
    // before dereferencing.
    std::optional<std::string> name_key;
    int32_t unlock_area = 0;
    int32_t use_shuffle = 0;
    int32_t stamina = 0;
    int32_t wt_conf = 0;
    int32_t wt_type = 0;
    int32_t stage_max = 0;
    // An interval, not a single stage number: with 10, stage 20 is a boss stage (20 % 10 is 0) and
    // stage 25 is not (remainder 5). IsBossStage tests for at least 1 first, which also keeps a 0
    // from reaching the modulo.
    int32_t boss_stage = 0;
    int32_t stage_bgm = 0;
    int32_t boss_bgm = 0;
    int32_t enemy_rate = 0;
    int32_t treasure_rate = 0;
    std::optional<std::string> image_key;
    std::optional<std::string> asset_name;
    int32_t block_size = 0;
    int32_t hide_lock = 0;
    int32_t coming_soon = 0;

    int32_t ToKey() const { return area_id; }
    bool IsEqualKey(int32_t key) const { return area_id == key; }

    bool IsSkillUnlockArea() const { return area_id == SkillUnlockAreaId; }
    bool UseSuffle() const { return use_shuffle != 0; }
    bool IsComingSoon() const { return coming_soon != 0; }
    bool IsHideLock() const { return hide_lock != 0; }
    // The sense is the reverse of the flags above: 0, which is also the member's default, means
    // true, and any other number means false.
    bool UseChangeWeather() const { return wt_conf == 0; }
    // The number is cast as it stands, without a range check; a wt_type of 3 gives Night.
    AreaWeatherType areaWeatherType() const { return static_cast<AreaWeatherType>(wt_type); }
    // Every stage whose number is a multiple of boss_stage (stage 0 included); none when boss_stage < 1.
    bool IsBossStage(int32_t stageNo) const { return boss_stage >= 1 && stageNo % boss_stage == 0; }

    // The list is written by hand, so a new member is not part of the tuple until it gets an entry
    // here.
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMArea, area_id),
                               JSON_FIELD(DBMArea, name_key),
                               JSON_FIELD(DBMArea, unlock_area),
                               JSON_FIELD(DBMArea, use_shuffle),
                               JSON_FIELD(DBMArea, stamina),
                               JSON_FIELD(DBMArea, wt_conf),
                               JSON_FIELD(DBMArea, wt_type),
                               JSON_FIELD(DBMArea, stage_max),
                               JSON_FIELD(DBMArea, boss_stage),
                               JSON_FIELD(DBMArea, stage_bgm),
                               JSON_FIELD(DBMArea, boss_bgm),
                               JSON_FIELD(DBMArea, enemy_rate),
                               JSON_FIELD(DBMArea, treasure_rate),
                               JSON_FIELD(DBMArea, image_key),
                               JSON_FIELD(DBMArea, asset_name),
                               JSON_FIELD(DBMArea, block_size),
                               JSON_FIELD(DBMArea, hide_lock),
                               JSON_FIELD(DBMArea, coming_soon));
    }
};

// An enemy that can appear in an area.
struct DBMAreaEnemy {
    int32_t area_id = 0;
    int32_t enemy_id = 0;
    int32_t base_lv = 0;
    int32_t enemy_rate = 0;
    int32_t boss_group = 0;
    // Optional text here, unlike the integer interval of the same name in DBMArea.
    std::optional<std::string> boss_stage;

    // An enemy id alone does not identify a row, since the same enemy may be listed for several
    // areas. IsEqualKey must compare the same two fields.
    KeyDBMAreaEnemy ToKey() const { return KeyDBMAreaEnemy{area_id, enemy_id}; }
    bool IsEqualKey(const KeyDBMAreaEnemy& key) const {
        return area_id == key.area_id && enemy_id == key.enemy_id;
    }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMAreaEnemy, area_id),
                               JSON_FIELD(DBMAreaEnemy, enemy_id),
                               JSON_FIELD(DBMAreaEnemy, base_lv),
                               JSON_FIELD(DBMAreaEnemy, enemy_rate),
                               JSON_FIELD(DBMAreaEnemy, boss_group),
                               JSON_FIELD(DBMAreaEnemy, boss_stage));
    }
};

// A possible chest content of an area.
struct DBMAreaDrop {
    int32_t area_id = 0;
    int32_t detail_no = 0;
    int32_t drop_rate = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t coin = 0;
    int32_t vmoney = 0;

    KeyDBMAreaDrop ToKey() const { return KeyDBMAreaDrop{area_id, detail_no}; }
    bool IsEqualKey(const KeyDBMAreaDrop& key) const {
        return area_id == key.area_id && detail_no == key.detail_no;
    }
    // The values are matched by position and are all int32_t, so two swapped arguments would still
    // compile. The row's area, detail number and drop rate are not carried over.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, coin, vmoney}; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMAreaDrop, area_id),
                               JSON_FIELD(DBMAreaDrop, detail_no),
                               JSON_FIELD(DBMAreaDrop, drop_rate),
                               JSON_FIELD(DBMAreaDrop, item_id),
                               JSON_FIELD(DBMAreaDrop, item_count),
                               JSON_FIELD(DBMAreaDrop, equip_id),
                               JSON_FIELD(DBMAreaDrop, equip_rarity),
                               JSON_FIELD(DBMAreaDrop, coin),
                               JSON_FIELD(DBMAreaDrop, vmoney));
    }
};

class DBMAreaCache : public CacheMaster<int32_t, DBMArea> {
protected:
    std::string TableFileName() const override { return "dbm_area"; }
};

class DBMAreaEnemyCache : public CacheMaster<KeyDBMAreaEnemy, DBMAreaEnemy> {
public:
    // The area's enemy rows by enemy_rate, then enemy_id; empty when the area has none.
    std::optional<std::vector<DBMAreaEnemy>> FindByAreaId(int32_t areaId) const { return FindGroup(m_KVAreaEnemies, areaId); }

protected:
    void OnAfterImport() override {
        // The assignment replaces the whole index, so no group of an earlier import remains.
        m_KVAreaEnemies = BuildGroupIndex(
            m_Records,
            [](const DBMAreaEnemy& a, const DBMAreaEnemy& b) {
                // Comparing area_id first keeps an area's rows together. Within area 3, rows with
                // (rate, enemy) of (10, 7), (10, 2) and (5, 9) come out as 9, 2, 7; enemy_id
                // settles equal rates, so the order does not depend on the order of the import.
                return std::tie(a.area_id, a.enemy_rate, a.enemy_id) < std::tie(b.area_id, b.enemy_rate, b.enemy_id);
            },
            [](const DBMAreaEnemy& r) { return r.area_id; });
    }
    GroupIndex<DBMAreaEnemy> m_KVAreaEnemies;
protected:
    std::string TableFileName() const override { return "dbm_area_enemy"; }
};

class DBMAreaDropCache : public CacheMaster<KeyDBMAreaDrop, DBMAreaDrop> {
public:
    // The area's drop rows by drop_rate, then detail_no; empty when the area has none.
    std::optional<std::vector<DBMAreaDrop>> FindByAreaId(int32_t areaId) const { return FindGroup(m_KVAreaDrops, areaId); }

protected:
    void OnAfterImport() override {
        m_KVAreaDrops = BuildGroupIndex(
            m_Records,
            [](const DBMAreaDrop& a, const DBMAreaDrop& b) {
                // detail_no breaks ties between equal drop rates; as area_id and detail_no form
                // the key, rows with different keys never compare equal.
                return std::tie(a.area_id, a.drop_rate, a.detail_no) < std::tie(b.area_id, b.drop_rate, b.detail_no);
            },
            [](const DBMAreaDrop& r) { return r.area_id; });
    }
    GroupIndex<DBMAreaDrop> m_KVAreaDrops;
protected:
    std::string TableFileName() const override { return "dbm_area_drop"; }
};
