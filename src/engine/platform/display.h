#pragma once
// Where frames go: a real portrait window or an offscreen surface.
// Both give a Renderer whose output is the logical screen (640 wide by default).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class EventPump;

class Display {
public:
    virtual ~Display() = default;
    Renderer& renderer() { return *renderer_; }
    // Logical size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Size of the physical screen the game runs on (window size for the window display).
    virtual int screenWidth() const { return width_; }
    virtual int screenHeight() const { return height_; }
    virtual bool isHeadless() const = 0;
    // Shows the finished frame (offscreen: nothing to do).
    virtual void Present() = 0;
    // Takes a requested screen resolution. A window keeps its logical width and takes
    // the request's shape (height = h * width / w), still letterboxed into the window;
    // the offscreen surface keeps its size. Returns whether the logical size changed.
    virtual bool ApplyResolution(int w, int h, bool fullScreen) {
        (void)w, (void)h, (void)fullScreen;
        return false;
    }

    // The last finished frame, rows top first.
    virtual std::vector<RGBA8> ReadFrame();
    // One pixel of the last frame, origin bottom-left.
    virtual RGBA8 ReadPixel(int x, int y);
    // Writes the last frame as PNG; false (with a log line) on failure.
    bool SavePNG(const std::string& path);

protected:
    int width_ = 0, height_ = 0;
    std::unique_ptr<Renderer> renderer_;
};

// Software rendering on a surface. Needs no video driver or display server.
class OffscreenDisplay : public Display {
public:
    OffscreenDisplay(int width, int height);
    ~OffscreenDisplay() override;
    bool isHeadless() const override { return true; }
    void Present() override {}
    std::vector<RGBA8> ReadFrame() override;
    RGBA8 ReadPixel(int x, int y) override;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

struct WindowOptions {
    std::string title = "blockrun";
    int logicalWidth = 640;
    int windowWidth = 0;   // 0: 450x800, or 80% of the screen height when that is smaller
    int windowHeight = 0;
    bool forceSoftware = false;
};

// A portrait window. The frame is drawn exactly as offscreen (the same CPU surface and
// rasteriser, at the logical size) and, when presented, scaled to fit the window
// (letterboxed where the shapes differ), so the window shows the whole frame at any size.
class WindowDisplay : public Display {
public:
    explicit WindowDisplay(const WindowOptions& options = {});
    ~WindowDisplay() override;
    bool isHeadless() const override { return false; }
    int screenWidth() const override { return windowW_; }
    int screenHeight() const override { return windowH_; }
    void Present() override;
    std::vector<RGBA8> ReadFrame() override;
    RGBA8 ReadPixel(int x, int y) override;
    // Only the logical height changes; the window keeps its size and full screen is
    // not entered (a desktop window stands for the phone's screen).
    bool ApplyResolution(int w, int h, bool fullScreen) override;
    // Reads the window's size again; when it changed and this display is the
    // screen's, Screen reports the new size. Present calls it every frame.
    void RefreshWindowSize();
    // Whether the window's own renderer (the one presenting frames) is SDL's software one.
    bool isSoftware() const { return software_; }
    SDL_Window* window() const { return window_; }  // backend use only
    // Where the frame lies in the window, in window coordinates (origin top-left).
    RRect FrameRectInWindow() const;
    // What the window showed at the last Present, rows top first, at the size of the
    // window's drawable (outW x outH).
    std::vector<RGBA8> ReadWindow(int* outW = nullptr, int* outH = nullptr);
    // Window coordinates (origin top-left) to logical screen coordinates (origin bottom-left).
    RVec2 WindowToLogical(float wx, float wy) const;
    // Wires the pump's coordinate conversion to this window.
    void Attach(EventPump& pump) const;

private:
    // (Re)creates the frame surface, its renderer and the window's copy of it at h rows.
    bool MakeFrame(int height);
    void FreeFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* present_ = nullptr;  // the window's renderer
    SDL_Texture* shown_ = nullptr;     // the frame as the window's renderer holds it
    uint32_t shownFormat_ = 0;
    SDL_Surface* frame_ = nullptr;     // the frame, drawn on the CPU
    SDL_Renderer* frameSdl_ = nullptr; // SDL's software renderer over frame_
    int windowW_ = 0, windowH_ = 0;
    bool software_ = false;
};

// The logical height a screen `logicalWidth` wide takes for a requested w x h
// resolution (same shape, rounded; at least 1). 0 when the request is empty.
int LogicalHeightFor(int logicalWidth, int w, int h);
// Where a w x h picture goes inside a dw x dh area, scaled to fit and centred.
RRect FitRect(float w, float h, float dw, float dh);
// The default window size for a screen of usable height screenH (0: unknown).
void DefaultWindowSize(int screenW, int screenH, int& outW, int& outH);

}  // namespace engine
