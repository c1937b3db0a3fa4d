#pragma once
// Master-data lookups over the enemy tables, used by stage generation to pick a
// stage's enemies, their levels and their drops (the random choices are made by
// the stage, not here).
#include <cstdint>
#include <optional>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/dbm_enemy.h"
#include "shell/singleton_base.h"

class EnemyModel : public SingletonBase<EnemyModel> {
public:
    // The area's enemy rows (by enemy_rate, then enemy_id); none when the area has no enemies.
    std::optional<std::vector<DBMAreaEnemy>> GetMasterAreaEnemies(int32_t area_id) const;
    std::optional<DBMEnemy> GetMasterEnemy(int32_t enemy_id) const;
    // The enemy's drop rows: every row with lv 0, otherwise the rows whose lv is 0
    // or not above lv; none when the enemy has no drop rows.
    std::optional<std::vector<DBMEnemyDrop>> GetMasterEnemyDrop(int32_t enemy_id, int32_t lv) const;

private:
    friend class SingletonBase<EnemyModel>;
    EnemyModel() = default;
};
