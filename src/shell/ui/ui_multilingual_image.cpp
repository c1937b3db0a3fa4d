/*
 * Swaps a sprite, or which of two objects is active, when OnChangeLanguage brings a language
 * number. Both components test only for Japanese, so the remaining languages share the second
 * asset.
 */
#include "shell/ui/ui_multilingual_image.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_COMPONENT(UIMultilingualImage);
ENGINE_REGISTER_COMPONENT(UIMultilingualChanger);

void UIMultilingualImage::DeclareFields(engine::FieldList& f) {
    f.Add("targetImage", &UIMultilingualImage::targetImage);
    f.Add("spriteJp", &UIMultilingualImage::spriteJp);
    f.Add("spriteEn", &UIMultilingualImage::spriteEn);
}

const std::string& UIMultilingualImage::GetLanguageSprite(int language) const {
    // Language 1 gives spriteJp; 0, 2 and 3 give spriteEn.
    return language == ui_language::Japanese ? spriteJp : spriteEn;
}

void UIMultilingualImage::OnChangeLanguage(int language) {
    engine::ui::Image* image = targetImage.get();
    if (!image) return;
    // When the sprite cannot be set, size and pivot stay as they were. The pivot step below reads
    // sprite() without a null test, so it depends on this return.
    if (!image->SetSpriteByPath(GetLanguageSprite(language))) return;
    image->SetNativeSize();
    if (engine::ui::RectTransform* rt = image->rectTransform()) {
        const engine::RVec2 p = image->sprite()->sprite.pivot;
        rt->SetPivot({p.x, p.y});
    }
}

void UIMultilingualChanger::DeclareFields(engine::FieldList& f) {
    f.Add("tfJp", &UIMultilingualChanger::tfJp);
    f.Add("tfEn", &UIMultilingualChanger::tfEn);
}

void UIMultilingualChanger::OnChangeLanguage(int language) {
    const bool jp = language == ui_language::Japanese;
    if (engine::Transform* t = tfJp.get()) t->gameObject()->SetActive(jp);
    if (engine::Transform* t = tfEn.get()) t->gameObject()->SetActive(!jp);
}
