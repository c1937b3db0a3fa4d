// Partial redraw: a frame on the CPU frame surface is drawn again only around the draws that
// changed since the frame before. Every frame must hold exactly the bytes of a whole redraw,
// so each scenario is drawn on two displays, one redrawing in part and one always whole, and
// compared frame by frame; the renderer's own check (each partial frame drawn whole again and
// compared) must find no difference either.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "engine/platform/display.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

constexpr int W = 96, H = 120;

std::unique_ptr<Texture> Sheet(int w, int h, uint8_t shade, FilterMode f = FilterMode::Linear) {
    auto t = std::make_unique<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            uint8_t a = border ? 0 : (y % 7 == 0 ? 120 : 255);
            t->SetPixel32(x, y, {uint8_t(x * 255 / w + shade), uint8_t(y * 255 / h), uint8_t((x * 5 + y * 11) & 255), a});
        }
    t->Upload();
    t->setFilterMode(f);
    return t;
}

// The draws of frame n of a scene (a little of it changes from frame to frame).
using Scene = std::function<void(Renderer&, int frame)>;

struct Pair {
    OffscreenDisplay part{W, H}, whole{W, H};
    Pair() {
        part.renderer().SetVerifyPartialRedraw(true);
        whole.renderer().SetPartialRedraw(false);
    }
    // Draws `frames` frames on both; returns how many were drawn in part.
    int Run(const Scene& scene, int frames) {
        int partial = 0;
        for (int f = 0; f < frames; ++f) {
            for (OffscreenDisplay* d : {&part, &whole}) {
                Renderer& r = d->renderer();
                r.BeginFrame(RColor(0.2f, 0.3f, 0.4f, 1));
                r.SetCamera(Camera::PixelCamera(W, H));
                scene(r, f);
                r.EndFrame();
            }
            partial += part.renderer().lastFramePartial();
            const std::vector<RGBA8> a = part.ReadFrame(), b = whole.ReadFrame();
            int differing = 0;
            for (size_t i = 0; i < a.size(); ++i) differing += !(a[i] == b[i]);
            EXPECT_EQ(differing, 0) << "frame " << f;
        }
        EXPECT_EQ(part.renderer().partialRedrawMismatches(), 0);
        return partial;
    }
};

DrawParams At(float x, float y, RColor c = RColor::White(), int order = 0, BlendMode b = BlendMode::Alpha) {
    DrawParams p;
    p.transform = RMat::Translate(x, y);
    p.color = c;
    p.orderInLayer = order;
    p.blend = b;
    return p;
}

}  // namespace

TEST(PartialRedraw, FramesMatchWholeRedrawsWhateverChanges) {
    auto big = Sheet(40, 30, 0), small = Sheet(12, 10, 60), point = Sheet(16, 16, 30, FilterMode::Point);
    const Sprite backdrop = Sprite::Create(big.get(), {0, 0, 40, 30}, {0, 0}, 40.0f / W);
    const Sprite icon = Sprite::Create(small.get(), {0, 0, 12, 10}, {0.5f, 0.5f}, 1);
    const Sprite copy = Sprite::Create(point.get(), {0, 0, 16, 16}, {0, 0}, 1);  // texel for pixel: SDL's copy
    struct Case {
        const char* name;
        Scene scene;
        bool expectPartial;
    };
    const Case cases[] = {
        {"a sprite moving by fractions of a pixel over a stretched backdrop",
         [&](Renderer& r, int f) {
             r.DrawSprite(backdrop, At(0, 0));
             r.DrawSprite(icon, At(20.3f + 0.37f * f, 30.6f + 0.21f * f, RColor::White(), 1));
             r.DrawSprite(icon, At(70, 90, RColor(1, 0.8f, 0.6f, 0.7f), 2));
         },
         true},
        {"a tint and an opacity changing, a sprite flipping and turning",
         [&](Renderer& r, int f) {
             r.DrawSprite(backdrop, At(0, 0));
             r.DrawSprite(icon, At(30, 40, RColor(1, 0.1f * (f % 10), 0.5f, 0.4f + 0.05f * (f % 12)), 1), f % 2 == 0, f % 3 == 0);
             DrawParams turned = At(60, 70);
             turned.transform = RMat::TRS({60, 70}, 7.0f * f, {1.3f, 0.9f});
             r.DrawSprite(icon, turned);
         },
         true},
        {"draws coming and going, sorted among unchanged ones",
         [&](Renderer& r, int f) {
             r.DrawSprite(backdrop, At(0, 0));
             for (int k = 0; k < 6; ++k)
                 if ((f + k) % 3 != 0) r.DrawSprite(icon, At(10.0f + 14 * k, 20.0f + 9 * k, RColor::White(), k % 3));
             r.DrawRect({5, 100, 30, 8}, At(0, 0, RColor(0, 1, 0, 0.5f), 3));
         },
         true},
        {"clipped draws, a clip that moves, texel-for-pixel copies and additive light",
         [&](Renderer& r, int f) {
             r.DrawSprite(backdrop, At(0, 0));
             r.PushClipRect({10.0f + f % 5, 12, 50, 40});
             r.DrawSprite(backdrop, At(-8.5f, -3.25f, RColor(0.9f, 0.9f, 1, 0.8f), 1));
             r.PopClipRect();
             r.DrawSprite(copy, At(float(4 + (f / 3) % 4), 60, RColor::White(), 2));
             r.DrawSprite(copy, At(70, 10, RColor::White(), 2));
             r.DrawSprite(icon, At(48, 80 + 0.5f * f, RColor(1, 1, 1, 0.6f), 3, BlendMode::Additive));
         },
         true},
        {"nothing changes",
         [&](Renderer& r, int) {
             r.DrawSprite(backdrop, At(0, 0));
             r.DrawSprite(icon, At(40, 50, RColor::White(), 1));
         },
         true},
        {"the whole picture moves",
         [&](Renderer& r, int f) {
             DrawParams p;
             r.DrawTexture(big.get(), {0.7f * f - 3, 0, W + 6, H}, {0, 0, 1, 1}, p);
             r.DrawSprite(icon, At(40, 50, RColor::White(), 1));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        const int partial = pair.Run(c.scene, 12);
        if (c.expectPartial)
            EXPECT_GE(partial, 10);
        else
            EXPECT_EQ(partial, 0);
    }
}

TEST(PartialRedraw, AnUnchangedFrameDrawsNothingAndASmallChangeLittle) {
    auto big = Sheet(40, 30, 0), small = Sheet(12, 10, 60);
    const Sprite backdrop = Sprite::Create(big.get(), {0, 0, 40, 30}, {0, 0}, 40.0f / W);
    const Sprite icon = Sprite::Create(small.get(), {0, 0, 12, 10}, {0.5f, 0.5f}, 1);
    OffscreenDisplay d(W, H);
    Renderer& r = d.renderer();
    auto frame = [&](float x) {
        r.BeginFrame(RColor::Black());
        r.SetCamera(Camera::PixelCamera(W, H));
        r.DrawSprite(backdrop, At(0, 0));
        r.DrawSprite(icon, At(x, 40, RColor::White(), 1));
        r.EndFrame();
    };
    frame(30);
    EXPECT_FALSE(r.lastFramePartial());  // nothing to compare with yet
    EXPECT_EQ(r.lastRedrawnPixels(), W * H);
    frame(30);
    EXPECT_TRUE(r.lastFramePartial());
    EXPECT_EQ(r.lastRedrawnPixels(), 0);
    frame(31);
    EXPECT_TRUE(r.lastFramePartial());
    EXPECT_GT(r.lastRedrawnPixels(), 0);
    EXPECT_LE(r.lastRedrawnPixels(), 17 * 14);  // the old and the new place, a pixel round
    r.SetPartialRedraw(false);
    frame(31);
    EXPECT_FALSE(r.lastFramePartial());
    EXPECT_EQ(r.lastRedrawnPixels(), 0) << "not counted when drawn as submitted";
}

// Whatever makes the recorded draws land early (a read of the surface mid-frame, a texture
// changed or destroyed while its draws wait) gives the bytes of drawing everything at once.
TEST(PartialRedraw, DrawsLandEarlyWhenTheFrameIsReadOrATextureChanges) {
    struct Case {
        const char* name;
        std::function<void(Renderer&, Display&, std::unique_ptr<Texture>&, const Sprite&)> midFrame;
    };
    const Case cases[] = {
        {"the surface read mid-frame", [](Renderer&, Display& d, auto&, const Sprite&) { (void)d.ReadPixel(3, 3); }},
        {"the renderer's pixels read mid-frame", [](Renderer& r, Display&, auto&, const Sprite&) { (void)r.ReadPixels(); }},
        {"the texture uploaded again after its draw",
         [](Renderer&, Display&, std::unique_ptr<Texture>& t, const Sprite&) {
             t->Fill(RColor(1, 0, 0, 1));
             t->Upload();
         }},
        {"the texture destroyed after its draw",
         [](Renderer&, Display&, std::unique_ptr<Texture>& t, const Sprite&) { t.reset(); }},
        {"a texture SDL copies destroyed after its draw",
         [](Renderer& r, Display&, std::unique_ptr<Texture>&, const Sprite&) {
             auto plain = Sheet(16, 12, 90, FilterMode::Point);
             r.DrawSprite(Sprite::Create(plain.get(), {0, 0, 16, 12}, {0, 0}, 1), At(60, 70, RColor::White(), 2));
             r.Flush();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RGBA8> pictures[2];
        for (int k = 0; k < 2; ++k) {
            OffscreenDisplay d(W, H);
            Renderer& r = d.renderer();
            r.SetPartialRedraw(k == 0);
            std::unique_ptr<Texture> tex = Sheet(20, 20, 10);
            const Sprite s = Sprite::Create(tex.get(), {0, 0, 20, 20}, {0, 0}, 0.5f);
            for (int frame = 0; frame < 3; ++frame) {
                if (!tex) tex = Sheet(20, 20, 10);
                const Sprite sp = Sprite::Create(tex.get(), {0, 0, 20, 20}, {0, 0}, 0.5f);
                r.BeginFrame(RColor::Black());
                r.SetCamera(Camera::PixelCamera(W, H));
                r.DrawSprite(sp, At(1.5f, 2.5f));
                r.Flush();
                if (frame == 1) c.midFrame(r, d, tex, sp);
                r.DrawRect({30, 30, 20, 20}, At(0, 0, RColor(0, 0, 1, 0.5f), 1));
                r.EndFrame();
                pictures[k] = d.ReadFrame();
                (void)s;
            }
        }
        EXPECT_EQ(pictures[0], pictures[1]);
    }
}

// The game itself: the home screen from its first start (the login bonus popup opening over
// it, the character breathing), then every tab of the menu bar opened by touches. Every frame
// drawn in part is checked against a whole redraw by the renderer.
TEST(PartialRedraw, TheHomeScreenDrawsTheSameInPart) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("partial-redraw-home-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunnerOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.frames = 100000;
    options.firstScene = "Home";
    // Close the popup, then the menu bar's tabs one after another (docs/home_scene.md's
    // tap points, which shift with the tab selected): shop, equipment, guild, skills,
    // settings and the guild again.
    const std::pair<float, float> taps[] = {{590, 128}, {118, 1076}, {238, 1076}, {332, 1076},
                                            {428, 1076}, {548, 1076}, {308, 1076}};
    for (int k = 0; k < 7; ++k) options.taps.push_back({taps[k].first, taps[k].second, 900 + 60 * k});
    constexpr int kFrames = 1340;
    int partial = 0, frames = 0;
    {
        GameRunner runner(options);
        runner.Start();
        Renderer& r = runner.display().renderer();
        r.SetVerifyPartialRedraw(true);
        for (; frames < kFrames && runner.Step(); ++frames) partial += r.lastFramePartial();
        EXPECT_EQ(r.partialRedrawMismatches(), 0);
        runner.Finish();
    }
    fs::remove_all(dir);
    EXPECT_EQ(frames, kFrames);
    EXPECT_GT(partial, 800) << "most idle frames are drawn in part";
}

// Draws hidden by later ones are not drawn where they are hidden: large opaque quads (fills,
// opaque texels at a tint of full alpha, quads drawn without blending) cut what lies beneath.
// Each layered scene gives the bytes of drawing every draw in full.
TEST(PartialRedraw, HiddenPartsAreSkippedWithoutChangingThePicture) {
    // Rows 0-9 transparent, 10-13 soft, the rest opaque (a strip of hills), a column of
    // half-transparent texels at x 20.
    auto strip = std::make_unique<Texture>(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const int row = 39 - y;  // from the top
            uint8_t a = row < 10 ? 0 : row < 14 ? uint8_t(60 * (row - 9)) : 255;
            if (x == 20 && row > 30) a = 128;
            strip->SetPixel32(x, y, {uint8_t(x * 5), uint8_t(100 + row), uint8_t(200 - x), a});
        }
    strip->Upload();
    auto sky = Sheet(30, 60, 40);
    struct Case {
        const char* name;
        Scene scene;
    };
    const Case cases[] = {
        {"a sky behind three overlapping strips, moving",
         [&](Renderer& r, int f) {
             DrawParams p;
             r.DrawTexture(sky.get(), {-2, -3, W + 4, H + 6}, {0, 0, 1, 1}, p);
             for (int k = 0; k < 3; ++k) {
                 p.orderInLayer = k + 1;
                 const float y = 50.0f - 18 * k, x = -0.37f * f * (k + 1);
                 r.DrawTexture(strip.get(), {x, y - 20, W * 1.5f, 60}, {0, 0, 1, 1}, p);
                 r.DrawTexture(strip.get(), {x + W * 1.5f, y - 20, W * 1.5f, 60}, {0, 0, 1, 1}, p);
             }
         }},
        {"opaque fills and a quad without blending over sprites",
         [&](Renderer& r, int f) {
             auto icon = Sprite::Create(sky.get(), {0, 0, 30, 60}, {0.5f, 0.5f}, 1);
             for (int k = 0; k < 8; ++k) r.DrawSprite(icon, At(10.0f + 11 * k, 20.0f + 12 * k + 0.3f * f, RColor::White(), k));
             r.DrawRect({0, 0, W, 55.5f + f}, At(0, 0, RColor(0.2f, 0.4f, 0.1f, 1), 10));
             r.DrawRect({30.5f, 0, 30, H}, At(0, 0, RColor(0.9f, 0.4f, 0.1f, 0.99f), 11));  // not opaque: hides nothing
             DrawParams none;
             none.blend = BlendMode::None;
             none.orderInLayer = 12;
             none.color = RColor(1, 1, 1, 0.5f);
             r.DrawTexture(strip.get(), {50, 60 - 0.5f * f, 40, 50}, {0, 0, 1, 1}, none);
         }},
        {"covers under a clip, a tinted strip and a faded one",
         [&](Renderer& r, int f) {
             DrawParams p;
             r.DrawTexture(sky.get(), {0, 0, W, H}, {0, 0, 1, 1}, p);
             r.PushClipRect({10, static_cast<float>(10 + f), 60, 70});
             p.orderInLayer = 1;
             p.color = RColor(0.6f, 0.8f, 1, 1);
             r.DrawTexture(strip.get(), {0, 0, W, H}, {0, 0, 1, 1}, p);
             r.PopClipRect();
             p.orderInLayer = 2;
             p.color = RColor(1, 1, 1, 0.95f);
             r.DrawTexture(strip.get(), {20, 40, 70, 70}, {0, 0, 1, 1}, p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        pair.Run(c.scene, 8);
    }
}
