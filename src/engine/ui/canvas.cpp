#include "engine/ui/canvas.h"

#include "engine/scene_render/camera_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {
std::vector<Handle<Canvas>>& Registered() {
    static std::vector<Handle<Canvas>> list;
    return list;
}
std::uint64_t& NextSerial() {
    static std::uint64_t serial = 0;
    return serial;
}
GameObject* ParentObject(const GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
}  // namespace

void Canvas::DeclareFields(FieldList& f) {
    f.Add("sortingOrder", &Canvas::m_sortingOrder);
    f.Add("referenceWidth", &Canvas::m_referenceWidth);
}

Vector2 Canvas::size() const {
    Vector2 screen = UISystem::screenSize();
    float w = m_referenceWidth > 0 ? m_referenceWidth : 640.0f;
    float h = screen.x > 0 ? w * screen.y / screen.x : w;
    return {w, h};
}

float Canvas::scaleFactor() const {
    float w = m_referenceWidth > 0 ? m_referenceWidth : 640.0f;
    float sx = UISystem::screenSize().x;
    return sx > 0 ? sx / w : 1.0f;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }
Vector2 Canvas::CanvasToScreen(Vector2 canvas) const { return canvas * scaleFactor(); }

bool Canvas::isRootCanvas() const {
    for (GameObject* g = ParentObject(gameObject()); g; g = ParentObject(g))
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto& list = Registered();
    std::erase_if(list, [](const Handle<Canvas>& h) { return !h; });
    std::vector<Canvas*> out;
    for (auto& h : list) {
        Canvas* c = h.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
        return a->m_enableSerial < b->m_enableSerial;
    });
    return out;
}

void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() {
    m_enableSerial = ++NextSerial();
    auto& list = Registered();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    UISystem::InstallRenderer();
    UISystem::MarkDirty();
}

void Canvas::OnDisable() {
    auto& list = Registered();
    std::erase_if(list, [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
    UISystem::MarkDirty();
}

void CanvasGroup::DeclareFields(FieldList& f) {
    f.Add("alpha", &CanvasGroup::m_alpha);
    f.Add("interactable", &CanvasGroup::m_interactable);
    f.Add("blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
    f.Add("ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}

float CanvasGroup::EffectiveAlpha(const GameObject* g) {
    float a = 1.0f;
    for (const GameObject* cur = g; cur; cur = ParentObject(cur)) {
        for (CanvasGroup* grp : cur->GetComponents<CanvasGroup>()) {
            if (!grp->enabled()) continue;
            a *= grp->m_alpha;
            if (grp->m_ignoreParentGroups) return a;
        }
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* g) {
    for (const GameObject* cur = g; cur; cur = ParentObject(cur)) {
        for (CanvasGroup* grp : cur->GetComponents<CanvasGroup>()) {
            if (!grp->enabled()) continue;
            if (!grp->m_interactable) return false;
            if (grp->m_ignoreParentGroups) return true;
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* g) {
    for (const GameObject* cur = g; cur; cur = ParentObject(cur)) {
        for (CanvasGroup* grp : cur->GetComponents<CanvasGroup>()) {
            if (!grp->enabled()) continue;
            if (!grp->m_blocksRaycasts) return false;
            if (grp->m_ignoreParentGroups) return true;
        }
    }
    return true;
}

void CanvasGroup::SetAlpha(float a) {
    m_alpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    UISystem::MarkDirty();
}
void CanvasGroup::SetBlocksRaycasts(bool v) {
    m_blocksRaycasts = v;
    UISystem::MarkDirty();
}
void CanvasGroup::SetIgnoreParentGroups(bool v) {
    m_ignoreParentGroups = v;
    UISystem::MarkDirty();
}
void CanvasGroup::OnEnable() { UISystem::MarkDirty(); }
void CanvasGroup::OnDisable() { UISystem::MarkDirty(); }

void RectMask::Awake() { EnsureRectTransform(gameObject()); }
void RectMask::OnEnable() { UISystem::MarkDirty(); }
void RectMask::OnDisable() { UISystem::MarkDirty(); }

}  // namespace engine::ui

namespace engine::ui {

CameraComponent* Canvas::worldCamera() const { return m_worldCamera.get(); }
void Canvas::SetWorldCamera(CameraComponent* camera) { m_worldCamera = camera; }

}  // namespace engine::ui
