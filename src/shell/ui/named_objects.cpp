/*
 * Resolves names by walking the transform tree and checks touches by casting at an object's
 * centre. Find and FindChild stop at the first match, active or not, whereas FindTouchable gathers
 * every match and returns the first that TakesTouches accepts, so a hidden namesake does not block
 * a usable one. Nothing is cached between calls, so every query sees the tree as it is now.
 */
#include "shell/ui/named_objects.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "shell/ui/ui_view.h"

namespace NamedObjects {

namespace {

// Tests the object itself before its children, so FindChild returns the parent itself when both
// names are equal.
engine::GameObject* FindUnder(engine::Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::GameObject* g = FindUnder(t->GetChild(i), name)) return g;
    return nullptr;
}

void CollectUnder(engine::Transform* t, const std::string& name, std::vector<engine::GameObject*>& out) {
    if (t->gameObject()->name() == name) out.push_back(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) CollectUnder(t->GetChild(i), name, out);
}

// There is no stored root list: all transforms are scanned and those without a parent are kept.
std::vector<engine::Transform*> Roots() {
    std::vector<engine::Transform*> roots;
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
        if (!t->parent()) roots.push_back(t);
    return roots;
}

// An object counts as within itself; a null object is within nothing.
bool IsWithin(engine::GameObject* g, engine::GameObject* ancestor) {
    for (engine::Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

}  // namespace

engine::GameObject* Find(const std::string& name) {
    // One root's whole subtree is searched before the next root is tried.
    for (engine::Transform* t : Roots())
        if (engine::GameObject* g = FindUnder(t, name)) return g;
    return nullptr;
}

engine::GameObject* FindChild(const std::string& parent, const std::string& child) {
    engine::GameObject* root = Find(parent);
    return root ? FindUnder(root->transform(), child) : nullptr;
}

std::optional<engine::Vector2> ScreenCentre(engine::GameObject* object) {
    if (!object) return std::nullopt;
    auto* rt = object->GetComponent<engine::ui::RectTransform>();
    if (!rt || !rt->rootCanvas()) return std::nullopt;
    // The layout is brought up to date before the rectangle is read, as a pending change would
    // give an old centre.
    engine::ui::UISystem::UpdateLayout();
    return rt->rootCanvas()->CanvasToScreen(rt->canvasRect().center());
}

bool TakesTouches(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    // A view that is fading in or out, or locked, lets its buttons wait.
    for (engine::Transform* t = object->transform(); t; t = t->parent()) {
        UIView* view = t->gameObject()->GetComponent<UIView>();
        if (view && (view->IsFadeInNow() || view->IsFadeOutNow() || view->IsLocked())) return false;
    }
    const std::optional<engine::Vector2> at = ScreenCentre(object);
    if (!at) return false;
    // Anything drawn over the centre, such as a popup, is hit instead, and the handler test below
    // then decides.
    engine::GameObject* top = engine::ui::UISystem::RaycastTop(*at);
    if (!top) return false;
    engine::GameObject* handler = engine::ui::events::GetEventHandler<engine::ui::IPointerClickHandler>(top);
    // A press handler is looked for only when there is no click handler.
    if (!handler) handler = engine::ui::events::GetEventHandler<engine::ui::IPointerDownHandler>(top);
    // The handler is the object, inside it (a button's face) or around it (a caption on a panel
    // that takes the touch).
    return handler && (IsWithin(handler, object) || IsWithin(object, handler));
}

engine::GameObject* FindTouchable(const std::string& path) {
    // Splits at the first slash only: "A/B/C" looks under A for an object named "B/C".
    const auto slash = path.find('/');
    std::vector<engine::GameObject*> found;
    if (slash == std::string::npos) {
        for (engine::Transform* t : Roots()) CollectUnder(t, path, found);
    } else if (engine::GameObject* parent = Find(path.substr(0, slash))) {
        CollectUnder(parent->transform(), path.substr(slash + 1), found);
    }
    for (engine::GameObject* g : found)
        if (TakesTouches(g)) return g;
    return nullptr;
}

}  // namespace NamedObjects
