#pragma once
// A panel that raises onClick on a pointer click when its reaction controller (if any) allows a
// reaction. It starts no reaction and does not register with the controller.
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_reaction_controller.h"

class UIClickablePanel : public UIAlphaPanel, public engine::ui::IPointerClickHandler {
public:
    using OnActionEvent = engine::ui::UIEvent<UIClickablePanel*>;

    OnActionEvent onClick;
    engine::Handle<UIReactionController> m_ReactionController;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController() const { return m_ReactionController.get(); }
    void SetReactionController(UIReactionController* newReactionController) {
        m_ReactionController = newReactionController;
    }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};
