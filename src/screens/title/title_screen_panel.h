#pragma once
// The touch-to-start panel of the title: the whole screen is its touch area. Its text fades in
// and out without end while the title waits for a touch, and flashes five times once touched.
#include <functional>

#include "engine/core/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_clickable_panel.h"

class TitleScreenPanel : public UIClickablePanel, public ILocale {
public:
    static constexpr float TweenFlickeringDuration = 0.5f;
    static constexpr float TweenFlashDuration = 0.05f;
    static constexpr int TweenFlashCount = 5;
    static constexpr float TweenMaxValue = 1.0f;
    static constexpr float TweenMinValue = 0.0f;

    // Serialised.
    engine::Handle<engine::ui::Text> txtTouchScreen;

    // Raised when the five flashes of the touched animation have ended.
    std::function<void()> onCompleteAnimation;

    static void DeclareFields(engine::FieldList& f);

    // Builds both sequences and hides the touch text.
    void Start() override;
    void OnDestroy() override;

    // Shows the touch text and starts its endless fade from the beginning.
    void PlayReadyAnimation();
    // Stops the fade and plays the five flashes.
    void PlayTouchedAnimation();

    void OnChangeLanguage(int lang) override;

    const engine::Sequence& seqTextReady() const { return m_SeqTextReady; }
    const engine::Sequence& seqTextTouched() const { return m_SeqTextTouched; }

private:
    // Builds the sequences once (the view may play before this panel's own start).
    void BuildSequences();
    float TextAlpha() const;
    void TextAlpha(float alpha);

    engine::Sequence m_SeqTextReady;
    engine::Sequence m_SeqTextTouched;
    bool m_Built = false;
};
