#pragma once
// The drawing front end over SDL_Renderer and SDL_RenderGeometry.
//
// Draws are collected during a frame and executed at Flush/EndFrame, sorted
// stably by (sorting layer, order in layer); equal keys keep submission order.
// Vertices are transformed to target pixels at submission through the current
// camera, so changing the camera between draws is allowed.
//
// State that applies to later submissions:
//  - camera (SetCamera),
//  - group opacity (PushOpacity/PopOpacity, multiplied),
//  - clip rectangle in screen pixels, origin bottom-left (PushClipRect/PopClipRect, intersected),
//  - global light colour, multiplied into draws whose params have lit = true.
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "engine/render/camera.h"
#include "engine/render/frame_record.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/opaque_cover.h"
#include "engine/render/render_types.h"
#include "engine/render/soft_raster.h"
#include "engine/render/texture.h"

namespace engine {

struct DrawParams {
    RMat transform;                 // local -> world
    RColor color = RColor::White(); // tint
    int sortingLayer = 0;
    int orderInLayer = 0;
    bool lit = false;               // multiplied by the global light colour
    BlendMode blend = BlendMode::Alpha;
};

// A full-screen pass: receives the frame drawn so far as a texture and draws
// the next picture (into the renderer's current target, already cleared)
// reading its material's values.
struct PostPass {
    Material material;
    std::function<void(class Renderer&, Texture& source, const Material&)> draw;
};

class Renderer {
public:
    // `output` is the texture the frame finally lands in (nullptr: the renderer's
    // own surface or window). width/height are the output size in pixels.
    Renderer(SDL_Renderer* sdl, int width, int height, SDL_Texture* output = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Changes the output's size (and the texture it lands in) between frames, for a
    // display whose logical screen changed. Pending draws go to the old output first.
    void SetOutputSize(int width, int height, SDL_Texture* output);
    // Moves drawing onto another backend renderer (a display whose frame surface was
    // replaced): pending draws go to the old one first, every texture drops its copy
    // (made again on the new backend when next drawn), the target is reset to the frame.
    // `direct` is the new backend's surface for the CPU rasteriser (may be null).
    void SetBackend(SDL_Renderer* sdl, int width, int height, SDL_Surface* direct);
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the backend is SDL's software renderer.
    bool isSoftware() const { return software_; }

    // Frame bracket. BeginFrame clears to `clear`; EndFrame flushes and runs the
    // full-screen passes, leaving the picture in the output.
    void BeginFrame(RColor clear = RColor::Black());
    void EndFrame();
    // Executes and drops the pending draws into the current target. Later draws come after
    // them whatever their sorting keys. While a frame is recorded for partial redraw (see
    // SetPartialRedraw) the frame surface's draws are kept in order and land at EndFrame.
    void Flush();
    // Flush, and the frame surface's recorded draws land now (for reading the surface
    // directly mid-frame); the rest of such a frame is drawn as it is submitted.
    void Settle();

    // Switches drawing into a render target texture (nullptr: back to the frame).
    // Pending draws are flushed into the previous target first.
    void SetTarget(Texture* target);
    Texture* target() const { return target_; }
    void Clear(RColor c);

    void SetCamera(const Camera& camera) { camera_ = camera; view_ = camera.WorldToPixelMatrix(); }
    const Camera& camera() const { return camera_; }
    // A pixel camera sized to the current target.
    Camera ScreenCamera() const;

    void SetGlobalLight(RColor c) { light_ = c; }
    RColor globalLight() const { return light_; }

    void PushOpacity(float alpha);
    void PopOpacity();
    float opacity() const { return opacity_.empty() ? 1.0f : opacity_.back(); }
    void PushClipRect(RRect screenRect);
    void PopClipRect();

    // Draw calls.
    void DrawSprite(const Sprite& sprite, const DrawParams& p, bool flipX = false, bool flipY = false);
    // A textured (or plain when texture is null) mesh; per-vertex colours times the tint.
    void DrawMesh(const Mesh& mesh, Texture* texture, const DrawParams& p);
    // Positions given separately (for skinned results); other arrays from `mesh`.
    void DrawMesh(const Mesh& mesh, const std::vector<RVec2>& positions, Texture* texture, const DrawParams& p);
    // Skins `mesh` with this frame's bone matrices (bone local -> mesh space) and draws it.
    void DrawSkinnedMesh(const Mesh& mesh, const std::vector<RMat>& bones, Texture* texture, const DrawParams& p);
    void DrawRect(RRect worldRect, const DrawParams& p);
    // A texture over an axis-aligned world rectangle with a uv rectangle.
    void DrawTexture(Texture* texture, RRect worldRect, RRect uv, const DrawParams& p);
    // Raw triangles already in world space (used by text and effects). `uvTopDown`
    // says the uvs are in the backend's top-left convention.
    void DrawTriangles(Texture* texture, const RVec2* pos, const RVec2* uv, const RColor* colors, int count,
                       const int* indices, int indexCount, const DrawParams& p, bool uvTopDown = false);

    // Full-screen passes, run in id order at EndFrame.
    int AddPostPass(PostPass pass);
    void RemovePostPass(int id);
    PostPass* GetPostPass(int id);
    // Draws `source` over the whole current target (the plain copy pass).
    void Blit(Texture& source, RColor tint = RColor::White());

    // Reads one pixel of the current target, origin bottom-left, after Flush/EndFrame.
    RGBA8 ReadPixel(int x, int y);
    // Reads all pixels of the current target (rows top first).
    std::vector<RGBA8> ReadPixels();
    // Fills a render target's CPU buffer with what was drawn into it.
    void ReadTexture(Texture& renderTarget);

    // Lets triangles be drawn straight into `surface` (RGBA32, the renderer's own
    // output) by the CPU rasteriser. Used by the offscreen display.
    void SetDirectSurface(SDL_Surface* surface);

    // Draw statistics of the last flushes (calls to the backend).
    int backendCalls() const { return backendCalls_; }

    // Texture bookkeeping (textures release their copies when the renderer dies).
    void Track(Texture* t) { textures_.insert(t); }
    void Untrack(Texture* t);

    // Large scaled quads drawn by the CPU rasteriser that stay put from frame to frame (a
    // full-screen background, a logo) are sampled once and then copied: statistics of the
    // last flushes.
    int resampledDraws() const { return resampledDraws_; }

    // Partial redraw (on by default). A frame drawn on the CPU frame surface (the direct
    // surface, no full-screen passes) is recorded and drawn at EndFrame, and only where it
    // differs from the frame before: around the draws added, removed or changed since (see
    // FrameRecord). The picture is byte for byte the one a whole redraw gives. A frame that
    // reads pixels, draws a render target or is drawn outside the frame bracket is drawn
    // whole, as it is submitted, and the frame after it too.
    void SetPartialRedraw(bool on);
    bool partialRedraw() const { return partialRedraw_; }
    // Whether the last EndFrame drew only part of the frame, and how many pixels it drew
    // (rectangles' areas; the whole target for a whole frame, 0 for an unchanged one).
    bool lastFramePartial() const { return lastPartial_; }
    long long lastRedrawnPixels() const { return lastRedrawn_; }
    // For tests: each partly drawn frame is drawn whole again and compared; the count of
    // differing pixels so far.
    void SetVerifyPartialRedraw(bool on) { verify_ = on; }
    long long partialRedrawMismatches() const { return mismatches_; }
    // A texture's picture changed (Texture::Upload): recorded draws of it are drawn now.
    void TextureChanged(Texture* t);

private:
    struct Cmd {
        int layer, order;
        Texture* tex;
        BlendMode blend;
        int clip;  // index into clips_, -1 for none
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        bool quad;  // an axis-aligned textured/plain rectangle, drawn as a copy
    };
    bool DrawQuad(const SDL_Vertex* v, Texture* tex);
    // Whether an axis-aligned quad goes to SDL's own copy (plain, upright, texel for pixel).
    static bool SdlCopies(const SDL_Vertex* v, const Texture* tex);
    // Draws a rasterised textured quad from the resampled-quad cache when it has been drawn
    // the same way in the previous frame; false when it is to be drawn directly.
    bool DrawCachedQuad(Texture* tex, BlendMode blend, const SDL_Vertex* v, const int* idx, uint32_t nv, uint32_t ni,
                        const RasterTarget& rt, const RasterTexture& tx, const SDL_Rect* clip,
                        const SDL_Rect* scissor);
    struct ResampleEntry;
    ResampleEntry* FindResampled(Texture* tex, bool linear, const SDL_Rect* clip, const SDL_Vertex* v);
    void RecordCmds();
    void StopRecording();
    void Realise();
    void DrawRecorded(const FrameRecord& rec, const SDL_Rect* scissor);
    RasterTexture RasterOf(Texture* tex);
    const TextureOpacity* OpacityOf(Texture* tex, const RasterTexture& tx);
    struct ResampleEntry {
        Texture* tex = nullptr;
        unsigned version = 0;
        bool linear = false;
        SDL_Rect clip{0, 0, -1, -1};  // the clip rectangle (rows start at its left edge); w -1: none
        float key[16] = {};  // the four corners' positions and texture coordinates
        int lastFrame = 0;
        std::unique_ptr<ResampledQuad> quad;  // null until seen twice
    };
    void Submit(Texture* tex, const DrawParams& p, const SDL_Vertex* v, int nv, const int* idx, int ni);
    SDL_Color Finish(const RColor& c, const DrawParams& p) const;
    void BindTarget(Texture* t);
    void Execute();

    SDL_Renderer* sdl_;
    int width_, height_;
    SDL_Texture* output_;
    Texture* target_ = nullptr;
    std::unique_ptr<Texture> frameTex_[2];
    bool framePasses_ = false;
    bool inFrame_ = false;
    bool software_ = false;
    SDL_Surface* direct_ = nullptr;
    Camera camera_;
    RMat view_;
    RColor light_ = RColor::White();
    std::vector<float> opacity_;
    std::vector<int> clipStack_;    // indices into clips_
    std::vector<SDL_Rect> clips_;
    std::vector<Cmd> cmds_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIdx_;
    std::vector<uint32_t> order_;
    std::vector<std::pair<int, PostPass>> passes_;
    int nextPassId_ = 1;
    int backendCalls_ = 0;
    int resampledDraws_ = 0;
    int frameNumber_ = 0;
    std::vector<ResampleEntry> resampled_;
    std::unordered_set<Texture*> textures_;
    // Partial redraw: the frame being recorded and the one the surface shows.
    FrameRecord records_[2];
    int current_ = 0;
    bool partialRedraw_ = true;
    bool recording_ = false;
    bool shown_ = false;  // records_[1 - current_] is what the frame surface holds
    bool verify_ = false;
    bool lastPartial_ = false;
    long long lastRedrawn_ = 0;
    long long mismatches_ = 0;
    std::vector<SDL_Rect> dirty_;
    std::vector<SDL_Rect> parts_;  // per recorded draw, what is left of it to draw
    std::vector<std::unique_ptr<TextureOpacity>> texelOpacity_;  // the last few textures asked about
};

}  // namespace engine
