#pragma once
// The user interface's frame work: the layout pass over every canvas, drawing, and the hit
// test that the event system and the game's touch reader share.
//
// Layout pass (UpdateLayout): for each root canvas, top-down in hierarchy order: content size
// fitters size their object, rectangles place their objects from their anchors, layout groups
// place their children; group opacity, group input switches and mask clipping are carried
// down; every active, enabled graphic is recorded in drawing order (parents under children,
// earlier siblings under later ones). Draw and Raycast use that record.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/vector_math.h"
#include "engine/render/render_types.h"

namespace engine {
class GameObject;
class Renderer;
}

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the object holding the graphic hit
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;              // of the canvas
    int depth = 0;                     // drawing index within the canvas (higher is on top)
    Vector2 screenPosition;
};

class UISystem {
public:
    // The screen in pixels (bottom-left origin), which canvases scale to. Drawing sets it from the
    // renderer's size; the window runner and tests may set it too. Default 640 x 1136.
    static void SetScreenSize(float width, float height);
    static Vector2 screenSize();

    // Runs the layout pass now.
    static void UpdateLayout();
    // Marks the recorded layout stale, so the next Raycast runs the pass first.
    static void MarkDirty();

    // Draws every root canvas in sorting order (runs the layout pass first). Switches the
    // renderer to a pixel camera and back, and flushes what was drawn before so the interface
    // lies on top.
    static void Draw(Renderer& renderer);
    // Registers Draw with FrameRenderers at UIOrder (once).
    static void InstallRenderer();

    // Every raycast target under a screen point, top-most first: higher canvas sorting order
    // first, then higher drawing depth. Skips graphics with raycastTarget false, inactive or
    // disabled ones, those under a group that does not block raycasts, and those outside a mask.
    // Reuses `out` (cleared first). The recorded layout is used when it is from this frame.
    static void Raycast(Vector2 screenPos, std::vector<RaycastResult>& out);
    static std::vector<RaycastResult> Raycast(Vector2 screenPos);
    static bool IsPointerOverUI(Vector2 screenPos);
    // The top-most hit object, or null.
    static GameObject* RaycastTop(Vector2 screenPos);
};

}  // namespace engine::ui
