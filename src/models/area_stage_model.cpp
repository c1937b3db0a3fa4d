#include "models/area_stage_model.h"

#include <algorithm>
#include <unordered_map>

#include "datastore/db_model.h"
#include "models/enemy_model.h"
#include "shell/app_time.h"

namespace {

// Every row of a master table; empty for a table that was never imported.
template <class Cache>
auto MasterRows(const Cache& cache) -> decltype(cache.GetAllRecords()) {
    if (!cache.IsMaster()) return {};
    return cache.GetAllRecords();
}

}  // namespace

DBTAreaCache& AreaStageModel::m_DBTAreaCache() const { return DBModel::Instance().dbTAreaCache(); }

void AreaStageModel::OnInit() {
    SingletonBase::OnInit();
    PrepareAreaDrops();
}

std::optional<DBMArea> AreaStageModel::GetMasterArea(int32_t areaId) const {
    return DBModel::Instance().dbMAreaCache().Find(areaId);
}

std::optional<std::vector<DBMAreaDrop>> AreaStageModel::GetMasterAreaDrops(int32_t areaId) const {
    return DBModel::Instance().dbMAreaDropCache().FindByAreaId(areaId);
}

std::vector<AreaInfo> AreaStageModel::GetAreas() {
    std::unordered_map<int32_t, DBTArea> rows;
    for (const auto& r : m_DBTAreaCache().GetAllRecords()) rows.emplace(r.area_id, r);

    std::vector<AreaInfo> list;
    for (const auto& area : MasterRows(DBModel::Instance().dbMAreaCache())) {
        AreaInfo info;
        info.m_area = area;
        if (auto it = rows.find(area.area_id); it != rows.end()) info.t_area = it->second;
        info.drops = GetAreaAllDrops(area.area_id);
        if (area.unlock_area == 0) {
            info.isSelectable = true;
        } else {
            auto it = rows.find(area.unlock_area);
            info.isSelectable = it != rows.end() && it->second.clearState() != DBTArea::ClearState::None;
        }
        info.isTutorialArea = area.area_id == TutorialAreaId;
        list.push_back(std::move(info));
    }
    return list;
}

DBTArea AreaStageModel::GetArea(int32_t areaId) const {
    if (auto row = m_DBTAreaCache().Find(areaId)) return *row;
    DBTArea row;
    row.area_id = areaId;
    return row;
}

void AreaStageModel::StartArea(int32_t areaId) {
    if (!GetMasterArea(areaId)) return;
    DBTArea row = GetArea(areaId);
    row.last_ut = AppTime::UnixTime();
    m_DBTAreaCache().Upsert(row);
}

void AreaStageModel::ClearStage(int32_t areaId, int32_t stageNo) {
    if (!GetMasterArea(areaId)) return;
    DBTArea row = GetArea(areaId);
    row.stage_no = std::max(row.stage_no, stageNo);
    m_DBTAreaCache().Upsert(row);
}

void AreaStageModel::ClearDaily(int32_t areaId) {
    auto area = GetMasterArea(areaId);
    if (!area) return;
    DBTArea row = GetArea(areaId);
    row.stage_no = area->stage_max;
    if (row.clearState() == DBTArea::ClearState::None)
        row.state = static_cast<int32_t>(DBTArea::ClearState::ClearedDaily);
    m_DBTAreaCache().Upsert(row);
}

void AreaStageModel::ClearShuffle(int32_t areaId) {
    if (!GetMasterArea(areaId)) return;
    DBTArea row = GetArea(areaId);
    if (row.clearState() == DBTArea::ClearState::ClearedDaily)
        row.state = static_cast<int32_t>(DBTArea::ClearState::ClearedSuffle);
    m_DBTAreaCache().Upsert(row);
}

void AreaStageModel::AppendDropMaterial(std::map<int32_t, RewardInfo>& rewards, RewardInfo reward) {
    if (reward.kind() != RewardInfo::Kind::Item) return;
    reward.item_count = 1;
    // An item without a master record is still listed; only known non-materials are left out.
    auto item = DBModel::Instance().dbMItemCache().Find(reward.item_id);
    if (item && !item->IsMaterial()) return;
    rewards.emplace(reward.KeyKind(), reward);
}

void AreaStageModel::PrepareAreaDrops() {
    std::map<int32_t, std::vector<RewardInfo>> kv;
    auto& enemies = EnemyModel::Instance();
    for (const auto& area : MasterRows(DBModel::Instance().dbMAreaCache())) {
        // Keyed by RewardInfo::KeyKind: every item is listed once, in ascending item id.
        std::map<int32_t, RewardInfo> rewards;
        auto consider = [&](const RewardInfo& reward) {
            if (rewards.find(reward.KeyKind()) == rewards.end()) AppendDropMaterial(rewards, reward);
        };
        if (auto drops = GetMasterAreaDrops(area.area_id))
            for (const auto& d : *drops) consider(d.ToRewardInfo());
        if (auto areaEnemies = enemies.GetMasterAreaEnemies(area.area_id))
            for (const auto& e : *areaEnemies)
                if (auto drops = enemies.GetMasterEnemyDrop(e.enemy_id, 0))
                    for (const auto& d : *drops) consider(d.ToRewardInfo());
        std::vector<RewardInfo> list;
        list.reserve(rewards.size());
        for (const auto& [key, reward] : rewards) list.push_back(reward);
        kv[area.area_id] = std::move(list);
    }
    m_KVAreaDropMaterials = std::move(kv);
}

const std::vector<RewardInfo>* AreaStageModel::GetAreaAllDrops(int32_t areaId) {
    if (!m_KVAreaDropMaterials) PrepareAreaDrops();
    auto it = m_KVAreaDropMaterials->find(areaId);
    return it == m_KVAreaDropMaterials->end() ? nullptr : &it->second;
}
