#pragma once
// The base of an enemy's behaviour component. The enemy's template carries one behaviour and its
// body (EnemyAction) references it; the body calls it at set-up, before the enemy's first frame
// and once per physics step. This base does nothing: an enemy with only the base, or with none,
// stands still.
#include "engine/core/component.h"

class EnemyAction;

class EnemyAI : public engine::Component {
public:
    // Right after the body took its numbers from the master record (same frame as creation).
    virtual void OnSetup(EnemyAction& /*enemy*/) {}
    // Before the enemy's first frame, after OnSetup.
    virtual void InitAI(EnemyAction& /*enemy*/) {}
    // Once per physics step while the player is not paused.
    virtual void Action(EnemyAction& /*enemy*/, float /*deltaTime*/) {}
};
