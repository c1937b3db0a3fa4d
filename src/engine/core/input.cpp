/*
 * Turns injected touch, mouse and text events into state that stays fixed for a frame and is
 * polled through Input. Events wait in queues until BeginFrame applies them; what a finger cannot
 * show yet is held for the next frame. Touches that begin are also latched until EndFixedStep, so
 * that a physics step can still find them through stepTouches.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace engine {

void InputState::Inject(int fingerId, Vector2 position, TouchPhase phase) {
    m_queue.push_back({fingerId, position, phase});
}

void InputState::InjectMouseButton(int button, bool down, Vector2 position) {
    m_mousePosition = position;
    // The position is recorded for every button, but only a real change of button 0 makes a touch
    // event, so repeated downs give one Began.
    if (button != 0 || down == m_mouseHeld) return;
    m_mouseHeld = down;
    Inject(0, position, down ? TouchPhase::Began : TouchPhase::Ended);
}

void InputState::InjectMouseMove(Vector2 position) {
    m_mousePosition = position;
    if (m_mouseHeld) Inject(0, position, TouchPhase::Moved);
}

void InputState::InjectText(TextEvent event) { m_textQueue.push_back(std::move(event)); }

void InputState::BeginFrame() {
    m_textEvents.clear();
    // Swapping with the emptied list hands over the queued text and leaves the queue empty for the
    // next frame.
    m_textEvents.swap(m_textQueue);
    // Last frame's ended touches leave; the others hold still until an event moves them.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // With no events, m_mousePosition keeps the last injected value and there is no new touch to
    // latch.
    if (m_queue.empty()) return;

    m_deferred.clear();
    m_blocked.clear();
    // A finger is blocked once it has begun or ended in this frame, and its later events wait in
    // their order. For a queued Began and Ended of finger 0, Began shows now and Ended goes to
    // m_deferred.
    auto blocked = [this](int id) { return std::find(m_blocked.begin(), m_blocked.end(), id) != m_blocked.end(); };
    for (const Event& e : m_queue) {
        if (blocked(e.fingerId)) {
            m_deferred.push_back(e);
            continue;
        }
        auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.phase) {
            case TouchPhase::Began:
                if (it == m_touches.end()) {
                    m_touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                    m_blocked.push_back(e.fingerId);
                } else {
                    // Already down: treat as a move.
                    it->deltaPosition += e.position - it->position;
                    // The delta must be added before the position is overwritten. From x = 10,
                    // moves to 15 and then 12 add 5 and -3, leaving a delta of 2.
                    it->position = e.position;
                    if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Moves of a finger that is not down are dropped.
                if (it != m_touches.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // A move to the same place stays Stationary. One that goes away and comes back
                    // within the frame stays Moved with a zero delta.
                    if (it->phase == TouchPhase::Stationary && it->deltaPosition != Vector2{}) it->phase = TouchPhase::Moved;
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it != m_touches.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    it->phase = e.phase;
                    // A new Began of this finger has to wait until the next frame, when the ended
                    // touch has been erased.
                    m_blocked.push_back(e.fingerId);
                }
                break;
        }
    }
    // The deferred events become the head of the next frame's queue, ahead of anything injected
    // later.
    m_queue.swap(m_deferred);
    m_deferred.clear();
    if (!m_touches.empty()) m_mousePosition = m_touches.front().position;
    for (const Touch& t : m_touches) {
        if (t.phase != TouchPhase::Began) continue;
        // One entry per finger is enough: the first press since the last step keeps its place.
        auto it = std::find_if(m_stepLatched.begin(), m_stepLatched.end(), [&](const Touch& l) { return l.fingerId == t.fingerId; });
        if (it == m_stepLatched.end()) m_stepLatched.push_back({t.fingerId, t.position, {}, TouchPhase::Began});
    }
}

// Rebuilds m_stepView on each call, so a reference from an earlier call shows the new contents. If
// finger 0 goes down at (10, 10) and is up on the next frame with no step between, the next step
// sees it as Began at (10, 10).
const std::vector<Touch>& InputState::stepTouches() {
    m_stepView.clear();
    for (const Touch& t : m_touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) m_stepView.push_back(t);
    for (const Touch& l : m_stepLatched) {
        const bool held = std::any_of(m_stepView.begin(), m_stepView.end(), [&](const Touch& t) { return t.fingerId == l.fingerId; });
        if (!held) m_stepView.push_back(l);
    }
    return m_stepView;
}

// A second step in the same frame then sees only the touches still held.
void InputState::EndFixedStep() { m_stepLatched.clear(); }

// The latches go too, or an old press would reach a later step. m_blocked may stay, as BeginFrame
// empties it before use.
void InputState::Clear() {
    m_queue.clear();
    m_deferred.clear();
    m_touches.clear();
    m_textQueue.clear();
    m_textEvents.clear();
    m_mousePosition = {};
    m_mouseHeld = false;
    m_stepLatched.clear();
    m_stepView.clear();
}

// True on the Began frame as well, so it overlaps MouseDown. An ended touch stays listed for one
// frame, hence the phase checks.
bool InputState::MouseHeld() const {
    return !m_touches.empty() && m_touches.front().phase != TouchPhase::Ended &&
           m_touches.front().phase != TouchPhase::Canceled;
}
bool InputState::MouseDown() const { return !m_touches.empty() && m_touches.front().phase == TouchPhase::Began; }
bool InputState::MouseUp() const {
    return !m_touches.empty() &&
           (m_touches.front().phase == TouchPhase::Ended || m_touches.front().phase == TouchPhase::Canceled);
}

namespace {
InputState& S() { return Engine::Current().input(); }
}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches();
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range");
    return t[index];
}

int Input::stepTouchCount() { return static_cast<int>(S().stepTouches().size()); }

Touch Input::GetStepTouch(int index) {
    const auto& t = S().stepTouches();
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("step touch index " + std::to_string(index) + " out of range");
    return t[index];
}

bool Input::GetMouseButton(int button) { return button == 0 && S().MouseHeld(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().MouseDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().MouseUp(); }
Vector3 Input::mousePosition() { return Vector3(S().mousePosition()); }

void Input::InjectTouch(float x, float y, TouchPhase phase, int fingerId) { S().Inject(fingerId, {x, y}, phase); }

// Both events are queued at once and BeginFrame spreads them over two frames. If the finger is
// already down, Began counts as a move and blocks nothing, so Ended applies in the same frame.
void Input::InjectTap(float x, float y, int fingerId) {
    S().Inject(fingerId, {x, y}, TouchPhase::Began);
    S().Inject(fingerId, {x, y}, TouchPhase::Ended);
}

void Input::InjectMouseButton(int button, bool down, float x, float y) { S().InjectMouseButton(button, down, {x, y}); }
void Input::InjectMouseMove(float x, float y) { S().InjectMouseMove({x, y}); }

const std::vector<TextEvent>& Input::textEvents() { return S().textEvents(); }

// Keys are skipped, not applied: "a", Backspace, "b" gives "ab". Use textEvents when the order
// matters.
std::string Input::inputString() {
    std::string out;
    for (const TextEvent& e : S().textEvents())
        if (e.kind == TextEvent::Kind::Text) out += e.text;
    return out;
}

void Input::InjectText(const std::string& utf8) {
    if (!utf8.empty()) S().InjectText({TextEvent::Kind::Text, utf8});
}
void Input::InjectBackspace() { S().InjectText({TextEvent::Kind::Backspace, {}}); }
void Input::InjectEnter() { S().InjectText({TextEvent::Kind::Enter, {}}); }

}  // namespace engine
