/*
 * Supplies the timers, trigger tests and helpers that an enemy's actions share, plus the steps for
 * idling and walking. Refresh loads both timers from the template values; the idle and walk steps
 * then spend m_RestTime, and UpdateCoolTime spends m_RestCoolTime once IsActive turns false.
 * Refresh has to come before the first step, because m_RestTime starts at 0 and the step would
 * report the action as ended.
 */
#include "play/enemy_ai/ai_action.h"

#include "engine/animation/animator.h"
#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/enemy_action.h"
#include "play/enemy_ai.h"
#include "play/player_action.h"

ENGINE_REGISTER_COMPONENT(AIActionIdle);
ENGINE_REGISTER_COMPONENT(AIActionMoveSearcher);

void AIAction::DeclareFields(engine::FieldList& f) {
    f.Add("m_PriorityOrder", &AIAction::m_PriorityOrder);
    f.Add("m_AnimationTrigger", &AIAction::m_AnimationTrigger);
    f.Add("m_AnimationState", &AIAction::m_AnimationState);
    f.Add("m_IsFlip", &AIAction::m_IsFlip);
    f.Add("m_ActiveTime", &AIAction::m_ActiveTime);
    f.Add("m_CoolTime", &AIAction::m_CoolTime);
}

// Hashes the trigger name on the first call and keeps the result, so a later change to
// m_AnimationTrigger has no effect. A separate flag marks the cache as filled because 0 is itself
// a result, the one for an empty name.
int AIAction::AnimationTriggerId() {
    if (!m_HasTriggerId) {
        m_HasTriggerId = true;
        m_AnimationTriggerId = m_AnimationTrigger.empty() ? 0 : engine::Animator::StringToHash(m_AnimationTrigger);
    }
    return m_AnimationTriggerId;
}

// Cached like the trigger id. A result of 0 makes the weapon strike fall back to
// CharaAnimation::StateAttack.
int AIAction::AnimationStateHash() {
    if (!m_HasStateHash) {
        m_HasStateHash = true;
        m_AnimationStateHash = m_AnimationState.empty() ? 0 : engine::Animator::StringToHash(m_AnimationState);
    }
    return m_AnimationStateHash;
}

void AIAction::Refresh(EnemyAction& /*enemy*/) {
    m_RestTime = m_ActiveTime;
    m_RestCoolTime = m_CoolTime;
}

void AIAction::UpdateCoolTime(float deltaTime) {
    // IsActive is virtual, so an action that outlasts its active time also holds back its cool
    // time. With 1 s active and 3 s cool, the action is ready again about 4 s after it was chosen.
    if (m_RestCoolTime > 0 && !IsActive()) m_RestCoolTime -= deltaTime;
}

bool AIAction::IsAlive(EnemyAction& enemy) { return !enemy.IsDead(); }

float AIAction::Distance(EnemyAction& enemy) { return EnemyAI::DistanceToPlayer(enemy); }

void AIAction::FacePlayer(EnemyAction& enemy) {
    CharaAnimation* anim = enemy.charaAnim();
    PlayerAction* player = enemy.player();
    // The comparison is strict, so an enemy at exactly the player's x turns left.
    if (anim && player) anim->ChangeRight(enemy.positionXY().x < player->positionXY().x);
}

void AIAction::PlayTrigger(EnemyAction& enemy, int fallback) {
    if (CharaAnimation* anim = enemy.charaAnim()) anim->ChangeState(HasOwnTrigger() ? AnimationTriggerId() : fallback);
}

// Matches even for a dead enemy; Action is what refuses that case.
bool AIActionIdle::IsMatchTrigger(EnemyAction& /*enemy*/) { return true; }

bool AIActionIdle::Action(EnemyAction& enemy, float deltaTime) {
    if (!IsAlive(enemy)) return false;
    m_RestTime -= deltaTime;
    if (CharaAnimation* anim = enemy.charaAnim()) anim->ToIdle();
    return IsActive();
}

void AIActionMove::DeclareFields(engine::FieldList& f) {
    AIAction::DeclareFields(f);
    f.Add("m_DistanceToAction", &AIActionMove::m_DistanceToAction);
}

void AIActionMoveSearcher::Refresh(EnemyAction& enemy) {
    AIAction::Refresh(enemy);
    FacePlayer(enemy);
}

bool AIActionMoveSearcher::IsMatchTrigger(EnemyAction& enemy) {
    // Strict, so at exactly m_DistanceToAction the walk does not match, while AIActionAttack with
    // the same distance does.
    return IsAlive(enemy) && Distance(enemy) > m_DistanceToAction;
}

bool AIActionMoveSearcher::Action(EnemyAction& enemy, float deltaTime) {
    if (!IsAlive(enemy)) return false;
    m_RestTime -= deltaTime;
    CharaPhysics* phys = enemy.charaPhysics();
    engine::Rigidbody2D* rb = phys ? phys->physRigid2D() : nullptr;
    const engine::Vector2 v = rb ? rb->velocity() : engine::Vector2{0, 0};
    CharaAnimation* anim = enemy.charaAnim();
    // vx is the speed toward the facing side: the walking speed on floor, else what the body has.
    float vx;
    if (EnemyAI::IsHitCheckGround(enemy, EnemyAI::CheckDistanceDefault)) {
        vx = enemy.moveSpeed();
        if (anim) anim->ToWalk();
    } else {
        vx = v.x;
        if (anim) anim->ToIdle();
    }
    const bool right = anim && anim->IsRight();
    // The vertical speed is passed through unchanged so that walking does not cancel a fall.
    if (rb) rb->SetVelocity({right ? vx : -vx, v.y});
    return IsActive();
}

void AIActionAttack::DeclareFields(engine::FieldList& f) {
    AIAction::DeclareFields(f);
    f.Add("m_DistanceToAction", &AIActionAttack::m_DistanceToAction);
}

bool AIActionAttack::IsMatchTrigger(EnemyAction& enemy) {
    if (!IsAlive(enemy)) return false;
    const float d = Distance(enemy);
    // The lower bound rejects the -1 that Distance gives without a player, which would otherwise
    // count as within reach.
    return d >= 0 && d <= m_DistanceToAction;
}
