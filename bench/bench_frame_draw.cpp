// What whole frames cost to draw at 640 x 1136 on the offscreen display (our CPU rasteriser).
//
// BM_HomeIdleFrame: the game runner, headless, started on the home screen and left idle (the
// character breathing, the interface standing): one whole frame, updates and drawing.
//
// BM_PlayLikeFrame: a play frame's world without the play scene's logic: the sky, a deck's
// three-strip background, a generated stage's terrain and 30 moving sprites under a camera
// running at a run's pace, so every world pixel changes every frame. /0 draws nothing (the
// frame loop and the components' own work), /1 draws.
//
// BM_SkyAndStripsFrame: only the sky and the background strips of the same frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "datastore/db_model.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/scene_render/sprite_shape_renderer.h"
#include "models/area_stage_model.h"
#include "models/user_model.h"
#include "screens/home/home_presenter.h"
#include "screens/title/title_presenter.h"
#include "shell/app_time.h"
#include "shell/scene_loader.h"
#include "stage/play_stage.h"
#include "stage/stage_gate.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// /0: the home screen of a player who already started today (no popup), reached from the
// title as the game gets there. /1: the first start of the day, with the login bonus popup
// open over the dimmed home screen.
void BM_HomeIdleFrame(benchmark::State& state) {
    const bool popup = state.range(0) != 0;
    fs::path dir = fs::temp_directory_path() / ("bench-frame-home-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunnerOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.frames = 1 << 30;
    options.firstScene = popup ? "Home" : "Title";
    {
        GameRunner runner(options);
        runner.Start();
        if (popup) {
            for (int i = 0; i < 900; ++i) runner.Step();  // start-up, the popup opened and settled
        } else {
            for (int i = 0; i < 2000; ++i) {
                if (TitlePresenter::ExistInstance() && TitlePresenter::Instance()->LoadProgress() >= 1.0f) break;
                runner.Step();
            }
            UserModel::Instance().ModifyLoginCheck(AppTime::UnixTime());  // already started today
            SceneLoader::Load<HomePresenter>(HomePresenter::SceneName);
            for (int i = 0; i < 240; ++i) runner.Step();  // the switch, its fades and the tab fade
        }
        for (auto _ : state) runner.Step();
        runner.Finish();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HomeIdleFrame)->ArgName("popup")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LoadStageTables() {
    static bool loaded = false;
    if (loaded) return;
    DBModel& db = DBModel::Instance();
    db.dbMAreaCache().ImportText(LoadTemplateText("Database/master_src/dbm_area"));
    db.dbMAreaEnemyCache().ImportText(LoadTemplateText("Database/master_src/dbm_area_enemy"));
    db.dbMAreaDropCache().ImportText(LoadTemplateText("Database/master_src/dbm_area_drop"));
    db.dbMEnemyCache().ImportText(LoadTemplateText("Database/master_src/dbm_enemy"));
    db.dbMEnemyDropCache().ImportText(LoadTemplateText("Database/master_src/dbm_enemy_drop"));
    loaded = true;
}

// The play frame's world drawn by the render system on a 640 x 1136 offscreen display.
struct PlayWorld {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    OffscreenDisplay display{640, 1136};
    GameObject* camera = nullptr;
    std::vector<Transform*> sprites;
    RVec2 lo{0, 0}, hi{0, 0};
    int frame = 0;

    PlayWorld(bool draw, bool stage, int spriteCount) {
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        RenderSystem::Install();
        Renderer& r = display.renderer();
        if (draw)
            engine.hooks().render.Add([&r] {
                r.BeginFrame(RColor::Black());
                FrameRenderers::DrawAll(r);
                r.EndFrame();
            });
        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<CameraComponent>()->SetOrthographicSize(5.68f);
        Instantiate("Prefabs/Weather/weather");
        Instantiate("Prefabs/Backgrounds/bg_meadow");
        if (stage) {
            LoadStageTables();
            GameObject* root = GameObject::Create("Stage");
            auto* ps = root->AddComponent<PlayStage>();
            ps->offset = GameObject::Create("offset", root->transform());
            ps->enterGate = Instantiate("Prefabs/Stages/Common/EnterGate", root->transform())->GetComponent<StageEnterGate>();
            ps->exitGate = Instantiate("Prefabs/Stages/Common/ExitGate", root->transform())->GetComponent<StageExitGate>();
            // The largest normal stage (area 11, stage 4), as the generation benchmark builds it.
            const DBMArea area = *AreaStageModel::Instance().GetMasterArea(11);
            RoutineHandle h = ps->StartRoutine(ps->GenerateStage(nullptr, area, 4, false, 7));
            for (int i = 0; i < 2000 && h.IsRunning(); ++i) engine.Frame();
            // The terrain's extent: the camera sweeps across it.
            lo = {1e9f, 1e9f};
            hi = {-1e9f, -1e9f};
            for (RendererComponent* rc : RenderSystem::renderers())
                if (auto* shape = dynamic_cast<SpriteShapeRenderer*>(rc))
                    for (const Vector2& p : shape->GetWorldOutlinePoints()) {
                        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                    }
            if (lo.x > hi.x) lo = hi = {0, 0};
        }
        auto deck = LoadSpriteDeck("Images/itemIcons");
        for (int i = 0; deck && i < spriteCount; ++i) {
            GameObject* g = GameObject::Create("Sprite");
            auto* s = g->AddComponent<SpriteRenderer>();
            s->SetSprite(deck->sprite(i % deck->count()));
            s->SetSortingOrder(i % 5);
            s->SetFlipX(i % 2 == 0);
            s->SetLit(true);
            sprites.push_back(g->transform());
        }
        Step();
    }
    ~PlayWorld() {
        engine.Reset();
        RenderSystem::Uninstall();
    }
    void Step() {
        // A run's pace, 9 units a second, to and fro across the terrain, a little above its
        // middle; the sprites keep up with the camera and bob.
        const float span = std::max(hi.x - lo.x - 6.0f, 1.0f);
        const float t = std::fmod(0.15f * float(frame), 2.0f * span);
        const float x = lo.x + 3.0f + (t < span ? t : 2.0f * span - t);
        const float y = (lo.y + hi.y) * 0.5f + 1.0f;
        camera->transform()->SetPosition({x, y, -10});
        for (size_t i = 0; i < sprites.size(); ++i) {
            const float sx = x - 2.8f + float((i * 37) % 56) / 10.0f + 0.02f * float(frame % 50);
            const float sy = y - 4.5f + float((i * 53) % 90) / 10.0f + 0.01f * float((frame + int(i)) % 40);
            sprites[i]->SetPosition({sx, sy, 0});
        }
        engine.Frame();
        ++frame;
    }
};

void BM_PlayLikeFrame(benchmark::State& state) {
    PlayWorld world(state.range(0) != 0, true, 30);
    // BENCH_FRAME_PNG=path: a picture of the frame, to see what is drawn.
    const char* out = std::getenv("BENCH_FRAME_PNG");
    if (out && state.range(0) != 0) {
        for (int i = 0; i < 60; ++i) world.Step();
        world.display.SavePNG(out);
    }
    for (auto _ : state) world.Step();
    state.counters["drawn"] = RenderSystem::lastDrawCount();
}
BENCHMARK(BM_PlayLikeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SkyAndStripsFrame(benchmark::State& state) {
    PlayWorld world(true, false, 0);
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_SkyAndStripsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
