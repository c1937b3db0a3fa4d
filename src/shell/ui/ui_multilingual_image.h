#pragma once
// Multilingual widgets: a Japanese asset when the language is Japanese, another one for every
// other language. Languages are numbered as the game's resource table numbers them
// (English 0, Japanese 1, ChineseSimplified 2, ChineseTraditional 3).
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "shell/ui/i_locale.h"

namespace ui_language {
constexpr int Japanese = 1;
}

class UIMultilingualImage : public engine::Component, public ILocale {
public:
    engine::Handle<engine::ui::Image> targetImage;
    std::string spriteJp;  // "deck/name" of the Japanese sprite
    std::string spriteEn;  // "deck/name" of the sprite of every other language

    static void DeclareFields(engine::FieldList& f);

    // The sprite path for a language.
    const std::string& GetLanguageSprite(int language) const;
    // Shows the language's sprite at its native size, with the image's pivot at the sprite's own.
    void OnChangeLanguage(int language) override;
};

// Shows one of two objects: `tfJp` for Japanese, `tfEn` for every other language.
class UIMultilingualChanger : public engine::Component, public ILocale {
public:
    engine::Handle<engine::Transform> tfJp;
    engine::Handle<engine::Transform> tfEn;

    static void DeclareFields(engine::FieldList& f);
    void OnChangeLanguage(int language) override;
};
