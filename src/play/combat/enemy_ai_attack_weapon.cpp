/*
 * Runs the melee attack of an enemy in three timed phases. Action prepares the weapon and starts
 * AttackSequence, which switches the weapon on and off around the strike. DashInAttack runs beside
 * it and has no timer of its own: IsHittingNow is what keeps it going, while IsActionNow spans the
 * whole attack.
 */
#include "play/combat/enemy_ai_attack_weapon.h"

#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/combat/game_timer.h"
#include "play/combat/enemy_weapon.h"
#include "play/enemy_action.h"
#include "play/enemy_ai.h"

ENGINE_REGISTER_COMPONENT(EnemyAIAttackWeapon);

void EnemyAIAttackWeapon::DeclareFields(engine::FieldList& f) {
    EnemyAIAttack::DeclareFields(f);
    f.Add("m_DashMoveInAttack", &EnemyAIAttackWeapon::m_DashMoveInAttack);
    f.Add("m_Weapon", &EnemyAIAttackWeapon::m_Weapon);
}

// With the default times the returned wait is 2.0 + 0.5 + 0.5 = 3.0 seconds.
float EnemyAIAttackWeapon::Action(EnemyAction& enemy, float /*deltaTime*/) {
    if (CharaAnimation* anim = enemy.charaAnim()) anim->ToAttack();
    if (EnemyWeapon* w = weapon()) w->PrepareAction(enemy);
    // A sequence stopped in mid-strike never reaches its own reset, so the flag is cleared here.
    IsHittingNow = false;
    IsActionNow = true;
    if (m_Sequence) StopRoutine(m_Sequence);
    m_Sequence = StartRoutine(AttackSequence(&enemy));
    return m_AttackCoolTime + m_PreAttackTime + m_PostAttackTime;
}

engine::Routine EnemyAIAttackWeapon::AttackSequence(engine::Handle<EnemyAction> enemy) {
    for (GameTimer t{m_PreAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    if (EnemyWeapon* w = weapon()) w->ToAttack(enemy ? enemy->attackPow() : 0);
    // Must be set before the dash starts, since the dash loop tests it first and would otherwise
    // end at once.
    IsHittingNow = true;
    StartRoutine(DashInAttack(enemy));
    for (GameTimer t{m_InAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    if (EnemyWeapon* w = weapon()) w->ToIdle();
    IsHittingNow = false;
    for (GameTimer t{m_PostAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    IsHittingNow = false;
    IsActionNow = false;
}

engine::Routine EnemyAIAttackWeapon::DashInAttack(engine::Handle<EnemyAction> enemy) {
    // charaPhysics is tested only here; the loop relies on it and checks just the enemy and its
    // body.
    if (!enemy || !enemy->charaPhysics()) co_return;
    while (IsHittingNow) {
        EnemyAction* e = enemy.get();
        engine::Rigidbody2D* rb = e ? e->charaPhysics()->physRigid2D() : nullptr;
        if (!rb) break;
        const engine::Vector2 v = rb->velocity();
        float vx = 0;
        // Without floor ahead vx stays 0 and the enemy halts at the edge. Otherwise it moves at
        // +1.5 facing right and -1.5 facing left by default. The vertical speed is passed through,
        // so falling goes on.
        if (EnemyAI::IsHitCheckGround(*e, EnemyAI::CheckDistanceDefault)) {
            const CharaAnimation* anim = e->charaAnim();
            vx = anim && anim->IsRight() ? m_DashMoveInAttack : -m_DashMoveInAttack;
        }
        rb->SetVelocity({vx, v.y});
        co_await engine::NextFrame{};
    }
}
