#pragma once
// A real window for the window and resolution tests, on SDL's dummy video driver (no display
// server needed). The driver setting is put back as it was once the window is made.
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/platform/display.h"

namespace rendertest {

// The window, or null when the dummy driver cannot make one here.
inline std::unique_ptr<engine::WindowDisplay> DummyWindow(int w, int h) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<engine::WindowDisplay> d;
    try {
        engine::WindowOptions o;
        o.windowWidth = w;
        o.windowHeight = h;
        o.forceSoftware = true;
        d = std::make_unique<engine::WindowDisplay>(o);
    } catch (const std::exception&) {
    }
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
    return d;
}

}  // namespace rendertest
