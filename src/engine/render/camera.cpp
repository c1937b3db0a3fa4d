/*
 * Converts points between world, viewport and screen space, and builds the matrix that takes world
 * units to top-left pixels. World and screen conversions are chained through viewport space, so
 * the viewport rectangle is applied in one pair of methods only.
 */
#include "engine/render/camera.h"

namespace engine {

Camera Camera::PixelCamera(float screenWidth, float screenHeight) {
    // Half the height as orthographic size makes one unit one pixel: 1136 / (2 * 568) = 1. A later
    // setScreenSize leaves this size and the position unchanged.
    Camera c(screenWidth, screenHeight, screenHeight * 0.5f);
    c.setPosition({screenWidth * 0.5f, screenHeight * 0.5f});
    return c;
}

float Camera::aspect() const {
    float h = viewport_.h * screenHeight_;
    return h > 0 ? (viewport_.w * screenWidth_) / h : 1.0f;
}

float Camera::pixelsPerUnit() const { return viewport_.h * screenHeight_ / (2.0f * orthographicSize_); }

RVec2 Camera::WorldToViewport(RVec2 w) const {
    return {(w.x - position_.x) / (2.0f * halfWidth()) + 0.5f, (w.y - position_.y) / (2.0f * halfHeight()) + 0.5f};
}

RVec2 Camera::ViewportToWorld(RVec2 v) const {
    return {position_.x + (v.x - 0.5f) * 2.0f * halfWidth(), position_.y + (v.y - 0.5f) * 2.0f * halfHeight()};
}

RVec2 Camera::ViewportToScreen(RVec2 v) const {
    return {(viewport_.x + v.x * viewport_.w) * screenWidth_, (viewport_.y + v.y * viewport_.h) * screenHeight_};
}

RVec2 Camera::ScreenToViewport(RVec2 s) const {
    float vw = viewport_.w * screenWidth_, vh = viewport_.h * screenHeight_;
    // A viewport without width or height yields 0 on that axis instead of dividing by zero.
    return {vw > 0 ? (s.x - viewport_.x * screenWidth_) / vw : 0.0f,
            vh > 0 ? (s.y - viewport_.y * screenHeight_) / vh : 0.0f};
}

RVec2 Camera::WorldToScreen(RVec2 w) const { return ViewportToScreen(WorldToViewport(w)); }
RVec2 Camera::ScreenToWorld(RVec2 s) const { return ViewportToWorld(ScreenToViewport(s)); }

RMat Camera::WorldToPixelMatrix() const {
    // screen = vpOrigin + (w - pos) * ppu + vpSize/2 ; pixel.y = H - screen.y
    float ppu = pixelsPerUnit();
    float cx = (viewport_.x + viewport_.w * 0.5f) * screenWidth_;
    float cy = (viewport_.y + viewport_.h * 0.5f) * screenHeight_;
    RMat m;
    m.a = ppu;
    m.b = 0;
    m.c = 0;
    m.d = -ppu;
    m.tx = cx - position_.x * ppu;
    // With PixelCamera(640, 1136), ty is 1136 - 568 + 568 = 1136, so world y 0 lands on the bottom
    // edge and y 1136 on pixel row 0.
    m.ty = screenHeight_ - cy + position_.y * ppu;
    return m;
}

}  // namespace engine
