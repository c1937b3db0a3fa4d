/*
 * Creates the enemy of a spawn point and keeps handles to the living ones. SetEnemy stores its
 * arguments first, because SpawnEnemy reads the template path from the field; the drop is rolled
 * after creation and given to the enemy at set-up. On a death the outside callback runs before the
 * list is trimmed.
 */
#include "play/enemy_spawn.h"

#include <algorithm>

#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/xo_random.h"
#include "stage/stage_error.h"

ENGINE_REGISTER_COMPONENT(EnemySpawn);

CharaCore* EnemySpawn::SetEnemy(PlayerAction* player, const std::string& enemyTemplatePath, const DBMEnemy& enemy,
                                int32_t level, const std::vector<DBMEnemyDrop>* drops) {
    m_Player = player;
    m_EnemyBase = enemyTemplatePath;
    m_DBMEnemy = enemy;
    m_EnemyLv = level;
    m_EnemyDrops = drops ? *drops : std::vector<DBMEnemyDrop>{};
    if (m_SpawnType != SpawnType::SpawnCount) return nullptr;
    EnemyAction* made = SpawnEnemy();
    const std::optional<RewardInfo> reward = PickDorpReward(m_EnemyDrops);
    made->SetupEnemy(player, enemy, level, reward);
    return made;
}

EnemyAction* EnemySpawn::SpawnEnemy() {
    auto tmpl = engine::Template::Load(m_EnemyBase);
    engine::Transform* me = transform();
    const engine::Vector3 at = me->localPosition();
    EnemyAction* enemy = CreateStageObj<EnemyAction>(me->parent(), *tmpl, {at.x, at.y});
    enemy->onEnemyDying = [this](EnemyAction& e) { OnEnemyDying(e); };
    m_EnemyList.emplace_back(enemy);
    return enemy;
}

std::optional<RewardInfo> EnemySpawn::PickDorpReward(const std::vector<DBMEnemyDrop>& drops) {
    for (const DBMEnemyDrop& row : drops) {
        const int32_t draw = XORandom::RandRange(0, 10000);
        // A drop_rate of 25 wins on draws 0 to 2499. The first win ends the loop, so later rows
        // take no draw from the shared stream.
        if (static_cast<int64_t>(draw) < static_cast<int64_t>(row.drop_rate) * 100) return row.ToRewardInfo();
    }
    return std::nullopt;
}

void EnemySpawn::OnEnemyDying(EnemyAction& enemy) {
    if (onEnemyDying) onEnemyDying(enemy);
    // Handles whose enemy is already gone are swept out in the same pass.
    std::erase_if(m_EnemyList, [&enemy](const engine::Handle<EnemyAction>& h) { return !h || h.get() == &enemy; });
}
