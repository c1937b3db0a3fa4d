/*
 * Forwards touch, quit, focus and pause notices from the engine's event pump to the owner's
 * callbacks, and sends typed text and editing keys straight to the engine's input.
 */
#include "app/window_events.h"

#include "engine/platform/display.h"
#include "engine/core/input.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/platform.h"

WindowEvents::WindowEvents(const engine::WindowDisplay& window) : m_pump(std::make_unique<engine::EventPump>()) {
    window.Attach(*m_pump);
    m_pump->onTouch = [this](int id, float x, float y, int phase) {
        // The callback is looked up at each event, so it may be set after construction or left
        // empty. The lambdas capture this, so the object must stay at its address.
        if (onTouch) onTouch(id, x, y, phase);
    };
    m_pump->onQuit = [this]() {
        if (onQuit) onQuit();
    };
    m_pump->onFocus = [this](bool focused) {
        if (onFocus) onFocus(focused);
    };
    m_pump->onPause = [this](bool paused) {
        if (onPause) onPause(paused);
    };
    m_pump->onText = [](const char* utf8) { engine::Input::InjectText(utf8); };
    m_pump->onTextKey = [](int key) {
        if (key == engine::kKeyBackspace)
            engine::Input::InjectBackspace();
        else if (key == engine::kKeyEnter)
            engine::Input::InjectEnter();
    };
    // The window comes up with text entry on; it stays off until a text field takes focus.
    if (!engine::IsTextInputActive()) engine::StopTextInput();
}

// Defined here because the header only forward declares EventPump.
WindowEvents::~WindowEvents() = default;

void WindowEvents::Poll() { m_pump->Poll(); }

bool WindowEvents::quitRequested() const { return m_pump->quitRequested(); }
