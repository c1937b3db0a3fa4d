#pragma once
// The maker's logo splash: the logo fades in, stays a second, fades out, then the whole panel
// fades away (3.0 s in all), after which onCompleteSplash is raised.
#include <functional>

#include "engine/core/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "shell/ui/ui_panel.h"

class LogoSplashPanel : public UIAlphaPanel {
public:
    static constexpr float TweenFadeDuration = 0.5f;
    static constexpr float TweenShowLogoDuration = 1.0f;
    static constexpr float TweenMaxAlpha = 1.0f;
    static constexpr float TweenMinAlpha = 0.0f;

    // Serialised.
    engine::Handle<engine::ui::Image> imgOrvakLogo;

    // Raised when the splash sequence has ended.
    std::function<void()> onCompleteSplash;

    static void DeclareFields(engine::FieldList& f);

    void Start() override;
    void OnDestroy() override;

    // Plays the splash sequence (built first when this panel has not started yet).
    void StartAnimation();

    const engine::Sequence& seqLogo() const { return m_SeqLogo; }

private:
    void BuildSequence();
    float LogoAlpha() const;
    void LogoAlpha(float alpha);

    engine::Sequence m_SeqLogo;
    bool m_Built = false;
};
