#pragma once
// Quests: daily quests, whose progress counts only on the local day it was made,
// and lasting quests, whose progress accumulates. Each game event adds to every
// quest of its type; the home screen lists them and claims their rewards.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_quest.h"
#include "datastore/dbt_quest.h"
#include "datastore/reward_info.h"
#include "shell/singleton_base.h"

// One quest as the home screen shows it.
struct QuestInfo {
    DBMQuest m_quest;
    std::optional<DBTQuest> t_quest;

    // The state as of today: a daily row from an earlier local day reads as None.
    DBTQuest::AchieveState achieveStateNow() const;
    bool IsUnachieved() const { return achieveStateNow() == DBTQuest::AchieveState::None; }
    bool CanGetReward() const { return achieveStateNow() == DBTQuest::AchieveState::Achieved; }
};

class QuestModel : public SingletonBase<QuestModel> {
public:
    // Every master quest by kind then id, except the two hidden ones.
    std::vector<QuestInfo> GetQuests() const;
    // Claims one achieved quest; false (and nothing changed) when it may not be claimed.
    bool ObtainReward(int32_t questId);
    // Counts a reward just received toward the material and equipment quests.
    bool CountupRewardAchieve(const RewardInfo& rewardInfo);

    void OnStartExplore();
    void OnClearStage();
    void OnKillEnemy();
    void OnEnhanceEquipment();
    void OnGetMaterial(int32_t itemCount);
    void OnCompleteDailyQuests(int32_t count);
    void OnGetRarityEquipment(int32_t rarity, int32_t equipCount);
    void OnOpenTreasureBox();
    void OnKillBoss();
    void OnMergeEquipment();
    void OnPurgeEquipment();
    void OnClearRunModeArea(int32_t runMode, int32_t areaId);
    void OnRunLongWays(int32_t runningDistance);
    void OnShareApp();
    void OnCraftEquipment();

    // Per-stage counters.
    int32_t EnemyKills() const { return m_EnemyKills; }
    int32_t TreasureOpens() const { return m_TreasureOpens; }
    void AddEnemyKills(int32_t killCount) { m_EnemyKills += killCount; }
    void AddTreasureOpens(int32_t openCount) { m_TreasureOpens += openCount; }
    void ClearCountInStage() {
        m_EnemyKills = 0;
        m_TreasureOpens = 0;
    }

protected:
    void OnInit() override;

private:
    friend class SingletonBase<QuestModel>;
    QuestModel() = default;

    using Condition = bool (*)(const DBMQuest&, int32_t, int32_t);
    // Adds `amount` to every quest of the type that passes `cond`; returns how many
    // daily quests became achieved.
    int32_t Progress(DBMQuest::QuestType type, int32_t amount, Condition cond = nullptr, int32_t a = 0, int32_t b = 0);
    // Progress that also counts newly achieved daily quests toward CompleteDailyQuests.
    void ProgressCountingDaily(DBMQuest::QuestType type, int32_t amount);

    std::vector<DBMQuest> GetMasterQuests() const;
    std::vector<DBMQuest> GetMasterQuestsByType(DBMQuest::QuestType type) const;
    std::map<int32_t, DBTQuest> GetQuestKeyValue() const;
    static DBTQuest GetPreparedQuest(const std::map<int32_t, DBTQuest>& kv_t_quest, const DBMQuest& quest);
    // True when the quest became achieved by this update.
    bool UpsertQuestAchieveState(DBTQuest& dbTQuest, int32_t condCount, int32_t count);

    DBTQuestCache& m_DBTQuestCache() const;
    int32_t m_EnemyKills = 0;
    int32_t m_TreasureOpens = 0;
};
