/*
 * Delivers finished frames to an in-memory SDL surface or a resizable window, and reads them back.
 * In both cases the Renderer draws on the CPU into an RGBA32 surface; the window display also
 * copies that surface into a streaming texture and scales it to fit when presenting. Both call the
 * renderer's Settle before they touch the surface's pixels. A change of logical height replaces
 * the surface, its SDL renderer and the texture together, while the Renderer object lives on and
 * is pointed at the new set.
 */
#include "engine/platform/display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/platform/event_pump.h"
#include "engine/platform/screen.h"

namespace engine {

std::vector<RGBA8> Display::ReadFrame() { return renderer_->ReadPixels(); }

RGBA8 Display::ReadPixel(int x, int y) { return renderer_->ReadPixel(x, y); }

// Goes through the virtual ReadFrame, so the image comes from whichever surface the concrete
// display draws on.
bool Display::SavePNG(const std::string& path) {
    std::vector<RGBA8> px = ReadFrame();
    // The SDL surface borrows the memory of px without copying it, so px has to outlive it. Rows
    // are packed: a width of 640 gives a pitch of 2560 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width_, height_, 32, width_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "SavePNG %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        std::fprintf(stderr, "SavePNG %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// ---- offscreen ----

OffscreenDisplay::OffscreenDisplay(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("OffscreenDisplay needs a positive size");
    width_ = width;
    height_ = height;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("cannot create offscreen surface: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        // The destructor does not run when a constructor throws, so the surface is released by
        // hand.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot create software renderer: ") + SDL_GetError());
    }
    renderer_ = std::make_unique<Renderer>(sdl_, width, height, nullptr);
    renderer_->SetDirectSurface(surface_);
}

OffscreenDisplay::~OffscreenDisplay() {
    // Teardown runs from user to used: the Renderer draws through sdl_, and sdl_ draws onto
    // surface_.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

namespace {

// The rows of an RGBA32 surface, top first.
std::vector<RGBA8> SurfaceRows(const SDL_Surface* surface) {
    std::vector<RGBA8> out(static_cast<size_t>(surface->w) * surface->h);
    // SDL may pad rows, making the pitch larger than w * 4, so rows are copied one at a time into
    // the packed result.
    for (int y = 0; y < surface->h; ++y)
        SDL_memcpy(&out[static_cast<size_t>(y) * surface->w],
                   static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch, static_cast<size_t>(surface->w) * 4);
    return out;
}

// One pixel of an RGBA32 surface, origin bottom-left; transparent black outside.
RGBA8 SurfacePixel(const SDL_Surface* surface, int x, int y) {
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {};
    // Memory holds the top row first while y counts from the bottom: in a surface 800 high, y = 0
    // reads row 799.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + (surface->h - 1 - y) * surface->pitch;
    RGBA8 p;
    SDL_memcpy(&p, row + x * 4, 4);
    return p;
}

}  // namespace

std::vector<RGBA8> OffscreenDisplay::ReadFrame() {
    renderer_->Settle();
    return SurfaceRows(surface_);
}

RGBA8 OffscreenDisplay::ReadPixel(int x, int y) {
    renderer_->Settle();
    return SurfacePixel(surface_, x, y);
}

// ---- window ----

int LogicalHeightFor(int logicalWidth, int w, int h) {
    if (logicalWidth <= 0 || w <= 0 || h <= 0) return 0;
    // Adding half the divisor rounds to nearest, and the 64-bit product cannot overflow. For a
    // width of 640 and a request of 1080x1920: (1228800 + 540) / 1080 = 1138.
    long long num = static_cast<long long>(h) * logicalWidth;
    return static_cast<int>(std::max<long long>(1, (num + w / 2) / w));
}

RRect FitRect(float w, float h, float dw, float dh) {
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return {0, 0, 0, 0};
    // The smaller scale keeps both sides inside. A 100x200 picture in a 300x400 area has scales 3
    // and 2, so it becomes 200x400 at x = 50, y = 0.
    float s = std::min(dw / w, dh / h);
    float ow = w * s, oh = h * s;
    return {(dw - ow) * 0.5f, (dh - oh) * 0.5f, ow, oh};
}

void DefaultWindowSize(int screenW, int screenH, int& outW, int& outH) {
    outW = 450;
    outH = 800;
    // A usable height of 900 caps the window at 720, and the width follows as 720 * 9 / 16 = 405.
    // The width check comes second and may shrink both again; a size of 0 skips its check.
    if (screenH > 0 && outH > screenH * 0.8f) {
        outH = static_cast<int>(screenH * 0.8f);
        outW = outH * 9 / 16;
    }
    if (screenW > 0 && outW > screenW) {
        outW = screenW;
        outH = outW * 16 / 9;
    }
}

WindowDisplay::WindowDisplay(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    // SDL can synthesise mouse events from touches and touches from the mouse. With both turned
    // off, one press is not reported twice under different touch ids.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int w = o.windowWidth, h = o.windowHeight;
    // If either side is missing, both are replaced. A failed bounds query leaves zeros, which
    // DefaultWindowSize takes as unknown.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        DefaultWindowSize(usable.w, usable.h, w, h);
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The message is copied before cleanup, since further SDL calls may replace it.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open window: " + why);
    }
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    width_ = o.logicalWidth > 0 ? o.logicalWidth : 640;
    height_ = static_cast<int>(static_cast<float>(windowH_) / static_cast<float>(windowW_) * static_cast<float>(width_));
    if (!o.forceSoftware) present_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!present_) {
        if (!o.forceSoftware) std::fprintf(stderr, "accelerated renderer unavailable (%s); using software\n", SDL_GetError());
        // Draw straight into the window's own pixels: without this SDL probes OpenGL to present
        // the software frame, which maps the whole GL driver into the process.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        present_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // Has to be set before MakeFrame runs, which uses it to choose the texture's pixel format.
        software_ = true;
    }
    // MakeFrame may have failed, or never run, so FreeFrame has to cope with null members here.
    // Everything created so far is undone by hand because the destructor will not run.
    if (!present_ || !MakeFrame(height_)) {
        std::string why = SDL_GetError();
        FreeFrame();
        if (present_) SDL_DestroyRenderer(present_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create the window's renderer: " + why);
    }
}

WindowDisplay::~WindowDisplay() {
    // The texture belongs to present_, so FreeFrame comes before that renderer is destroyed, and
    // the window goes after its renderer.
    renderer_.reset();
    FreeFrame();
    if (present_) SDL_DestroyRenderer(present_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Leaves renderer_ alone, so the caller must first have destroyed it or pointed it at another
// surface. Nulling the members makes a repeated call harmless.
void WindowDisplay::FreeFrame() {
    if (shown_) SDL_DestroyTexture(shown_);
    if (frameSdl_) SDL_DestroyRenderer(frameSdl_);
    if (frame_) SDL_FreeSurface(frame_);
    shown_ = nullptr;
    frameSdl_ = nullptr;
    frame_ = nullptr;
}

// Builds the complete new set before giving up the old one, so a failure returns false with the
// previous frame and height_ still in use.
bool WindowDisplay::MakeFrame(int height) {
    // The frame is drawn as on the offscreen display: an RGBA surface that our rasteriser
    // writes into. The window's renderer gets a streaming copy of it in the window's own pixel
    // format (for the software renderer), so presenting is one conversion and one scaled copy.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width_, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return false;
    SDL_Renderer* frameSdl = SDL_CreateSoftwareRenderer(frame);
    if (!frameSdl) {
        SDL_FreeSurface(frame);
        return false;
    }
    uint32_t format = SDL_PIXELFORMAT_RGBA32;
    // A window format that is unknown, palette-based or not 4 bytes per pixel keeps RGBA32, and
    // Present then uploads without converting.
    if (software_) {
        const uint32_t windowFormat = SDL_GetWindowPixelFormat(window_);
        if (windowFormat != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(windowFormat) == 4 &&
            !SDL_ISPIXELFORMAT_INDEXED(windowFormat))
            format = windowFormat;
    }
    SDL_Texture* shown = SDL_CreateTexture(present_, format, SDL_TEXTUREACCESS_STREAMING, width_, height);
    if (!shown) {
        SDL_DestroyRenderer(frameSdl);
        SDL_FreeSurface(frame);
        return false;
    }
    // An opaque frame copied without blending keeps SDL's software renderer on its direct
    // bilinear stretch.
    SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(shown, SDL_ScaleModeLinear);
    // The existing Renderer is switched over before FreeFrame destroys the surface it was drawing
    // on.
    if (renderer_) {
        renderer_->SetBackend(frameSdl, width_, height, frame);
    } else {
        renderer_ = std::make_unique<Renderer>(frameSdl, width_, height, nullptr);
        renderer_->SetDirectSurface(frame);
    }
    FreeFrame();
    frame_ = frame;
    frameSdl_ = frameSdl;
    shown_ = shown;
    shownFormat_ = format;
    height_ = height;
    return true;
}

std::vector<RGBA8> WindowDisplay::ReadFrame() {
    renderer_->Settle();
    return SurfaceRows(frame_);
}

RGBA8 WindowDisplay::ReadPixel(int x, int y) {
    renderer_->Settle();
    return SurfacePixel(frame_, x, y);
}

bool WindowDisplay::ApplyResolution(int w, int h, bool fullScreen) {
    (void)fullScreen;
    int newH = LogicalHeightFor(width_, w, h);
    // An empty request gives 0, and an unchanged height needs no rebuild; both report that nothing
    // changed.
    if (newH <= 0 || newH == height_) return false;
    if (!MakeFrame(newH)) {
        std::fprintf(stderr, "cannot resize the frame to %dx%d: %s\n", width_, newH, SDL_GetError());
        return false;
    }
    return true;
}

void WindowDisplay::RefreshWindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == windowW_ && h == windowH_) return;
    // Stored before Screen is told, so screenWidth and screenHeight already give the new size
    // during that call. A size with a zero side is remembered but not passed on.
    windowW_ = w;
    windowH_ = h;
    if (Screen::display() == this && w > 0 && h > 0) Screen::SetSize(w, h, Screen::fullScreen());
}

void WindowDisplay::Present() {
    renderer_->Settle();
    RefreshWindowSize();
    if (shownFormat_ == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(shown_, nullptr, frame_->pixels, frame_->pitch);
    } else {
        void* pixels = nullptr;
        int pitch = 0;
        // If the lock fails, the texture keeps its earlier contents and presenting goes on with
        // those.
        if (SDL_LockTexture(shown_, nullptr, &pixels, &pitch) == 0) {
            SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_RGBA32, frame_->pixels, frame_->pitch, shownFormat_,
                              pixels, pitch);
            SDL_UnlockTexture(shown_);
        }
    }
    // The window's renderer never draws into a texture, so its output size is the
    // window's drawable, which the frame is fitted into.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(present_, &ow, &oh);
    SDL_RenderSetClipRect(present_, nullptr);
    // The clear paints the letterbox bars black; the frame then covers the rest.
    SDL_SetRenderDrawColor(present_, 0, 0, 0, 255);
    SDL_RenderClear(present_);
    RRect f = FitRect(float(width_), float(height_), float(ow), float(oh));
    SDL_Rect dst{static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)),
                 static_cast<int>(std::lround(f.w)), static_cast<int>(std::lround(f.h))};
    if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(present_, shown_, nullptr, &dst);
    SDL_RenderPresent(present_);
}

std::vector<RGBA8> WindowDisplay::ReadWindow(int* outW, int* outH) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(present_, &ow, &oh);
    // The size is reported even when the result is empty. If reading fails, the vector keeps its
    // size but is filled with default pixels.
    if (outW) *outW = ow;
    if (outH) *outH = oh;
    std::vector<RGBA8> out(static_cast<size_t>(std::max(ow, 0)) * std::max(oh, 0));
    if (!out.empty() && SDL_RenderReadPixels(present_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), ow * 4) != 0)
        std::fill(out.begin(), out.end(), RGBA8{});
    return out;
}

// Uses window coordinates, the units of SDL mouse positions, whereas Present fits the frame into
// the drawable, which can have more pixels on a high-DPI screen.
RRect WindowDisplay::FrameRectInWindow() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return FitRect(float(width_), float(height_), float(ww), float(wh));
}

RVec2 WindowDisplay::WindowToLogical(float wx, float wy) const {
    RRect f = FrameRectInWindow();
    if (f.w <= 0 || f.h <= 0) return {0, 0};
    // Undoes the offset and scale, then flips y. A 640x1280 frame in a 400x640 window is shown
    // 320x640 at x = 40, so window point (200,160) becomes (320, 1280 - 320 = 960). Points on the
    // bars are not clamped and fall outside the logical screen.
    float lx = (wx - f.x) / f.w * float(width_);
    float ly = (wy - f.y) / f.h * float(height_);
    return {lx, float(height_) - ly};
}

void WindowDisplay::Attach(EventPump& pump) const {
    // Both lambdas hold a bare pointer to this display, so it must outlive their use by the pump.
    // They query the window on each call and so follow a resize.
    pump.windowToLogical = [this](float x, float y) { return WindowToLogical(x, y); };
    pump.windowSize = [this]() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        return RVec2{float(ww), float(wh)};
    };
}

}  // namespace engine
