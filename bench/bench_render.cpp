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
