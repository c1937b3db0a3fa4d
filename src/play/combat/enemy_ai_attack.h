#pragma once
// An enemy's attack driver: the component that performs the attack when the enemy's behaviour
// lets it. The behaviour checks the range and the running flag and gets back the wait before it
// may attack again. EnemyAIAttackShoot fires enemy shots at the player; the melee driver
// (EnemyAIAttackWeapon, enemy_ai_attack_weapon.h) swings a weapon hitbox and dashes.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"

class EnemyAction;
class EnemyShot;

class IEnemyAIAttack {
public:
    virtual ~IEnemyAIAttack() = default;
    // Starts one attack; returns the wait in seconds before the behaviour may attack again.
    virtual float Action(EnemyAction& enemy, float deltaTime) = 0;
};

class EnemyAIAttack : public engine::Component, public IEnemyAIAttack {
public:
    static constexpr float DistanceAttackRangeDefault = 0.5f;
    static constexpr float AttackCoolTimeDefault = 2.0f;
    static constexpr float PreAttackTimeDefault = 0.5f;
    static constexpr float InAttackTimeDefault = 0.5f;
    static constexpr float PostAttackTimeDefault = 0.5f;

    // Template values (seconds and world units). A range of 0 or less: from any distance.
    float m_DistanceAttackRange = DistanceAttackRangeDefault;
    float m_AttackCoolTime = AttackCoolTimeDefault;
    float m_PreAttackTime = PreAttackTimeDefault;   // wind-up
    float m_InAttackTime = InAttackTimeDefault;     // the shot or the live strike
    float m_PostAttackTime = PostAttackTimeDefault; // recovery

    // An attack is under way: the behaviour neither steers the enemy nor starts another.
    bool IsActionNow = false;

    static void DeclareFields(engine::FieldList& f);

    float DistanceAttackRange() const { return m_DistanceAttackRange; }
    float AttackCoolTime() const { return m_AttackCoolTime; }
};

class EnemyAIAttackShoot : public EnemyAIAttack {
public:
    std::string m_EnemyShotBase;  // resource path of the shot template (an EnemyShot)
    int32_t m_ShootCombo = 1;     // shots per attack
    float m_ShootDelay = 0.1f;    // above 0: the shots leave one per frame
    float m_SpreadAngle = 0;      // degrees, drawn per shot within +/- this
    engine::Vector2 m_ShootOffset{0, 0};
    engine::Handle<engine::Transform> m_ShootPosition;  // optional muzzle point

    static void DeclareFields(engine::FieldList& f);

    const std::string& enemyShotBase() const { return m_EnemyShotBase; }
    int32_t ShootCombo() const { return m_ShootCombo; }
    float ShootDelay() const { return m_ShootDelay; }
    float SpreadAngle() const { return m_SpreadAngle; }
    engine::Vector2 ShootOffset() const { return m_ShootOffset; }
    engine::Transform* ShootPosition() const { return m_ShootPosition.get(); }

    // With a wind-up, strike or recovery time, or more than one shot: the attack animation, then
    // after the wind-up the volley, and the running flag until the strike and recovery are over.
    // Otherwise the shot leaves at once and nothing keeps running. Returns the cool time.
    float Action(EnemyAction& enemy, float deltaTime) override;
    // The volley: with a positive delay one shot per frame, each aimed at where the player is
    // then (while the attack runs); otherwise all of them at once.
    void ShootForPlayer(EnemyAction& enemy);
    engine::Vector3 GetEnemyShootPosition(EnemyAction& enemy);
    EnemyShot* NewShoot(EnemyAction& enemy, const std::string& shotBase, engine::Vector2 vec);
    EnemyShot* Shoot(EnemyAction& enemy, EnemyShot& shot, engine::Vector2 vec);

private:
    void ShootAtOnce(EnemyAction& enemy, int32_t count);
    engine::Routine AttackSequence(engine::Handle<EnemyAction> enemy);
    engine::Routine ShootEveryFrame(engine::Handle<EnemyAction> enemy, engine::Vector3 muzzle);

    engine::RoutineHandle m_Sequence;
};
