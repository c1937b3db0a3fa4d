#include "engine/render/opaque_cover.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this many pixels a cover saves less than working it out costs.
constexpr long long kMinCoverArea = 48 * 48;

bool UprightQuad(const SDL_Vertex* v) {
    return v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
           v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
}

}  // namespace

TextureOpacity::TextureOpacity(const RasterTexture& tex, uint64_t serial, unsigned version)
    : serial_(serial), version_(version), width_(tex.width), height_(tex.height) {
    rowStart_.reserve(static_cast<size_t>(height_) + 1);
    const auto* px = reinterpret_cast<const uint32_t*>(tex.pixels);
    for (int y = 0; y < height_; ++y) {
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
        const uint32_t* row = px + static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_;) {
            if ((row[x] >> 24) != 255) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < width_ && (row[x] >> 24) == 255) ++x;
            runs_.push_back({first, x - 1});
        }
    }
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
}

bool TextureOpacity::RowOpaque(int y, int c0, int c1) const {
    if (y < 0 || y >= height_) return false;
    const auto begin = runs_.begin() + rowStart_[static_cast<size_t>(y)];
    const auto end = runs_.begin() + rowStart_[static_cast<size_t>(y) + 1];
    // The last run starting at or before c0 must reach c1.
    auto it = std::upper_bound(begin, end, c0, [](int c, const std::pair<int, int>& r) { return c < r.first; });
    if (it == begin) return false;
    --it;
    return it->second >= c1;
}

bool QuadMayCover(const SDL_Vertex* v, BlendMode blend) {
    if (blend == BlendMode::Additive || !UprightQuad(v)) return false;
    if (blend == BlendMode::Alpha && v[0].color.a != 255) return false;
    const float w = std::fabs(v[1].position.x - v[0].position.x), h = std::fabs(v[3].position.y - v[0].position.y);
    return static_cast<long long>(w) * static_cast<long long>(h) >= kMinCoverArea;
}

SDL_Rect QuadCover(const SDL_Vertex* v, const RasterTexture* texture, const TextureOpacity* opacity, BlendMode blend,
                   const SDL_Rect* clip, int width, int height) {
    const SDL_Rect none{0, 0, 0, 0};
    if (!QuadMayCover(v, blend)) return none;
    const float minx = std::min(v[0].position.x, v[2].position.x), maxx = std::max(v[0].position.x, v[2].position.x);
    const float miny = std::min(v[0].position.y, v[2].position.y), maxy = std::max(v[0].position.y, v[2].position.y);
    if (!std::isfinite(minx) || !std::isfinite(maxx) || !std::isfinite(miny) || !std::isfinite(maxy)) return none;
    // Pixels whose centres lie well inside the quad: the rasteriser fills every one of them.
    int x0 = static_cast<int>(std::clamp(std::ceil(minx), 0.0f, float(width)));
    int x1 = static_cast<int>(std::clamp(std::floor(maxx), 0.0f, float(width)));
    int y0 = static_cast<int>(std::clamp(std::ceil(miny), 0.0f, float(height)));
    int y1 = static_cast<int>(std::clamp(std::floor(maxy), 0.0f, float(height)));
    if (clip) {
        x0 = std::max(x0, clip->x), y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->w), y1 = std::min(y1, clip->y + clip->h);
    }
    if (x0 >= x1 || y0 >= y1) return none;
    // No blending, or a plain opaque fill: every pixel drawn is the draw's own.
    if (blend == BlendMode::None || !texture) return {x0, y0, x1 - x0, y1 - y0};
    if (!opacity || opacity->width() != texture->width || opacity->height() != texture->height) return none;

    // Texels sampled: a pixel's bilinear (or nearest) texels lie within a texel of its
    // sample point either way; a texel more on each side allows for the fixed-point steps.
    const float tw = float(texture->width), th = float(texture->height);
    auto texelAt = [](float a, float b, float t, float pa, float pb, float p) { return (a + (b - a) * (p - pa) / (pb - pa)) * t; };
    const float ua = texelAt(v[0].tex_coord.x, v[1].tex_coord.x, tw, v[0].position.x, v[1].position.x, x0 + 0.5f);
    const float ub = texelAt(v[0].tex_coord.x, v[1].tex_coord.x, tw, v[0].position.x, v[1].position.x, x1 - 0.5f);
    const int c0 = std::clamp(static_cast<int>(std::floor(std::min(ua, ub) - 0.5f)) - 1, 0, texture->width - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor(std::max(ua, ub) - 0.5f)) + 2, 0, texture->width - 1);
    if (!std::isfinite(ua) || !std::isfinite(ub)) return none;
    auto rowsOf = [&](int y, int& r0, int& r1) {
        const float t = texelAt(v[0].tex_coord.y, v[3].tex_coord.y, th, v[0].position.y, v[3].position.y, y + 0.5f);
        r0 = std::clamp(static_cast<int>(std::floor(t - 0.5f)) - 1, 0, texture->height - 1);
        r1 = std::clamp(static_cast<int>(std::floor(t - 0.5f)) + 2, 0, texture->height - 1);
    };
    // Texel rows opaque across the columns, then the longest band of target rows that
    // sample only such rows.
    int ra, rb, rc, rd;
    rowsOf(y0, ra, rb);
    rowsOf(y1 - 1, rc, rd);
    const int lo = std::min(ra, rc), hi = std::max(rb, rd);
    thread_local std::vector<int> clear;  // prefix counts of rows not opaque
    clear.assign(static_cast<size_t>(hi - lo) + 2, 0);
    for (int r = lo; r <= hi; ++r)
        clear[static_cast<size_t>(r - lo) + 1] = clear[static_cast<size_t>(r - lo)] + !opacity->RowOpaque(r, c0, c1);
    int bestStart = 0, bestLength = 0, start = -1;
    for (int y = y0; y <= y1; ++y) {
        bool opaque = false;
        if (y < y1) {
            int r0, r1;
            rowsOf(y, r0, r1);
            opaque = clear[static_cast<size_t>(r1 - lo) + 1] == clear[static_cast<size_t>(r0 - lo)];
        }
        if (opaque && start < 0) start = y;
        if (!opaque && start >= 0) {
            if (y - start > bestLength) bestStart = start, bestLength = y - start;
            start = -1;
        }
    }
    if (static_cast<long long>(bestLength) * (x1 - x0) < kMinCoverArea) return none;
    return {x0, bestStart, x1 - x0, bestLength};
}

}  // namespace engine
