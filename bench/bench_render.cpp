// Offscreen frame cost and text layout cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/display.h"
#include "engine/render/renderer.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

using namespace engine;

namespace {

std::unique_ptr<Texture> MakeSheet() {
    // A 256x256 sheet of 4x4 coloured 64-pixel cells with soft edges.
    auto t = std::make_unique<Texture>(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int cx = x % 64, cy = y % 64;
            bool edge = cx < 4 || cy < 4 || cx > 59 || cy > 59;
            t->SetPixel32(x, y, {uint8_t(x), uint8_t(y), uint8_t(128 + (x ^ y) % 128), uint8_t(edge ? 0 : 255)});
        }
    t->Upload();
    return t;
}

const char* kParagraph =
    "ステージ3をクリアすると新しいエリアが開放されます。Collect coins and treasure chests "
    "to craft stronger equipment! 装備は合成で強化できます。Tap the left or right side of the "
    "screen to jump toward it. 壁に張り付いてからジャンプすると高く跳べます。Good luck, "
    "adventurer. ロープにつかまって進みましょう。";

}  // namespace

static void BM_Frame300Sprites30Texts(benchmark::State& state) {
    OffscreenDisplay display(640, 1136);
    Renderer& r = display.renderer();
    auto sheet = MakeSheet();
    std::vector<Sprite> sprites;
    for (int i = 0; i < 16; ++i)
        sprites.push_back(Sprite::Create(sheet.get(), {float(i % 4) * 64, float(i / 4) * 64, 64, 64}, {0.5f, 0.5f}, 100));
    FontLibrary fonts;
    GlyphAtlas atlas(fonts);
    std::vector<TextLayout> texts;
    TextStyle st;
    st.fontSize = 24;
    for (int i = 0; i < 30; ++i) {
        st.language = i % 2 ? "ja" : "en";
        texts.push_back(LayoutText(atlas, i % 2 ? "コイン " + std::to_string(i * 37) : "Score " + std::to_string(i * 1234), st));
    }
    Camera world(640, 1136, 5.68f);  // 100 px per unit
    Camera ui = Camera::PixelCamera(640, 1136);
    int frame = 0;
    for (auto _ : state) {
        r.BeginFrame(RColor(0.2f, 0.3f, 0.5f));
        r.SetCamera(world);
        for (int i = 0; i < 300; ++i) {
            DrawParams p;
            float x = -3.0f + float((i * 37 + frame) % 600) / 100.0f;
            float y = -5.0f + float((i * 53) % 1000) / 100.0f;
            p.transform = RMat::TRS({x, y}, (i % 5 == 0) ? float(i + frame) : 0.0f, {0.6f, 0.6f});
            p.sortingLayer = i % 3;
            p.orderInLayer = i % 7;
            p.lit = true;
            r.DrawSprite(sprites[i % 16], p, i % 2 == 0);
        }
        r.SetCamera(ui);
        for (int i = 0; i < 30; ++i) {
            DrawParams p;
            p.sortingLayer = 10;
            DrawText(r, atlas, texts[i], RMat::Translate(20.0f + (i % 3) * 200, 1100.0f - (i / 3) * 40), p);
        }
        r.EndFrame();
        ++frame;
    }
}
BENCHMARK(BM_Frame300Sprites30Texts)->Unit(benchmark::kMillisecond);

// 120 sprites of 64 pixels drawn at their size (as moving characters and pick-ups are), over
// a plain frame: /0 at fractions of a pixel (bilinear at one texel per pixel), /1 at whole
// pixels (texel for pixel). Every frame moves them.
static void BM_UnscaledSprites(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    OffscreenDisplay display(640, 1136);
    Renderer& r = display.renderer();
    auto sheet = MakeSheet();
    std::vector<Sprite> sprites;
    for (int i = 0; i < 16; ++i)
        sprites.push_back(Sprite::Create(sheet.get(), {float(i % 4) * 64, float(i / 4) * 64, 64, 64}, {0.5f, 0.5f}, 1));
    Camera ui = Camera::PixelCamera(640, 1136);
    int frame = 0;
    for (auto _ : state) {
        r.BeginFrame(RColor(0.2f, 0.3f, 0.5f));
        r.SetCamera(ui);
        for (int i = 0; i < 120; ++i) {
            DrawParams p;
            float x = 40.0f + float((i * 37 + frame) % 560), y = 40.0f + float((i * 53) % 1050);
            if (!whole) x += 0.37f, y += 0.61f;
            p.transform = RMat::Translate(x, y);
            r.DrawSprite(sprites[i % 16], p, i % 2 == 0);
        }
        r.EndFrame();
        ++frame;
    }
}
BENCHMARK(BM_UnscaledSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The title's picture: a 360 x 640 region of a larger atlas stretched over the whole 640 x 1136
// screen and a 560 x 320 logo drawn a little larger over it, both alpha blended. Standing
// still (`moving` 0) the two quads are sampled once and copied on later frames; moving by a
// fraction of a pixel every frame they are sampled every frame (the rasteriser's stretch).
static void FullScreenStretch(benchmark::State& state, bool moving) {
    OffscreenDisplay display(640, 1136);
    Renderer& r = display.renderer();
    auto atlas = std::make_unique<Texture>(928, 968);
    for (int y = 0; y < 968; ++y)
        for (int x = 0; x < 928; ++x) {
            bool logo = x >= 366 && y >= 326 && y < 646;
            uint8_t a = logo ? uint8_t(((x / 40 + y / 40) % 2) ? 255 : ((x * 7 + y) % 200)) : 255;
            atlas->SetPixel32(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), a});
        }
    atlas->Upload();
    const RRect bgUv{2.0f / 928, 326.0f / 968, 360.0f / 928, 640.0f / 968};
    const RRect logoUv{366.0f / 928, 2.0f / 968, 560.0f / 928, 320.0f / 968};
    int frame = 0;
    for (auto _ : state) {
        const float nudge = moving ? float(frame % 8) / 64.0f : 0.0f;
        r.BeginFrame(RColor::Black());
        r.SetCamera(Camera::PixelCamera(640, 1136));
        DrawParams p;
        r.DrawTexture(atlas.get(), {nudge, 0, 640, 1136}, bgUv, p);
        p.orderInLayer = 1;
        r.DrawTexture(atlas.get(), {30.4f + nudge, 675, 579.2f, 331}, logoUv, p);
        r.EndFrame();
        ++frame;
    }
    state.counters["copied"] = r.resampledDraws();
}
static void BM_FullScreenStretchedSprite(benchmark::State& state) { FullScreenStretch(state, false); }
static void BM_FullScreenStretchedSpriteMoving(benchmark::State& state) { FullScreenStretch(state, true); }
BENCHMARK(BM_FullScreenStretchedSprite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenStretchedSpriteMoving)->Unit(benchmark::kMillisecond);

static void BM_LayoutMixedParagraph(benchmark::State& state) {
    FontLibrary fonts;
    GlyphAtlas atlas(fonts);
    TextStyle st;
    st.language = "ja";
    st.fontSize = 28;
    st.wrapWidth = 560;
    std::u32string text = DecodeUtf8(kParagraph);
    text.resize(std::min<size_t>(text.size(), 200));
    LayoutText(atlas, text, st);  // glyphs cached from here on
    for (auto _ : state) {
        TextLayout L = LayoutText(atlas, text, st);
        benchmark::DoNotOptimize(L.quads.data());
    }
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_LayoutMixedParagraph)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
