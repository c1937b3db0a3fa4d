#pragma once
// The patrolling behaviour: walks to and fro, turning round at ledges and walls, and never
// reacts to the player (it harms by touch only). The hunter patrols the same way while idle.
#include "play/enemy_ai.h"

class EnemyAIProwler : public EnemyAI {
public:
    // Every physics step while alive: the patrol.
    void Action(EnemyAction& enemy, float deltaTime) override;
    // One step of the patrol: turn round when there is no floor or a wall ahead, then walk.
    static void ActionProwler(EnemyAction& enemy);

protected:
    virtual void OnIdleAction(EnemyAction& enemy, float deltaTime);
};
