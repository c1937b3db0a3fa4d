/*
 * Fades a logo in and out and then the panel around it, as one tween sequence held by the panel.
 * BuildSequence makes the sequence once and leaves it paused; StartAnimation plays it, and its
 * completion raises onCompleteSplash. The callbacks reach the panel through a handle they test
 * first, so a panel destroyed in mid-splash is not touched.
 */
#include "screens/title/logo_splash_panel.h"

#include "engine/tween/tween_manager.h"

void LogoSplashPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("imgOrvakLogo", &LogoSplashPanel::imgOrvakLogo);
}

void LogoSplashPanel::Start() { BuildSequence(); }

void LogoSplashPanel::OnDestroy() { m_SeqLogo.Kill(); }

float LogoSplashPanel::LogoAlpha() const {
    const engine::ui::Image* img = imgOrvakLogo.get();
    return img ? img->color().a : 0.0f;
}

void LogoSplashPanel::LogoAlpha(float alpha) {
    if (engine::ui::Image* img = imgOrvakLogo.get()) {
        engine::Color c = img->color();
        c.a = alpha;
        img->SetColor(c);
    }
}

void LogoSplashPanel::BuildSequence() {
    // Start and StartAnimation both come here, in either order; the flag keeps the second call
    // from replacing a sequence that may already be playing.
    if (m_Built) return;
    m_Built = true;
    engine::TweenManager& tm = engine::TweenManager::Instance();
    engine::Handle<LogoSplashPanel> self = this;
    auto getLogo = [self] { return self ? self->LogoAlpha() : 0.0f; };
    auto setLogo = [self](float a) {
        if (self) self->LogoAlpha(a);
    };
    auto getPanel = [self] { return self ? self->alpha() : 0.0f; };
    auto setPanel = [self](float a) {
        if (self) self->alpha(a);
    };
    const engine::Ease linear = engine::Ease::Linear;
    m_SeqLogo = tm.NewSequence();
    // Measured from the start, the logo begins to appear at 0.5 s, is full at 1.0, starts to fade
    // at 2.0 and is gone at 2.5; the panel is gone at 3.0.
    m_SeqLogo.AppendInterval(TweenFadeDuration)
        .Append(tm.To(getLogo, setLogo, TweenMaxAlpha, TweenFadeDuration).SetEase(linear))
        .AppendInterval(TweenShowLogoDuration)
        .Append(tm.To(getLogo, setLogo, TweenMinAlpha, TweenFadeDuration).SetEase(linear))
        .Append(tm.To(getPanel, setPanel, TweenMinAlpha, TweenFadeDuration).SetEase(linear))
        .SetEase(linear)
        .SetUpdate(true)
        .SetLink([self] { return static_cast<bool>(self); })
        .OnComplete([self] {
            if (self && self->onCompleteSplash) self->onCompleteSplash();
        })
        .Pause();
}

void LogoSplashPanel::StartAnimation() {
    BuildSequence();
    m_SeqLogo.Play();
}

ENGINE_REGISTER_COMPONENT(LogoSplashPanel);
