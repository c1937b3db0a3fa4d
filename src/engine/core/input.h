#pragma once
// Touch input. The window backend (or a test) injects touch and mouse events; they take effect
// at the next frame's input stage. The mouse is one finger (id 0). Positions are screen pixels.

#include <vector>

#include "engine/core/vector_math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Per-engine input state.
class InputState {
public:
    void Inject(int fingerId, Vector2 position, TouchPhase phase);
    void InjectMouseButton(int button, bool down, Vector2 position);
    void InjectMouseMove(Vector2 position);
    // Applies queued events: each finger changes phase at most once per frame (a Began and an
    // Ended injected for the same frame show on two frames), moves are merged.
    void BeginFrame();
    void Clear();

    const std::vector<Touch>& touches() const { return m_touches; }
    Vector2 mousePosition() const { return m_mousePosition; }
    bool MouseHeld() const;
    bool MouseDown() const;
    bool MouseUp() const;

private:
    struct Event {
        int fingerId;
        Vector2 position;
        TouchPhase phase;
    };
    std::vector<Event> m_queue;
    std::vector<Event> m_deferred;
    std::vector<int> m_blocked;
    std::vector<Touch> m_touches;
    Vector2 m_mousePosition;
    bool m_mouseHeld = false;  // injected mouse button 0 state
};

// Facade over the current engine's input.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);  // std::out_of_range when index >= touchCount()
    // Mouse button 0 mirrors the first touch; other buttons are never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static void InjectTouch(float x, float y, TouchPhase phase, int fingerId = 0);
    // Down on the next frame, up on the frame after.
    static void InjectTap(float x, float y, int fingerId = 0);
    static void InjectMouseButton(int button, bool down, float x, float y);
    static void InjectMouseMove(float x, float y);
};

}  // namespace engine
