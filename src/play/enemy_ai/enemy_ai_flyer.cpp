/*
 * Steers a flying enemy by a stored unit direction. AimAtPlayer writes m_TargetVector and FlyAlong
 * turns it into facing and velocity, so between two aims the enemy keeps a straight course. The
 * two flyers differ only in when they aim.
 */
#include "play/enemy_ai/enemy_ai_flyer.h"

#include <cmath>

#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/enemy_action.h"
#include "play/player_action.h"

ENGINE_REGISTER_COMPONENT(EnemyAIFlyer);
ENGINE_REGISTER_COMPONENT(EnemyAIFlyChaser);

namespace {
engine::Rigidbody2D* Body(EnemyAction& enemy) {
    CharaPhysics* phys = enemy.charaPhysics();
    return phys ? phys->physRigid2D() : nullptr;
}
}  // namespace

void EnemyAIFlyer::DeclareFields(engine::FieldList& f) {
    EnemyAI::DeclareFields(f);
    f.Add("m_WaitCoolTime", &EnemyAIFlyer::m_WaitCoolTime);
}

void EnemyAIFlyer::OnInit(EnemyAction& enemy) {
    if (engine::Rigidbody2D* rb = Body(enemy)) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void EnemyAIFlyer::OnChangeState(EnemyAction& enemy, AIState state) {
    // Aiming on entry gives the first flight a direction, and the full wait keeps the timer from
    // aiming again at once.
    if (state != AIState::Hunting) return;
    AimAtPlayer(enemy);
    m_WaitAction = m_WaitCoolTime;
}

void EnemyAIFlyer::OnIdleAction(EnemyAction& enemy, float /*deltaTime*/) {
    if (engine::Rigidbody2D* rb = Body(enemy)) rb->SetVelocity({0, 0});
    ToIdle(enemy);
}

void EnemyAIFlyer::OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) {
    if (m_WaitAction > 0) {
        m_WaitAction -= deltaTime;
    } else {
        AimAtPlayer(enemy);
        m_WaitAction = m_WaitCoolTime;
    }
    if (dist > m_DistanceToHunting) AimAtPlayer(enemy);
    // When the gate returns true the step ends here, with no new velocity or walk animation.
    if (AttackGate(enemy, dist, deltaTime, m_WaitAttack)) return;
    FlyAlong(enemy);
}

void EnemyAIFlyer::AimAtPlayer(EnemyAction& enemy) {
    PlayerAction* player = enemy.player();
    if (!player) return;
    const engine::Vector3 a = enemy.positionXY();
    const engine::Vector3 b = player->positionXY();
    const engine::Vector2 d{b.x - a.x, b.y - a.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // An offset of (3, 4) has length 5 and gives (0.6, 0.8), so distance does not affect speed.
    // Almost on top of the player the result is zero, which avoids dividing by a tiny length and
    // makes FlyAlong stop the body.
    m_TargetVector = len > 1e-6f ? engine::Vector2{d.x / len, d.y / len} : engine::Vector2{0, 0};
}

void EnemyAIFlyer::FlyAlong(EnemyAction& enemy) {
    if (CharaAnimation* anim = enemy.charaAnim()) {
        // With no horizontal part, the enemy keeps the side it already faces.
        if (m_TargetVector.x > 0) anim->SetRight();
        else if (m_TargetVector.x < 0) anim->SetLeft();
        anim->ToWalk();
    }
    if (engine::Rigidbody2D* rb = Body(enemy)) rb->SetVelocity(m_TargetVector * enemy.moveSpeed());
}

void EnemyAIFlyChaser::OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) {
    if (AttackGate(enemy, dist, deltaTime, m_WaitAttack)) return;
    // Aimed in the same step as the flight, so m_WaitAction plays no part here.
    AimAtPlayer(enemy);
    FlyAlong(enemy);
}
