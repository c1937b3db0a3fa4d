/*
 * Faces the player before passing the attack decision to AttackGate; neither hook sets a velocity
 * itself.
 */
#include "play/enemy_ai/enemy_ai_fixed.h"

ENGINE_REGISTER_COMPONENT(EnemyAIFixed);

void EnemyAIFixed::OnIdleAction(EnemyAction& enemy, float /*deltaTime*/) { ToIdle(enemy); }

void EnemyAIFixed::OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) {
    FacePlayer(enemy);
    AttackGate(enemy, dist, deltaTime, m_WaitAttack);
}
