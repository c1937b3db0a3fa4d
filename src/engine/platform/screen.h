#pragma once
// The screen and the media devices as the game sees them: the screen's size in
// pixels, resolution requests, the display and the sound output. The runner
// fills it at start-up and clears it when it shuts down; tests set it directly.
//
// Without a runner the screen is 640 x 1136, there is no display, and audio()
// falls back to the clip loader's device (a silent one of its own), so clips
// loaded through the resource loader and the sources that play them always
// belong to the same device.
#include <functional>

namespace engine {

class AudioDevice;
class Display;

class Screen {
public:
    static constexpr int DefaultWidth = 640;
    static constexpr int DefaultHeight = 1136;

    // The screen's current size in pixels.
    static int width();
    static int height();
    static bool fullScreen();
    // Sets the size reported by width() and height() (the runner, after it applied a
    // resolution, and tests).
    static void SetSize(int width, int height, bool fullScreen = false);

    // Asks for a new resolution. The display (when one is set) applies it first: a
    // window takes the request's shape as its logical size (640 x h for a 640 x h
    // request) and keeps letterboxing into its own size; an offscreen surface keeps
    // its size. Then the handler the runner installed decides what size the screen
    // reports; without a handler the request is taken as it stands.
    // A window's resize later makes the screen report the window's new size.
    static void SetResolution(int width, int height, bool fullScreen);
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    static void SetResolutionHandler(ResolutionHandler handler);

    // The display frames go to; null when none is open (tests without a runner).
    static Display* display();
    static void SetDisplay(Display* display);  // borrowed
    // The sound output the game plays on (see above).
    static AudioDevice& audio();
    static void SetAudio(AudioDevice* device);  // borrowed; null: the loader's device

    // Back to the defaults above.
    static void Reset();
};

}  // namespace engine
