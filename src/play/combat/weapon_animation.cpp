/*
 * Drives the weapon's Animator through triggers, looking it up once on this object or else among
 * its children and remembering a miss as well.
 */
#include "play/combat/weapon_animation.h"

#include "engine/core/game_object.h"

ENGINE_REGISTER_COMPONENT(WeaponAnimation);

engine::Animator* WeaponAnimation::animator() {
    if (!m_IsCheckAnimator) {
        m_IsCheckAnimator = true;
        m_Animator = GetComponent<engine::Animator>();
        if (!m_Animator) m_Animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    }
    return m_Animator.get();
}

void WeaponAnimation::ChangeState(int trigger) {
    engine::Animator* a = animator();
    if (!a) {
        m_LastTrigger = trigger;
        return;
    }
    a->ResetTrigger(trigger);
    // A trigger not yet consumed stays set and could fire later, so the previous one is cleared
    // before the new one is raised.
    a->ResetTrigger(m_LastTrigger);
    m_LastTrigger = trigger;
    a->SetTrigger(trigger);
}

int WeaponAnimation::stateHash() {
    engine::Animator* a = animator();
    return a ? a->GetCurrentAnimatorStateInfo().shortNameHash : 0;
}
