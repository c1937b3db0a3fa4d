/*
 * Runs a melee strike as a routine timed by the attack animation, with game time as the fallback.
 * Action starts AttackAnimateSync and, while IsActionNow is set, only counts down and reports the
 * action as running. The routine passes through waiting for the state, wind-up, live strike and
 * rest, and clears the flag last. Since IsActive includes that flag, a strike that outlasts the
 * active time is still finished.
 */
#include "play/enemy_ai/ai_action_attack_weapon.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/combat/enemy_weapon.h"
#include "play/enemy_action.h"
#include "play/enemy_ai.h"

ENGINE_REGISTER_COMPONENT(AIActionAttackWeapon);

void AIActionAttackWeapon::DeclareFields(engine::FieldList& f) {
    AIActionAttack::DeclareFields(f);
    f.Add("m_PreAttackTime", &AIActionAttackWeapon::m_PreAttackTime);
    f.Add("m_InAttackTime", &AIActionAttackWeapon::m_InAttackTime);
    f.Add("m_DashMoveInAttack", &AIActionAttackWeapon::m_DashMoveInAttack);
    f.Add("m_Weapon", &AIActionAttackWeapon::m_Weapon);
}

void AIActionAttackWeapon::Refresh(EnemyAction& enemy) {
    AIAction::Refresh(enemy);
    if (m_IsFlip) FacePlayer(enemy);
}

bool AIActionAttackWeapon::Action(EnemyAction& enemy, float deltaTime) {
    if (!IsAlive(enemy)) return false;
    m_RestTime -= deltaTime;
    if (IsActionNow) return true;
    // IsActionNow is false at this point, so this tests only whether active time remains for
    // another strike.
    if (!IsActive()) return false;
    // IsActionNow is public and could be cleared while a routine still runs; stopping that one
    // keeps two strikes from driving the same weapon.
    if (m_AttackRoutine) StopRoutine(m_AttackRoutine);
    PlayTrigger(enemy, CharaAnimation::TriggerAttack);
    if (EnemyWeapon* w = weapon()) w->PrepareAction(enemy);
    IsActionNow = true;
    m_AttackRoutine = StartRoutine(AttackAnimateSync(&enemy));
    return true;
}

engine::Routine AIActionAttackWeapon::AttackAnimateSync(engine::Handle<EnemyAction> enemy) {
    // Both limits are measured from the start of the strike. With 0.5 wind-up, 0.5 strike and 2.0
    // active time, the hitbox is live from 0.5 to 1.0 and postAttack is 1.0. An active time
    // shorter than the strike gives a rest of 0.
    const float inAttackEnd = m_PreAttackTime + m_InAttackTime;
    float postAttack = std::max(0.0f, m_ActiveTime - inAttackEnd);
    const int target = AnimationStateHash() != 0 ? AnimationStateHash() : CharaAnimation::StateAttack;
    const int trigger = HasOwnTrigger() ? AnimationTriggerId() : CharaAnimation::TriggerAttack;
    engine::Handle<CharaAnimation> anim = enemy ? enemy->charaAnim() : nullptr;

    // 1. Wait for the attack state. The trigger just played is taken at the animator's next
    //    update; a state that is not current (and not about to be) is played directly.
    bool synced = false;
    float clock = 0;  // game time since the strike began, until the animation takes over
    for (int frame = 0;; ++frame) {
        CharaAnimation* a = anim.get();
        if (!a) break;
        const bool at = a->IsState(target);
        // The state can still be current from an earlier strike with its time past the end.
        // Syncing to that clock would skip the wind-up, so such a state is played again instead.
        const bool spent = at && a->IsPlayAnimation() && a->timeAnimationNow() > a->timeAnimationTotal();
        if (at && !spent) {
            // A state without length offers no usable clock, so the strike stays on game time.
            synced = a->timeAnimationTotal() > 0;
            break;
        }
        if (frame >= StateWaitFrames) break;  // no such state: the strike runs on game time
        engine::Animator* animator = a->charaAnimator();
        // A trigger still pending is left for the animator to take; playing the state as well
        // would enter it twice.
        if (spent || !animator || !animator->IsTriggerSet(trigger)) a->PlayState(target);
        co_await engine::NextFrame{};
        clock += engine::Time::deltaTime();
    }

    // The strike's clock: the attack state's elapsed time while it plays, game time otherwise.
    if (synced && anim) clock = anim->timeAnimationNow();
    auto tick = [&] {
        clock += engine::Time::deltaTime();
        CharaAnimation* a = anim.get();
        // Frame time is added first and replaced only while the attack state plays. If the
        // animator leaves at 0.30, a 0.02 frame gives 0.32, so the clock goes on from where the
        // animation stopped.
        if (synced && a && a->IsPlayAnimation() && a->IsState(target)) clock = a->timeAnimationNow();
    };

    // 2. Wind-up.
    constexpr float kSlack = 1e-5f;
    while (clock + kSlack < m_PreAttackTime) {
        co_await engine::NextFrame{};
        tick();
    }
    // 3. The live strike with the dash.
    if (EnemyWeapon* w = weapon()) w->ToAttack(enemy ? enemy->attackPow() : 0);
    // This wait comes before the loop tests the time, so the hitbox stays armed for at least one
    // frame even with m_InAttackTime at 0.
    co_await engine::NextFrame{};
    tick();
    while (clock + kSlack < inAttackEnd) {
        DashAction(enemy.get());
        co_await engine::NextFrame{};
        tick();
    }
    // Disarmed whether or not the enemy still exists, since the weapon has its own handle.
    if (EnemyWeapon* w = weapon()) w->ToIdle();
    // 4. What is left of the active time.
    while (postAttack > kSlack) {
        postAttack -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (EnemyAction* e = enemy.get()) {
        // Ends the dash, whose last velocity would otherwise stay on the body.
        if (CharaPhysics* phys = e->charaPhysics())
            if (engine::Rigidbody2D* rb = phys->physRigid2D()) rb->SetVelocity({0, 0});
        if (!HasOwnTrigger())
            if (CharaAnimation* a = e->charaAnim()) a->ToIdle();
    }
    co_await engine::NextFrame{};
    IsActionNow = false;
    // Emptied so that the next strike does not try to stop a routine that has finished.
    m_AttackRoutine = {};
}

void AIActionAttackWeapon::DashAction(EnemyAction* enemy) {
    if (!enemy) return;
    CharaPhysics* phys = enemy->charaPhysics();
    engine::Rigidbody2D* rb = phys ? phys->physRigid2D() : nullptr;
    if (!rb) return;
    float vx = 0;
    if (EnemyAI::IsHitCheckGround(*enemy, EnemyAI::CheckDistanceDefault)) {
        const CharaAnimation* a = enemy->charaAnim();
        // Off the ground vx stays 0, so the dash does not carry the enemy on through the air.
        vx = a && a->IsRight() ? m_DashMoveInAttack : -m_DashMoveInAttack;
    }
    rb->SetVelocity({vx, rb->velocity().y});
}
