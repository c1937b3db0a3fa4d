// The rasteriser's scissor: drawing a draw through a scissor writes only the scissor's pixels,
// and each of them gets exactly the bytes the draw gives it without a scissor. Partial redraws
// of a frame (only where it changed) and skipping covered pixels rely on it, so every path of
// the rasteriser is drawn whole and then again in pieces, for a table of draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/soft_raster.h"

using namespace engine;

namespace {

constexpr int W = 61, H = 47;

// Colour ramps, a transparent border and a soft-alpha band: bilinear weights, transparent
// skips, partial blends and opaque copies all show.
std::vector<RGBA8> Sheet(int w, int h, bool opaque) {
    std::vector<RGBA8> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            uint8_t a = opaque ? 255 : border ? 0 : (x > w / 2 && x < w / 2 + 5) ? uint8_t(50 + 40 * (x - w / 2)) : 255;
            px[size_t(y) * w + x] = {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t((x * 7 + y * 13) & 255), a};
        }
    return px;
}

std::vector<RGBA8> Backdrop() {
    std::vector<RGBA8> px(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) px[size_t(y) * W + x] = {uint8_t(x * 4), uint8_t(y * 5), uint8_t(x * y), uint8_t(90 + x + y)};
    return px;
}

struct Draw {
    std::string name;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    bool textured = true, linear = true, opaqueTexture = false;
    BlendMode blend = BlendMode::Alpha;
    SDL_Rect clip{0, 0, -1, -1};  // w < 0: none
};

SDL_Vertex V(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) { return {{x, y}, c, {u, v}}; }

// An axis-aligned quad from (x0, y0) to (x1, y1) showing uv (u0, v0)-(u1, v1) (flipped when
// u1 < u0 or v1 < v0).
Draw Quad(std::string name, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          SDL_Color c = {255, 255, 255, 255}) {
    Draw d;
    d.name = std::move(name);
    d.verts = {V(x0, y0, u0, v0, c), V(x1, y0, u1, v0, c), V(x1, y1, u1, v1, c), V(x0, y1, u0, v1, c)};
    d.idx = {0, 1, 2, 0, 2, 3};
    return d;
}

std::vector<Draw> Cases() {
    std::vector<Draw> out;
    const SDL_Color tint{230, 180, 120, 255}, faded{255, 255, 255, 140};
    out.push_back(Quad("opaque 1:1 on texel centres", 10, 8, 34, 28, 0, 0, 24.0f / 30, 20.0f / 26));
    out.back().opaqueTexture = true;
    out.push_back(Quad("opaque magnified", -7.3f, -5.2f, 70.6f, 55.1f, 0, 0, 1, 1));
    out.back().opaqueTexture = true;
    out.push_back(Quad("translucent magnified", 3.4f, 2.7f, 58.2f, 44.9f, 0, 0, 1, 1));
    out.push_back(Quad("tinted", 1.5f, 4.25f, 52.75f, 40.5f, 0, 0, 1, 1, tint));
    out.push_back(Quad("faded", 2.2f, 1.1f, 59.9f, 45.3f, 0, 0, 1, 1, faded));
    out.push_back(Quad("shrunk", 5.6f, 6.1f, 21.3f, 18.8f, 0, 0, 1, 1));
    out.push_back(Quad("flipped in x and y", 57.8f, 43.6f, 4.4f, 3.9f, 0, 0, 1, 1));
    out.push_back(Quad("uv flipped", 4.4f, 3.9f, 57.8f, 43.6f, 1, 1, 0, 0, tint));
    out.push_back(Quad("past every edge", -20.5f, -15.5f, 80.5f, 62.5f, 0.1f, 0.1f, 0.9f, 0.9f));
    out.push_back(Quad("nearest filter", 2.3f, 3.7f, 55.1f, 41.9f, 0, 0, 1, 1));
    out.back().linear = false;
    out.push_back(Quad("additive", 1.3f, 2.6f, 50.2f, 44.4f, 0, 0, 1, 1, faded));
    out.back().blend = BlendMode::Additive;
    out.push_back(Quad("no blend", 6.6f, 5.5f, 44.4f, 33.3f, 0, 0, 1, 1, tint));
    out.back().blend = BlendMode::None;
    out.push_back(Quad("plain fill, translucent", 3.5f, 2.5f, 57.5f, 41.5f, 0, 0, 0, 0, {40, 200, 90, 120}));
    out.back().textured = false;
    out.push_back(Quad("plain fill, opaque", 3.5f, 2.5f, 57.5f, 41.5f, 0, 0, 0, 0, {40, 200, 90, 255}));
    out.back().textured = false;
    // Turned quads and triangles with colours varying across them.
    Draw turned;
    turned.name = "turned quad, shaded";
    turned.verts = {V(30, -4, 0, 0, {255, 0, 0, 255}), V(66, 22, 1, 0, {0, 255, 0, 200}),
                    V(32, 52, 1, 1, {0, 0, 255, 255}), V(-3, 24, 0, 1, {255, 255, 0, 90})};
    turned.idx = {0, 1, 2, 0, 2, 3};
    out.push_back(turned);
    Draw fan;
    fan.name = "triangles, untextured, shaded";
    fan.textured = false;
    fan.verts = {V(4, 3, 0, 0, {255, 0, 0, 255}), V(58, 9, 0, 0, {0, 255, 0, 160}), V(40, 44, 0, 0, {0, 0, 255, 40}),
                 V(2, 40, 0, 0, {255, 255, 255, 255})};
    fan.idx = {0, 1, 2, 0, 2, 3};
    out.push_back(fan);
    Draw sliver = turned;
    sliver.name = "turned quad, nearest, no blend";
    sliver.linear = false;
    sliver.blend = BlendMode::None;
    out.push_back(sliver);
    // The same draws under clip rectangles at each edge: the clip sets where rows start.
    const SDL_Rect clips[] = {{0, 0, 25, H}, {31, 0, W - 31, H}, {0, 0, W, 19}, {0, 23, W, H - 23}, {9, 7, 37, 29}};
    const size_t base = out.size();
    for (const SDL_Rect& c : clips)
        for (size_t k : {size_t(1), size_t(3), size_t(8), size_t(14)}) {
            Draw d = out[k % base];
            d.name += " clipped at " + std::to_string(c.x) + "," + std::to_string(c.y);
            d.clip = c;
            out.push_back(d);
        }
    return out;
}

void Render(const Draw& d, std::vector<RGBA8>& target, const SDL_Rect* scissor) {
    static const std::vector<RGBA8> translucent = Sheet(30, 26, false), opaque = Sheet(30, 26, true);
    RasterTarget rt{reinterpret_cast<uint8_t*>(target.data()), W, H, W * 4};
    RasterTexture tx{(d.opaqueTexture ? opaque : translucent).data(), 30, 26, d.linear};
    RasterTriangles(rt, d.clip.w >= 0 ? &d.clip : nullptr, d.verts.data(), d.idx.data(), int(d.idx.size()),
                    d.textured ? &tx : nullptr, d.blend, scissor);
}

}  // namespace

TEST(RasterScissor, EveryDrawGivesTheSameBytesWholeOrInPieces) {
    const std::vector<RGBA8> backdrop = Backdrop();
    // Pieces of uneven sizes (odd widths and starts land on both halves of pixel pairs), one
    // of a single pixel, and a scissor reaching past the target.
    const std::vector<SDL_Rect> pieces = {{0, 0, 7, 11},  {7, 0, 1, 11},   {8, 0, 30, 11}, {38, 0, 40, 11},
                                          {0, 11, 13, 1}, {13, 11, 50, 1}, {0, 12, 3, 20}, {3, 12, 31, 20},
                                          {34, 12, 27, 20}, {-5, 32, 80, 30}};
    for (const Draw& d : Cases()) {
        SCOPED_TRACE(d.name);
        std::vector<RGBA8> whole = backdrop;
        Render(d, whole, nullptr);
        ASSERT_NE(whole, backdrop) << "the draw shows";
        std::vector<RGBA8> parts = backdrop;
        for (const SDL_Rect& p : pieces) Render(d, parts, &p);
        int differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) differing += !(whole[i] == parts[i]);
        EXPECT_EQ(differing, 0);
        // A scissor writes nothing outside itself.
        std::vector<RGBA8> one = backdrop;
        const SDL_Rect s{20, 15, 9, 6};
        Render(d, one, &s);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool in = x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
                const size_t i = size_t(y) * W + x;
                ASSERT_TRUE(in ? one[i] == whole[i] : one[i] == backdrop[i]) << "pixel " << x << "," << y;
            }
    }
}

TEST(RasterScissor, ResampledQuadsDrawTheSameThroughAScissor) {
    const std::vector<RGBA8> backdrop = Backdrop();
    static const std::vector<RGBA8> sheet = Sheet(30, 26, false);
    RasterTexture tx{sheet.data(), 30, 26, true};
    const Draw d = Quad("magnified", -4.6f, 2.2f, 66.1f, 44.7f, 0, 0, 1, 1);
    ResampledQuad q;
    ASSERT_TRUE(ResampleQuad(W, H, nullptr, d.verts.data(), d.idx.data(), tx, q));
    for (SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 150, 100, 170}})
        for (BlendMode b : {BlendMode::Alpha, BlendMode::Additive}) {
            std::vector<RGBA8> whole = backdrop, parts = backdrop;
            RasterTarget wt{reinterpret_cast<uint8_t*>(whole.data()), W, H, W * 4};
            RasterTarget pt{reinterpret_cast<uint8_t*>(parts.data()), W, H, W * 4};
            DrawResampled(wt, nullptr, q, tint, b);
            for (const SDL_Rect& p : {SDL_Rect{0, 0, 33, 20}, SDL_Rect{33, 0, 40, 20}, SDL_Rect{0, 20, W, H}})
                DrawResampled(pt, nullptr, q, tint, b, &p);
            EXPECT_EQ(whole, parts) << "blend " << int(b) << " tint alpha " << int(tint.a);
        }
}

// Unscaled rows (texel for pixel, as sprites and text drawn at their size are) take a short
// path that blends runs of texels four at a time. It must give the per-pixel arithmetic's
// bytes: nearest texel, the tint multiplied in (rounded a*b/255), SDL's blend equations.
TEST(RasterTexelRuns, UnscaledRowsMatchThePerPixelArithmetic) {
    const std::vector<RGBA8> backdrop = Backdrop();
    const std::vector<RGBA8> sheet = Sheet(30, 26, false);
    auto mul8 = [](int a, int b) {
        int t = a * b + 128;
        return (t + (t >> 8)) >> 8;
    };
    struct Look {
        const char* name;
        SDL_Color tint;
        BlendMode blend;
    };
    const Look looks[] = {{"plain", {255, 255, 255, 255}, BlendMode::Alpha},
                          {"tinted", {200, 120, 60, 255}, BlendMode::Alpha},
                          {"faded", {255, 255, 255, 130}, BlendMode::Alpha},
                          {"additive", {255, 200, 255, 180}, BlendMode::Additive}};
    const SDL_Rect clips[] = {{0, 0, -1, -1}, {14, 0, W, H}, {0, 0, 30, H}, {0, 12, W, H}, {0, 0, W, 25}};
    // 28 x 22 pixels at whole-pixel places (texel centres), one reaching past the target's
    // left and top edges; both flips.
    const float places[][2] = {{5, 4}, {-9, -6}, {40, 30}};
    for (const Look& look : looks)
        for (const SDL_Rect& clip : clips)
            for (const auto& at : places)
                for (int flip = 0; flip < 4; ++flip) {
                    SCOPED_TRACE(testing::Message() << look.name << " clip " << clip.x << "," << clip.y << "," << clip.w
                                                    << "," << clip.h << " at " << at[0] << "," << at[1] << " flip " << flip);
                    const float x0 = at[0], y0 = at[1], x1 = x0 + 28, y1 = y0 + 22;
                    const float u0 = 1.0f / 30, v0 = 2.0f / 26, u1 = 29.0f / 30, v1 = 24.0f / 26;
                    Draw d = Quad("", x0, y0, x1, y1, flip & 1 ? u1 : u0, flip & 2 ? v1 : v0, flip & 1 ? u0 : u1,
                                  flip & 2 ? v0 : v1, look.tint);
                    d.linear = false;
                    d.blend = look.blend;
                    d.clip = clip;
                    std::vector<RGBA8> got = backdrop;
                    Render(d, got, nullptr);
                    std::vector<RGBA8> want = backdrop;
                    for (int y = 0; y < H; ++y)
                        for (int x = 0; x < W; ++x) {
                            if (x < x0 || x >= x1 || y < y0 || y >= y1) continue;
                            if (clip.w >= 0 && (x < clip.x || x >= clip.x + clip.w || y < clip.y || y >= clip.y + clip.h))
                                continue;
                            const int tx = flip & 1 ? 28 - (x - int(x0)) : 1 + (x - int(x0));
                            const int ty = flip & 2 ? 23 - (y - int(y0)) : 2 + (y - int(y0));
                            const RGBA8 t = sheet[size_t(ty) * 30 + tx];
                            const int r = mul8(t.r, look.tint.r), g = mul8(t.g, look.tint.g), b = mul8(t.b, look.tint.b),
                                      a = mul8(t.a, look.tint.a);
                            RGBA8& o = want[size_t(y) * W + x];
                            if (look.blend == BlendMode::Additive) {
                                o = {uint8_t(std::min(255, o.r + mul8(r, a))), uint8_t(std::min(255, o.g + mul8(g, a))),
                                     uint8_t(std::min(255, o.b + mul8(b, a))), o.a};
                            } else if (a == 255) {
                                o = {uint8_t(r), uint8_t(g), uint8_t(b), 255};
                            } else if (a > 0) {
                                o = {uint8_t(mul8(r, a) + mul8(o.r, 255 - a)), uint8_t(mul8(g, a) + mul8(o.g, 255 - a)),
                                     uint8_t(mul8(b, a) + mul8(o.b, 255 - a)), uint8_t(a + mul8(o.a, 255 - a))};
                            }
                        }
                    int differing = 0;
                    for (size_t i = 0; i < got.size(); ++i) differing += !(got[i] == want[i]);
                    ASSERT_EQ(differing, 0);
                }
}
