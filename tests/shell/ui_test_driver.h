#pragma once
// A small driver for headless tests of screens built from the widget kit: an engine on a
// virtual clock (1/60 s per frame), a 640 x 1136 screen with an event system, and helpers that
// tap a widget by its object path, advance frames or seconds, and read visibility, lock state
// and texts. Paths start with a root object's name ("Canvas/Popup/ButtonOk").
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "shell/ui/i_ui_locker.h"
#include "shell/ui/ui_setup.h"

namespace uidriver {

class UITestDriver {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    engine::Engine engine{std::make_unique<engine::VirtualClock>(kFrame)};
    engine::ui::Canvas* canvas = nullptr;

    UITestDriver() {
        RegisterUIWidgets();
        engine::ui::UISystem::SetScreenSize(640, 1136);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }

    // A root canvas named "Canvas" for tests that build their widgets by code.
    engine::ui::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        canvas = engine::GameObject::Create(name)->AddComponent<engine::ui::Canvas>();
        return canvas;
    }

    // The object at a path whose first part names a root object; null when there is none.
    static engine::GameObject* Find(const std::string& path) {
        const std::string rootName = path.substr(0, path.find('/'));
        const std::string rest = path.size() > rootName.size() ? path.substr(rootName.size() + 1) : std::string();
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true)) {
            if (t->parent() || t->gameObject()->name() != rootName) continue;
            if (rest.empty()) return t->gameObject();
            if (engine::Transform* found = t->Find(rest)) return found->gameObject();
        }
        return nullptr;
    }
    static engine::GameObject& Get(const std::string& path) {
        engine::GameObject* g = Find(path);
        if (!g) throw std::runtime_error("no object at " + path);
        return *g;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
    // Frames until `seconds` of the virtual clock have passed (rounded up to whole frames).
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }

    // The screen point at the centre of an object's rectangle.
    static engine::Vector2 ScreenCentre(const std::string& path) {
        auto* rt = Get(path).GetComponent<engine::ui::RectTransform>();
        if (!rt || !rt->rootCanvas()) throw std::runtime_error("not on a canvas: " + path);
        engine::ui::UISystem::UpdateLayout();
        return rt->rootCanvas()->CanvasToScreen(rt->canvasRect().center());
    }

    // One finger pressed at, then lifted from, the centre of the object; each half takes one
    // frame (the event system reacts on the frame the touch arrives).
    void Tap(const std::string& path) {
        Press(path);
        Release(path);
    }
    void Press(const std::string& path) {
        engine::Vector2 p = ScreenCentre(path);
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Began, 0);
        Frames(1);
        m_pressAt = p;
    }
    void Release(const std::string& path = std::string()) {
        engine::Vector2 p = path.empty() ? m_pressAt : ScreenCentre(path);
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Ended, 0);
        Frames(1);
    }

    static bool IsVisible(const std::string& path) {
        engine::GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    // The lock state of the first lockable component on the object.
    static bool IsLocked(const std::string& path) {
        for (engine::Component* c : Get(path).GetComponents<engine::Component>())
            if (auto* locker = dynamic_cast<IUILocker*>(c)) return locker->IsLocked();
        throw std::runtime_error("nothing lockable at " + path);
    }
    static std::string Text(const std::string& path) {
        auto* text = Get(path).GetComponent<engine::ui::Text>();
        if (!text) throw std::runtime_error("no text at " + path);
        return text->text();
    }

private:
    engine::Vector2 m_pressAt;
};

}  // namespace uidriver
