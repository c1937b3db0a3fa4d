#pragma once
// Area progress: which areas the player may start, the best stage reached and the
// clear state of each area, and the list of materials each area can yield.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/dbt_area.h"
#include "datastore/reward_info.h"
#include "shell/singleton_base.h"

// One area as the home screen shows it.
struct AreaInfo {
    DBMArea m_area;
    std::optional<DBTArea> t_area;
    bool isSelectable = false;
    bool isTutorialArea = false;
    // The model's own material list of the area (not a copy); readers leave it alone.
    const std::vector<RewardInfo>* drops = nullptr;

    bool ExistDrops() const { return drops != nullptr && !drops->empty(); }
    bool IsCleared() const { return t_area.has_value() && t_area->IsCleared(); }
};

class AreaStageModel : public SingletonBase<AreaStageModel> {
public:
    static constexpr int32_t TutorialAreaId = 1;
    static constexpr int32_t EnemyLvUpAreaId = 10;

    static bool IsTutorialArea(int32_t areaId) { return areaId == TutorialAreaId; }
    static bool IsEnemyLvUpArea(int32_t areaId) { return areaId > EnemyLvUpAreaId - 1; }

    std::optional<DBMArea> GetMasterArea(int32_t areaId) const;
    // The area's drop rows (by drop_rate, then detail_no); none when it has none.
    std::optional<std::vector<DBMAreaDrop>> GetMasterAreaDrops(int32_t areaId) const;
    // One entry per master area, in table order; built anew on every call.
    std::vector<AreaInfo> GetAreas();

    // Stamps the run start (last_ut) in the area's row.
    void StartArea(int32_t areaId);
    // Raises the best stage reached to stageNo.
    void ClearStage(int32_t areaId, int32_t stageNo);
    // The whole area cleared in daily mode.
    void ClearDaily(int32_t areaId);
    // The whole area cleared in shuffle mode (only after a daily clear).
    void ClearShuffle(int32_t areaId);

protected:
    void OnInit() override;

private:
    friend class SingletonBase<AreaStageModel>;
    AreaStageModel() = default;

    void PrepareAreaDrops();
    static void AppendDropMaterial(std::map<int32_t, RewardInfo>& rewards, RewardInfo reward);
    const std::vector<RewardInfo>* GetAreaAllDrops(int32_t areaId);
    DBTArea GetArea(int32_t areaId) const;

    DBTAreaCache& m_DBTAreaCache() const;
    std::optional<std::map<int32_t, std::vector<RewardInfo>>> m_KVAreaDropMaterials;
};
