#pragma once
// Pointer events: the event system reads the touches every frame, hit-tests each one and sends
// pointer events to handler components, looking from the object hit up through its parents for
// the first object with an active, enabled handler of that kind (all its handlers of the kind
// get the event). Disabled handler components receive nothing.
//
// Per touch: Began -> enter (each object from the hit up that was not already entered), then
// PointerDown; the press goes to the object that took the down (or, when none did, the first
// with a click handler). Moving -> exit/enter as the finger crosses objects; once the finger
// has moved `dragThreshold` pixels from the press (at once for handlers that turn the threshold
// off in OnInitializePotentialDrag), BeginDrag and then Drag go to the first drag handler up the
// hierarchy, and the press no longer counts as a click; when the drag handler is not the pressed
// object the pressed object gets its PointerUp at that moment. Ended -> PointerUp to the pressed
// object, PointerClick when the finger lifts over the same click handler it pressed and no drag
// began, Drop on the object under the finger when dragging, EndDrag, then exit everything
// entered. Canceled -> like Ended without click or drop. A press away from the selected object
// (see SetSelectedGameObject) first clears the selection.
//
// The event system runs in the engine's pointer-events hook, right after the frame's touches
// are refreshed: a touch's events arrive on the frame Input first shows it, before any Update,
// and every touch state is seen exactly once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;        // screen pixels, bottom-left origin
    Vector2 delta;
    Vector2 pressPosition;
    Handle<GameObject> pointerEnter;       // top-most object under the pointer
    Handle<GameObject> pointerPress;       // object that took the press
    Handle<GameObject> rawPointerPress;    // object hit at the press
    Handle<GameObject> pointerDrag;        // object receiving drag events
    std::vector<Handle<GameObject>> hovered;  // entered objects, top-most first
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IDropHandler { public: virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData& e) = 0; };
// Selection (the object that has keyboard focus, such as a text field): OnSelect when an object
// becomes the event system's selected object, OnDeselect when it stops being it.
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

// Sending events to objects.
namespace events {
// Calls fn on every active, enabled component of `g` implementing H; returns whether any did.
template <class H, class F>
bool Execute(GameObject* g, F&& fn);
// The first object from `g` up with a handler of H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* g);
// Execute on GetEventHandler<H>(g); returns the object that handled it, or null.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* g, F&& fn);
}  // namespace events

class EventSystem : public Component {
public:
    float m_dragThreshold = 10.0f;  // screen pixels

    static void DeclareFields(FieldList& f);

    // The enabled event system (the last one enabled), or null.
    static EventSystem* current();

    float dragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float px) { m_dragThreshold = px; }

    // Reads the current touches and sends the events (the pointer-events hook calls it every frame).
    void Process();
    // The hit test (see UISystem::Raycast).
    void RaycastAll(Vector2 screenPos, std::vector<RaycastResult>& out) const { UISystem::Raycast(screenPos, out); }
    bool IsPointerOverUI(Vector2 screenPos) const { return UISystem::IsPointerOverUI(screenPos); }
    // The pointer data of a finger being tracked, or null.
    const PointerEventData* pointer(int fingerId) const;

    // The selected object (null when none or destroyed). Setting it sends OnDeselect to the old
    // one's handlers, then OnSelect to the new one's. A press on anything that is not the
    // selected object's select handler clears the selection before the press's own events.
    GameObject* currentSelectedGameObject() const { return m_selected.get(); }
    void SetSelectedGameObject(GameObject* selected);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessTouch(int fingerId, Vector2 position, int phase);
    void Release(PointerEventData& p, bool canceled);
    void ExitAndEnter(PointerEventData& p, GameObject* newEnter);
    std::vector<PointerEventData> m_pointers;
    Handle<GameObject> m_selected;
    bool m_selecting = false;
    std::vector<RaycastResult> m_hits;
    int m_hookId = 0;
    std::uint64_t m_hookEngine = 0;
    std::uint64_t m_enableSerial = 0;
};

// ---- templates ----
namespace events {
template <class H, class F>
bool Execute(GameObject* g, F&& fn) {
    if (!g || !g->activeInHierarchy()) return false;
    bool any = false;
    // Index loop: a handler may add components.
    for (int i = 0; i < g->componentCount(); ++i) {
        Component* c = g->GetComponentAt(i);
        if (!c || !c->alive() || !c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) {
            any = true;
            fn(*h);
        }
    }
    return any;
}
template <class H>
GameObject* GetEventHandler(GameObject* g) {
    for (GameObject* cur = g; cur; cur = cur->transform()->parent() ? cur->transform()->parent()->gameObject() : nullptr) {
        if (!cur->activeInHierarchy()) continue;
        for (int i = 0; i < cur->componentCount(); ++i) {
            Component* c = cur->GetComponentAt(i);
            if (c && c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return cur;
        }
    }
    return nullptr;
}
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* g, F&& fn) {
    GameObject* target = GetEventHandler<H>(g);
    if (target) Execute<H>(target, fn);
    return target;
}
}  // namespace events

}  // namespace engine::ui
