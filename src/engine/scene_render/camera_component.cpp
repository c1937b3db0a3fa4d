/*
 * Keeps cameras registered with the render system while enabled, and answers which ones draw and
 * where points fall. Camera lookups filter the registered list on each call, and point conversions
 * build a temporary drawing camera from the current fields, transform and screen size, so a
 * changed field takes effect at the next call with nothing to refresh. Full-screen passes are kept
 * in a list in the order they were added.
 */
#include "engine/scene_render/camera_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/shader_library.h"

namespace engine {

CameraComponent::CameraComponent() = default;
CameraComponent::~CameraComponent() = default;

// Two scans let a tagged camera win even when an untagged one stands earlier in the list.
CameraComponent* CameraComponent::main() {
    const auto& cams = RenderSystem::cameras();
    for (CameraComponent* c : cams)
        if (c->alive() && c->isActiveAndEnabled() && c->CompareTag(kMainCameraTag)) return c;
    for (CameraComponent* c : cams)
        if (c->alive() && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<CameraComponent*> CameraComponent::allCameras() {
    std::vector<CameraComponent*> out;
    for (CameraComponent* c : RenderSystem::cameras())
        if (c->alive() && c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable to keep list order at equal depth: depths 1, 0, 0 give the second,
    // third, then first camera.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->m_depth < b->m_depth; });
    return out;
}

float CameraComponent::pixelWidth() const { return RenderSystem::screenWidth() * m_rectSize.x; }
float CameraComponent::pixelHeight() const { return RenderSystem::screenHeight() * m_rectSize.y; }
// A zero height gives 1 instead of a division by zero. On a 1000 by 500 screen with rect size
// (0.5, 1) the result is 500 / 500 = 1.
float CameraComponent::aspect() const {
    float h = pixelHeight();
    return h > 0 ? pixelWidth() / h : 1.0f;
}

Camera CameraComponent::ViewCamera(float screenWidth, float screenHeight) const {
    Camera c(screenWidth, screenHeight, m_orthographicSize);
    c.setOrthographicSize(m_orthographicSize);
    Vector3 p = transform()->position();
    c.setPosition({p.x, p.y});
    c.setViewport({m_rectPosition.x, m_rectPosition.y, m_rectSize.x, m_rectSize.y});
    return c;
}

namespace {
Camera View(const CameraComponent& c) { return c.ViewCamera(RenderSystem::screenWidth(), RenderSystem::screenHeight()); }
}  // namespace

// With the camera at z -10, a world point at z 0 gets screen z 10, and ScreenToWorldPoint adds -10
// to return to 0.
Vector3 CameraComponent::WorldToScreenPoint(Vector3 w) const {
    RVec2 s = View(*this).WorldToScreen({w.x, w.y});
    return {s.x, s.y, w.z - transform()->position().z};
}
Vector3 CameraComponent::ScreenToWorldPoint(Vector3 s) const {
    RVec2 w = View(*this).ScreenToWorld({s.x, s.y});
    return {w.x, w.y, s.z + transform()->position().z};
}
Vector3 CameraComponent::WorldToViewportPoint(Vector3 w) const {
    RVec2 v = View(*this).WorldToViewport({w.x, w.y});
    return {v.x, v.y, w.z - transform()->position().z};
}
Vector3 CameraComponent::ViewportToWorldPoint(Vector3 v) const {
    RVec2 w = View(*this).ViewportToWorld({v.x, v.y});
    return {w.x, w.y, v.z + transform()->position().z};
}
Vector3 CameraComponent::ScreenToViewportPoint(Vector3 s) const {
    RVec2 v = View(*this).ScreenToViewport({s.x, s.y});
    return {v.x, v.y, s.z};
}
Vector3 CameraComponent::ViewportToScreenPoint(Vector3 v) const {
    RVec2 s = View(*this).ViewportToScreen({v.x, v.y});
    return {s.x, s.y, v.z};
}

// Ids come from a counter and not from list positions, so removing one pass leaves the ids of the
// others valid.
int CameraComponent::AddPass(PassFn draw) {
    int id = m_nextPassId++;
    m_passes.push_back({id, std::move(draw)});
    return id;
}

// A null material still takes an id and a place in the list, but its pass paints nothing.
int CameraComponent::AddMaterialPass(const Material* material) {
    return AddPass([material](Renderer& r, Texture& source) {
        if (material) ShaderLibrary::Draw(r, source, *material);
    });
}

// An id that is not in the list changes nothing.
void CameraComponent::RemovePass(int id) {
    std::erase_if(m_passes, [id](const Pass& p) { return p.id == id; });
}

void CameraComponent::OnEnable() { RenderSystem::Register(this); }
void CameraComponent::OnDisable() { RenderSystem::Unregister(this); }
void CameraComponent::OnDestroy() { RenderSystem::Unregister(this); }

}  // namespace engine
