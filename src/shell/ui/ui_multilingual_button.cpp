/*
 * Passes a language change on to the multilingual image, then stores the target graphic's current
 * sprite as the button-up sprite.
 */
#include "shell/ui/ui_multilingual_button.h"

ENGINE_REGISTER_COMPONENT(UIMultilingualButton);

void UIMultilingualButton::DeclareFields(engine::FieldList& f) {
    UISoundButton::DeclareFields(f);
    f.Add("m_MultilingualImage", &UIMultilingualButton::m_MultilingualImage);
}

UIMultilingualImage* UIMultilingualButton::imgMultilingual() {
    // The flag limits the search to one try, even when it finds nothing.
    if (!m_MultilingualImage && !m_ImageSearched) {
        m_ImageSearched = true;
        m_MultilingualImage = GetComponent<UIMultilingualImage>();
    }
    return m_MultilingualImage.get();
}

void UIMultilingualButton::OnChangeLanguage(int language) {
    // The image must switch first, because the sprite is read back below.
    if (UIMultilingualImage* image = imgMultilingual()) image->OnChangeLanguage(language);
    if (auto* graphic = dynamic_cast<engine::ui::Image*>(targetGraphic()); graphic && graphic->sprite())
        SetSpriteButtonUp(*graphic->sprite());
}
