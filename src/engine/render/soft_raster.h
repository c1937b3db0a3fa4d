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

#include <SDL.h>

#include "engine/render/render_types.h"

namespace engine {

struct RasterTarget {
    uint8_t* pixels = nullptr;  // RGBA bytes, rows top first
    int width = 0, height = 0, pitch = 0;
};

struct RasterTexture {
    const RGBA8* pixels = nullptr;  // rows top first
    int width = 0, height = 0;
    bool linear = false;
};

// Draws indexed triangles. `clip` may be null. Texture coordinates are in the
// top-down convention, 0..1 across the texture (clamped at the edges).
void RasterTriangles(const RasterTarget& target, const SDL_Rect* clip, const SDL_Vertex* verts, const int* indices,
                     int indexCount, const RasterTexture* texture, BlendMode blend);

}  // namespace engine
