/*
 * Turns the lists of registered cameras and renderers into draw calls. The callback added by
 * Install runs DrawCameras, which sorts the usable cameras by depth and hands them one by one to
 * DrawCamera. That collects, sorts and submits the renderers a camera sees, then feeds the picture
 * through the camera's passes, if it has any, using two textures in turn. The state sits in one
 * function-local static, scratch lists included, so a renderer's Render must not call DrawCamera:
 * that would clear the list being walked.
 */
#include "engine/scene_render/render_system.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/convert.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/renderer_component.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/scene_render/sprite_shape_renderer.h"
#include "engine/scene_render/text_mesh.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

namespace engine {

// The component types of this folder, by the names templates use. They live here so that
// installing the render system links them.
ENGINE_REGISTER_COMPONENT_AS(CameraComponent, "Camera");
ENGINE_REGISTER_COMPONENT_AS(DirectionalLight, "Light");
ENGINE_REGISTER_COMPONENT(SpriteRenderer);
ENGINE_REGISTER_COMPONENT(MeshFilter);
ENGINE_REGISTER_COMPONENT(MeshRenderer);
ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer);
ENGINE_REGISTER_COMPONENT(SpriteShapeRenderer);
ENGINE_REGISTER_COMPONENT(TextMesh);
ENGINE_REGISTER_COMPONENT(ParticleSystem);
ENGINE_REGISTER_COMPONENT(TrailRenderer);

namespace {

// One visible renderer with its world matrix and sort keys, read once per camera so that
// comparisons need not ask the component again.
struct Entry {
    RendererComponent* renderer;
    RMat matrix;
    float z;
    int layer;
    int order;
    uint32_t seq;
};

struct State {
    std::vector<RendererComponent*> renderers;
    std::vector<CameraComponent*> cameras;
    std::vector<Entry> entries;          // reused every camera
    std::vector<CameraComponent*> drawOrder;  // reused every frame
    int drawerId = 0;
    float screenW = 640.0f, screenH = 1136.0f;
    GlyphAtlas* atlas = nullptr;
    GlyphAtlas* ownAtlas = nullptr;
    int lastCount = 0;
};

State& S() {
    static State s;
    return s;
}

template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
// Keeps the remaining order, which later breaks ties between equal sort keys. An absent pointer is
// ignored, so OnDisable and OnDestroy may both unregister.
template <class T>
void RemoveOne(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

// Reuses the texture while its size matches. Otherwise the old one is destroyed on replacement, so
// raw pointers to it must not be kept across this call.
void EnsureTarget(std::unique_ptr<Texture>& t, int w, int h) {
    if (!t || t->width() != w || t->height() != h) t = Texture::CreateRenderTarget(w, h);
}

// Clears a screen rectangle of the current target to a colour (the whole target at once when
// the rectangle covers it).
void ClearArea(Renderer& r, const RRect& px, bool full, RColor c) {
    if (full) {
        r.Clear(c);
        return;
    }
    // A partial clear is a rectangle drawn in screen space. With blending off it replaces what is
    // there, even when the colour is translucent.
    Camera saved = r.camera();
    r.SetCamera(r.ScreenCamera());
    DrawParams p;
    p.color = c;
    p.blend = BlendMode::None;
    p.sortingLayer = INT_MIN;
    r.DrawRect(px, p);
    r.Flush();
    r.SetCamera(saved);
}

}  // namespace

void RenderSystem::Install() {
    State& s = S();
    // Installed once; again after FrameRenderers::Clear (a later runner in the same process).
    if (s.drawerId && FrameRenderers::Contains(s.drawerId)) return;
    s.drawerId = FrameRenderers::Add(FrameRenderers::WorldOrder, [](Renderer& r) { DrawCameras(r); });
}

void RenderSystem::Uninstall() {
    State& s = S();
    if (!s.drawerId) return;
    FrameRenderers::Remove(s.drawerId);
    s.drawerId = 0;
}

// Reads the stored id alone, without asking FrameRenderers as Install does.
bool RenderSystem::installed() { return S().drawerId != 0; }

float RenderSystem::screenWidth() { return S().screenW; }
float RenderSystem::screenHeight() { return S().screenH; }
// A size of zero, below zero or NaN becomes 1, so neither side of the logical screen is ever
// empty.
void RenderSystem::SetScreenSize(float w, float h) {
    S().screenW = w > 0 ? w : 1;
    S().screenH = h > 0 ? h : 1;
}

GlyphAtlas& RenderSystem::glyphAtlas() {
    State& s = S();
    if (s.atlas) return *s.atlas;
    if (!s.ownAtlas) {
        // Made once and kept for the life of the process: fonts and glyph pages are shared by
        // every text drawn, and freeing them at exit would race the libraries' own shutdown.
        static FontLibrary* fonts = new FontLibrary();
        s.ownAtlas = new GlyphAtlas(*fonts);
    }
    return *s.ownAtlas;
}

// Stores the pointer without taking ownership: the atlas must live until another is set. Null
// switches back to the own atlas.
void RenderSystem::SetGlyphAtlas(GlyphAtlas* atlas) { S().atlas = atlas; }

void RenderSystem::Register(RendererComponent* r) { AddUnique(S().renderers, r); }
void RenderSystem::Unregister(RendererComponent* r) { RemoveOne(S().renderers, r); }
void RenderSystem::Register(CameraComponent* c) { AddUnique(S().cameras, c); }
void RenderSystem::Unregister(CameraComponent* c) { RemoveOne(S().cameras, c); }
const std::vector<CameraComponent*>& RenderSystem::cameras() { return S().cameras; }
const std::vector<RendererComponent*>& RenderSystem::renderers() { return S().renderers; }
int RenderSystem::lastDrawCount() { return S().lastCount; }

void RenderSystem::DrawCameras(Renderer& renderer) {
    State& s = S();
    SetScreenSize(static_cast<float>(renderer.width()), static_cast<float>(renderer.height()));
    s.lastCount = 0;
    s.drawOrder.clear();
    // Filters into a second list, so that sorting by depth leaves the registration order of
    // cameras() as it is.
    for (CameraComponent* c : s.cameras)
        if (c->alive() && c->isActiveAndEnabled()) s.drawOrder.push_back(c);
    // Insertion sort: stable, no allocation, and camera lists are short.
    for (size_t i = 1; i < s.drawOrder.size(); ++i) {
        CameraComponent* c = s.drawOrder[i];
        size_t j = i;
        // The strict comparison stops at equal depths, which keeps registration order among them:
        // depths 1, 0, 1 become 0, 1, 1 with the first camera still ahead of the third.
        while (j > 0 && s.drawOrder[j - 1]->depth() > c->depth()) {
            s.drawOrder[j] = s.drawOrder[j - 1];
            --j;
        }
        s.drawOrder[j] = c;
    }
    // By now the screen size and a draw count of 0 are stored, so both are current even in a frame
    // without cameras.
    if (s.drawOrder.empty()) return;

    RColor savedLight = renderer.globalLight();
    Camera savedCamera = renderer.camera();
    renderer.SetGlobalLight(ToRColor(RenderSettings::lightColor()));
    for (size_t i = 0; i < s.drawOrder.size(); ++i) DrawCamera(renderer, *s.drawOrder[i]);
    renderer.SetGlobalLight(savedLight);
    renderer.SetCamera(savedCamera);
}

void RenderSystem::DrawCamera(Renderer& r, CameraComponent& cam) {
    State& s = S();
    // Null when drawing goes straight to the renderer's output. It is remembered because the last
    // pass has to return to it.
    Texture* outer = r.target();
    int W = outer ? outer->width() : r.width();
    int H = outer ? outer->height() : r.height();
    float fw = static_cast<float>(W), fh = static_cast<float>(H);

    Rect vr = cam.rect();
    // Both edges are clamped rather than the width, so a viewport partly off screen is cut, not
    // shifted: x -0.25 with width 0.5 gives edges 0 and 0.25, which is 0 to 160 on a target 640
    // wide.
    float x0 = std::clamp(vr.x, 0.0f, 1.0f), y0 = std::clamp(vr.y, 0.0f, 1.0f);
    float x1 = std::clamp(vr.x + vr.width, 0.0f, 1.0f), y1 = std::clamp(vr.y + vr.height, 0.0f, 1.0f);
    // Nothing of the viewport is on the target, so the camera's passes are skipped too.
    if (x1 <= x0 || y1 <= y0) return;
    RRect px{x0 * fw, y0 * fh, (x1 - x0) * fw, (y1 - y0) * fh};
    bool full = x0 == 0.0f && y0 == 0.0f && x1 == 1.0f && y1 == 1.0f;
    bool clears = cam.clearFlags() == CameraClearFlags::SolidColor || cam.clearFlags() == CameraClearFlags::Skybox;
    bool passes = !cam.m_passes.empty();
    RColor bg = ToRColor(cam.backgroundColor());

    r.Flush();  // what earlier drawers submitted lands below this camera
    if (passes) {
        // Sized to the whole target even for a partial viewport, so px and the view camera fit
        // both without an offset.
        EnsureTarget(cam.m_passTex[0], W, H);
        if (!clears) {
            // The camera draws over the picture so far: start its own picture from a copy.
            Texture* copy = outer;
            if (!copy) {
                // The output has no texture to blit from, so its pixels are read back and
                // uploaded. This has to happen before SetTarget moves drawing to the pass texture.
                std::vector<RGBA8> pixels = r.ReadPixels();
                if (!cam.m_copyTex || cam.m_copyTex->width() != W || cam.m_copyTex->height() != H)
                    cam.m_copyTex = std::make_unique<Texture>(W, H);
                cam.m_copyTex->mutableRowsTopDown() = std::move(pixels);
                cam.m_copyTex->Upload();
                copy = cam.m_copyTex.get();
            }
            r.SetTarget(cam.m_passTex[0].get());
            r.Blit(*copy);
            r.Flush();
        } else {
            r.SetTarget(cam.m_passTex[0].get());
        }
    }
    if (clears) ClearArea(r, px, full, bg);

    Camera savedCamera = r.camera();
    r.SetCamera(cam.ViewCamera(fw, fh));
    if (!full) r.PushClipRect(px);

    s.entries.clear();
    uint32_t seq = 0;
    for (RendererComponent* rc : s.renderers) {
        if (!rc->alive() || !rc->isActiveAndEnabled()) continue;
        if (!cam.Sees(rc->gameObject()->layer())) continue;
        Transform::Affine m = rc->transform()->WorldMatrix();
        s.entries.push_back({rc, ToRMat(m), m.tz, rc->sortingLayerValue(), rc->sortingOrder(), seq++});
    }
    // std::sort is not stable, so seq, unique within the list, settles full ties and keeps the
    // order the same from frame to frame. With equal layer and order, z 5 is drawn before z 2.
    std::sort(s.entries.begin(), s.entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });
    for (const Entry& e : s.entries) {
        // Holds the same values BaseParams would give, but reuses the matrix already computed for
        // sorting.
        DrawParams p;
        p.transform = e.matrix;
        p.sortingLayer = e.layer;
        p.orderInLayer = e.order;
        p.lit = e.renderer->lit();
        e.renderer->Render(r, p);
    }
    // Adds up over cameras: a renderer seen by two of them counts twice, and one counts even if
    // its Render submits nothing.
    s.lastCount += static_cast<int>(s.entries.size());
    // Must come while this camera's target, view and clip rectangle are still set.
    r.Flush();
    if (!full) r.PopClipRect();
    r.SetCamera(savedCamera);

    if (!passes) return;
    // Passes may add or remove passes while running: run the list as it was.
    std::vector<CameraComponent::Pass> list = cam.m_passes;
    // A single pass reads texture 0 and writes to the outer target, so the second texture is
    // needed only from two passes on.
    if (list.size() > 1) EnsureTarget(cam.m_passTex[1], W, H);
    int cur = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        bool last = i + 1 == list.size();
        // A pass never reads the texture it writes. With three passes, the first reads 0 and
        // writes 1, the second reads 1 and writes 0, and the third reads 0 and writes to the outer
        // target.
        Texture* src = cam.m_passTex[cur].get();
        if (last) {
            r.SetTarget(outer);
            // Limited to the viewport, as is the clip below, so the final picture leaves what
            // other cameras drew around it.
            ClearArea(r, px, full, RColor::Black());
            if (!full) r.PushClipRect(px);
        } else {
            r.SetTarget(cam.m_passTex[1 - cur].get());
            // The texture still holds a picture from an earlier pass or frame.
            r.Clear(RColor::Black());
        }
        // A pass without a draw function hands the picture on unchanged, so the chain is not
        // broken.
        if (list[i].draw)
            list[i].draw(r, *src);
        else
            r.Blit(*src);
        r.Flush();
        if (last && !full) r.PopClipRect();
        cur = 1 - cur;
    }
}

}  // namespace engine
