/*
 * Connects an enemy's health, physics and behaviour. Awake binds the health's change callback,
 * SetupEnemy fills in the numbers for a level, and Start initialises the behaviour that
 * FixedUpdate then steps. When life reaches 0 the callback runs the death sequence, which ends in
 * the delayed destruction of the object.
 */
#include "play/enemy_action.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "play/bone_breaker.h"
#include "play/chara_physics.h"
#include "play/enemy_ai.h"
#include "play/player_action.h"
#include "shell/time_event.h"

ENGINE_REGISTER_COMPONENT(EnemyAction);

void EnemyAction::DeclareFields(engine::FieldList& f) {
    CharaCore::DeclareFields(f);
    f.Add("m_EnemyAI", &EnemyAction::m_EnemyAI);
    f.Add("deadSound", &EnemyAction::deadSound);
    f.Add("m_MoveSpeed", &EnemyAction::m_MoveSpeed);
    f.Add("enemyLv", &EnemyAction::enemyLv);
}

EnemyAI* EnemyAction::enemyAI() const { return m_EnemyAI.get(); }

BoneBreaker* EnemyAction::boneBreaker() {
    if (!IsChackBoneBreaker) {
        IsChackBoneBreaker = true;
        m_BoneBreaker = GetComponent<BoneBreaker>();
    }
    return m_BoneBreaker.get();
}

PlayerAction* EnemyAction::player() {
    // The flag is set before the search, so a scene without a player is searched once and not on
    // every physics step.
    if (!m_Player && !IsCheckPlayer) {
        IsCheckPlayer = true;
        m_Player = engine::FindObjectOfType<PlayerAction>();
    }
    return m_Player.get();
}

void EnemyAction::Awake() {
    charaPhysics();
    if (CharaHealth* health = charaHealth()) {
        health->onChangeLife = [this](CharaHealth& h, CharaHealth::HealthState s, int32_t v) { OnChangeLife(h, s, v); };
        health->TimeNoDamage = 0;
    }
}

void EnemyAction::Start() {
    charaCollider();
    if (EnemyAI* ai = enemyAI()) ai->InitAI(*this);
}

void EnemyAction::FixedUpdate() {
    // A paused player freezes both the physics update and the behaviour; with no player at all the
    // enemy keeps running.
    if (PlayerAction* p = player(); p && p->IsPause) return;
    if (CharaPhysics* phys = charaPhysics()) phys->PhysUpdate();
    if (EnemyAI* ai = enemyAI()) ai->Action(*this, engine::Time::fixedDeltaTime());
}

void EnemyAction::SetupEnemy(PlayerAction* playerAction, const DBMEnemy& enemy, int32_t lv,
                             std::optional<RewardInfo> reward) {
    m_Player = playerAction;
    // A null player leaves the flag clear, so player() may still search the scene once.
    IsCheckPlayer = playerAction != nullptr;
    enemyInfo = enemy;
    enemyLv = lv;
    SetAttackPower(enemy.GetAttack(lv));
    // The record holds speed in tenths: 15 becomes 1.5.
    m_MoveSpeed = static_cast<float>(enemy.GetSpeed(lv)) / 10.0f;
    const int32_t life = enemy.GetLife(lv);
    if (CharaHealth* health = charaHealth()) health->SetLife(life, life);
    dropReward = reward ? *reward : RewardInfo::CreteCoinReward(enemy.GetCoin(enemyLv));
    // Comes last, so that the behaviour finds level, speed, life and reward already in place.
    if (EnemyAI* ai = enemyAI()) ai->OnSetup(*this);
}

void EnemyAction::OnChangeLife(CharaHealth& health, CharaHealth::HealthState, int32_t) {
    if (health.Life() > 0 || IsDying) return;
    // The health raises no change once life is 0, so this runs once; the flag also guards a
    // cure-and-kill within one step.
    IsDying = true;
    AppRes::Play(deadSound, false);
    // Called while the object still exists and before it is moved or broken, so the listener can
    // still read its position and dropReward.
    if (onEnemyDying) onEnemyDying(*this);
    if (CharaPhysics* phys = charaPhysics()) phys->IsPhysics(false);
    float wait = TimeDyingFast;
    if (BoneBreaker* breaker = boneBreaker()) {
        engine::Vector3 p = transform()->localPosition();
        p.z = DyingLocalZ;
        transform()->SetLocalPosition(p);
        breaker->DoneBreak(positionXY());
        wait = TimeDying;
    }
    StartRoutine(TimeEvent::DelayAction(wait, [this] { engine::Destroy(gameObject()); }));
}
