#pragma once
// A small triangle rasteriser for drawing straight into a CPU surface. The
// offscreen display uses it for triangles (rotated sprites, meshes, shapes,
// trails): SDL's software triangle path is many times slower and maps texture
// coordinates onto texels 0..size-1.
//
// Blending follows SDL's rules: alpha blend (dst = src*a + dst*(1-a),
// dstA = a + dstA*(1-a)), additive (dst = src*a + dst) and none (dst = src).
// Texture colour is multiplied by the vertex colour. Pixel centres are
// sampled; edges shared by two triangles are drawn once (top-left rule).
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/render/render_types.h"

namespace engine {

struct RasterTarget {
    uint8_t* pixels = nullptr;  // RGBA bytes, rows top first
    int width = 0, height = 0, pitch = 0;
    // Target pixel that `pixels` holds first (a buffer standing for part of a target).
    int originX = 0, originY = 0;
};

struct RasterTexture {
    const RGBA8* pixels = nullptr;  // rows top first
    int width = 0, height = 0;
    bool linear = false;
};

// Draws indexed triangles. `clip` may be null. Texture coordinates are in the
// top-down convention, 0..1 across the texture (clamped at the edges).
// `scissor` (may be null) limits the pixels written without changing them: each pixel it
// lets through gets exactly the bytes it gets without it. (The clip is different: the
// samples along a row are stepped from where the clipped row starts.) A frame can so be
// drawn again in parts.
void RasterTriangles(const RasterTarget& target, const SDL_Rect* clip, const SDL_Vertex* verts, const int* indices,
                     int indexCount, const RasterTexture* texture, BlendMode blend,
                     const SDL_Rect* scissor = nullptr);

// An axis-aligned textured quad sampled once: what RasterTriangles would draw for it with
// no tint and no blending, over the target pixels it covers (the rest of the rectangle is
// transparent black). Drawing it again is a copy or a blend of pixel onto pixel, with the
// same bytes as drawing the quad itself with the alpha or additive blend.
struct ResampledQuad {
    int x = 0, y = 0, width = 0, height = 0;  // target rectangle held
    std::vector<uint32_t> pixels;             // RGBA words, rows top first
    bool opaque = false;                      // every pixel has alpha 255
};

// Samples the quad of triangles idx[0..2], idx[3..5] (a, b, c), (a, c, d) for a target of
// targetW x targetH clipped to `clip` (may be null; the samples along a row depend on where
// the row starts, so the copy is for that clip only). False when they are not an
// axis-aligned rectangle of flat colour.
bool ResampleQuad(int targetW, int targetH, const SDL_Rect* clip, const SDL_Vertex* verts, const int* idx, const RasterTexture& texture,
                  ResampledQuad& out);

// Draws a resampled quad tinted by `tint` with the alpha or additive blend (None is drawn as alpha).
void DrawResampled(const RasterTarget& target, const SDL_Rect* clip, const ResampledQuad& quad, SDL_Color tint,
                   BlendMode blend, const SDL_Rect* scissor = nullptr);

}  // namespace engine
