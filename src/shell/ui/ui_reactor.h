#pragma once
// Base of every interactive widget. A reactor has its own interactable switch, a lock flag and a
// reaction flag, and optionally belongs to a reaction controller that lets one widget of a view
// react at a time and locks all of them together.
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "shell/ui/i_ui_locker.h"

class UIReactionController;

class UIReactor : public engine::Component, public IUILocker {
public:
    // Serialised: the controller this widget belongs to (a component path in layouts) and the
    // widget's own switch.
    engine::Handle<UIReactionController> m_ReactionController;
    bool m_Interactable = true;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController() const { return m_ReactionController.get(); }
    // Takes effect for registration only before the widget's first frame.
    void SetReactionController(UIReactionController* newReactionController);

    bool interactable() const { return m_Interactable; }
    void interactable(bool value) { m_Interactable = value; }

    bool IsLocked() const override { return m_IsLocked; }

    // The widget is reacting (between a successful StartReaction and EndReaction).
    virtual bool IsReactionNow() const { return m_IsReactionNow; }

    // The object is active; writing changes the active state only when it differs.
    bool IsVisible() const;
    void IsVisible(bool visible);

    // Enabled, interactable, not locked, and the controller (when there is one) allows.
    virtual bool CanReaction() const;

    // Registration with the controller before the first frame, removal at destruction.
    // Derived classes that override these call the base.
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void IsReactionNow(bool value) { m_IsReactionNow = value; }
    void SetLockedFlag(bool value) { m_IsLocked = value; }

    // Asks to react: false (nothing changes) when the widget may not react or its controller
    // is busy with another widget; otherwise the widget is reacting until EndReaction.
    virtual bool StartReaction();
    virtual void EndReaction();

private:
    bool m_IsReactionNow = false;
    bool m_IsLocked = false;
};
