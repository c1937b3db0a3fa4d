/*
 * Fires an enemy's ranged volley through a routine that outlives the step starting it. Refresh
 * loads m_RestShoot, Action starts one of two routines, and both end by clearing IsActionNow. That
 * flag and m_RestShoot together keep Action from starting a second volley while one is under way
 * or already spent. The routines hold the enemy by handle and look it up again after waiting,
 * since it may be gone by then.
 */
#include "play/enemy_ai/ai_action_attack_shoot.h"

#include <cmath>

#include "engine/core/time.h"
#include "play/chara_animation.h"
#include "play/combat/game_timer.h"
#include "play/combat/enemy_shooter.h"
#include "play/combat/enemy_shot.h"
#include "play/enemy_action.h"
#include "play/player_action.h"

ENGINE_REGISTER_COMPONENT(AIActionAttackShoot);

void AIActionAttackShoot::DeclareFields(engine::FieldList& f) {
    AIActionAttack::DeclareFields(f);
    f.Add("m_PreAttackTime", &AIActionAttackShoot::m_PreAttackTime);
    f.Add("m_InAttackTime", &AIActionAttackShoot::m_InAttackTime);
    f.Add("m_EnemyShotBase", &AIActionAttackShoot::m_EnemyShotBase);
    f.Add("m_ShootCombo", &AIActionAttackShoot::m_ShootCombo);
    f.Add("m_ShootDelay", &AIActionAttackShoot::m_ShootDelay);
    f.Add("m_SpreadAngle", &AIActionAttackShoot::m_SpreadAngle);
    f.Add("m_ShootOffset", &AIActionAttackShoot::m_ShootOffset);
    f.Add("m_ShootPosition", &AIActionAttackShoot::m_ShootPosition);
    f.Add("m_DistanceYToShot", &AIActionAttackShoot::m_DistanceYToShot);
}

void AIActionAttackShoot::Refresh(EnemyAction& enemy) {
    AIAction::Refresh(enemy);
    // The enemy turns only here, so its facing is not updated by this action while the volley is
    // being fired.
    if (m_IsFlip) FacePlayer(enemy);
    m_RestShoot = m_ShootCombo;
}

bool AIActionAttackShoot::IsMatchTrigger(EnemyAction& enemy) {
    if (!IsAlive(enemy)) return false;
    PlayerAction* player = enemy.player();
    if (!player) return false;
    const float dy = std::fabs(enemy.positionXY().y - player->positionXY().y);
    // Either condition is enough. With the defaults 0.5 and 2.0, a player 1.5 away at the same
    // height does not match, but one 1.5 away and 0.6 higher does.
    return dy > m_DistanceYToShot || Distance(enemy) > m_DistanceToAction;
}

bool AIActionAttackShoot::Action(EnemyAction& enemy, float deltaTime) {
    if (!IsAlive(enemy)) return false;
    m_RestTime -= deltaTime;
    if (!IsActionNow && m_RestShoot > 0) {
        PlayTrigger(enemy, CharaAnimation::TriggerAttack);
        // Raised before the routine starts, because ShootEveryDelay quits as soon as it finds the
        // flag false.
        IsActionNow = true;
        if (m_ShootDelay <= 0) StartRoutine(VolleyAfterWindUp(&enemy));
        else StartRoutine(ShootEveryDelay(&enemy, GetEnemyShootPosition(enemy)));
    }
    return IsActive();
}

engine::Routine AIActionAttackShoot::VolleyAfterWindUp(engine::Handle<EnemyAction> enemy) {
    for (GameTimer t{m_PreAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    if (EnemyAction* e = enemy.get()) {
        // Aimed once, after the wind-up, so the whole volley shares a direction based on where the
        // player is at that moment.
        const engine::Vector2 vec = EnemyShooter::AimAtPlayer(*e, GetEnemyShootPosition(*e));
        for (int32_t i = 0; i < m_RestShoot; ++i) NewShoot(*e, m_EnemyShotBase, vec);
    }
    // Emptied before the closing wait, so that Action finds nothing left to fire when IsActionNow
    // is cleared.
    m_RestShoot = 0;
    for (GameTimer t{m_InAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    --m_RestShoot;
    IsActionNow = false;
    if (EnemyAction* e = enemy.get())
        if (CharaAnimation* anim = e->charaAnim()) anim->ToIdle();
}

engine::Routine AIActionAttackShoot::ShootEveryDelay(engine::Handle<EnemyAction> enemy, engine::Vector3 muzzle) {
    // The delay starts at 0: the first shot leaves now, the next ones every ShootDelay seconds
    // (a hair of slack so that float sums of frame times land on the frame they should).
    constexpr float kSlack = 1e-5f;
    float delay = 0;
    while (true) {
        EnemyAction* e = enemy.get();
        if (!e || !IsActionNow || m_RestShoot <= 0) break;
        if (delay <= kSlack) {
            NewShoot(*e, m_EnemyShotBase, EnemyShooter::AimAtPlayer(*e, muzzle));
            --m_RestShoot;
            // Adding to the delay, rather than resetting it, carries the overshoot into the next
            // interval. With a delay of 0.1 and frames of 0.04, the first shot leaves at 0, the
            // second at 0.12 with -0.02 left over, and the third at 0.20 instead of 0.24.
            delay += m_ShootDelay;
        }
        co_await engine::NextFrame{};
        delay -= engine::Time::deltaTime();
    }
    IsActionNow = false;
}

engine::Vector3 AIActionAttackShoot::GetEnemyShootPosition(EnemyAction& enemy) {
    return EnemyShooter::ShootPosition(enemy, m_ShootPosition.get(), m_ShootOffset);
}

EnemyShot* AIActionAttackShoot::NewShoot(EnemyAction& enemy, const std::string& shotBase, engine::Vector2 vec) {
    // Without a shot from the template nothing is fired and the caller gets null; both routines
    // ignore the result and carry on.
    EnemyShot* shot = EnemyShooter::NewShot(*this, shotBase);
    return shot ? Shoot(enemy, *shot, vec) : nullptr;
}

EnemyShot* AIActionAttackShoot::Shoot(EnemyAction& enemy, EnemyShot& shot, engine::Vector2 vec) {
    // The position is worked out again for each shot instead of being reused from the start of the
    // volley.
    return EnemyShooter::Shoot(enemy, shot, GetEnemyShootPosition(enemy), vec, m_SpreadAngle);
}
