#pragma once
// A sound button whose picture follows the language: its multilingual image changes sprite, and
// the button takes that sprite as its rest look so a press returns to the language's picture.
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_multilingual_image.h"
#include "shell/ui/ui_sound_button.h"

class UIMultilingualButton : public UISoundButton, public ILocale {
public:
    engine::Handle<UIMultilingualImage> m_MultilingualImage;

    static void DeclareFields(engine::FieldList& f);

    // The stored image, else the one on this object (looked up once).
    UIMultilingualImage* imgMultilingual();
    void OnChangeLanguage(int language) override;

private:
    bool m_ImageSearched = false;
};
