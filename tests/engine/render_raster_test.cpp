// The CPU rasteriser's output for the draws a game frame is made of: tinted,
// flipped, scaled and turned sprites over a busy background, in every blend
// mode and both filters. The rasteriser has several fast paths; each must give
// exactly the picture of the plain per-pixel arithmetic, so the whole frame is
// pinned by a digest taken from that arithmetic, and a few pixels are checked
// by hand so a failure says what went wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/platform/display.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// A texture with smooth colour ramps, a transparent border and a soft-alpha
// band, so bilinear weights, transparent skips and partial blends all show.
std::unique_ptr<Texture> Sheet(int w, int h, FilterMode filter) {
    auto t = std::make_unique<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            uint8_t a = border ? 0 : (x > w / 2 && x < w / 2 + 6) ? uint8_t(40 + 30 * (x - w / 2)) : 255;
            t->SetPixel32(x, y, {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t((x * 7 + y * 13) & 255), a});
        }
    t->Upload();
    t->setFilterMode(filter);
    return t;
}

uint64_t Digest(const std::vector<RGBA8>& px) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the bytes
    for (const RGBA8& p : px)
        for (uint8_t b : {p.r, p.g, p.b, p.a}) {
            h ^= b;
            h *= 1099511628211ull;
        }
    return h;
}

struct Frame {
    OffscreenDisplay display{160, 200};
    Renderer& r = display.renderer();
    std::unique_ptr<Texture> linear = Sheet(40, 36, FilterMode::Linear);
    std::unique_ptr<Texture> point = Sheet(24, 20, FilterMode::Point);
    std::unique_ptr<Texture> backdrop = Sheet(16, 16, FilterMode::Linear);

    void Draw() {
        r.BeginFrame(RColor(0.1f, 0.2f, 0.3f, 0.5f));
        r.SetCamera(Camera::PixelCamera(160, 200));
        // A translucent tinted backdrop so blends land on varied colours and alphas.
        DrawParams bg;
        bg.color = RColor(0.9f, 0.7f, 0.8f, 0.6f);
        r.DrawTexture(backdrop.get(), {0, 0, 160, 200}, {0, 0, 1, 1}, bg);
        Sprite ls = Sprite::Create(linear.get(), {0, 0, 40, 36}, {0.5f, 0.5f}, 1);
        Sprite lsub = Sprite::Create(linear.get(), {4, 4, 20, 16}, {0.3f, 0.6f}, 1);
        Sprite ps = Sprite::Create(point.get(), {0, 0, 24, 20}, {0.5f, 0.5f}, 1);
        const float scales[] = {0.6f, 1.0f, 1.7f};
        const float angles[] = {0.0f, 30.0f, 90.0f, 200.0f};
        const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::None};
        int n = 0;
        for (float s : scales)
            for (float a : angles)
                for (BlendMode b : blends) {
                    for (int k = 0; k < 3; ++k, ++n) {
                        DrawParams p;
                        p.blend = b;
                        p.orderInLayer = n;
                        p.color = n % 4 == 0 ? RColor::White() : RColor(0.9f, 0.85f - 0.1f * k, 0.8f, n % 3 ? 1.0f : 0.7f);
                        float x = 12.0f + float((n * 37) % 140) + 0.25f * k, y = 14.0f + float((n * 53) % 175) + 0.4f * k;
                        p.transform = RMat::TRS({x, y}, a, {s, s * (k == 2 ? 1.3f : 1.0f)});
                        const Sprite& sp = k == 0 ? ls : k == 1 ? lsub : ps;
                        r.DrawSprite(sp, p, n % 2 == 0, n % 5 == 0);
                    }
                }
        r.EndFrame();
    }
};

}  // namespace

TEST(RasterFrame, TintedFlippedScaledAndTurnedSpritesKeepTheirExactPicture) {
    Frame f;
    f.Draw();
    std::vector<RGBA8> px = f.display.ReadFrame();
    // The frame really holds the draws (a blank frame has a digest too).
    std::set<uint32_t> colours;
    for (const RGBA8& p : px) colours.insert(uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24);
    EXPECT_GT(colours.size(), 2000u);
    EXPECT_EQ(Digest(px), 4320638009750582681ull) << "the rasterised picture changed";
}

// Plain rectangles (fills, fades) over a varied target: every blend gives SDL's equations,
// byte for byte, at the ends of spans as in their middle.
TEST(RasterFill, PlainRectanglesBlendByTheEquations) {
    auto mul8 = [](int a, int b) {
        int t = a * b + 128;
        return (t + (t >> 8)) >> 8;
    };
    const RGBA8 colours[] = {{200, 100, 50, 0}, {200, 100, 50, 77}, {10, 250, 128, 200}, {255, 255, 255, 255}};
    const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::None};
    for (BlendMode b : blends)
        for (RGBA8 c : colours) {
            SCOPED_TRACE(testing::Message() << "blend " << int(b) << " alpha " << int(c.a));
            OffscreenDisplay d(37, 9);
            Renderer& r = d.renderer();
            auto backdrop = Sheet(37, 9, FilterMode::Point);
            r.BeginFrame(RColor::Black());
            r.SetCamera(Camera::PixelCamera(37, 9));
            DrawParams bg;
            bg.blend = BlendMode::None;
            r.DrawTexture(backdrop.get(), {0, 0, 37, 9}, {0, 0, 1, 1}, bg);
            r.EndFrame();
            const std::vector<RGBA8> before = d.ReadFrame();
            r.BeginFrame(RColor::Black());
            r.SetCamera(Camera::PixelCamera(37, 9));
            r.DrawTexture(backdrop.get(), {0, 0, 37, 9}, {0, 0, 1, 1}, bg);
            DrawParams p;
            p.blend = b;
            p.orderInLayer = 1;
            p.color = RColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
            r.DrawRect({1, 1, 35, 7}, p);  // spans of 35 pixels: blocks of four and a tail
            r.EndFrame();
            const std::vector<RGBA8> after = d.ReadFrame();
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 37; ++x) {
                    const RGBA8 o = before[size_t(y) * 37 + x], got = after[size_t(y) * 37 + x];
                    RGBA8 want = o;
                    if (x >= 1 && x < 36 && y >= 1 && y < 8) {
                        const int a = c.a, ia = 255 - c.a;
                        if (b == BlendMode::None) {
                            want = c;
                        } else if (b == BlendMode::Additive) {
                            want = {uint8_t(std::min(255, o.r + mul8(c.r, a))), uint8_t(std::min(255, o.g + mul8(c.g, a))),
                                    uint8_t(std::min(255, o.b + mul8(c.b, a))), o.a};
                        } else if (a == 255) {
                            want = c;
                        } else if (a > 0) {
                            want = {uint8_t(mul8(c.r, a) + mul8(o.r, ia)), uint8_t(mul8(c.g, a) + mul8(o.g, ia)),
                                    uint8_t(mul8(c.b, a) + mul8(o.b, ia)), uint8_t(a + mul8(o.a, ia))};
                        }
                    }
                    ASSERT_EQ(got, want) << "at " << x << "," << y;
                }
        }
}
