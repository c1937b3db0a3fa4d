#pragma once
// Draws the world once per frame: for every enabled camera in depth order, it
// clears the camera's viewport (per its clear flags), draws the active renderers
// whose object layer is in the camera's culling mask (every loaded scene,
// the persistent one included), then runs the camera's full-screen passes.
//
// Install() registers the drawing with FrameRenderers at WorldOrder; the
// runner's frame bracket (BeginFrame, FrameRenderers::DrawAll, EndFrame) does
// the rest. Installing also links the component types of this folder into the
// program, so templates can name them ("Camera", "SpriteRenderer", ...).
#include <vector>

namespace engine {

class CameraComponent;
class RendererComponent;
class GlyphAtlas;
class Renderer;

class RenderSystem {
public:
    static void Install();    // idempotent
    static void Uninstall();
    static bool installed();

    // Draws every camera into the renderer's current target (what the installed drawer calls).
    static void DrawCameras(Renderer& renderer);
    // Draws one camera (its clear, renderers and passes).
    static void DrawCamera(Renderer& renderer, CameraComponent& camera);

    // The logical screen the cameras map onto: the renderer's output size at the last draw,
    // 640x1136 before any.
    static float screenWidth();
    static float screenHeight();
    static void SetScreenSize(float width, float height);

    // The glyph atlas world text draws with: the one given, else one of its own made on first
    // use (needs the fonts installed).
    static GlyphAtlas& glyphAtlas();
    static void SetGlyphAtlas(GlyphAtlas* atlas);

    // Kept by the components themselves while they are active and enabled.
    static void Register(RendererComponent* r);
    static void Unregister(RendererComponent* r);
    static void Register(CameraComponent* c);
    static void Unregister(CameraComponent* c);
    // In the order they were enabled.
    static const std::vector<CameraComponent*>& cameras();
    static const std::vector<RendererComponent*>& renderers();

    // Renderers drawn by the last DrawCameras, over all cameras.
    static int lastDrawCount();
};

}  // namespace engine
