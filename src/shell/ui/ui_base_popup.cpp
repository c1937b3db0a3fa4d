/*
 * Turns the time value of a show or hide transition into an alpha for the canvas group and a scale
 * for the transform, both worked out from the rest scale that Awake records.
 */
#include "shell/ui/ui_base_popup.h"

#include "engine/core/transform.h"
#include "shell/ui/popup_transition.h"

void UIBasePopup::DeclareFields(engine::FieldList& f) {
    UIView::DeclareFields(f);
    f.Add("m_CanvasGroup", &UIBasePopup::m_CanvasGroup);
}

engine::ui::CanvasGroup* UIBasePopup::canvasGroup() {
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<engine::ui::CanvasGroup>();
    return m_CanvasGroup.get();
}

// Must run before a transition writes the scale, or an animated scale would be kept as the rest
// scale.
void UIBasePopup::Awake() { m_ScaleBackup = transform()->localScale(); }

void UIBasePopup::OnShowTransition(float t) {
    const popup_transition::Look look = popup_transition::ShowStep(t, m_ScaleBackup);
    if (engine::ui::CanvasGroup* group = canvasGroup()) group->SetAlpha(look.alpha);
    transform()->SetLocalScale(look.scale);
    // This can hold on more than one frame, so overrides of the hook must bear a repeated call.
    if (t <= 0.0f) OnEndShowTransition();
}

void UIBasePopup::OnHideTransition(float t) {
    const popup_transition::Look look = popup_transition::HideStep(t, m_ScaleBackup);
    if (engine::ui::CanvasGroup* group = canvasGroup()) group->SetAlpha(look.alpha);
    transform()->SetLocalScale(look.scale);
}
