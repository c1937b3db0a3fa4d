#pragma once
// The window's event source for the runner: touches (the mouse is finger 0) in
// logical screen coordinates, origin bottom-left, and the quit, focus and pause
// notices. It wraps the engine's event pump behind plain callbacks, so that the
// runner's translation unit, which speaks the engine's input types, never sees
// the pump's own phase constants.
//
// Keyboard entry for text fields (typed text, backspace, enter) goes straight to
// the engine's input. Text entry starts switched off; a text field switches it on
// through the engine's platform layer while it has focus.
#include <functional>
#include <memory>

namespace engine {
class EventPump;
class WindowDisplay;
}  // namespace engine

class WindowEvents {
public:
    // Phases as numbers: began 0, moved 1, stationary 2, ended 3, canceled 4.
    std::function<void(int id, float x, float y, int phase)> onTouch;
    std::function<void()> onQuit;
    std::function<void(bool focused)> onFocus;
    std::function<void(bool paused)> onPause;

    explicit WindowEvents(const engine::WindowDisplay& window);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Drains the window's event queue, calling the callbacks.
    void Poll();
    bool quitRequested() const;

private:
    std::unique_ptr<engine::EventPump> m_pump;
};
