#pragma once
// The stamp: chosen while the player hangs on a wall or a rope; the enemy jumps and, when it
// lands, shakes the player off. It stays the running action until it lands.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "play/enemy_ai/ai_action.h"

class PlayerAction;

class AIActionStamp : public AIAction {
public:
    static constexpr float VelocityJumpDefault = 5.0f;
    static constexpr float TimeWatchLanding = 0.1f;  // after the jump, before it watches for landing

    float m_VelocityJump = VelocityJumpDefault;

    static void DeclareFields(engine::FieldList& f);

    virtual bool IsActionNow() const { return m_IsActionNow; }
    float VelocityJump() const { return m_VelocityJump; }

    bool IsActive() override { return IsActionNow(); }
    void Refresh(EnemyAction& enemy) override;
    bool IsMatchTrigger(EnemyAction& enemy) override;
    bool Action(EnemyAction& enemy, float deltaTime) override;

private:
    engine::Routine WatchLanding(engine::Handle<EnemyAction> enemy, engine::Handle<PlayerAction> player);

    bool m_IsActionNow = false;
};
