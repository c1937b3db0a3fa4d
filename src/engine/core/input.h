#pragma once
// Touch and typed-text input. The window backend (or a test) injects touch, mouse and text
// events; they take effect at the next frame's input stage. The mouse is one finger (id 0).
// Positions are screen pixels.

#include <string>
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

// One piece of keyboard entry for text fields: typed text (UTF-8), or the backspace or enter key.
struct TextEvent {
    enum class Kind { Text = 0, Backspace = 1, Enter = 2 };
    Kind kind = Kind::Text;
    std::string text;  // Text events only
};

// Per-engine input state.
class InputState {
public:
    void Inject(int fingerId, Vector2 position, TouchPhase phase);
    void InjectMouseButton(int button, bool down, Vector2 position);
    void InjectMouseMove(Vector2 position);
    void InjectText(TextEvent event);
    // Applies queued events: each finger changes phase at most once per frame (a Began and an
    // Ended injected for the same frame show on two frames), moves are merged. Text events
    // injected since the last frame become this frame's, in the order they came.
    void BeginFrame();
    void Clear();

    // The touches as the physics step sees them: the touches held now, plus each finger that
    // went down since the last physics step and is already up again (shown as Began at the
    // place it went down). A touch that is down for a single frame on which no physics step
    // runs is thus still seen by the next step instead of being lost.
    const std::vector<Touch>& stepTouches();
    // Called by the engine after every physics step's components have run: the latched
    // touches have been seen.
    void EndFixedStep();

    const std::vector<Touch>& touches() const { return m_touches; }
    const std::vector<TextEvent>& textEvents() const { return m_textEvents; }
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
    std::vector<TextEvent> m_textQueue;
    std::vector<TextEvent> m_textEvents;
    Vector2 m_mousePosition;
    bool m_mouseHeld = false;  // injected mouse button 0 state
    std::vector<Touch> m_stepLatched;  // went down since the last physics step
    std::vector<Touch> m_stepView;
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

    // The touches for the physics step (see InputState::stepTouches): what a physics-step
    // reader should look at so that a one-frame tap between two steps is not lost.
    static int stepTouchCount();
    static Touch GetStepTouch(int index);  // std::out_of_range when index >= stepTouchCount()

    static void InjectTouch(float x, float y, TouchPhase phase, int fingerId = 0);
    // Down on the next frame, up on the frame after.
    static void InjectTap(float x, float y, int fingerId = 0);
    static void InjectMouseButton(int button, bool down, float x, float y);
    static void InjectMouseMove(float x, float y);

    // Keyboard entry of this frame, in order (empty on most frames).
    static const std::vector<TextEvent>& textEvents();
    // The text typed this frame, joined (without the keys).
    static std::string inputString();
    static void InjectText(const std::string& utf8);
    static void InjectBackspace();
    static void InjectEnter();
};

}  // namespace engine
