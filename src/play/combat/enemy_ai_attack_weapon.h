#pragma once
// The melee attack driver: the attack animation, a wind-up, a live strike of the weapon hitbox
// during which the enemy dashes forward (while there is floor ahead), and a recovery.
#include "play/combat/enemy_ai_attack.h"

class EnemyWeapon;

class EnemyAIAttackWeapon : public EnemyAIAttack {
public:
    static constexpr float DashMoveInAttackDefault = 1.5f;

    float m_DashMoveInAttack = DashMoveInAttackDefault;  // horizontal speed during the strike
    engine::Handle<EnemyWeapon> m_Weapon;

    bool IsHittingNow = false;  // the strike is live

    static void DeclareFields(engine::FieldList& f);

    EnemyWeapon* weapon() const { return m_Weapon.get(); }

    // Starts the wind-up; returns the cool time plus the wind-up and recovery (the strike itself
    // is not included).
    float Action(EnemyAction& enemy, float deltaTime) override;

private:
    engine::Routine AttackSequence(engine::Handle<EnemyAction> enemy);
    engine::Routine DashInAttack(engine::Handle<EnemyAction> enemy);

    engine::RoutineHandle m_Sequence;
};
