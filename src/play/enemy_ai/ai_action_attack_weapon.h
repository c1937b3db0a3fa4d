#pragma once
// The melee action: chosen while the player is within reach; each strike plays the attack
// animation, waits the wind-up, arms the weapon hitbox for the strike while the enemy dashes
// forward, disarms it and rests for what is left of the active time. While time remains after a
// strike the next call strikes again.
//
// The strike follows the attack animation's clock while that state plays. When the enemy has no
// such state, or it has no length, or the animator leaves it early, the strike runs on game time
// instead, so an action always ends (after its active time, or its wind-up and strike when
// those are longer) rather than holding the enemy for good.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "play/enemy_ai/ai_action.h"

class EnemyWeapon;

class AIActionAttackWeapon : public AIActionAttack {
public:
    static constexpr float PreAttackTimeDefault = 0.5f;
    static constexpr float InAttackTimeDefault = 0.5f;
    static constexpr float DashMoveInAttackDefault = 1.5f;
    // Frames the strike waits for the animator to enter the attack state before it goes on on
    // game time.
    static constexpr int StateWaitFrames = 3;

    float m_PreAttackTime = PreAttackTimeDefault;
    float m_InAttackTime = InAttackTimeDefault;
    float m_DashMoveInAttack = DashMoveInAttackDefault;
    engine::Handle<EnemyWeapon> m_Weapon;

    static void DeclareFields(engine::FieldList& f);

    float PreAttackTime() const { return m_PreAttackTime; }
    float InAttackTime() const { return m_InAttackTime; }
    EnemyWeapon* weapon() const { return m_Weapon.get(); }
    // The routine of the strike under way (empty between strikes).
    engine::RoutineHandle attackRoutine() const { return m_AttackRoutine; }

    bool IsActive() override { return m_RestTime > 0 || IsActionNow; }
    void Refresh(EnemyAction& enemy) override;
    bool Action(EnemyAction& enemy, float deltaTime) override;

private:
    engine::Routine AttackAnimateSync(engine::Handle<EnemyAction> enemy);
    void DashAction(EnemyAction* enemy);

    engine::RoutineHandle m_AttackRoutine;
};
