/*
 * Runs the shooting attack of an enemy. Action either starts AttackSequence, which waits out the
 * wind-up, fires the volley and holds IsActionNow through strike and recovery, or fires directly
 * when there is nothing to wait for. Both ways end in NewShoot, which creates a shot through
 * EnemyShooter and launches it. Routines hold the enemy by handle and look it up again after a
 * wait, because it can be destroyed meanwhile.
 */
#include "play/combat/enemy_ai_attack.h"

#include <cmath>

#include "engine/core/time.h"
#include "play/chara_animation.h"
#include "play/combat/game_timer.h"
#include "play/combat/enemy_shooter.h"
#include "play/combat/enemy_shot.h"
#include "play/enemy_action.h"
#include "play/player_action.h"

ENGINE_REGISTER_COMPONENT(EnemyAIAttackShoot);

void EnemyAIAttack::DeclareFields(engine::FieldList& f) {
    f.Add("m_DistanceAttackRange", &EnemyAIAttack::m_DistanceAttackRange);
    f.Add("m_AttackCoolTime", &EnemyAIAttack::m_AttackCoolTime);
    f.Add("m_PreAttackTime", &EnemyAIAttack::m_PreAttackTime);
    f.Add("m_InAttackTime", &EnemyAIAttack::m_InAttackTime);
    f.Add("m_PostAttackTime", &EnemyAIAttack::m_PostAttackTime);
}

void EnemyAIAttackShoot::DeclareFields(engine::FieldList& f) {
    EnemyAIAttack::DeclareFields(f);
    f.Add("m_EnemyShotBase", &EnemyAIAttackShoot::m_EnemyShotBase);
    f.Add("m_ShootCombo", &EnemyAIAttackShoot::m_ShootCombo);
    f.Add("m_ShootDelay", &EnemyAIAttackShoot::m_ShootDelay);
    f.Add("m_SpreadAngle", &EnemyAIAttackShoot::m_SpreadAngle);
    f.Add("m_ShootOffset", &EnemyAIAttackShoot::m_ShootOffset);
    f.Add("m_ShootPosition", &EnemyAIAttackShoot::m_ShootPosition);
}

// With the default times 0.5 + 0.5 + 0.5 the sum is 1.5, so the sequence runs; all three at 0 and
// a combo of 1 take the direct branch. The cool time is returned without the phase times added.
float EnemyAIAttackShoot::Action(EnemyAction& enemy, float /*deltaTime*/) {
    if (m_PreAttackTime + m_InAttackTime + m_PostAttackTime > 0 || m_ShootCombo > 1) {
        if (CharaAnimation* anim = enemy.charaAnim()) anim->ToAttack();
        IsActionNow = true;
        // Stopping the previous sequence keeps its ending from clearing IsActionNow in the middle
        // of the new attack.
        if (m_Sequence) StopRoutine(m_Sequence);
        m_Sequence = StartRoutine(AttackSequence(&enemy));
    } else {
        // Nothing to wait for and at most one shot: it leaves now. (Going through the volley
        // here would start the frame-by-frame shots of a positive delay with no attack running,
        // and they would fire nothing.)
        ShootAtOnce(enemy, m_ShootCombo);
        IsActionNow = false;
    }
    return m_AttackCoolTime;
}

engine::Routine EnemyAIAttackShoot::AttackSequence(engine::Handle<EnemyAction> enemy) {
    for (GameTimer t{m_PreAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    if (EnemyAction* e = enemy.get()) ShootForPlayer(*e);
    for (GameTimer t{m_InAttackTime + m_PostAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    // Cleared before the enemy is looked up, so the flag drops even when the enemy is gone.
    IsActionNow = false;
    if (EnemyAction* e = enemy.get())
        if (CharaAnimation* anim = e->charaAnim()) anim->ToIdle();
}

void EnemyAIAttackShoot::ShootForPlayer(EnemyAction& enemy) {
    if (m_ShootDelay > 0) {
        StartRoutine(ShootEveryFrame(&enemy, GetEnemyShootPosition(enemy)));
    } else {
        ShootAtOnce(enemy, m_ShootCombo);
    }
}

// The aim is taken once and shared by the whole volley; the spread angle is handed over with each
// shot. A count of 0 or less fires nothing.
void EnemyAIAttackShoot::ShootAtOnce(EnemyAction& enemy, int32_t count) {
    const engine::Vector2 vec = EnemyShooter::AimAtPlayer(enemy, GetEnemyShootPosition(enemy));
    for (int32_t i = 0; i < count; ++i) NewShoot(enemy, m_EnemyShotBase, vec);
}

// IsActionNow ends the volley early if strike and recovery run out before the shots do. The muzzle
// given here serves only the aim; Shoot reads the launch position afresh for each shot.
engine::Routine EnemyAIAttackShoot::ShootEveryFrame(engine::Handle<EnemyAction> enemy, engine::Vector3 muzzle) {
    int32_t rest = m_ShootCombo;
    while (IsActionNow && rest > 0) {
        EnemyAction* e = enemy.get();
        if (!e) break;
        NewShoot(*e, m_EnemyShotBase, EnemyShooter::AimAtPlayer(*e, muzzle));
        --rest;
        co_await engine::NextFrame{};
    }
}

engine::Vector3 EnemyAIAttackShoot::GetEnemyShootPosition(EnemyAction& enemy) {
    return EnemyShooter::ShootPosition(enemy, m_ShootPosition.get(), m_ShootOffset);
}

// Returns null when no shot could be made from the path; the volley loops ignore that and go on.
EnemyShot* EnemyAIAttackShoot::NewShoot(EnemyAction& enemy, const std::string& shotBase, engine::Vector2 vec) {
    EnemyShot* shot = EnemyShooter::NewShot(*this, shotBase);
    return shot ? Shoot(enemy, *shot, vec) : nullptr;
}

EnemyShot* EnemyAIAttackShoot::Shoot(EnemyAction& enemy, EnemyShot& shot, engine::Vector2 vec) {
    return EnemyShooter::Shoot(enemy, shot, GetEnemyShootPosition(enemy), vec, m_SpreadAngle);
}
