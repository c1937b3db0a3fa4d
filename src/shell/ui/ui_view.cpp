#include "shell/ui/ui_view.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "shell/time_event.h"

void UIView::DeclareFields(engine::FieldList& f) {
    f.Add("m_ReactionController", &UIView::m_ReactionController);
    f.Add("m_WaitShowTransition", &UIView::m_WaitShowTransition);
    f.Add("m_WaitHideTransition", &UIView::m_WaitHideTransition);
}

UIReactionController* UIView::reactionController() {
    if (!m_ReactionController) m_ReactionController = GetComponent<UIReactionController>();
    return m_ReactionController.get();
}

void UIView::Lock() {
    if (UIReactionController* controller = reactionController()) controller->Lock();
    m_IsLocked = true;
}

void UIView::Unlock() {
    if (UIReactionController* controller = reactionController()) controller->Unlock();
    m_IsLocked = false;
}

bool UIView::IsVisible() const { return gameObject() && gameObject()->activeSelf(); }

void UIView::IsVisible(bool visible) {
    if (gameObject() && gameObject()->activeSelf() != visible) gameObject()->SetActive(visible);
}

void UIView::Show(OnViewEvent onClose) {
    BeginShow(std::move(onClose));
    OnPrepare();
    StartShowRoutine();
}

void UIView::BeginShow(OnViewEvent onClose) {
    onViewClose = std::move(onClose);
    Lock();
    // A hide still running would deactivate the view under its new show and leave it locked.
    if (m_HideRoutine) StopRoutine(m_HideRoutine);
    m_HideRoutine = {};
    transform()->SetAsLastSibling();
    if (onChangeSibiling) onChangeSibiling(this);
    gameObject()->SetActive(true);
}

void UIView::StartShowRoutine() {
    if (m_ShowRoutine) StopRoutine(m_ShowRoutine);
    m_ShowRoutine = {};
    // A routine cannot run while the screen above the view is inactive: show at once then
    // (the transition's last step, then the unlock), as Hide does.
    if (!gameObject()->activeInHierarchy()) {
        OnShowTransition(0.0f);
        OnEndShow();
        return;
    }
    m_ShowRoutine = StartRoutine(ShowRoutine());
}

engine::Routine UIView::ShowRoutine() {
    // A transition step that fails ends the show here, with the view still locked.
    co_await TimeEvent::ToCountdownUnscale(m_WaitShowTransition, [this](float t) { OnShowTransition(t); });
    m_ShowRoutine = {};
    OnEndShow();
}

void UIView::OnEndShow() {
    // A modal popup still open over this view keeps it locked.
    if (m_ModalHolds == 0) Unlock();
}

void UIView::ShowModal(UIView* parent, OnViewEvent onClose) {
    HoldParent(parent);
    Show(std::move(onClose));
}

void UIView::HoldParent(UIView* parent) {
    UIView* old = m_ParentView.get();
    if (old != parent) {
        if (old) old->ReleaseModal();
        m_ParentView = parent;
        if (parent) ++parent->m_ModalHolds;
    }
    if (parent) parent->Lock();
}

bool UIView::ReleaseModal() {
    if (m_ModalHolds > 0) --m_ModalHolds;
    if (m_ModalHolds > 0) return false;
    Unlock();
    return true;
}

void UIView::Hide() {
    if (!gameObject()->activeSelf()) {
        // Already hidden: nothing to run; only a modal hold left by a view made invisible
        // directly is given back.
        if (UIView* parent = m_ParentView.get()) {
            m_ParentView.reset();
            if (parent->ReleaseModal()) parent->OnUnlockModal();
        }
        return;
    }
    // A routine cannot run while the screen above the view is inactive: hide at once then.
    if (m_WaitHideTransition <= 0.0f || !gameObject()->activeInHierarchy()) {
        if (m_ShowRoutine) StopRoutine(m_ShowRoutine);
        m_ShowRoutine = {};
        OnEndHide();
        return;
    }
    Lock();
    // A show still running would unlock the view while it is being hidden.
    if (m_ShowRoutine) StopRoutine(m_ShowRoutine);
    m_ShowRoutine = {};
    if (m_HideRoutine) StopRoutine(m_HideRoutine);
    m_HideRoutine = {};
    m_HideRoutine = StartRoutine(HideRoutine());
}

engine::Routine UIView::HideRoutine() {
    co_await TimeEvent::ToCountdownUnscale(m_WaitHideTransition, [this](float t) { OnHideTransition(t); });
    // Cleared first: the close callback may show this view again.
    m_HideRoutine = {};
    OnEndHide();
}

void UIView::OnEndHide() {
    UIView* parent = m_ParentView.get();
    bool parentUnlocked = false;
    if (parent) {
        parentUnlocked = parent->ReleaseModal();
        m_ParentView.reset();
    }
    engine::Handle<UIView> parentHandle = parent;
    gameObject()->SetActive(false);
    transform()->SetAsFirstSibling();
    if (onChangeSibiling) onChangeSibiling(this);
    if (onViewClose) {
        OnViewEvent close = onViewClose;  // the callback may replace itself
        close(this);
    }
    if (parentUnlocked && parentHandle) parentHandle->OnUnlockModal();
}

void UIView::OnDestroy() {
    // A popup destroyed while it covers its parent gives the parent back.
    if (UIView* parent = m_ParentView.get()) {
        m_ParentView.reset();
        parent->ReleaseModal();
    }
}
