#pragma once
// The engine's drop-down, text field, scroll view, slider and toggle with the lock interface
// added. Locking switches
// the widget's component off (a disabled widget takes no pointer input and is not interactable)
// and sets the lock flag; unlocking switches it back on. The wrappers keep the reaction
// controller they were given but do not register with it: they are locked only by direct calls.
#include "engine/core/component_registry.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "shell/ui/i_ui_locker.h"
#include "shell/ui/ui_reaction_controller.h"

// A locked drop-down closes its open list; a locked text field ends its edit.
class UIDropDown : public engine::ui::Dropdown, public IUILocker {
public:
    engine::Handle<UIReactionController> m_ReactionController;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController() const { return m_ReactionController.get(); }

    bool IsLocked() const final { return m_IsLocked; }
    void Lock() final;
    void Unlock() final;

private:
    bool m_IsLocked = false;
};

class UIInputField : public engine::ui::InputField, public IUILocker {
public:
    engine::Handle<UIReactionController> m_ReactionController;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController() const { return m_ReactionController.get(); }

    bool IsLocked() const final { return m_IsLocked; }
    void Lock() final;
    void Unlock() final;

private:
    bool m_IsLocked = false;
};

class UIScrollRect : public engine::ui::ScrollRect, public IUILocker {
public:
    engine::Handle<UIReactionController> m_ReactionController;
    // The scroll bars that go with the view, each optional.
    engine::Handle<engine::ui::Selectable> m_VerticalScrollbar;
    engine::Handle<engine::ui::Selectable> m_HorizontalScrollbar;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController() const { return m_ReactionController.get(); }
    engine::ui::Selectable* verticalScrollbar() const { return m_VerticalScrollbar.get(); }
    engine::ui::Selectable* horizontalScrollbar() const { return m_HorizontalScrollbar.get(); }

    bool IsLocked() const final { return m_IsLocked; }
    // Switches off both scroll bars (each when present), then the view.
    void Lock() final;
    // Switches on both scroll bars (each when present), then the view.
    void Unlock() final;

private:
    bool m_IsLocked = false;
};

class UISlider : public engine::ui::Slider, public IUILocker {
public:
    engine::Handle<UIReactionController> m_ReactionController;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController() const { return m_ReactionController.get(); }

    bool IsLocked() const final { return m_IsLocked; }
    void Lock() final;
    void Unlock() final;

private:
    bool m_IsLocked = false;
};

class UIToggle : public engine::ui::Toggle, public IUILocker {
public:
    engine::Handle<UIReactionController> m_ReactionController;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController() const { return m_ReactionController.get(); }

    bool IsLocked() const final { return m_IsLocked; }
    void Lock() final;
    void Unlock() final;

private:
    bool m_IsLocked = false;
};
