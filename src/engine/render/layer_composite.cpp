/*
 * Flattens a stack of picture slices into one texture on the CPU and, separately, mixes a flat
 * colour into a picture. CompositeTintedLayers precomputes the tint terms in TintTables, lays each
 * slice over a float buffer of premultiplied colour, then divides the alpha back out while writing
 * the output rows. TintTexel works the same tint formula for a single texel without tables. Both
 * whole-picture functions need an output that already has the right size.
 */
#include "engine/render/layer_composite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/render/texture_array.h"

namespace engine {

namespace {

// Per channel weight w/255 times (tint - 1), for the four tints: f = 1 + sum of four entries.
struct TintTables {
    float t[4][256][3];
    explicit TintTables(const TintSet& tints) {
        for (int k = 0; k < 4; ++k) {
            const float d[3] = {tints[k].r - 1.0f, tints[k].g - 1.0f, tints[k].b - 1.0f};
            for (int w = 0; w < 256; ++w)
                for (int c = 0; c < 3; ++c) t[k][w][c] = d[c] * (static_cast<float>(w) / 255.0f);
        }
    }
    void Factor(RGBA8 m, float f[3]) const {
        for (int c = 0; c < 3; ++c) {
            // Weights may add up to more than one tint's worth, so the sum is clamped: two black
            // tints both at 255 give 1 - 1 - 1 = -1, which becomes 0. The upper clamp means tints
            // above 1 cannot brighten the picture.
            float v = 1.0f + t[0][m.r][c] + t[1][m.g][c] + t[2][m.b][c] + t[3][m.a][c];
            f[c] = std::clamp(v, 0.0f, 1.0f);
        }
    }
};

inline uint8_t Byte(float v) {
    // Written as a negated test so that NaN also lands on 0; casting NaN to an integer is
    // undefined.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

RGBA8 TintTexel(RGBA8 picture, RGBA8 colorMap, const TintSet& tints) {
    const float w[4] = {colorMap.r / 255.0f, colorMap.g / 255.0f, colorMap.b / 255.0f, colorMap.a / 255.0f};
    auto channel = [&](float p, float t0, float t1, float t2, float t3) {
        float f = 1.0f + w[0] * (t0 - 1.0f) + w[1] * (t1 - 1.0f) + w[2] * (t2 - 1.0f) + w[3] * (t3 - 1.0f);
        return Byte(p * std::clamp(f, 0.0f, 1.0f));
    };
    return {channel(picture.r, tints[0].r, tints[1].r, tints[2].r, tints[3].r),
            channel(picture.g, tints[0].g, tints[1].g, tints[2].g, tints[3].g),
            channel(picture.b, tints[0].b, tints[1].b, tints[2].b, tints[3].b), picture.a};
}

bool CompositeTintedLayers(const TextureArray& pictures, const TextureArray* maps, const std::vector<int>& order,
                           const TintSet& tints, Texture& out) {
    const int w = pictures.width(), h = pictures.height();
    if (out.width() != w || out.height() != h) return false;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);

    // Premultiplied accumulation, 0..255 scale.
    thread_local std::vector<float> acc;
    // The buffer outlives the call, so it must be zeroed here or the previous picture would show
    // through.
    acc.assign(n * 4, 0.0f);
    const TintTables tables(tints);

    // Nearest colour-map texel for each picture column and row.
    const bool sameSize = maps && maps->width() == w && maps->height() == h;
    thread_local std::vector<int> mapCol, mapRow;
    if (maps && !sameSize && maps->width() > 0 && maps->height() > 0) {
        mapCol.resize(static_cast<size_t>(w));
        mapRow.resize(static_cast<size_t>(h));
        // With a picture 8 wide and a map 4 wide, column 5 reads map column 5 * 4 / 8 = 2.
        for (int x = 0; x < w; ++x) mapCol[x] = std::min(maps->width() - 1, x * maps->width() / std::max(1, w));
        for (int y = 0; y < h; ++y) mapRow[y] = std::min(maps->height() - 1, y * maps->height() / std::max(1, h));
    }

    for (int slice : order) {
        if (slice < 0 || slice >= pictures.depth()) continue;
        const RGBA8* pic = pictures.slicePixels(slice).data();
        // A slice beyond the map's depth is still drawn, just untinted.
        const bool tinted = maps && slice < maps->depth() && maps->width() > 0 && maps->height() > 0;
        const RGBA8* map = tinted ? maps->slicePixels(slice).data() : nullptr;
        for (int y = 0; y < h; ++y) {
            const size_t row = static_cast<size_t>(y) * w;
            const RGBA8* mapRowPtr = nullptr;
            if (tinted) mapRowPtr = sameSize ? map + row : map + static_cast<size_t>(mapRow[y]) * maps->width();
            for (int x = 0; x < w; ++x) {
                const RGBA8 p = pic[row + x];
                if (p.a == 0) continue;
                float* a = &acc[(row + x) * 4];
                float r = p.r, g = p.g, b = p.b;
                if (tinted) {
                    const RGBA8 m = sameSize ? mapRowPtr[x] : mapRowPtr[mapCol[x]];
                    // All-zero weights give a factor of exactly 1, so the table lookups can be
                    // skipped.
                    if (m.r | m.g | m.b | m.a) {
                        float f[3];
                        tables.Factor(m, f);
                        r *= f[0];
                        g *= f[1];
                        b *= f[2];
                    }
                }
                // An opaque texel replaces whatever lies beneath, as the blend below would with
                // keep = 0.
                if (p.a == 255) {
                    a[0] = r;
                    a[1] = g;
                    a[2] = b;
                    a[3] = 255.0f;
                    continue;
                }
                const float sa = p.a / 255.0f;
                const float keep = 1.0f - sa;
                // Colour is stored already multiplied by alpha. White at alpha 128 over opaque
                // black gives 255 * 128/255 = 128 for the colour and 128 + 255 * 127/255 = 255 for
                // the alpha.
                a[0] = r * sa + a[0] * keep;
                a[1] = g * sa + a[1] * keep;
                a[2] = b * sa + a[2] * keep;
                a[3] = p.a + a[3] * keep;
            }
        }
    }

    std::vector<RGBA8>& dst = out.mutableRowsTopDown();
    for (size_t i = 0; i < n; ++i) {
        const float* a = &acc[i * 4];
        // Nothing was drawn here; skipping it also avoids dividing by zero below.
        if (!(a[3] > 0.0f)) {
            dst[i] = RGBA8{};
            continue;
        }
        // Undoes the premultiplication: white at alpha 128 over nothing is held as 128, and 128 *
        // 255/128 restores 255.
        const float un = 255.0f / a[3];
        dst[i] = {Byte(a[0] * un), Byte(a[1] * un), Byte(a[2] * un), Byte(a[3])};
    }
    return true;
}

bool BlendOverlay(const Texture& src, const RColor& overlay, float blend, Texture& out) {
    if (out.width() != src.width() || out.height() != src.height()) return false;
    // std::clamp would let NaN through, so a blend that isn't finite counts as 0 and leaves the
    // picture unchanged.
    const float t = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
    const float o[3] = {std::clamp(overlay.r, 0.0f, 1.0f) * 255.0f, std::clamp(overlay.g, 0.0f, 1.0f) * 255.0f,
                        std::clamp(overlay.b, 0.0f, 1.0f) * 255.0f};
    const std::vector<RGBA8>& s = src.rowsTopDown();
    std::vector<RGBA8>& d = out.mutableRowsTopDown();
    for (size_t i = 0; i < s.size(); ++i) {
        const RGBA8 p = s[i];
        d[i] = {Byte(p.r + (o[0] - p.r) * t), Byte(p.g + (o[1] - p.g) * t), Byte(p.b + (o[2] - p.b) * t), p.a};
    }
    return true;
}

}  // namespace engine
