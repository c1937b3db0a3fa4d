/*
 * Keeps two separate facts per skill, keyed by skill_id: whether it is unlocked and the level
 * acquired.
 */
#pragma once
// Skill rows.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// Unlock and acquisition of one skill.
struct DBTSkill {
    int32_t skill_id = 0;
    int32_t unlocked = 0;
    int32_t acquire_lv = 0;

    int32_t ToKey() const { return skill_id; }
    bool IsEqualKey(int32_t key) const { return skill_id == key; }
    DBTSkill DeepCopy() const { return *this; }
    // Starts locked and at level 0, so both tests below give false.
    static DBTSkill CreateById(int32_t skillId) {
        DBTSkill s;
        s.skill_id = skillId;
        return s;
    }
    bool IsUnlocked() const { return unlocked > 0; }
    // Looks at the level alone and does not check unlocked, so code that changes one field must
    // keep the other in step itself. Level 0 means not acquired, and 1 or more means acquired.
    bool IsAcquired() const { return acquire_lv > 0; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTSkill, skill_id),
                               JSON_FIELD(DBTSkill, unlocked),
                               JSON_FIELD(DBTSkill, acquire_lv));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTSkill, IsUnlocked),
                               JSON_PROPERTY(DBTSkill, IsAcquired));
    }
};

class DBTSkillCache : public CacheTable<int32_t, DBTSkill> {
protected:
    std::string TableFileName() const override { return "dbt_skill"; }
};
