/*
 * Forwards enemy lookups by area, by enemy id, and by enemy and level to the master caches,
 * reaching them through DBModel on each call and keeping no rows here.
 */
#include "models/enemy_model.h"

#include "datastore/db_model.h"

std::optional<std::vector<DBMAreaEnemy>> EnemyModel::GetMasterAreaEnemies(int32_t area_id) const {
    return DBModel::Instance().dbMAreaEnemyCache().FindByAreaId(area_id);
}

std::optional<DBMEnemy> EnemyModel::GetMasterEnemy(int32_t enemy_id) const {
    return DBModel::Instance().dbMEnemyCache().Find(enemy_id);
}

std::optional<std::vector<DBMEnemyDrop>> EnemyModel::GetMasterEnemyDrop(int32_t enemy_id, int32_t lv) const {
    return DBModel::Instance().dbMEnemyDropCache().FindByEnemyAndLv(enemy_id, lv);
}
