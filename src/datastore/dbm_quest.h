/*
 * Declares the quest row, which holds a condition and its reward together, and the cache over the
 * quest table. OnAfterImport groups the quests by quest_type, and FindByQuestType hands out one
 * group, so code reacting to an event can fetch just the quests of that type. The lookup depends
 * on the import having run.
 */
#pragma once
// Master records of the quests.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One quest.
struct DBMQuest {
    // Daily being the lower number is what puts daily quests first in the index; swapping the
    // numbers would reverse that order.
    enum class QuestKind : int32_t { Daily = 1, Achievement = 2 };
    // Starts at 1, so the default quest_type of 0 matches none of these names.
    enum class QuestType : int32_t {
        StartExplore = 1,
        ClearStage = 2,
        KillEnemy = 3,
        EnhanceEquipment = 4,
        GetMaterial = 5,
        CompleteDailyQuests = 6,
        GetRarityEquipment = 7,
        OpenTreasureBox = 8,
        KillBoss = 9,
        MergeEquipment = 10,
        PurgeEquipment = 11,
        ClearRunModeArea = 12,
        RunLongWays = 13,
        ShareApp = 14,
        CraftEquipment = 15,
    };

    int32_t quest_id = 0;
    int32_t quest_kind = 0;
    // Plays no part in the order of FindByQuestType; a list to be shown by sort_no must be sorted
    // by the caller.
    int32_t sort_no = 0;
    std::optional<std::string> name_key;
    std::optional<std::string> info_key;
    int32_t quest_type = 0;
    int32_t cond_count = 0;
    int32_t cond_value1 = 0;
    int32_t cond_value2 = 0;
    int32_t cond_value3 = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t coin = 0;
    int32_t vmoney = 0;

    int32_t ToKey() const { return quest_id; }
    bool IsEqualKey(int32_t key) const { return quest_id == key; }
    // Takes the reward columns only, by position; the condition columns and cond_count stay behind
    // in the row.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, coin, vmoney}; }
    // A plain equality test, so an unknown kind or the default 0 counts as not daily.
    bool IsDailyQuest() const { return quest_kind == static_cast<int32_t>(QuestKind::Daily); }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMQuest, quest_id),
                               JSON_FIELD(DBMQuest, quest_kind),
                               JSON_FIELD(DBMQuest, sort_no),
                               JSON_FIELD(DBMQuest, name_key),
                               JSON_FIELD(DBMQuest, info_key),
                               JSON_FIELD(DBMQuest, quest_type),
                               JSON_FIELD(DBMQuest, cond_count),
                               JSON_FIELD(DBMQuest, cond_value1),
                               JSON_FIELD(DBMQuest, cond_value2),
                               JSON_FIELD(DBMQuest, cond_value3),
                               JSON_FIELD(DBMQuest, item_id),
                               JSON_FIELD(DBMQuest, item_count),
                               JSON_FIELD(DBMQuest, equip_id),
                               JSON_FIELD(DBMQuest, equip_rarity),
                               JSON_FIELD(DBMQuest, coin),
                               JSON_FIELD(DBMQuest, vmoney));
    }
};

class DBMQuestCache : public CacheMaster<int32_t, DBMQuest> {
public:
    // The quests of that type, daily ones first, each kind by quest_id; empty when none.
    std::optional<std::vector<DBMQuest>> FindByQuestType(int32_t questType) const { return FindGroup(m_KVQuestTypes, questType); }

protected:
    void OnAfterImport() override {
        // Kind is compared before id: achievement 5, daily 9 and daily 3 of one type come out as
        // 3, 9, 5. The type itself is not compared, because order matters only within a group and
        // the second callback chooses the group.
        m_KVQuestTypes = BuildGroupIndex(
            m_Records, [](const DBMQuest& a, const DBMQuest& b) { return std::tie(a.quest_kind, a.quest_id) < std::tie(b.quest_kind, b.quest_id); },
            [](const DBMQuest& r) { return r.quest_type; });
    }
    GroupIndex<DBMQuest> m_KVQuestTypes;
protected:
    std::string TableFileName() const override { return "dbm_quest"; }
};
