#pragma once
// The base of an enemy's behaviour component. The enemy's template carries one behaviour and its
// body (EnemyAction) references it; the body sets it up at spawn (OnSetup), initialises it before
// the enemy's first frame (InitAI) and steps it once per physics step (Action). The behaviour
// decides how the enemy moves and when its attack driver may attack. The families live in
// play/enemy_ai/ (walkers, prowler, fixed, flyers, telepoter, the composable runner).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/vector_math.h"

class AIAction;
class EnemyAction;
class EnemyAIAttack;

class IEnemyAI {
public:
    virtual ~IEnemyAI() = default;
    virtual void InitAI(EnemyAction& enemy) = 0;
    virtual void SetupAI(EnemyAction& enemy) = 0;
    virtual void Action(EnemyAction& enemy, float deltaTime) = 0;
};

class EnemyAI : public engine::Component, public IEnemyAI {
public:
    enum class AIState : int32_t { Idle = 0, Hunting = 1 };

    static constexpr float DistanceToHuntingDefault = 2.0f;
    static constexpr float DistanceToIdleDefault = 4.0f;
    // The look-ahead of the ground and wall checks, and the size of their check box.
    static constexpr float CheckDistanceDefault = 0.2f;
    static constexpr engine::Vector2 SizeHitCheck{0.2f, 0.2f};

    // Template values.
    float m_DistanceToHunting = DistanceToHuntingDefault;
    float m_DistanceToIdle = DistanceToIdleDefault;
    engine::Handle<EnemyAIAttack> m_EnemyAIAttack;
    std::vector<engine::Handle<AIAction>> m_AIActions;

    AIState aIState = AIState::Idle;

    static void DeclareFields(engine::FieldList& f);

    float DistanceToHunting() const { return m_DistanceToHunting; }
    float DistanceToIdle() const { return m_DistanceToIdle; }
    EnemyAIAttack* enemyAIAttack() const { return m_EnemyAIAttack.get(); }
    const std::vector<engine::Handle<AIAction>>& aiActions() const { return m_AIActions; }

    // Collects the AIAction components of this object, highest PriorityOrder first (equal
    // priorities in component order), then OnInit.
    void InitAI(EnemyAction& enemy) override;
    void SetupAI(EnemyAction& enemy) override { OnSetup(enemy); }
    virtual void OnInit(EnemyAction& /*enemy*/) {}
    // Right after the body took its numbers from the master record (the spawn's frame).
    virtual void OnSetup(EnemyAction& /*enemy*/) {}

    // Floor just ahead: a SizeHitCheck box `dist` ahead of the feet (on the facing side)
    // overlaps the ground layers.
    static bool IsHitCheckGround(EnemyAction& enemy, float dist);
    // A wall just ahead at mid-body: the same box raised by half the capsule's height.
    static bool IsHitCheckWall(EnemyAction& enemy, float dist);

    // Distance between the enemy's and the player's feet (z left out); -1 without a player.
    static float DistanceToPlayer(EnemyAction& enemy);

protected:
    // The attack gate of the walking and flying members: true when the step ends here (an attack
    // is running, or one was started now). `waitAttack` is the member's own wait.
    bool AttackGate(EnemyAction& enemy, float dist, float deltaTime, float& waitAttack);
};
