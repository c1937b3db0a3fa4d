/*
 * Turns the engine's touch list into pointer events, keeping one PointerEventData per finger from
 * its first sighting to its release. The engine hook calls Process on the current system; it feeds
 * each touch to ProcessTouch, which hit-tests and handles press, hover and drag, and passes
 * finished fingers to Release. Release and ProcessTouch share ExitAndEnter, which keeps the list
 * of hovered objects in step with the hit. Enabled systems register in a shared list, where the
 * highest enable serial wins.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"

namespace engine::ui {

namespace {
std::vector<Handle<EventSystem>>& Systems() {
    static std::vector<Handle<EventSystem>> list;
    return list;
}
std::uint64_t& Serial() {
    static std::uint64_t s = 0;
    return s;
}
GameObject* Parent(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
}  // namespace

void EventSystem::DeclareFields(FieldList& f) { f.Add("dragThreshold", &EventSystem::m_dragThreshold); }

// Stale entries are pruned on each call, then the highest serial is chosen. If systems with
// serials 1 and 2 are enabled, 2 is current; once it is disabled, 1 takes over again without being
// re-enabled.
EventSystem* EventSystem::current() {
    auto& list = Systems();
    std::erase_if(list, [](const Handle<EventSystem>& h) { return !h || !h->isActiveAndEnabled(); });
    EventSystem* best = nullptr;
    for (auto& h : list)
        if (!best || h->m_enableSerial > best->m_enableSerial) best = h.get();
    return best;
}

void EventSystem::OnEnable() {
    // Taken anew on each enable, so switching a system off and on makes it the latest.
    m_enableSerial = ++Serial();
    Systems().emplace_back(this);
    Engine& engine = Engine::Current();
    // Hook ids belong to one engine. The engine's id is kept so that OnDisable removes the hook
    // only from the engine that gave it out.
    m_hookEngine = engine.id();
    Handle<EventSystem> self(this);
    m_hookId = engine.hooks().pointerEvents.Add([self]() {
        EventSystem* es = self.get();
        // Each enabled system has its own hook, but only the current one may process; otherwise
        // each touch would be delivered once per system.
        if (es && es->isActiveAndEnabled() && EventSystem::current() == es) es->Process();
    });
}

void EventSystem::OnDisable() {
    Engine& engine = Engine::Current();
    if (m_hookId && engine.id() == m_hookEngine) engine.hooks().pointerEvents.Remove(m_hookId);
    m_hookId = 0;
    // Let go of every pointer as if the fingers were lifted off.
    for (auto& p : m_pointers) Release(p, true);
    m_pointers.clear();
    std::erase_if(Systems(), [this](const Handle<EventSystem>& h) { return !h || h.get() == this; });
}

// The result points into m_pointers, so it is good only until a finger is added or removed; don't
// keep it across frames.
const PointerEventData* EventSystem::pointer(int fingerId) const {
    for (const auto& p : m_pointers)
        if (p.pointerId == fingerId) return &p;
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // A handler that selects something else while the change is under way is ignored.
    if (m_selecting || m_selected.get() == selected) return;
    m_selecting = true;
    GameObject* old = m_selected.get();
    // Stored before the handlers run, so OnDeselect already sees the new object as the current
    // selection.
    m_selected = selected;
    if (old) events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // The handle is read again because an OnDeselect handler may have destroyed the new object; it
    // then gets no OnSelect.
    if (selected && m_selected.get() == selected)
        events::Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
    m_selecting = false;
}

void EventSystem::Process() {
    const auto& touches = Engine::Current().input().touches();
    // Snapshot: handlers may inject input.
    struct T {
        int id;
        Vector2 pos;
        int phase;
    };
    std::vector<T> snap;
    snap.reserve(touches.size());
    for (const Touch& t : touches) snap.push_back({t.fingerId, t.position, static_cast<int>(t.phase)});
    for (const T& t : snap) ProcessTouch(t.id, t.pos, t.phase);
    // Fingers that vanished without an end (input cleared) are released as canceled.
    for (std::size_t i = 0; i < m_pointers.size();) {
        int id = m_pointers[i].pointerId;
        bool present = std::any_of(snap.begin(), snap.end(), [id](const T& t) { return t.id == id; });
        if (!present) {
            // Moved out and erased before Release, so handlers that ask for this finger get null
            // and the data doesn't depend on the vector. The index stays put, as the next pointer
            // slides into this slot.
            PointerEventData p = std::move(m_pointers[i]);
            m_pointers.erase(m_pointers.begin() + static_cast<long>(i));
            Release(p, true);
        } else {
            ++i;
        }
    }
}

// Compares the old hovered list with the parent chain of the new target. Say Panel holds Icon and
// Button, and Button holds Label: moving from Label to Icon exits Label and Button, leaves Panel
// untouched and enters Icon. A null target gives an empty chain, so everything is exited.
void EventSystem::ExitAndEnter(PointerEventData& p, GameObject* newEnter) {
    // Objects entered from the new target up.
    std::vector<GameObject*> chain;
    for (GameObject* g = newEnter; g; g = Parent(g)) chain.push_back(g);
    // Exit what is no longer under the pointer (top-most first).
    std::vector<GameObject*> stillIn;
    for (const Handle<GameObject>& h : p.hovered) {
        GameObject* g = h.get();
        if (!g) continue;
        if (std::find(chain.begin(), chain.end(), g) != chain.end()) {
            stillIn.push_back(g);
            continue;
        }
        events::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    // Exit handlers still see the old pointerEnter, enter handlers the new one. The hovered list
    // itself is replaced only after both rounds.
    p.pointerEnter = newEnter;
    // Enter the new ones, from the top-most object up.
    std::vector<Handle<GameObject>> hovered;
    for (GameObject* g : chain) {
        bool was = std::find(stillIn.begin(), stillIn.end(), g) != stillIn.end();
        if (!was) events::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
        hovered.push_back(g);
    }
    p.hovered = std::move(hovered);
}

void EventSystem::ProcessTouch(int fingerId, Vector2 position, int phase) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(), [&](const PointerEventData& p) { return p.pointerId == fingerId; });
    const bool began = phase == static_cast<int>(TouchPhase::Began);
    const bool ended = phase == static_cast<int>(TouchPhase::Ended) || phase == static_cast<int>(TouchPhase::Canceled);
    if (it == m_pointers.end()) {
        // A finger already down when tracking started only hovers: it never presses.
        if (ended) return;
        m_pointers.push_back({});
        it = m_pointers.end() - 1;
        it->pointerId = fingerId;
        // Seeding the position with the current one makes the first delta zero instead of a jump
        // from the origin.
        it->position = position;
        it->pressPosition = position;
    }
    PointerEventData& p = *it;
    p.delta = position - p.position;
    p.position = position;
    // The hit test is repeated for each touch state, even for an ending one, so Release can judge
    // click and drop by the object under the finger at that moment.
    UISystem::Raycast(position, m_hits);
    p.pointerCurrentRaycast = m_hits.empty() ? RaycastResult{} : m_hits.front();
    GameObject* over = p.pointerCurrentRaycast.gameObject;

    if (began) {
        // Press.
        p.pressPosition = position;
        p.eligibleForClick = true;
        p.dragging = false;
        // Reset before OnInitializePotentialDrag is sent below, as that is where a handler may
        // turn it off for this press.
        p.useDragThreshold = true;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        // A press on empty space finds no select handler, so it clears the selection too.
        if (m_selected && events::GetEventHandler<ISelectHandler>(over) != m_selected.get()) SetSelectedGameObject(nullptr);
        if (p.pointerEnter.get() != over || p.hovered.empty()) ExitAndEnter(p, over);
        GameObject* pressed =
            events::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
        // With no down handler up the hierarchy, the nearest click handler becomes the pressed
        // object, so that a click can still be matched on release.
        if (!pressed) pressed = events::GetEventHandler<IPointerClickHandler>(over);
        p.pointerPress = pressed;
        p.rawPointerPress = over;
        p.clickCount = 1;
        // Chosen once at the press and kept until release, so a drag goes on with the same object
        // after the finger has left it.
        p.pointerDrag = events::GetEventHandler<IDragHandler>(over);
        if (p.pointerDrag)
            events::Execute<IInitializePotentialDragHandler>(
                p.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
        return;
    }

    if (ended) {
        // Erasing the entry ends the life of `p`, so Release works on a copy moved out first.
        PointerEventData done = std::move(p);
        m_pointers.erase(it);
        Release(done, phase == static_cast<int>(TouchPhase::Canceled));
        return;
    }

    // Held: moves, drags, enter and exit.
    if (p.pointerEnter.get() != over) ExitAndEnter(p, over);
    if (p.pointerDrag && !p.dragging) {
        float moved = (position - p.pressPosition).Magnitude();
        // Distance is measured from the press, not from the last frame, so slow movement adds up.
        // With a threshold of 10, going from (100, 100) to (106, 108) is exactly 10 and starts the
        // drag. Without a threshold, a finger that hasn't moved still starts nothing.
        if (!p.useDragThreshold ? moved > 0.0f : moved >= m_dragThreshold) {
            p.dragging = true;
            p.eligibleForClick = false;  // a drag is never a tap
            events::Execute<IBeginDragHandler>(p.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            if (p.pointerPress && p.pointerPress.get() != p.pointerDrag.get()) {
                events::Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
                // Cleared so that Release doesn't send a second PointerUp.
                p.pointerPress.reset();
                p.rawPointerPress.reset();
            }
        }
    }
    // Also reached on the frame the drag begins, so OnDrag can directly follow OnBeginDrag. A
    // finger held still sends none.
    if (p.dragging && p.pointerDrag && p.delta != Vector2{})
        events::Execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

// The order is up, then click or drop, then end of drag, then exit. PointerUp and EndDrag are sent
// on cancel as well, so handlers can undo the state they set up at the press or at the start of
// the drag.
void EventSystem::Release(PointerEventData& p, bool canceled) {
    GameObject* over = p.pointerCurrentRaycast.gameObject;
    if (p.pointerPress)
        events::Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    if (!canceled) {
        GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(over);
        // The pressed object must itself be the nearest click handler under the finger. If a child
        // took the down and only its parent handles clicks, the two differ and no click is sent.
        if (p.pointerPress && p.pointerPress.get() == clickHandler && p.eligibleForClick) {
            events::Execute<IPointerClickHandler>(p.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
        } else if (p.dragging && p.pointerDrag) {
            events::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(p); });
        }
    }
    // The press is cleared before OnEndDrag, while `dragging` and `pointerDrag` are still set for
    // that handler and reset after it.
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.rawPointerPress.reset();
    if (p.dragging && p.pointerDrag)
        events::Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.pointerDrag.reset();
    // A lifted finger is over nothing.
    ExitAndEnter(p, nullptr);
}

}  // namespace engine::ui
