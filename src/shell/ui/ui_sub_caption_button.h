#pragma once
// A sound button with a second caption.
#include "shell/ui/ui_sound_button.h"

class UISubCaptionButton : public UISoundButton {
public:
    engine::Handle<engine::ui::Text> m_SubCaption;

    static void DeclareFields(engine::FieldList& f);
    engine::ui::Text* subCaption() const { return m_SubCaption.get(); }
};
