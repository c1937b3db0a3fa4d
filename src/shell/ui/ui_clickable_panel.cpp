/*
 * Raises the panel's click event directly, with no blink or delay, unless a set controller refuses
 * reactions at that moment.
 */
#include "shell/ui/ui_clickable_panel.h"

#include "engine/debug_log.h"

void UIClickablePanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("m_ReactionController", &UIClickablePanel::m_ReactionController);
}

void UIClickablePanel::OnPointerClick(engine::ui::PointerEventData&) {
    engine::DebugLog("______click");
    if (UIReactionController* controller = m_ReactionController.get(); controller && !controller->CanReaction()) return;
    onClick.Invoke(this);
}
