/*
 * Runs a two-state machine, Idle and Hunting, on the distance to the player: each step settles the
 * state, reports a change through OnChangeState, then hands over to that state's own step. The
 * static helpers turn and animate the body; without an animation they do nothing, and FacingRight
 * answers false.
 */
#include "play/enemy_ai/enemy_ai_searcher.h"

#include "play/chara_animation.h"
#include "play/enemy_action.h"
#include "play/player_action.h"

void EnemyAISearcher::Action(EnemyAction& enemy, float deltaTime) {
    if (enemy.IsDead()) return;
    const float dist = DistanceToPlayer(enemy);
    if (dist < 0) return;  // no player to search for
    // With limits of 5 to hunt and 7 to idle, a player at distance 6 leaves either state as it is.
    if (aIState == AIState::Hunting && dist > m_DistanceToIdle) {
        aIState = AIState::Idle;
        OnChangeState(enemy, aIState);
    } else if (aIState == AIState::Idle && dist <= m_DistanceToHunting) {
        aIState = AIState::Hunting;
        OnChangeState(enemy, aIState);
    }
    if (aIState == AIState::Hunting) OnSearchRangeAction(enemy, dist, deltaTime);
    else OnIdleAction(enemy, deltaTime);
}

void EnemyAISearcher::ToIdle(EnemyAction& enemy) {
    if (CharaAnimation* anim = enemy.charaAnim()) anim->ToIdle();
}

void EnemyAISearcher::ToWalk(EnemyAction& enemy) {
    if (CharaAnimation* anim = enemy.charaAnim()) anim->ToWalk();
}

bool EnemyAISearcher::FacingRight(EnemyAction& enemy) {
    const CharaAnimation* anim = enemy.charaAnim();
    return anim && anim->IsRight();
}

void EnemyAISearcher::FacePlayer(EnemyAction& enemy) {
    CharaAnimation* anim = enemy.charaAnim();
    PlayerAction* player = enemy.player();
    if (!anim || !player) return;
    anim->ChangeRight(enemy.positionXY().x < player->positionXY().x);
}
