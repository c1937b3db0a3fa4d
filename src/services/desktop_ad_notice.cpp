// The full-screen notice drawn over everything while the desktop publisher layer
// "plays" a rewarded advertisement: the screen dimmed, a panel, and a bar that
// empties as the countdown runs out; and the touch shield under it, an invisible
// full-screen target on a canvas above all others, so a tap while the notice shows
// reaches nothing below. The text of a toast is left to the runner's text drawing
// (DesktopPublisher::CurrentToast).
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/desktop_publisher.h"

namespace {
// Above the user interface and any transition.
constexpr int NoticeOrder = engine::FrameRenderers::UIOrder + 1000;
bool s_Installed = false;

void DrawNotice(engine::Renderer& r) {
    const auto notice = DesktopPublisher::Instance().CurrentAdNotice();
    if (!notice) return;
    const engine::Camera saved = r.camera();
    const float w = static_cast<float>(r.width());
    const float h = static_cast<float>(r.height());
    r.SetCamera(engine::Camera::PixelCamera(w, h));

    engine::DrawParams p;
    p.sortingLayer = 1 << 20;
    p.color = engine::RColor{0.f, 0.f, 0.f, 0.8f};
    r.DrawRect(engine::RRect{0, 0, w, h}, p);

    const float panelW = w * 0.8f, panelH = h * 0.12f;
    const engine::RRect panel{(w - panelW) / 2, (h - panelH) / 2, panelW, panelH};
    p.orderInLayer = 1;
    p.color = engine::RColor{0.15f, 0.15f, 0.2f, 1.f};
    r.DrawRect(panel, p);

    const float fraction = notice->duration > 0 ? static_cast<float>(notice->secondsLeft / notice->duration) : 0.f;
    const float margin = panelH * 0.3f;
    p.orderInLayer = 2;
    p.color = engine::RColor{1.f, 0.8f, 0.2f, 1.f};
    r.DrawRect(engine::RRect{panel.x + margin, panel.y + margin, (panelW - 2 * margin) * fraction, panelH - 2 * margin},
               p);
    r.SetCamera(saved);
}
}  // namespace

void DesktopPublisher::InstallNoticeDrawer() {
    if (s_Installed) return;
    s_Installed = true;
    engine::FrameRenderers::Add(NoticeOrder, &DrawNotice);
}

void DesktopPublisher::UpdateTouchShield() {
    const bool showing = CurrentAdNotice().has_value();
    if (!m_Shield) {
        if (!showing) return;
        engine::GameObject* root = engine::GameObject::Create("DesktopAdNoticeShield");
        engine::DontDestroyOnLoad(root);
        root->AddComponent<engine::ui::Canvas>()->SetSortingOrder(ShieldSortingOrder);
        engine::GameObject* blocker = engine::GameObject::Create("Blocker", root->transform());
        auto* rt = blocker->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        // Transparent: the notice drawer paints the screen; this only takes the touches.
        blocker->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0});
        m_Shield = root;
    }
    if (m_Shield->activeSelf() != showing) m_Shield->SetActive(showing);
}
