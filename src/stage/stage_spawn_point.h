#pragma once
// An enemy spawn point as the stage sees it: a stage object the block builders place on ground
// cells, which generation hands the enemy drawn for it. The enemy's own spawn behaviour (its
// body, level, drops and respawning) derives from this class; until then the template's
// StageSpawnMarker only marks the place and creates no enemy.
//
// Enemies are seen through CharaCore (the enemy's character core), whose health tells a boss
// and its life.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datastore/dbm_enemy.h"
#include "stage/stage_obj_base.h"

class CharaCore;
class PlayerAction;

class StageSpawnPoint : public StageObjBase {
public:
    // Raised by the spawn point when its enemy dies; generation binds it to the stage.
    std::function<void(CharaCore&)> onEnemyDying;

    StageObjType objType() const override { return StageObjType::EnemySpawn; }

    // Gives the spawn point its enemy: the template path of the enemy, its record, its level
    // and its drop list (null when it has none). Returns the enemy when it is created at once,
    // else null. An enemy template that cannot be loaded throws.
    virtual CharaCore* SetEnemy(PlayerAction* player, const std::string& enemyTemplatePath, const DBMEnemy& enemy,
                                int32_t level, const std::vector<DBMEnemyDrop>* drops) = 0;
};

// The spawn point of templates until enemies exist: remembers what it was given, creates nothing.
class StageSpawnMarker : public StageSpawnPoint {
public:
    std::string enemyTemplatePath;
    int32_t enemyId = 0;
    int32_t level = 0;

    static void DeclareFields(engine::FieldList&) {}
    CharaCore* SetEnemy(PlayerAction*, const std::string& path, const DBMEnemy& enemy, int32_t lv,
                        const std::vector<DBMEnemyDrop>*) override {
        enemyTemplatePath = path;
        enemyId = enemy.enemy_id;
        level = lv;
        return nullptr;
    }
};
