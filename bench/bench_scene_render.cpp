// World frame cost through the rendering components: 300 sprites and 30 short
// world texts under one camera, drawn offscreen at 640x1136.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/display.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/scene_render/text_mesh.h"

using namespace engine;

namespace {

// A 256x256 sheet of 4x4 coloured 64-pixel cells with soft edges (as the drawing benchmark uses).
std::unique_ptr<Texture> MakeSheet() {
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

// 300 sprites (every fifth turned, all moving each frame, lit, over three sorting layers) and
// 30 short texts, one camera at 100 pixels per unit.
void RunFrames(benchmark::State& state, const std::vector<Sprite>& sprites, bool lookAway = false) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    OffscreenDisplay display(640, 1136);
    Renderer& r = display.renderer();
    RenderSettings::SetLightColor({0.9f, 0.85f, 0.8f, 1});

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<CameraComponent>();
    cam->SetOrthographicSize(5.68f);  // 100 pixels per unit
    // Looking away from the scene leaves only the components' and the submission's cost.
    if (lookAway) camObj->transform()->SetPosition({100, 0, -10});

    std::vector<Transform*> moving;
    const char* layers[] = {"Background", "Default", "Foreground"};
    for (int i = 0; i < 300; ++i) {
        GameObject* g = GameObject::Create("Sprite");
        g->transform()->SetLocalScale({0.6f, 0.6f, 1});
        if (i % 5 == 0) g->transform()->SetLocalAngle(float(i));
        auto* s = g->AddComponent<SpriteRenderer>();
        s->SetSprite(sprites[i % sprites.size()]);
        s->SetSortingLayerName(layers[i % 3]);
        s->SetSortingOrder(i % 7);
        s->SetFlipX(i % 2 == 0);
        s->SetLit(true);
        moving.push_back(g->transform());
    }
    for (int i = 0; i < 30; ++i) {
        GameObject* g = GameObject::Create("Label");
        g->transform()->SetPosition({-2.4f + (i % 3) * 2.4f, 5.0f - (i / 3) * 0.4f, 0});
        auto* t = g->AddComponent<TextMesh>();
        t->SetText(i % 2 ? "x" + std::to_string(i * 37) : "Score " + std::to_string(i * 1234));
        t->SetFontSize(24);
        t->SetCharacterSize(0.01f);
        t->SetSortingLayerName("Effect");
    }
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            float x = -3.0f + float((i * 37 + frame) % 600) / 100.0f;
            float y = -5.0f + float((i * 53) % 1000) / 100.0f;
            moving[i]->SetPosition({x, y, 0});
        }
        r.BeginFrame(RColor::Black());
        RenderSystem::DrawCameras(r);
        r.EndFrame();
        ++frame;
    }
    state.counters["drawn"] = RenderSystem::lastDrawCount();
    engine.Reset();
    RenderSettings::Reset();
}

}  // namespace

// 64-pixel sprites: the same pictures as the drawing layer's own frame benchmark, so the
// difference between the two is the components' cost.
static void BM_ComponentFrame300Sprites30Texts(benchmark::State& state) {
    auto sheet = MakeSheet();
    std::vector<Sprite> sprites;
    for (int i = 0; i < 16; ++i)
        sprites.push_back(Sprite::Create(sheet.get(), {float(i % 4) * 64, float(i / 4) * 64, 64, 64}, {0.5f, 0.5f}, 100));
    RunFrames(state, sprites);
}
BENCHMARK(BM_ComponentFrame300Sprites30Texts)->Unit(benchmark::kMillisecond);

// The same scene with the camera turned away: collection, sorting and submission without filling pixels.
static void BM_ComponentFrameOverheadOnly(benchmark::State& state) {
    auto sheet = MakeSheet();
    std::vector<Sprite> sprites;
    for (int i = 0; i < 16; ++i)
        sprites.push_back(Sprite::Create(sheet.get(), {float(i % 4) * 64, float(i / 4) * 64, 64, 64}, {0.5f, 0.5f}, 100));
    RunFrames(state, sprites, true);
}
BENCHMARK(BM_ComponentFrameOverheadOnly)->Unit(benchmark::kMillisecond);

// The game's 96-pixel item icons from their deck (more pixels per sprite).
static void BM_ComponentFrame300DeckIcons30Texts(benchmark::State& state) {
    auto deck = LoadSpriteDeck("Images/itemIcons");
    if (!deck) {
        state.SkipWithError("Images/itemIcons missing");
        return;
    }
    std::vector<Sprite> sprites;
    for (int i = 0; i < deck->count(); ++i) sprites.push_back(deck->sprite(i));
    RunFrames(state, sprites);
}
BENCHMARK(BM_ComponentFrame300DeckIcons30Texts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
