/*
 * Adds the second caption's handle to the fields a sound button declares.
 */
#include "shell/ui/ui_sub_caption_button.h"

ENGINE_REGISTER_COMPONENT(UISubCaptionButton);

void UISubCaptionButton::DeclareFields(engine::FieldList& f) {
    UISoundButton::DeclareFields(f);
    f.Add("m_SubCaption", &UISubCaptionButton::m_SubCaption);
}
