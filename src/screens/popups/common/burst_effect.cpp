/*
 * One tween moves a progress value from 0 to 1, and Apply turns that value into the scale and
 * opacity of the object. Play, Stop and OnDestroy all kill the tween first, so an earlier burst
 * cannot keep driving the object.
 */
#include "screens/popups/common/burst_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

void UIBurstEffect::DeclareFields(engine::FieldList& f) { f.Add("m_CanvasGroup", &UIBurstEffect::m_CanvasGroup); }

engine::ui::CanvasGroup* UIBurstEffect::canvasGroup() {
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<engine::ui::CanvasGroup>();
    return m_CanvasGroup.get();
}

// At t = 0.75 the scale is 0.5 + 0.75 * 0.75 = 1.0625 and the opacity (1 - 0.75) * 2 = 0.5.
void UIBurstEffect::Apply(float t) {
    const float s = ScaleStart + (ScaleEnd - ScaleStart) * t;
    transform()->SetLocalScale({s, s, 1.0f});
    // Fully visible for the first half, then fading out.
    if (engine::ui::CanvasGroup* g = canvasGroup()) g->SetAlpha(t < 0.5f ? 1.0f : (1.0f - t) * 2.0f);
}

void UIBurstEffect::Play() {
    m_Tween.Kill(false);
    gameObject()->SetActive(true);
    // Sets the starting look at once; after a finished burst the object would otherwise reappear
    // at full scale with zero opacity.
    Apply(0.0f);
    engine::Handle<UIBurstEffect> self = this;
    // Shared by the getter and the setter, which both outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    m_Tween = engine::TweenManager::Instance()
                  .To<float>([progress] { return *progress; },
                             [self, progress](float v) {
                                 *progress = v;
                                 if (self) self->Apply(v);
                             },
                             1.0f, TimeBurst)
                  .SetEase(engine::Ease::OutQuad)
                  .SetUpdate(true)
                  .SetLink([self] { return static_cast<bool>(self); })
                  .OnComplete([self] {
                      if (self) self->gameObject()->SetActive(false);
                  });
}

void UIBurstEffect::Stop() {
    m_Tween.Kill(false);
    gameObject()->SetActive(false);
}

void UIBurstEffect::OnDestroy() { m_Tween.Kill(false); }

ENGINE_REGISTER_COMPONENT(UIBurstEffect);
