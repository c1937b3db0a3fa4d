#pragma once
// The engine's drop-down, text field, scroll view, slider and toggle with the lock interface
// added. Locking switches the widget's component off (a disabled widget takes no pointer input
// and is not interactable) and sets the lock flag; unlocking switches it back on. The wrappers
// keep the reaction controller they were given but do not register with it: they are locked
// only by direct calls.
#include "engine/core/component_registry.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "shell/ui/i_ui_locker.h"
#include "shell/ui/ui_reaction_controller.h"

template <class Widget>
class UILockableWidget : public Widget, public IUILocker {
public:
    engine::Handle<UIReactionController> m_ReactionController;

    static void DeclareFields(engine::FieldList& f) {
        Widget::DeclareFields(f);
        f.Add("m_ReactionController", &UILockableWidget::m_ReactionController);
    }

    UIReactionController* reactionController() const { return m_ReactionController.get(); }

    bool IsLocked() const final { return m_IsLocked; }
    void Lock() final {
        SwitchParts(false);
        this->SetEnabled(false);
        m_IsLocked = true;
    }
    void Unlock() final {
        SwitchParts(true);
        this->SetEnabled(true);
        m_IsLocked = false;
    }

protected:
    // Other components that lock with the widget, switched before the widget itself.
    virtual void SwitchParts(bool /*enabled*/) {}

private:
    bool m_IsLocked = false;
};

// A locked drop-down closes its open list.
class UIDropDown : public UILockableWidget<engine::ui::Dropdown> {};

// A locked text field ends its edit.
class UIInputField : public UILockableWidget<engine::ui::InputField> {};

class UISlider : public UILockableWidget<engine::ui::Slider> {};

class UIToggle : public UILockableWidget<engine::ui::Toggle> {};

// Locks its scroll bars (each when present) with the view.
class UIScrollRect : public UILockableWidget<engine::ui::ScrollRect> {
public:
    // The scroll bars that go with the view, each optional.
    engine::Handle<engine::ui::Selectable> m_VerticalScrollbar;
    engine::Handle<engine::ui::Selectable> m_HorizontalScrollbar;

    static void DeclareFields(engine::FieldList& f);

    engine::ui::Selectable* verticalScrollbar() const { return m_VerticalScrollbar.get(); }
    engine::ui::Selectable* horizontalScrollbar() const { return m_HorizontalScrollbar.get(); }

protected:
    void SwitchParts(bool enabled) override;
};
