#pragma once
// The enemy spawn point of the block templates: stage generation hands it an enemy template, the
// enemy's record, a level and its drop rows; a SpawnCount point creates the enemy beside itself,
// rolls its drop on the shared random stream and passes its death on to the stage.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_enemy.h"
#include "datastore/reward_info.h"
#include "engine/core/component_registry.h"
#include "stage/stage_spawn_point.h"

class EnemyAction;

class EnemySpawn : public StageSpawnPoint {
public:
    enum class SpawnType : int32_t { SpawnCount = 0, SpawnInfinity = 1 };

    SpawnType m_SpawnType = SpawnType::SpawnCount;

    static void DeclareFields(engine::FieldList& f) { f.Add("m_SpawnType", &EnemySpawn::m_SpawnType); }

    SpawnType spawnType() const { return m_SpawnType; }

    // Stores what it is given; a SpawnCount point then creates, places and sets up the enemy and
    // returns it. A SpawnInfinity point creates nothing and returns null. Throws (with the path)
    // when the template cannot be loaded or its root has no EnemyAction.
    CharaCore* SetEnemy(PlayerAction* player, const std::string& enemyTemplatePath, const DBMEnemy& enemy,
                        int32_t level, const std::vector<DBMEnemyDrop>* drops) override;
    // Creation and placement only: under the spawn point's parent at its local x and y and the
    // template's own depth; the enemy's death is bound to OnEnemyDying.
    EnemyAction* SpawnEnemy();
    // Each row in order draws in [0, 10000) from the shared stream and wins below drop_rate x 100.
    static std::optional<RewardInfo> PickDorpReward(const std::vector<DBMEnemyDrop>& drops);
    void OnEnemyDying(EnemyAction& enemy);

    const std::vector<engine::Handle<EnemyAction>>& enemyList() const { return m_EnemyList; }
    const DBMEnemy& dbmEnemy() const { return m_DBMEnemy; }
    int32_t enemyLv() const { return m_EnemyLv; }

private:
    engine::Handle<PlayerAction> m_Player;
    std::string m_EnemyBase;
    DBMEnemy m_DBMEnemy;
    int32_t m_EnemyLv = 0;
    std::vector<DBMEnemyDrop> m_EnemyDrops;
    std::vector<engine::Handle<EnemyAction>> m_EnemyList;
};
