/*
 * Decides whether a widget may react and keeps the flag that says it is reacting. StartReaction
 * tests the widget's own state, then asks the controller through SetReaction; EndReaction clears
 * the flag, which is what the controller looks at before it accepts the next widget. Start and
 * OnDestroy enter and remove the widget in the controller's lock list.
 */
#include "shell/ui/ui_reactor.h"

#include "engine/core/game_object.h"
#include "shell/ui/ui_reaction_controller.h"

void UIReactor::DeclareFields(engine::FieldList& f) {
    f.Add("m_ReactionController", &UIReactor::m_ReactionController);
    f.Add("m_Interactable", &UIReactor::m_Interactable);
}

void UIReactor::SetReactionController(UIReactionController* newReactionController) {
    m_ReactionController = newReactionController;
}

bool UIReactor::IsVisible() const { return gameObject() && gameObject()->activeSelf(); }

void UIReactor::IsVisible(bool visible) {
    if (gameObject() && gameObject()->activeSelf() != visible) gameObject()->SetActive(visible);
}

bool UIReactor::CanReaction() const {
    if (!enabled() || !m_Interactable || IsLocked()) return false;
    const UIReactionController* controller = m_ReactionController.get();
    // A controller is a reactor too, so the question climbs through nested controllers, and a
    // locked or busy one on the way refuses it.
    return !controller || controller->CanReaction();
}

bool UIReactor::StartReaction() {
    if (!CanReaction()) return false;
    UIReactionController* controller = m_ReactionController.get();
    const bool accepted = controller ? controller->SetReaction(this) : true;
    IsReactionNow(accepted);
    return IsReactionNow();
}

void UIReactor::EndReaction() { IsReactionNow(false); }

void UIReactor::Start() {
    if (UIReactionController* controller = m_ReactionController.get()) controller->AddLocker(this);
}

void UIReactor::OnDestroy() {
    if (UIReactionController* controller = m_ReactionController.get()) controller->RemoveLocker(this);
}
