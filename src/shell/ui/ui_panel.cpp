/*
 * Shows and hides a panel through its object's own active flag, and reads and writes opacity
 * through a canvas group found on demand.
 */
#include "shell/ui/ui_panel.h"

#include "engine/core/game_object.h"

bool UIPanel::IsVisible() const { return gameObject() && gameObject()->activeSelf(); }

void UIPanel::IsVisible(bool visible) {
    if (gameObject() && gameObject()->activeSelf() != visible) gameObject()->SetActive(visible);
}

void UIAlphaPanel::DeclareFields(engine::FieldList& f) { f.Add("m_CanvasGroup", &UIAlphaPanel::m_CanvasGroup); }

engine::ui::CanvasGroup* UIAlphaPanel::canvasGroup() {
    // The search repeats for as long as nothing is found, so a group added later is still picked
    // up.
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<engine::ui::CanvasGroup>();
    return m_CanvasGroup.get();
}

float UIAlphaPanel::alpha() {
    engine::ui::CanvasGroup* group = canvasGroup();
    return group ? group->alpha() : 1.0f;
}

void UIAlphaPanel::alpha(float value) {
    if (engine::ui::CanvasGroup* group = canvasGroup()) group->SetAlpha(value);
}
