#include "engine/platform/display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/platform/event_pump.h"
#include "engine/platform/screen.h"

namespace engine {

std::vector<RGBA8> Display::ReadFrame() { return renderer_->ReadPixels(); }

RGBA8 Display::ReadPixel(int x, int y) { return renderer_->ReadPixel(x, y); }

bool Display::SavePNG(const std::string& path) {
    std::vector<RGBA8> px = ReadFrame();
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
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot create software renderer: ") + SDL_GetError());
    }
    renderer_ = std::make_unique<Renderer>(sdl_, width, height, nullptr);
    renderer_->SetDirectSurface(surface_);
}

OffscreenDisplay::~OffscreenDisplay() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::vector<RGBA8> OffscreenDisplay::ReadFrame() {
    renderer_->Flush();
    std::vector<RGBA8> out(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        SDL_memcpy(&out[static_cast<size_t>(y) * width_], static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch,
                   static_cast<size_t>(width_) * 4);
    return out;
}

RGBA8 OffscreenDisplay::ReadPixel(int x, int y) {
    renderer_->Flush();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + (height_ - 1 - y) * surface_->pitch;
    RGBA8 p;
    SDL_memcpy(&p, row + x * 4, 4);
    return p;
}

// ---- window ----

int LogicalHeightFor(int logicalWidth, int w, int h) {
    if (logicalWidth <= 0 || w <= 0 || h <= 0) return 0;
    long long num = static_cast<long long>(h) * logicalWidth;
    return static_cast<int>(std::max<long long>(1, (num + w / 2) / w));
}

RRect FitRect(float w, float h, float dw, float dh) {
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return {0, 0, 0, 0};
    float s = std::min(dw / w, dh / h);
    float ow = w * s, oh = h * s;
    return {(dw - ow) * 0.5f, (dh - oh) * 0.5f, ow, oh};
}

void DefaultWindowSize(int screenW, int screenH, int& outW, int& outH) {
    outW = 450;
    outH = 800;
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
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int w = o.windowWidth, h = o.windowHeight;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        DefaultWindowSize(usable.w, usable.h, w, h);
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open window: ") + SDL_GetError());
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    width_ = o.logicalWidth > 0 ? o.logicalWidth : 640;
    height_ = static_cast<int>(static_cast<float>(windowH_) / static_cast<float>(windowW_) * static_cast<float>(width_));
    if (!o.forceSoftware) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) {
        if (!o.forceSoftware) std::fprintf(stderr, "accelerated renderer unavailable (%s); using software\n", SDL_GetError());
        // Draw straight into the window's own pixels: without this SDL probes OpenGL to present
        // the software frame, which maps the whole GL driver into the process.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = true;
    }
    if (!sdl_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot create renderer: ") + SDL_GetError());
    }
    logical_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!logical_) {
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot create frame texture: ") + SDL_GetError());
    }
    SDL_SetTextureScaleMode(logical_, SDL_ScaleModeLinear);
    renderer_ = std::make_unique<Renderer>(sdl_, width_, height_, logical_);
}

WindowDisplay::~WindowDisplay() {
    renderer_.reset();
    if (logical_) SDL_DestroyTexture(logical_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowDisplay::ApplyResolution(int w, int h, bool fullScreen) {
    (void)fullScreen;
    int newH = LogicalHeightFor(width_, w, h);
    if (newH <= 0 || newH == height_) return false;
    SDL_Texture* frame = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, newH);
    if (!frame) {
        std::fprintf(stderr, "cannot resize the frame to %dx%d: %s\n", width_, newH, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    renderer_->SetOutputSize(width_, newH, frame);
    SDL_DestroyTexture(logical_);
    logical_ = frame;
    height_ = newH;
    return true;
}

void WindowDisplay::RefreshWindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == windowW_ && h == windowH_) return;
    windowW_ = w;
    windowH_ = h;
    if (Screen::display() == this && w > 0 && h > 0) Screen::SetSize(w, h, Screen::fullScreen());
}

void WindowDisplay::Present() {
    renderer_->Flush();
    RefreshWindowSize();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    RRect f = FitRect(float(width_), float(height_), float(ow), float(oh));
    SDL_FRect dst{f.x, f.y, f.w, f.h};
    SDL_RenderCopyF(sdl_, logical_, nullptr, &dst);
    SDL_RenderPresent(sdl_);
    SDL_SetRenderTarget(sdl_, logical_);
}

RVec2 WindowDisplay::WindowToLogical(float wx, float wy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    RRect f = FitRect(float(width_), float(height_), float(ww), float(wh));
    if (f.w <= 0 || f.h <= 0) return {0, 0};
    float lx = (wx - f.x) / f.w * float(width_);
    float ly = (wy - f.y) / f.h * float(height_);
    return {lx, float(height_) - ly};
}

void WindowDisplay::Attach(EventPump& pump) const {
    pump.windowToLogical = [this](float x, float y) { return WindowToLogical(x, y); };
    pump.windowSize = [this]() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        return RVec2{float(ww), float(wh)};
    };
}

}  // namespace engine
