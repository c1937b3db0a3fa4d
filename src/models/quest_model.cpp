/*
 * Turns game events into quest progress, lists quests with their state, and pays out achieved
 * ones. An event method calls Progress, which loads the master quests of one type and the player's
 * rows, then lets UpsertQuestAchieveState add the amount and store each row. Some events go
 * through ProgressCountingDaily, which feeds newly achieved daily quests into the
 * CompleteDailyQuests type. Claiming a reward can itself advance material or equipment quests
 * through CountupRewardAchieve. Enemy kills and opened treasure boxes gather in members until
 * their event method writes them out.
 */
#include "models/quest_model.h"

#include <algorithm>
#include <string>

#include "datastore/db_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "shell/app_time.h"
#include "shell/time_util.h"

namespace {

template <class Cache>
auto MasterRows(const Cache& cache) -> decltype(cache.GetAllRecords()) {
    if (!cache.IsMaster()) return {};
    return cache.GetAllRecords();
}

// The quests that count progress but are never listed.
bool IsHiddenQuest(const DBMQuest& q) { return q.name_key == "m_quest_007" || q.name_key == "m_quest_171"; }

// A daily row from another local day than today.
bool IsStaleDaily(const DBMQuest& quest, const DBTQuest& row) { return quest.IsDailyQuest() && !row.IsToday(); }

int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Widened before adding, so 2147483000 + 1000 stops at 2147483647 instead of wrapping to a
    // negative count.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace

DBTQuest::AchieveState QuestInfo::achieveStateNow() const {
    if (!t_quest) return DBTQuest::AchieveState::None;
    // Only the reading changes; the stored row keeps its old state until new progress rewrites it.
    if (IsStaleDaily(m_quest, *t_quest)) return DBTQuest::AchieveState::None;
    return t_quest->achieveState();
}

DBTQuestCache& QuestModel::m_DBTQuestCache() const { return DBModel::Instance().dbTQuestCache(); }

void QuestModel::OnInit() {
    SingletonBase::OnInit();
}

std::vector<DBMQuest> QuestModel::GetMasterQuests() const {
    auto quests = MasterRows(DBModel::Instance().dbMQuestCache());
    std::stable_sort(quests.begin(), quests.end(), [](const DBMQuest& a, const DBMQuest& b) {
        // Kind decides first and id only breaks ties, which gives the list a fixed order whatever
        // order the cache returns.
        if (a.quest_kind != b.quest_kind) return a.quest_kind < b.quest_kind;
        return a.quest_id < b.quest_id;
    });
    return quests;
}

std::vector<DBMQuest> QuestModel::GetMasterQuestsByType(DBMQuest::QuestType type) const {
    // A type without quests progresses nothing.
    auto list = DBModel::Instance().dbMQuestCache().FindByQuestType(static_cast<int32_t>(type));
    return list ? std::move(*list) : std::vector<DBMQuest>{};
}

std::map<int32_t, DBTQuest> QuestModel::GetQuestKeyValue() const {
    std::map<int32_t, DBTQuest> kv;
    for (const auto& r : m_DBTQuestCache().GetAllRecords()) kv.emplace(r.quest_id, r);
    return kv;
}

DBTQuest QuestModel::GetPreparedQuest(const std::map<int32_t, DBTQuest>& kv_t_quest, const DBMQuest& quest) {
    auto it = kv_t_quest.find(quest.quest_id);
    if (it == kv_t_quest.end()) return DBTQuest::CreateById(quest.quest_id);
    DBTQuest row = it->second;
    // Clearing works on the copy and happens before new progress is added, so an earlier day's
    // count does not carry into today. The table changes only when the caller upserts the row.
    if (IsStaleDaily(quest, row)) row.ClearCount();
    return row;
}

bool QuestModel::UpsertQuestAchieveState(DBTQuest& dbTQuest, int32_t condCount, int32_t count) {
    bool achieved = false;
    dbTQuest.count = SaturatingAdd(dbTQuest.count, count);
    // Only a row in state None can become achieved, so the true result comes once. With condCount
    // 10, a count of 8 plus 5 is stored as 13 and achieves the quest; a further 1 stores 14 and
    // returns false. The count is not capped at the condition.
    if (dbTQuest.achieveState() == DBTQuest::AchieveState::None && dbTQuest.count >= condCount) {
        dbTQuest.state = static_cast<int32_t>(DBTQuest::AchieveState::Achieved);
        achieved = true;
    }
    dbTQuest.quest_ut = AppTime::UnixTime();
    m_DBTQuestCache().Upsert(dbTQuest);
    return achieved;
}

int32_t QuestModel::Progress(DBMQuest::QuestType type, int32_t amount, Condition cond, int32_t a, int32_t b) {
    const auto quests = GetMasterQuestsByType(type);
    // One snapshot serves the whole loop; each quest has its own row, so the writes below do not
    // make it out of date for the quests still to come.
    const auto kv = GetQuestKeyValue();
    int32_t newlyDaily = 0;
    for (const auto& quest : quests) {
        DBTQuest row = GetPreparedQuest(kv, quest);
        // A quest that fails the condition is left unwritten, so its stored row stays as it was.
        if (cond && !cond(quest, a, b)) continue;
        if (UpsertQuestAchieveState(row, quest.cond_count, amount) && quest.IsDailyQuest()) ++newlyDaily;
    }
    return newlyDaily;
}

void QuestModel::ProgressCountingDaily(DBMQuest::QuestType type, int32_t amount) {
    const int32_t n = Progress(type, amount);
    // Runs after the first pass has stored its rows. If one kill report achieves two daily quests,
    // CompleteDailyQuests advances by 2 in one step.
    if (n > 0) OnCompleteDailyQuests(n);
}

void QuestModel::OnStartExplore() { ProgressCountingDaily(DBMQuest::QuestType::StartExplore, 1); }
void QuestModel::OnClearStage() { ProgressCountingDaily(DBMQuest::QuestType::ClearStage, 1); }
void QuestModel::OnKillEnemy() {
    // Writes the stage's kills as one amount and then resets the counter, so a second call adds
    // nothing. With no kills, no row is touched.
    if (m_EnemyKills > 0) ProgressCountingDaily(DBMQuest::QuestType::KillEnemy, m_EnemyKills);
    m_EnemyKills = 0;
}
void QuestModel::OnEnhanceEquipment() { ProgressCountingDaily(DBMQuest::QuestType::EnhanceEquipment, 1); }
void QuestModel::OnGetMaterial(int32_t itemCount) { ProgressCountingDaily(DBMQuest::QuestType::GetMaterial, itemCount); }
// Uses plain Progress and drops its result, so achieving a quest of this type does not count as
// another completed daily quest.
void QuestModel::OnCompleteDailyQuests(int32_t count) { Progress(DBMQuest::QuestType::CompleteDailyQuests, count); }
void QuestModel::OnGetRarityEquipment(int32_t rarity, int32_t equipCount) {
    Progress(DBMQuest::QuestType::GetRarityEquipment, equipCount,
             [](const DBMQuest& q, int32_t r, int32_t) { return q.cond_value1 == r; }, rarity);
}
void QuestModel::OnOpenTreasureBox() {
    if (m_TreasureOpens > 0) Progress(DBMQuest::QuestType::OpenTreasureBox, m_TreasureOpens);
    m_TreasureOpens = 0;
}
void QuestModel::OnKillBoss() { Progress(DBMQuest::QuestType::KillBoss, 1); }
void QuestModel::OnMergeEquipment() { Progress(DBMQuest::QuestType::MergeEquipment, 1); }
void QuestModel::OnPurgeEquipment() { Progress(DBMQuest::QuestType::PurgeEquipment, 1); }
void QuestModel::OnClearRunModeArea(int32_t runMode, int32_t areaId) {
    Progress(DBMQuest::QuestType::ClearRunModeArea, 1,
             [](const DBMQuest& q, int32_t mode, int32_t area) { return q.cond_value1 == area && q.cond_value2 == mode; },
             runMode, areaId);
}
void QuestModel::OnRunLongWays(int32_t runningDistance) { Progress(DBMQuest::QuestType::RunLongWays, runningDistance); }
void QuestModel::OnShareApp() { Progress(DBMQuest::QuestType::ShareApp, 1); }
void QuestModel::OnCraftEquipment() { Progress(DBMQuest::QuestType::CraftEquipment, 1); }

std::vector<QuestInfo> QuestModel::GetQuests() const {
    const auto kv = GetQuestKeyValue();
    std::vector<QuestInfo> list;
    for (const auto& quest : GetMasterQuests()) {
        if (IsHiddenQuest(quest)) continue;
        QuestInfo info;
        info.m_quest = quest;
        // A quest without progress keeps an empty t_quest, which achieveStateNow reads as None.
        if (auto it = kv.find(quest.quest_id); it != kv.end()) info.t_quest = it->second;
        list.push_back(std::move(info));
    }
    return list;
}

bool QuestModel::ObtainReward(int32_t questId) {
    auto quest = DBModel::Instance().dbMQuestCache().Find(questId);
    if (!quest) return false;
    auto row = m_DBTQuestCache().Find(questId);
    if (!row) return false;
    // This refuses both unfinished quests and a second claim, since a paid row is in state
    // Rewarded.
    if (row->achieveState() != DBTQuest::AchieveState::Achieved) return false;
    // A daily quest achieved on an earlier local day can no longer be claimed, even though its row
    // still says Achieved.
    if (IsStaleDaily(*quest, *row)) return false;
    const RewardInfo reward = quest->ToRewardInfo();
    // Granted before the row is marked: if this throws, the quest is still Achieved and can be
    // claimed later.
    InventoryModel::Instance().ObtainReward(reward, {}, 1);
    CountupRewardAchieve(reward);
    // The row as read before the grant: the claim's own counting does not move its count.
    row->state = static_cast<int32_t>(DBTQuest::AchieveState::Rewarded);
    m_DBTQuestCache().Upsert(*row);
    return true;
}

bool QuestModel::CountupRewardAchieve(const RewardInfo& rewardInfo) {
    // The first kind that matches decides. A reward with both an item_id and an equip_id is
    // treated as an item only.
    if (rewardInfo.vmoney > 0) return false;
    if (rewardInfo.item_id > 0) {
        auto item = ItemModel::Instance().GetMasterItem(rewardInfo.item_id);
        if (item && item->IsMaterial()) {
            // Materials count by the number of pieces, so a stack of 5 adds 5, while a piece of
            // equipment below adds 1 to the quests of its rarity.
            OnGetMaterial(rewardInfo.item_count);
            return true;
        }
        return false;
    }
    if (rewardInfo.equip_id > 0) {
        OnGetRarityEquipment(rewardInfo.equip_rarity, 1);
        return true;
    }
    return false;
}
