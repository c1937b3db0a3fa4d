#include "play/enemy_ai/enemy_ai_walker.h"

#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/enemy_action.h"
#include "play/enemy_ai/enemy_ai_prowler.h"
#include "play/player_action.h"

ENGINE_REGISTER_COMPONENT(EnemyAIWalker);
ENGINE_REGISTER_COMPONENT(EnemyAIEscaper);
ENGINE_REGISTER_COMPONENT(EnemyAIHunter);

void EnemyAIWalker::OnIdleAction(EnemyAction& enemy, float /*deltaTime*/) { ToIdle(enemy); }

void EnemyAIWalker::OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) {
    WalkStep(enemy, dist, deltaTime, false);
}

void EnemyAIWalker::WalkStep(EnemyAction& enemy, float dist, float deltaTime, bool away) {
    if (m_WaitAction > 0) {
        m_WaitAction -= deltaTime;  // the pause after a turn: the body keeps its velocity
        return;
    }
    m_WaitAction = 0;
    if (!away && AttackGate(enemy, dist, deltaTime, m_WaitAttack)) return;
    CharaPhysics* phys = enemy.charaPhysics();
    engine::Rigidbody2D* rb = phys ? phys->physRigid2D() : nullptr;
    engine::Vector2 v = rb ? rb->velocity() : engine::Vector2{0, 0};
    const bool right = FacingRight(enemy);
    // vx is the speed toward the facing side: the walking speed on floor, else what the body
    // has (friction soon stops it at the ledge).
    float vx;
    if (IsHitCheckGround(enemy, CheckDistanceDefault)) {
        vx = enemy.moveSpeed();
        ToWalk(enemy);
    } else if (away) {
        // Running away stops at a ledge.
        ToIdle(enemy);
        vx = 0;
        v.y = 0;
    } else {
        ToIdle(enemy);
        vx = v.x;
    }
    PlayerAction* player = enemy.player();
    const float ex = enemy.positionXY().x;
    const float px = player ? player->positionXY().x : ex;
    const bool turn = away ? (right && ex < px) || (!right && ex > px) : (right && ex > px) || (!right && ex < px);
    if (turn) {
        if (CharaAnimation* anim = enemy.charaAnim()) anim->ChangeRight(!right);
        ToIdle(enemy);
        m_WaitAction = TimeIdleAction;
        vx = 0;
    } else if (!right) {
        vx = -vx;
    }
    if (rb) rb->SetVelocity({vx, v.y});
}

void EnemyAIEscaper::OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) {
    WalkStep(enemy, dist, deltaTime, true);
}

void EnemyAIHunter::OnIdleAction(EnemyAction& enemy, float /*deltaTime*/) { EnemyAIProwler::ActionProwler(enemy); }
