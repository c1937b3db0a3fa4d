/*
 * Keeps the count, state and time of each quest under its quest_id. IsToday compares the stored
 * time with the clock, while ClearCount resets progress; neither calls the other, so the code
 * using them decides when a new day clears a row.
 */
#pragma once
// Progress rows of the quests.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"
#include "datastore/data_platform.h"

// Progress of one quest.
struct DBTQuest {
    enum class AchieveState : int32_t { None = 0, Achieved = 1, Rewarded = 2 };

    int32_t quest_id = 0;
    int64_t quest_ut = 0;
    int32_t count = 0;
    int32_t state = 0;

    int32_t ToKey() const { return quest_id; }
    bool IsEqualKey(int32_t key) const { return quest_id == key; }
    DBTQuest DeepCopy() const { return *this; }
    // The default time of 0 stays in place, so set quest_ut before relying on IsToday.
    static DBTQuest CreateById(int32_t questId) {
        DBTQuest q;
        q.quest_id = questId;
        return q;
    }
    AchieveState achieveState() const { return static_cast<AchieveState>(state); }
    // True for None alone; both Achieved and Rewarded give false.
    bool IsUnachieved() const { return state == 0; }
    // quest_ut lies on the current local day.
    bool IsToday() const { return DataPlatform::IsSameDay(quest_ut, DataPlatform::UnixTime()); }
    // Count and state are reset together, so a cleared quest does not keep an old achieved or
    // rewarded mark. quest_ut is left as it was, and IsToday is unaffected.
    void ClearCount() {
        count = 0;
        state = static_cast<int32_t>(AchieveState::None);
    }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTQuest, quest_id),
                               JSON_FIELD(DBTQuest, quest_ut),
                               JSON_FIELD(DBTQuest, count),
                               JSON_FIELD(DBTQuest, state));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTQuest, achieveState),
                               JSON_PROPERTY(DBTQuest, IsUnachieved),
                               JSON_PROPERTY(DBTQuest, IsToday));
    }
};

class DBTQuestCache : public CacheTable<int32_t, DBTQuest> {
protected:
    std::string TableFileName() const override { return "dbt_quest"; }
};
