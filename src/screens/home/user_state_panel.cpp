/*
 * Writes a ready-made string to one counter label; without a label the call does nothing.
 */
#include "screens/home/user_state_panel.h"

ENGINE_REGISTER_COMPONENT(UserStatePanel);

void UserStatePanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("txtState", &UserStatePanel::txtState);
}

void UserStatePanel::SetState(const std::string& text) {
    if (engine::ui::Text* t = txtState.get()) t->SetText(text);
}
