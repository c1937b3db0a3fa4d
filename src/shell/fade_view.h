#pragma once
// The full-screen view of the "Fade" scene: a colour overlay over everything else, with a thin
// progress bar, whose opacity follows the material value "_Fade" (1 covers the screen, 0 leaves
// it open).
//
// It is a UIView: showing locks it and runs the show transition, which closes the screen, then
// unlocks it; hiding runs the hide transition, which opens the screen, then deactivates it and
// calls the close callback. Both count unscaled time (game pauses do not slow them). It draws
// through a FrameRenderers drawer registered while it is active, at DrawOrder, above the world
// and the user interface.
#include <concepts>
#include <functional>
#include <optional>
#include <utility>

#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "shell/ui/ui_view.h"

namespace engine {
class Renderer;
}

class FadeView : public UIView {
public:
    static constexpr float SLerpRad = 1.5707964f;  // pi / 2
    static constexpr int DrawOrder = 10000;
    static constexpr const char* FadeProperty = "_Fade";
    static constexpr const char* ColorProperty = "_Color";

    // Stored view settings (the transition lengths are the view base's).
    engine::RColor color = engine::RColor::Black();                          // the overlay
    engine::RColor progressColor = engine::RColor(1.0f, 1.0f, 1.0f, 0.85f);  // the bar's filled part
    engine::RColor progressTrackColor = engine::RColor(1.0f, 1.0f, 1.0f, 0.2f);

    // The view base's Show, plus a close callback that takes the fade view itself.
    using UIView::Show;
    template <class F>
        requires(std::invocable<F&, FadeView*> && !std::convertible_to<F, OnViewEvent>)
    void Show(F onClose) {
        UIView::Show([close = std::move(onClose)](UIView* sender) mutable { close(static_cast<FadeView*>(sender)); });
    }

    // The view's own material copy (null when it has none).
    engine::Material* material() { return m_Material ? &*m_Material : nullptr; }
    const engine::Material* material() const { return m_Material ? &*m_Material : nullptr; }
    void material(std::optional<engine::Material> value) { m_Material = std::move(value); }

    // Sets "_Fade" of the material copy, clamped to [0, 1].
    void SetFade(float fade);
    void FullCloseFade() { SetFade(1.0f); }
    void FullOpenFade() { SetFade(0.0f); }
    // The current "_Fade" (0 without a material).
    float fade() const;

    // The bar's filled fraction, clamped to [0, 1].
    void SetProgress(float progress);
    float progress() const { return m_Progress; }

    // Transition steps; t is the fraction of the transition still to run (just below 1 down to
    // 0). Without a material, or without "_Fade" in it, they do nothing.
    void OnShowTransition(float t) override;
    void OnHideTransition(float t) override;

    // Draws the overlay and the bar over the whole current target.
    void Draw(engine::Renderer& renderer) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::optional<engine::Material> m_Material;
    float m_Progress = 0.0f;
    int m_DrawerId = 0;
};
