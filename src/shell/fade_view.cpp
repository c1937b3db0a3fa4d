/*
 * Draws a tinted overlay and progress bar whose strength comes from one material value. The
 * transitions write that value, and Draw reads it each time the registered drawer runs. Awake
 * creates the material; OnEnable and OnDisable add and remove the drawer, with m_DrawerId zero
 * while there is none.
 */
#include "shell/fade_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"

void FadeView::SetFade(float fade) {
    if (m_Material) m_Material->SetFloat(FadeProperty, std::clamp(fade, 0.0f, 1.0f));
}

float FadeView::fade() const { return m_Material ? m_Material->GetFloat(FadeProperty, 0.0f) : 0.0f; }

void FadeView::SetProgress(float progress) { m_Progress = std::clamp(progress, 0.0f, 1.0f); }

void FadeView::OnShowTransition(float t) {
    if (!m_Material || !m_Material->HasFloat(FadeProperty)) return;
    // t falls from 1 to 0, so the fade rises: 0 at t = 1, about 0.29 at t = 0.5, and 1 at t = 0.
    SetFade(std::clamp(1.0f - std::sin(t * SLerpRad), 0.0f, 1.0f));
}

void FadeView::OnHideTransition(float t) {
    if (!m_Material || !m_Material->HasFloat(FadeProperty)) return;
    // The same falling t opens the screen here: 1 at the start, about 0.71 halfway, 0 at the end.
    SetFade(std::clamp(std::sin(t * SLerpRad), 0.0f, 1.0f));
}

void FadeView::Draw(engine::Renderer& renderer) const {
    if (!m_Material) return;
    float amount = m_Material->GetFloat(FadeProperty, 0.0f);
    // A fully open fade draws nothing, not even the bar.
    if (amount <= 0.0f) return;
    engine::RColor tint = m_Material->GetColor(ColorProperty, color);

    // Whatever was submitted before lies beneath the overlay whatever its sorting layer.
    renderer.Flush();
    engine::Camera saved = renderer.camera();
    engine::Camera screen = renderer.ScreenCamera();
    renderer.SetCamera(screen);
    const float w = screen.screenWidth();
    const float h = screen.screenHeight();

    engine::DrawParams p;
    p.color = engine::RColor(tint.r, tint.g, tint.b, tint.a * amount);
    renderer.DrawRect(engine::RRect{0.0f, 0.0f, w, h}, p);

    // The progress bar: a track across the middle 60% of the width near the bottom.
    const float barW = w * 0.6f, barH = std::max(2.0f, h * 0.006f);
    // On a 1920 by 1080 target the bar is 1152 wide and 6.48 high, at x = 384 and y = 86.4. The
    // minimum height of 2 applies to targets less than about 333 high.
    const float barX = (w - barW) * 0.5f, barY = h * 0.08f;
    // Alpha is scaled by the fade, so the bar appears and vanishes with the overlay: a track alpha
    // of 0.2 is 0.1 at half fade.
    p.color = engine::RColor(progressTrackColor.r, progressTrackColor.g, progressTrackColor.b,
                             progressTrackColor.a * amount);
    renderer.DrawRect(engine::RRect{barX, barY, barW, barH}, p);
    if (m_Progress > 0.0f) {
        p.color = engine::RColor(progressColor.r, progressColor.g, progressColor.b, progressColor.a * amount);
        renderer.DrawRect(engine::RRect{barX, barY, barW * m_Progress, barH}, p);
    }
    // The rectangles have to be flushed while the screen camera is set, before the caller's camera
    // returns.
    renderer.Flush();
    renderer.SetCamera(saved);
}

void FadeView::Awake() {
    // The view's own material, with the screen open. Without a "_Color" of its own the overlay
    // takes the view's `color`.
    engine::Material own;
    own.shader = "Fade";
    own.SetFloat(FadeProperty, 0.0f);
    m_Material = std::move(own);
}

void FadeView::OnEnable() {
    // The drawer captures a plain `this`, so it must be removed before the view goes away; the id
    // check prevents a second registration.
    if (m_DrawerId == 0)
        m_DrawerId = engine::FrameRenderers::Add(DrawOrder, [this](engine::Renderer& r) { Draw(r); });
}

void FadeView::OnDisable() {
    if (m_DrawerId != 0) engine::FrameRenderers::Remove(m_DrawerId);
    m_DrawerId = 0;
}

void FadeView::OnDestroy() {
    UIView::OnDestroy();
    m_Material.reset();
}
