#pragma once
// Shared set-up of the interface tests: an engine on a virtual clock, a 640 x 1136 screen,
// and helpers that build rectangles and drive one finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

struct UIFixture : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Canvas* canvas = nullptr;

    void SetUp() override {
        RegisterComponents();
        UISystem::SetScreenSize(640, 1136);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }

    // A rectangle under `parent` (the canvas when null).
    RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 pos, Vector2 size) {
        GameObject* g = GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A centred box with an Image, at a canvas point (lower-left origin).
    Image* Box(const std::string& name, Transform* parent, Vector2 canvasCentre, Vector2 size) {
        RectTransform* rt = Rect(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, canvasCentre, size);
        return rt->gameObject()->AddComponent<Image>();
    }
    // Box placed relative to a parent box's centre.
    Image* Child(const std::string& name, Transform* parent, Vector2 offset, Vector2 size) {
        RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
        return rt->gameObject()->AddComponent<Image>();
    }
    EventSystem* AddEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // One finger: the event system reacts on the frame Input shows the touch.
    void Finger(float x, float y, TouchPhase phase) {
        Input::InjectTouch(x, y, phase, 0);
        engine.Frame();
    }
    void Tap(float x, float y) {
        Finger(x, y, TouchPhase::Began);
        Finger(x, y, TouchPhase::Ended);
    }
};

// Records the pointer events its object receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    explicit Recorder(std::vector<std::string>* log = nullptr) : m_log(log) {}
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }

private:
    void Add(const std::string& e) {
        events.push_back(e);
        if (m_log) m_log->push_back(gameObject()->name() + ":" + e);
    }
    std::vector<std::string>* m_log;
};

// Records only clicks and downs (a plain button's view of the world).
class ClickCounter : public Component, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    int clicks = 0, downs = 0, ups = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

inline std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->name());
    return out;
}

inline std::string TopName(Vector2 at) {
    GameObject* g = UISystem::RaycastTop(at);
    return g ? g->name() : std::string();
}

}  // namespace uitest
