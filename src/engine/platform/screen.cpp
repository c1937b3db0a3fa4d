/*
 * Keeps one shared record of the screen's size, full-screen flag, resolution handler, display and
 * sound device, which the static methods read and write. A resolution request reaches the display
 * first, then either the handler or, when none is set, the record itself.
 */
#include "engine/platform/screen.h"

#include "engine/platform/display.h"
#include "engine/resources/audio_clip_loader.h"

namespace engine {

namespace {

struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    bool fullScreen = false;
    Screen::ResolutionHandler handler;
    Display* display = nullptr;
    AudioDevice* audio = nullptr;
};

// Built on the first call, so static initialisers elsewhere may already use it.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
bool Screen::fullScreen() { return State().fullScreen; }

void Screen::SetSize(int width, int height, bool fullScreen) {
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;  // no device takes an empty screen
    ScreenState& s = State();
    if (s.display) s.display->ApplyResolution(width, height, fullScreen);
    if (s.handler) {
        // Copy first: the handler may replace itself.
        ResolutionHandler handler = s.handler;
        // The record is not written on this path: width() and height() keep their old values
        // unless the handler calls SetSize.
        handler(width, height, fullScreen);
    } else {
        SetSize(width, height, fullScreen);
    }
}

void Screen::SetResolutionHandler(ResolutionHandler handler) { State().handler = std::move(handler); }

Display* Screen::display() { return State().display; }
void Screen::SetDisplay(Display* display) { State().display = display; }

AudioDevice& Screen::audio() {
    if (AudioDevice* d = State().audio) return *d;
    return AudioClipLoader::device();
}

void Screen::SetAudio(AudioDevice* device) { State().audio = device; }

// Also drops the handler and both borrowed pointers; the display and the device themselves are not
// closed.
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
