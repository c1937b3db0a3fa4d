#pragma once
// The small animation state machine of a companion weapon: "Idle" and "Attack", reached by the
// triggers "ToIdle" and "ToAttack" (at most one pending at a time).
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"

class WeaponAnimation : public engine::Component {
public:
    static constexpr int StateIdle = engine::Animator::StringToHash("Idle");
    static constexpr int StateAttack = engine::Animator::StringToHash("Attack");
    static constexpr int TriggerIdle = engine::Animator::StringToHash("ToIdle");
    static constexpr int TriggerAttack = engine::Animator::StringToHash("ToAttack");

    static void DeclareFields(engine::FieldList&) {}

    engine::Animator* animator();
    void ChangeState(int trigger);
    void ToIdle() { ChangeState(TriggerIdle); }
    void ToAttack() { ChangeState(TriggerAttack); }
    bool IsState(int hash) { return stateHash() == hash; }
    int stateHash();
    int LastTrigger() const { return m_LastTrigger; }

private:
    engine::Handle<engine::Animator> m_Animator;
    bool m_IsCheckAnimator = false;
    int m_LastTrigger = TriggerIdle;
};
