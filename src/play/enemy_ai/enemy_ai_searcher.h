#pragma once
// The searching behaviours: idle until the player comes within DistanceToHunting, hunting until
// it is farther than DistanceToIdle (the gap between the two keeps the state from flickering),
// and a step of their own in each state.
#include "play/enemy_ai.h"

class EnemyAISearcher : public EnemyAI {
public:
    // One physics step: nothing once dead or without a player; the state by the distance, then
    // the state's step.
    void Action(EnemyAction& enemy, float deltaTime) override;

protected:
    virtual void OnChangeState(EnemyAction& /*enemy*/, AIState /*state*/) {}
    virtual void OnIdleAction(EnemyAction& enemy, float deltaTime) = 0;
    virtual void OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) = 0;

    // Helpers of the members.
    static void ToIdle(EnemyAction& enemy);
    static void ToWalk(EnemyAction& enemy);
    static bool FacingRight(EnemyAction& enemy);
    // Faces the player: right when the enemy is left of it.
    static void FacePlayer(EnemyAction& enemy);
};
