#pragma once
// Building one drawable picture from layered, tinted pictures on the CPU, and
// the overlay flash over a picture. Used by layered materials (the avatar) that
// rebuild their picture only when a layer or a tint changes.
//
// Tinting: every picture slice has a colour-map slice whose channels weigh four
// tints: red the first, green the second, blue the third and alpha the fourth
// (0 = untouched, 255 = fully that tint). A texel's colour is
//     picture.rgb * (1 + sum_k w_k * (tint_k.rgb - 1))
// so a texel fully weighted to one tint is the picture times that tint, and a
// texel of weight 0 keeps the picture's colour. The picture's alpha is kept.
// The tinted layers are then laid over one another in the given order (first
// at the back) with ordinary alpha blending.
#include <array>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

class Texture;
class TextureArray;

using TintSet = std::array<RColor, 4>;

// The colour of one picture texel through one colour-map texel and the tints.
RGBA8 TintTexel(RGBA8 picture, RGBA8 colorMap, const TintSet& tints);

// Composites `order`'s slices of `pictures` (back to front) into `out`, which
// must be the pictures' size (false and nothing written otherwise). `maps` may
// be null (no tinting) or of another size (sampled at the nearest texel).
// Slice numbers outside the array are skipped. Does not Upload `out`.
bool CompositeTintedLayers(const TextureArray& pictures, const TextureArray* maps, const std::vector<int>& order,
                           const TintSet& tints, Texture& out);

// out.rgb = src.rgb + (overlay.rgb - src.rgb) * blend, alpha kept; blend is
// clamped to 0..1. `out` must be src's size (false otherwise). Does not Upload.
bool BlendOverlay(const Texture& src, const RColor& overlay, float blend, Texture& out);

}  // namespace engine
