#pragma once
// The flying searchers: their body turns kinematic (no gravity, no terrain) at initialisation.
// Idle they hang still. EnemyAIFlyer, hunting, flies straight at where the player was when it
// last aimed, aiming again every WaitCoolTime seconds and all the time while the player is
// farther than DistanceToHunting. EnemyAIFlyChaser aims at the player every step.
#include "play/enemy_ai/enemy_ai_searcher.h"

class EnemyAIFlyer : public EnemyAISearcher {
public:
    static constexpr float WaitCoolTimeDefault = 2.0f;

    float m_WaitCoolTime = WaitCoolTimeDefault;
    engine::Vector2 m_TargetVector{0, 0};
    float m_WaitAction = 0;
    float m_WaitAttack = 0;

    static void DeclareFields(engine::FieldList& f);

    float WaitCoolTime() const { return m_WaitCoolTime; }
    engine::Vector2 targetVector() const { return m_TargetVector; }

protected:
    void OnInit(EnemyAction& enemy) override;
    void OnChangeState(EnemyAction& enemy, AIState state) override;
    void OnIdleAction(EnemyAction& enemy, float deltaTime) override;
    void OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) override;

    // The target vector: the unit direction from the enemy to the player.
    void AimAtPlayer(EnemyAction& enemy);
    // Faces the target vector's side, walk animation, velocity = target vector x move speed.
    void FlyAlong(EnemyAction& enemy);
};

class EnemyAIFlyChaser : public EnemyAIFlyer {
protected:
    void OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) override;
};
