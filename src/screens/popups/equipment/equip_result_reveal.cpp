/*
 * Plays a timed reveal on a sequence owned by the caller, then hands control back through a
 * callback.
 */
#include "screens/popups/equipment/equip_result_reveal.h"

#include "engine/tween/tween_manager.h"
#include "shell/app_res.h"

namespace equip_result_reveal {

void Play(engine::Sequence& seq, UIAlphaPanel* result, float fadeSeconds, float holdSeconds,
          std::function<bool()> alive, std::function<void()> then) {
    if (result) result->IsVisible(true);
    AppRes::Play(AppRes::Sound::EquipMerge);
    // Set after IsVisible, so the fade starts from 0 whatever alpha the panel had.
    if (result) result->alpha(0.0f);

    // The tween outlives this call, so its lambdas check a handle in case the panel is destroyed
    // midway.
    engine::Handle<UIAlphaPanel> panel = result;
    seq.Kill(false);
    engine::TweenManager& tm = engine::TweenManager::Instance();
    seq = tm.NewSequence();
    if (result)
        seq.Append(tm.To<float>([panel] { return panel ? panel->alpha() : 1.0f; },
                                [panel](float v) {
                                    if (panel) panel->alpha(v);
                                },
                                1.0f, fadeSeconds)
                       .SetEase(engine::Ease::InExpo));
    else
        seq.AppendInterval(fadeSeconds);
    // Without a panel the timing is unchanged: 0.5 and 1.0 seconds still call `then` after 1.5.
    seq.AppendInterval(holdSeconds).AppendCallback(std::move(then)).SetLink(std::move(alive));
}

}  // namespace equip_result_reveal
