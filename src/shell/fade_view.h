#pragma once
// The full-screen view of the "Fade" scene: a colour overlay over everything else, with a thin
// progress bar, whose opacity follows the material value "_Fade" (1 covers the screen, 0 leaves
// it open).
//
// Its show transition closes the screen and its hide transition opens it again, each counted in
// unscaled time (game pauses do not slow them). The view keeps the small show/hide/lock surface
// of a full-screen view so it can later stand on the widget kit's view base unchanged for its
// callers. It draws through a FrameRenderers drawer registered while it is active, at DrawOrder,
// above the world and the user interface.
#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"

namespace engine {
class Renderer;
}

class FadeView : public engine::Component {
public:
    using OnViewEvent = std::function<void(FadeView* sender)>;

    static constexpr float TimeTransition = 0.2f;
    static constexpr float SLerpRad = 1.5707964f;  // pi / 2
    static constexpr int DrawOrder = 10000;
    static constexpr const char* FadeProperty = "_Fade";
    static constexpr const char* ColorProperty = "_Color";

    // Stored view settings.
    float m_WaitShowTransition = TimeTransition;
    float m_WaitHideTransition = TimeTransition;
    engine::RColor color = engine::RColor::Black();                    // the overlay
    engine::RColor progressColor = engine::RColor(1.0f, 1.0f, 1.0f, 0.85f);  // the bar's filled part
    engine::RColor progressTrackColor = engine::RColor(1.0f, 1.0f, 1.0f, 0.2f);

    // Show: lock, move above the siblings, activate, run the show transition, then unlock.
    // `onClose` is called once the view has been hidden again.
    void Show(OnViewEvent onClose = {});
    // Hide with the hide transition (at once when its length is 0 or less), then deactivate.
    void Hide();
    void Lock() { m_IsLocked = true; }
    void Unlock() { m_IsLocked = false; }
    bool IsLocked() const { return m_IsLocked; }
    // Whether the view's object is active; writing it places the view without a transition.
    bool IsVisible() const;
    void IsVisible(bool visible);
    bool IsFadeInNow() const { return static_cast<bool>(m_ShowRoutine); }
    bool IsFadeOutNow() const { return static_cast<bool>(m_HideRoutine); }
    float WaitShowTransition() const { return m_WaitShowTransition; }
    float WaitHideTransition() const { return m_WaitHideTransition; }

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

    // Transition steps; t is the fraction of the transition still to run (just below 1 down to 0).
    virtual void OnShowTransition(float t);
    virtual void OnHideTransition(float t);

    // Draws the overlay and the bar over the whole current target.
    void Draw(engine::Renderer& renderer) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
    void OnEndHide();

    std::optional<engine::Material> m_Material;
    engine::RoutineHandle m_ShowRoutine;
    engine::RoutineHandle m_HideRoutine;
    OnViewEvent onViewClose;
    float m_Progress = 0.0f;
    bool m_IsLocked = false;
    int m_DrawerId = 0;
};
