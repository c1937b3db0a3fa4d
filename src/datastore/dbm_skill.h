/*
 * The struct holds a skill row as plain integers and optional strings, and the cache keeps such
 * rows under their skill_id through CacheMaster. JsonFields names the members that make up the
 * JSON form. The kind stays a raw integer in the row and becomes an enum value on request. The
 * cache adds one query of its own, which filters and sorts the loaded rows on each call instead of
 * keeping a prepared index.
 */
#pragma once
// Master records of the skills.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One skill.
struct DBMSkill {
    // These numbers are the values skill_kind holds in the rows, so renumbering an entry would
    // change the meaning of existing data. They have gaps between blocks and do not suit array
    // indexing.
    enum class SkillKind : int32_t {
        AttackUp = 101,
        ExtraDamage = 102,
        ComboUp = 103,
        ReduceCoolTime = 104,
        CriticalUp = 105,
        DeathAttack = 106,
        ExtendWeapon = 107,
        FullAttack = 108,
        GutsAttack = 109,
        StampAttackUp = 201,
        MoveSpeedUp = 202,
        RollingAttack = 203,
        AirJump = 204,
        StampWave = 205,
        RollingMoveUP = 206,
        AirDive = 207,
        CureInClear = 301,
        LifeMaxUp = 302,
        IgnoreTrap = 303,
        GutsLife = 304,
        CureLife = 305,
        ExpPlus = 401,
    };

    int32_t skill_id = 0;
    int32_t skill_kind = 0;
    // An absent text stays distinct from an empty one, so test the optional before reading it.
    std::optional<std::string> name_key;
    std::optional<std::string> info_key;
    std::optional<std::string> icon_key;
    std::optional<std::string> asset_name;
    int32_t area_id = 0;
    int32_t skill_stack = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t unlock_sort_no = 0;
    int32_t cond_skill_id = 0;
    int32_t unlock_cost = 0;
    int32_t acquire_group = 0;
    int32_t acquire_gem_tier = 0;
    int32_t acquire_max = 0;

    int32_t ToKey() const { return skill_id; }
    bool IsEqualKey(int32_t key) const { return skill_id == key; }
    // The cast checks nothing: a number without an enumerator passes through unchanged, so a
    // switch on the result needs a default branch.
    SkillKind skillKind() const { return static_cast<SkillKind>(skill_kind); }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMSkill, skill_id),
                               JSON_FIELD(DBMSkill, skill_kind),
                               JSON_FIELD(DBMSkill, name_key),
                               JSON_FIELD(DBMSkill, info_key),
                               JSON_FIELD(DBMSkill, icon_key),
                               JSON_FIELD(DBMSkill, asset_name),
                               JSON_FIELD(DBMSkill, area_id),
                               JSON_FIELD(DBMSkill, skill_stack),
                               JSON_FIELD(DBMSkill, value1),
                               JSON_FIELD(DBMSkill, value2),
                               JSON_FIELD(DBMSkill, value3),
                               JSON_FIELD(DBMSkill, unlock_sort_no),
                               JSON_FIELD(DBMSkill, cond_skill_id),
                               JSON_FIELD(DBMSkill, unlock_cost),
                               JSON_FIELD(DBMSkill, acquire_group),
                               JSON_FIELD(DBMSkill, acquire_gem_tier),
                               JSON_FIELD(DBMSkill, acquire_max));
    }
};

class DBMSkillCache : public CacheMaster<int32_t, DBMSkill> {
public:
    // The skills whose area_id is at most areaId, by skill_id; an empty list when none.
    std::vector<DBMSkill> FindAreaAvailable(int32_t areaId) const {
        // The bound is inclusive: with areaId 2, rows with area_id 0, 1 or 2 pass and 3 is left
        // out. The result holds copies of the rows.
        return ScanRows(
            m_Records, [&](const DBMSkill& r) { return r.area_id <= areaId; },
            [](const DBMSkill& a, const DBMSkill& b) { return a.skill_id < b.skill_id; });
    }
protected:
    std::string TableFileName() const override { return "dbm_skill"; }
};
