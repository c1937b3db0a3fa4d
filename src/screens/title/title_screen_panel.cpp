/*
 * Drives the touch text with two tween sequences that write the same alpha: an endless fade while
 * waiting and a short run of flashes after a touch. BuildSequences makes both once, paused. Each
 * of the two Play methods pauses the other sequence before restarting its own, so that they do not
 * fight over the text, and the end of the flashes raises onCompleteAnimation.
 */
#include "screens/title/title_screen_panel.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "shell/app_res.h"

void TitleScreenPanel::DeclareFields(engine::FieldList& f) {
    UIClickablePanel::DeclareFields(f);
    f.Add("txtTouchScreen", &TitleScreenPanel::txtTouchScreen);
}

void TitleScreenPanel::Start() {
    BuildSequences();
    if (engine::ui::Text* text = txtTouchScreen.get()) text->gameObject()->SetActive(false);
}

void TitleScreenPanel::OnDestroy() {
    // Neither sequence goes away by itself: one loops without end and the other is kept after it
    // completes.
    m_SeqTextReady.Kill();
    m_SeqTextTouched.Kill();
}

float TitleScreenPanel::TextAlpha() const {
    const engine::ui::Text* text = txtTouchScreen.get();
    return text ? text->color().a : 0.0f;
}

void TitleScreenPanel::TextAlpha(float alpha) {
    if (engine::ui::Text* text = txtTouchScreen.get()) {
        engine::Color c = text->color();
        c.a = alpha;
        text->SetColor(c);
    }
}

void TitleScreenPanel::BuildSequences() {
    if (m_Built) return;
    m_Built = true;
    engine::TweenManager& tm = engine::TweenManager::Instance();
    engine::Handle<TitleScreenPanel> self = this;
    auto alive = [self] { return static_cast<bool>(self); };
    auto get = [self] { return self ? self->TextAlpha() : 0.0f; };
    auto set = [self](float a) {
        if (self) self->TextAlpha(a);
    };

    // Fade in, fade out, again and again: a period of one second.
    m_SeqTextReady = tm.NewSequence();
    m_SeqTextReady.Append(tm.To(get, set, TweenMaxValue, TweenFlickeringDuration).SetEase(engine::Ease::Linear))
        .Append(tm.To(get, set, TweenMinValue, TweenFlickeringDuration).SetEase(engine::Ease::Linear))
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetUpdate(true)
        .SetLink(alive)
        .Pause();

    // On, off, five times in half a second. Kept after it ends so a second touch (after a
    // switch that did not happen) can play it again.
    m_SeqTextTouched = tm.NewSequence();
    // One loop is 0.05 s lit and 0.05 s dark, so the fifth ends 0.5 s after the start, with the
    // text at alpha 0 when onCompleteAnimation is raised.
    m_SeqTextTouched.AppendCallback([set] { set(TweenMaxValue); })
        .AppendInterval(TweenFlashDuration)
        .AppendCallback([set] { set(TweenMinValue); })
        .AppendInterval(TweenFlashDuration)
        .SetLoops(TweenFlashCount)
        .SetUpdate(true)
        .SetAutoKill(false)
        .SetLink(alive)
        .OnComplete([self] {
            if (self && self->onCompleteAnimation) self->onCompleteAnimation();
        })
        .Pause();
}

void TitleScreenPanel::PlayReadyAnimation() {
    BuildSequences();
    if (engine::ui::Text* text = txtTouchScreen.get()) text->gameObject()->SetActive(true);
    m_SeqTextTouched.Pause();
    // The fade runs up from alpha 0, and flashes stopped half-way may have left the text lit.
    TextAlpha(TweenMinValue);
    m_SeqTextReady.Restart();
}

void TitleScreenPanel::PlayTouchedAnimation() {
    BuildSequences();
    m_SeqTextReady.Pause();
    // Restart rather than Play: after a first run the sequence stands at its end and has to go
    // back to its beginning.
    m_SeqTextTouched.Restart();
}

void TitleScreenPanel::OnChangeLanguage(int) {
    if (engine::ui::Text* text = txtTouchScreen.get()) text->SetText(AppRes::ToText(AppRes::Str::touch_screen));
}

ENGINE_REGISTER_COMPONENT(TitleScreenPanel);
