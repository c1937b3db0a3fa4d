#pragma once
// The walking searchers. EnemyAIWalker stands idle, and while hunting walks toward the player
// on floor, turning round with a short pause, and attacks through its driver. EnemyAIEscaper
// walks away from the player instead and never attacks. EnemyAIHunter patrols like the prowler
// until the player comes near, then hunts like the walker.
#include "play/enemy_ai/enemy_ai_searcher.h"

class EnemyAIWalker : public EnemyAISearcher {
public:
    static constexpr float TimeIdleAction = 0.5f;  // the pause after turning round

    float m_WaitAction = 0;
    float m_WaitAttack = 0;

protected:
    void OnIdleAction(EnemyAction& enemy, float deltaTime) override;
    void OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) override;

    // The walk of one hunting step; `away` walks away from the player and stops at ledges.
    void WalkStep(EnemyAction& enemy, float dist, float deltaTime, bool away);
};

class EnemyAIEscaper : public EnemyAIWalker {
protected:
    void OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) override;
};

class EnemyAIHunter : public EnemyAIWalker {
protected:
    void OnIdleAction(EnemyAction& enemy, float deltaTime) override;
};
