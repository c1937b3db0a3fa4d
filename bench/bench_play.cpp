// The play scene, headless (offscreen 640 x 1136, our software rasteriser, virtual clock at 60
// frames per second), through the game runner started on "Play" (the scene alone, as --scene Play
// starts it) for the first area that is not the tutorial, in daily mode.
//
// BM_PlayFrame: frames of a running stage (the player running through it on its own, enemies,
// weapons, the display), drawing included. "draw_ms" redraws the same frame alone (the frame
// renderers into the offscreen surface), "game_ms" is the frame less that: what the game's own
// updates, physics and routines cost.
//
// BM_PlayStageSetup/first: from the runner's request for the "Play" scene to the first playable
// frame (the stage running, the start wait over, the view unlocked, the player free): the master
// tables, the save, the scene's build from its layouts and templates and the first stage.
// BM_PlayStageSetup/next: from the result's close on a cleared stage (the request for the next
// stage) through the fade to its first playable frame. Both count their frames: the set-up waits
// a frame after locking, a frame after the display, the generation's own frames, a frame after
// it, then 0.5 s of real time, and the next stage starts behind the fade (0.2 s). "work_ms" is
// the total less those frames at the running stage's idle frame cost ("idle_frame_ms", measured
// right after): what the set-up costs beyond drawing the frames it waits. With draw:0 (run last,
// on the next boss stage) the runner draws nothing any more: the total is the set-up's own work.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_runner.h"
#include "engine/core/engine.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"
#include "models/app_model.h"
#include "play/play_presenter.h"
#include "play/player_action.h"
#include "play/scene/play_view.h"
#include "play/scene/result_popup.h"
#include "shell/scene_loader.h"
#include "stage/play_stage.h"

namespace {

namespace fs = std::filesystem;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool StageRunning() {
    if (!PlayPresenter::ExistInstance() || SceneLoader::Instance()->IsLoading()) return false;
    PlayPresenter& p = *PlayPresenter::Instance();
    return p.flow().IsRunning() && !p.IsPause() && p.playView && !p.playView->IsLocked() && p.player() &&
           !p.player()->IsPause;
}

// One runner for the whole program: the interface's drawer is installed once per process, so a
// second runner would draw the world alone.
struct PlayRun {
    std::string dir;
    std::unique_ptr<GameRunner> runner;
    double firstMs = 0;
    int firstFrames = 0;

    PlayRun() {
        dir = (fs::temp_directory_path() / ("bench-play-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        RunnerOptions options;
        options.headless = true;
        options.dataDir = dir;
        options.frames = 1000000;
        options.firstScene = "Play";
        options.clock = "2026-12-29T09:00:00";
        options.timeZone = "UTC";
        // The run the scene started alone plays: the first area past the tutorial, daily.
        AppModel::Instance().StartArea(2, AppDef::AdBuff::None, AppDef::RunMode::Daily);
        const double t0 = NowMs();
        runner = std::make_unique<GameRunner>(options);
        runner->Start();
        for (int i = 0; i < 3000 && !StageRunning(); ++i) {
            runner->Step();
            ++firstFrames;
        }
        firstMs = NowMs() - t0;
    }
    ~PlayRun() {
        runner->Finish();
        runner.reset();
        fs::remove_all(dir);
    }
    double FrameMs(int frames) {
        const double t0 = NowMs();
        for (int i = 0; i < frames; ++i) runner->Step();
        return (NowMs() - t0) / frames;
    }
    // The frame drawn again as the runner draws it.
    double DrawMs(int times) {
        engine::Renderer& r = runner->display().renderer();
        const double t0 = NowMs();
        for (int i = 0; i < times; ++i) {
            r.BeginFrame(engine::RColor::Black());
            engine::FrameRenderers::DrawAll(r);
            r.EndFrame();
        }
        return (NowMs() - t0) / times;
    }
    static PlayRun& Get() {
        static PlayRun run;
        return run;
    }
};

void BM_PlayFrame(benchmark::State& state) {
    PlayRun& run = PlayRun::Get();
    if (!StageRunning()) {
        state.SkipWithError("the stage never ran");
        return;
    }
    double frames = 0, draws = 0;
    int n = 0;
    for (auto _ : state) {
        const double f = run.FrameMs(30);
        state.SetIterationTime(f / 1000.0);
        frames += f;
        draws += run.DrawMs(3);
        ++n;
        if (!StageRunning()) {
            state.SkipWithError("the stage ended while measured");
            break;
        }
    }
    state.counters["frame_ms"] = frames / n;
    state.counters["draw_ms"] = draws / n;
    state.counters["game_ms"] = (frames - draws) / n;
}
BENCHMARK(BM_PlayFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayStageSetup(benchmark::State& state) {
    PlayRun& run = PlayRun::Get();
    const bool first = state.range(0) == 0;
    // draw:0 (the last run): the runner's drawing is switched off for good, leaving what the
    // set-up itself costs over its frames.
    if (state.range(1) == 0) engine::Engine::Current().hooks().render.Clear();
    double sumTotal = 0, sumFrames = 0, sumIdle = 0, sumWork = 0, sumGenCpu = 0, sumGenFrames = 0;
    for (auto _ : state) {
        double total = 0;
        int frames = 0;
        if (first) {
            total = run.firstMs;
            frames = run.firstFrames;
        } else {
            PlayPresenter& p = *PlayPresenter::Instance();
            if (!StageRunning() || !p.ExistsNextStage()) {
                state.SkipWithError("no stage to clear");
                break;
            }
            p.OnStageClear();
            for (int i = 0; i < 60; ++i) run.runner->Step();  // the result shows
            ResultPopup* result = p.resultPopup.get();
            result->doneAction = ResultPopup::DoneAction::None;
            const int stageBefore = AppModel::Instance().PlayStageNo();
            const double t0 = NowMs();
            result->Hide();  // its close asks for the next stage once the hide has ended
            for (int i = 0; i < 3000 && !(StageRunning() && AppModel::Instance().PlayStageNo() != stageBefore); ++i) {
                run.runner->Step();
                ++frames;
            }
            total = NowMs() - t0;
        }
        if (!StageRunning()) {
            state.SkipWithError("the stage never became playable");
            break;
        }
        const double idle = run.FrameMs(30);
        state.SetIterationTime(total / 1000.0);
        sumTotal += total;
        sumFrames += frames;
        sumIdle += idle;
        sumWork += total - idle * frames;
        if (PlayStage* s = PlayPresenter::Instance()->playStage.get()) {
            sumGenCpu += s->lastGenerateCpuSeconds() * 1000.0;
            sumGenFrames += s->lastGenerateFrames();
        }
    }
    // Means over the iterations.
    using C = benchmark::Counter;
    state.counters["total_ms"] = C(sumTotal, C::kAvgIterations);
    state.counters["frames"] = C(sumFrames, C::kAvgIterations);
    state.counters["idle_frame_ms"] = C(sumIdle, C::kAvgIterations);
    state.counters["work_ms"] = C(sumWork, C::kAvgIterations);
    state.counters["generate_cpu_ms"] = C(sumGenCpu, C::kAvgIterations);
    state.counters["generate_frames"] = C(sumGenFrames, C::kAvgIterations);
}
BENCHMARK(BM_PlayStageSetup)->ArgNames({"next", "draw"})->Args({0, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayStageSetup)->ArgNames({"next", "draw"})->Args({1, 1})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayStageSetup)->ArgNames({"next", "draw"})->Args({1, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
