#pragma once
// Where a draw hides what lies beneath it: the rectangle of target pixels whose bytes after
// the draw do not depend on the target's before it (an opaque fill, a quad of opaque texels
// at a tint of full alpha, any quad drawn without blending). Draws made earlier in the frame
// need not be drawn there at all; large backgrounds (the sky behind the stage's strips, the
// strips behind each other) so skip most of their hidden pixels.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/render/render_types.h"
#include "engine/render/soft_raster.h"

namespace engine {

// Which texels of a picture are opaque (alpha 255), row by row as runs of columns.
class TextureOpacity {
public:
    TextureOpacity(const RasterTexture& tex, uint64_t serial, unsigned version);
    uint64_t serial() const { return serial_; }
    unsigned version() const { return version_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether every texel of row `y` in columns c0..c1 (inclusive) is opaque.
    bool RowOpaque(int y, int c0, int c1) const;

private:
    uint64_t serial_;
    unsigned version_;
    int width_, height_;
    std::vector<uint32_t> rowStart_;          // per row, its first run; one more at the end
    std::vector<std::pair<int, int>> runs_;   // [first, last] columns
};

// The hidden rectangle of an axis-aligned quad (the vertices a, b, c, d of Renderer::Submit's
// quads, a->b along x) drawn by the rasteriser on a width x height target, within `clip`
// (may be null). `texture` null for a plain fill; `opacity` its opacity (needed for textured
// quads under the alpha blend). Empty ({0, 0, 0, 0}) where nothing is surely hidden.
SDL_Rect QuadCover(const SDL_Vertex* v, const RasterTexture* texture, const TextureOpacity* opacity, BlendMode blend,
                   const SDL_Rect* clip, int width, int height);

// Whether a textured quad could hide anything at all (worth looking at its texels).
bool QuadMayCover(const SDL_Vertex* v, BlendMode blend);

}  // namespace engine
