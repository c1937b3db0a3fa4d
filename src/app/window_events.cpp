#include "app/window_events.h"

#include "engine/platform/display.h"
#include "engine/platform/event_pump.h"

WindowEvents::WindowEvents(const engine::WindowDisplay& window) : m_pump(std::make_unique<engine::EventPump>()) {
    window.Attach(*m_pump);
    m_pump->onTouch = [this](int id, float x, float y, int phase) {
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
}

WindowEvents::~WindowEvents() = default;

void WindowEvents::Poll() { m_pump->Poll(); }

bool WindowEvents::quitRequested() const { return m_pump->quitRequested(); }
