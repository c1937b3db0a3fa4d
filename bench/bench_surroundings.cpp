// The stage's surroundings: the sky and the background's work in one frame, growing one plant,
// and a path search on a graph of 1,000 points.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_system.h"
#include "shell/xo_random.h"
#include "stage/path_finder.h"
#include "stage/plant.h"
#include "stage/stage_background.h"
#include "stage/weather.h"

using namespace engine;

namespace {

GameObject* MainCamera() {
    GameObject* g = GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    g->transform()->SetPosition({0, 0, -5});
    g->AddComponent<CameraComponent>()->SetOrthographicSize(4.5f);
    return g;
}

// One frame of the sky and a deck's background while the camera runs: the background's three
// layers follow the camera and wrap, the sky cross-fades (a fade is the sky's busiest frame).
// Nothing is drawn: this is the components' own work plus the frame loop around them.
void BM_SkyAndBackgroundFrame(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    GameObject* cam = MainCamera();
    auto* weather = Instantiate("Prefabs/Weather/weather")->GetComponent<Weather>();
    Instantiate("Prefabs/Backgrounds/bg_meadow");
    engine.Frame();
    float x = 0;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 120 == 0) weather->FadeWeather(WeatherInfo::WeatherType::Sunny, frames / 120 % 3, 2.0f);
        x += 0.15f;  // a run's pace: 9 units a second
        cam->transform()->SetPosition({x, 2.0f, -5});
        engine.Frame();
    }
    engine.Reset();
}
BENCHMARK(BM_SkyAndBackgroundFrame)->Unit(benchmark::kMicrosecond);

// The same frame loop with only the camera moving: the loop's own share of the figure above.
void BM_EmptyFrameWithCamera(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    GameObject* cam = MainCamera();
    engine.Frame();
    float x = 0;
    for (auto _ : state) {
        x += 0.15f;
        cam->transform()->SetPosition({x, 2.0f, -5});
        engine.Frame();
    }
    engine.Reset();
}
BENCHMARK(BM_EmptyFrameWithCamera)->Unit(benchmark::kMicrosecond);

// For comparison, the same frame drawn at 640 x 1136 on the offscreen display: the sky's two
// full-screen pictures and the background's strips filled by the software rasteriser.
void BM_SkyAndBackgroundFrameDrawn(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    OffscreenDisplay display{640, 1136};
    RenderSystem::Install();
    Renderer& r = display.renderer();
    engine.hooks().render.Add([&r] {
        r.BeginFrame(RColor::Black());
        FrameRenderers::DrawAll(r);
        r.EndFrame();
    });
    GameObject* cam = MainCamera();
    if (state.range(0) & 1) Instantiate("Prefabs/Weather/weather");
    if (state.range(0) & 2) Instantiate("Prefabs/Backgrounds/bg_meadow");
    engine.Frame();
    float x = 0;
    for (auto _ : state) {
        x += 0.15f;
        cam->transform()->SetPosition({x, 2.0f, -5});
        engine.Frame();
    }
    engine.Reset();
    RenderSystem::Uninstall();
}
BENCHMARK(BM_SkyAndBackgroundFrameDrawn)->Arg(3)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// Growing one plant of the shipped fern: string, bones (objects made and the old ones destroyed)
// and the skinned mesh.
void BM_GrowPlant(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    GameObject* g = Instantiate("Prefabs/Plants/plant_fern");
    auto* plant = g->GetComponent<Plant>();
    plant->randomSeed = 20261229;
    engine.Frame();
    int vertices = 0, bones = 0;
    for (auto _ : state) {
        plant->GeneratePlant();
        vertices = plant->plantMesh->vertexCount();
        bones = static_cast<int>(plant->nodes().size());
    }
    state.counters["vertices"] = vertices;
    state.counters["bones"] = bones;
    engine.Reset();
}
BENCHMARK(BM_GrowPlant)->Unit(benchmark::kMicrosecond);

// A search across a 40 x 25 grid of points linked to their four neighbours, corner to corner,
// with a band of closed points to walk round.
void BM_PathSearch1000Points(benchmark::State& state) {
    using namespace Libs::PathFinder;
    constexpr int cols = 40, rows = 25;
    std::vector<std::unique_ptr<PathPoint>> points;
    std::vector<PathPoint*> list;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            points.push_back(std::make_unique<PathPoint>(y * cols + x, static_cast<float>(x), static_cast<float>(y)));
            list.push_back(points.back().get());
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            PathPoint* p = list[static_cast<size_t>(y * cols + x)];
            if (x + 1 < cols) p->AddCrossLink(list[static_cast<size_t>(y * cols + x + 1)]);
            if (y + 1 < rows) p->AddCrossLink(list[static_cast<size_t>((y + 1) * cols + x)]);
        }
    for (int y = 3; y < rows; ++y) list[static_cast<size_t>(y * cols + cols / 2)]->m_IsClose = true;
    PathFinderAStar finder;
    finder.Prepare(list);
    size_t length = 0;
    for (auto _ : state) {
        float cost = 0;
        auto path = finder.FindPath(list.front(), list.back(), 1000, {}, cost);
        length = path ? path->size() : 0;
        benchmark::DoNotOptimize(cost);
    }
    state.counters["path_points"] = static_cast<double>(length);
}
BENCHMARK(BM_PathSearch1000Points)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
