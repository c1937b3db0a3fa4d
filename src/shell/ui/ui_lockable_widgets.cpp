#include "shell/ui/ui_lockable_widgets.h"

void UIDropDown::DeclareFields(engine::FieldList& f) {
    engine::ui::Dropdown::DeclareFields(f);
    f.Add("m_ReactionController", &UIDropDown::m_ReactionController);
}

void UIDropDown::Lock() {
    SetEnabled(false);
    m_IsLocked = true;
}

void UIDropDown::Unlock() {
    SetEnabled(true);
    m_IsLocked = false;
}

void UIInputField::DeclareFields(engine::FieldList& f) {
    engine::ui::InputField::DeclareFields(f);
    f.Add("m_ReactionController", &UIInputField::m_ReactionController);
}

void UIInputField::Lock() {
    SetEnabled(false);
    m_IsLocked = true;
}

void UIInputField::Unlock() {
    SetEnabled(true);
    m_IsLocked = false;
}

void UIScrollRect::DeclareFields(engine::FieldList& f) {
    engine::ui::ScrollRect::DeclareFields(f);
    f.Add("m_ReactionController", &UIScrollRect::m_ReactionController);
    f.Add("m_VerticalScrollbar", &UIScrollRect::m_VerticalScrollbar);
    f.Add("m_HorizontalScrollbar", &UIScrollRect::m_HorizontalScrollbar);
}

void UIScrollRect::Lock() {
    if (engine::ui::Selectable* bar = verticalScrollbar()) bar->SetEnabled(false);
    if (engine::ui::Selectable* bar = horizontalScrollbar()) bar->SetEnabled(false);
    SetEnabled(false);
    m_IsLocked = true;
}

void UIScrollRect::Unlock() {
    if (engine::ui::Selectable* bar = verticalScrollbar()) bar->SetEnabled(true);
    if (engine::ui::Selectable* bar = horizontalScrollbar()) bar->SetEnabled(true);
    SetEnabled(true);
    m_IsLocked = false;
}

void UISlider::DeclareFields(engine::FieldList& f) {
    engine::ui::Slider::DeclareFields(f);
    f.Add("m_ReactionController", &UISlider::m_ReactionController);
}

void UISlider::Lock() {
    SetEnabled(false);
    m_IsLocked = true;
}

void UISlider::Unlock() {
    SetEnabled(true);
    m_IsLocked = false;
}

void UIToggle::DeclareFields(engine::FieldList& f) {
    engine::ui::Toggle::DeclareFields(f);
    f.Add("m_ReactionController", &UIToggle::m_ReactionController);
}

void UIToggle::Lock() {
    SetEnabled(false);
    m_IsLocked = true;
}

void UIToggle::Unlock() {
    SetEnabled(true);
    m_IsLocked = false;
}
