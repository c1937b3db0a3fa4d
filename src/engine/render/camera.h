#pragma once
// An orthographic 2D camera. World units map to screen pixels through the
// camera's position, its orthographic size (half the visible height in world
// units) and its viewport (a rectangle in 0..1 of the screen, origin bottom-left).
//
// Coordinate spaces:
//  - world:    units, y up;
//  - viewport: 0..1 across the camera's viewport, origin bottom-left;
//  - screen:   pixels of the target (the logical screen), origin bottom-left, y up
//              (the same space the event pump reports touches in).
#include "engine/render/render_types.h"

namespace engine {

class Camera {
public:
    Camera() = default;
    Camera(float screenWidth, float screenHeight, float orthographicSize)
        : screenWidth_(screenWidth), screenHeight_(screenHeight), orthographicSize_(orthographicSize) {}

    // A camera whose world units are screen pixels, origin at the bottom-left
    // corner: the usual camera for user-interface drawing.
    static Camera PixelCamera(float screenWidth, float screenHeight);

    RVec2 position() const { return position_; }
    void setPosition(RVec2 p) { position_ = p; }
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s > 1e-6f ? s : 1e-6f; }
    RRect viewport() const { return viewport_; }
    void setViewport(RRect r) { viewport_ = r; }
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }
    void setScreenSize(float w, float h) { screenWidth_ = w; screenHeight_ = h; }

    // Width / height of the viewport in pixels.
    float aspect() const;
    // Visible half extents in world units.
    float halfHeight() const { return orthographicSize_; }
    float halfWidth() const { return orthographicSize_ * aspect(); }
    // Pixels per world unit.
    float pixelsPerUnit() const;

    RVec2 WorldToViewport(RVec2 world) const;
    RVec2 ViewportToWorld(RVec2 viewport) const;
    RVec2 WorldToScreen(RVec2 world) const;
    RVec2 ScreenToWorld(RVec2 screen) const;
    RVec2 ViewportToScreen(RVec2 viewport) const;
    RVec2 ScreenToViewport(RVec2 screen) const;

    // World to target pixels with the origin at the top-left (what the backend draws in).
    RMat WorldToPixelMatrix() const;

private:
    float screenWidth_ = 640.0f;
    float screenHeight_ = 1136.0f;
    float orthographicSize_ = 5.0f;
    RVec2 position_{};
    RRect viewport_{0, 0, 1, 1};
};

}  // namespace engine
