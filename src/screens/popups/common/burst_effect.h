#pragma once
// A short burst of images (coins, stars) played over a popup: the object appears, swells from
// half its size to its full size and fades out, then deactivates itself. It runs on real time,
// so a paused game still shows it; a new Play restarts it.
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

class UIBurstEffect : public engine::Component {
public:
    static constexpr float TimeBurst = 0.6f;
    static constexpr float ScaleStart = 0.5f;
    static constexpr float ScaleEnd = 1.25f;

    engine::Handle<engine::ui::CanvasGroup> m_CanvasGroup;

    static void DeclareFields(engine::FieldList& f);

    // Activates the object and plays the burst from its start.
    void Play();
    // Ends the burst at once and deactivates the object.
    void Stop();
    bool IsPlaying() const { return m_Tween.IsActive(); }

    void OnDestroy() override;

private:
    engine::ui::CanvasGroup* canvasGroup();
    void Apply(float t);

    engine::Tween m_Tween;
};
