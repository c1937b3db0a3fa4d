#pragma once
// Turns SDL events into the game's notices: touches in logical screen
// coordinates (origin bottom-left), quit, focus and pause, and keyboard entry
// for text fields (typed text, backspace, enter).
// The left mouse button is finger 0; real fingers get ids from 1 up.
#include <functional>
#include <map>

#include "engine/render/render_types.h"

union SDL_Event;

namespace engine {

enum PumpTouchPhase { kTouchBegan = 0, kTouchMoved = 1, kTouchStationary = 2, kTouchEnded = 3, kTouchCanceled = 4 };
enum PumpTextKey { kKeyBackspace = 1, kKeyEnter = 2 };

class EventPump {
public:
    using TouchFn = std::function<void(int id, float x, float y, int phase)>;

    TouchFn onTouch;
    std::function<void()> onQuit;
    std::function<void(bool hasFocus)> onFocus;
    std::function<void(bool paused)> onPause;
    // Typed text (UTF-8) while text entry is on, and the backspace and enter keys (held keys
    // repeat).
    std::function<void(const char* utf8)> onText;
    std::function<void(int key)> onTextKey;

    // Window coordinates (top-left origin) to logical screen coordinates. Set by
    // WindowDisplay::Attach; the default passes coordinates through with y kept.
    std::function<RVec2(float wx, float wy)> windowToLogical;
    // Window size, to scale finger positions (SDL gives them in 0..1).
    std::function<RVec2()> windowSize;

    // Drains the SDL event queue.
    void Poll();
    // Handles one event (Poll's worker; tests feed events directly).
    void Handle(const SDL_Event& e);

    bool quitRequested() const { return quit_; }
    bool mouseDown() const { return mouseDown_; }
    int activeTouches() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

private:
    void Touch(int id, float wx, float wy, int phase);
    void CancelAll();

    bool quit_ = false;
    bool mouseDown_ = false;
    bool minimized_ = false;
    RVec2 lastMouse_{};
    std::map<long long, int> fingers_;  // SDL finger id -> our id
    std::map<int, RVec2> fingerPos_;
};

}  // namespace engine
