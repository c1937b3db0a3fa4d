/*
 * Runs a popup's show and hide transitions as routines between a Lock and an Unlock. Show and Hide
 * lock first, then start a countdown that feeds ApplyLook with opacity and scale; the routine's
 * last lines release the lock. Both looks are computed from the scale Awake recorded.
 */
#include "shell/ui/ui_popup_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "shell/time_event.h"
#include "shell/ui/popup_transition.h"

void UIPopupPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("m_ReactionController", &UIPopupPanel::m_ReactionController);
    f.Add("m_WaitShowTransition", &UIPopupPanel::m_WaitShowTransition);
    f.Add("m_WaitHideTransition", &UIPopupPanel::m_WaitHideTransition);
}

UIReactionController* UIPopupPanel::reactionController() {
    if (!m_ReactionController) m_ReactionController = GetComponent<UIReactionController>();
    return m_ReactionController.get();
}

void UIPopupPanel::Lock() {
    // The controller passes the lock on to its registered widgets; the panel's own flag is set
    // even without a controller.
    if (UIReactionController* controller = reactionController()) controller->Lock();
    m_IsLocked = true;
}

void UIPopupPanel::Unlock() {
    if (UIReactionController* controller = reactionController()) controller->Unlock();
    m_IsLocked = false;
}

// Taken before a transition touches the scale; read in mid-transition, a partly scaled size would
// become the rest size.
void UIPopupPanel::Awake() { m_ScaleBackup = transform()->localScale(); }

void UIPopupPanel::Show() {
    Lock();
    transform()->SetAsLastSibling();
    // Must come before the activeInHierarchy test, which would otherwise fail for a panel that is
    // itself still hidden and skip the transition.
    IsVisible(true);
    // A second Show during the transition restarts it instead of running two countdowns on the
    // same look.
    if (m_ShowRoutine) StopRoutine(m_ShowRoutine);
    m_ShowRoutine = {};
    // No routine can run under an inactive parent: the transition's end at once then.
    if (!gameObject()->activeInHierarchy()) {
        ApplyLook(popup_transition::ShowStep(0.0f, m_ScaleBackup));
        Unlock();
        return;
    }
    m_ShowRoutine = StartRoutine(ShowRoutine());
}

void UIPopupPanel::Hide() {
    Lock();
    if (m_HideRoutine) StopRoutine(m_HideRoutine);
    m_HideRoutine = {};
    if (!gameObject()->activeInHierarchy()) {
        ApplyLook(popup_transition::HideStep(0.0f, m_ScaleBackup));
        IsVisible(false);
        Unlock();
        return;
    }
    m_HideRoutine = StartRoutine(HideRoutine());
}

void UIPopupPanel::ApplyLook(const popup_transition::Look& look) {
    alpha(look.alpha);
    transform()->SetLocalScale(look.scale);
}

engine::Routine UIPopupPanel::ShowRoutine() {
    co_await TimeEvent::ToCountdownUnscale(m_WaitShowTransition, [this](float t) {
        ApplyLook(popup_transition::ShowStep(t, m_ScaleBackup));
    });
    // The handle is cleared once the countdown is over, so a later Show does not try to stop a
    // finished routine.
    m_ShowRoutine = {};
    Unlock();
}

engine::Routine UIPopupPanel::HideRoutine() {
    co_await TimeEvent::ToCountdownUnscale(m_WaitHideTransition, [this](float t) {
        ApplyLook(popup_transition::HideStep(t, m_ScaleBackup));
    });
    m_HideRoutine = {};
    IsVisible(false);
    Unlock();
}
