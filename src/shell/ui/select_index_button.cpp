/*
 * Keeps a button's selection flag and its mark image in step: the setter writes both, and Start
 * applies the stored flag to the image once.
 */
#include "shell/ui/select_index_button.h"

ENGINE_REGISTER_COMPONENT(SelectIndexButton);

void SelectIndexButton::DeclareFields(engine::FieldList& f) {
    UISoundButton::DeclareFields(f);
    f.Add("imgSelect", &SelectIndexButton::imgSelect);
    f.Add("TagIndex", &SelectIndexButton::TagIndex);
    f.Add("m_IsSelected", &SelectIndexButton::m_IsSelected);
}

void SelectIndexButton::IsSelected(bool selected) {
    m_IsSelected = selected;
    if (engine::ui::Image* image = imgSelect.get()) image->SetEnabled(selected);
}

void SelectIndexButton::Start() {
    UISoundButton::Start();  // registers with the controller
    // m_IsSelected is a declared field that can be set without the setter, so the image may not
    // match it yet.
    IsSelected(m_IsSelected);
}
