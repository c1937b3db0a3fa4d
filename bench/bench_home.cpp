// The home screen, headless (offscreen 640 x 1136, virtual clock at 60 frames per second).
//
// BM_HomeSwitchToFirstTouch: the game runner booted to the title's touch screen, then a switch to
// "Home" asked of the scene loader; timed until the first frame whose home view takes a touch (the
// loader idle, the view unlocked, no tab fade). The player has already started once today, so no
// start-up popup holds the view. The fades (0.2 s in, 0.2 s out, the first tab fade of 0.2 s) are
// a fixed number of frames on the virtual clock; "work_ms" is the total less those frames at the
// idle home screen's own frame cost ("idle_frame_ms", measured right after), i.e. what the switch
// costs beyond drawing the fade.
//
// BM_HomeTabSwitchFrame: frames of a tab switch (the fade and, for the equipment page, the camera
// zoom) beside idle frames of the same screen, with drawing (draw:1) and without it (draw:0, the
// runner's render hook removed: what a switch frame costs beyond drawing). With drawing,
// "beyond_idle_ms" is what the switch frame adds to an idle frame (two pages drawn at once).
//
// Both switch figures are also given without drawing (draw:0).
//
// BM_HomeRefreshTick: one 10-second refresh tick of the presenter (stamina, loot box polling,
// craft badge, time bonus), called directly.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "engine/core/engine.h"
#include "models/user_model.h"
#include "screens/home/home_presenter.h"
#include "screens/title/title_presenter.h"
#include "shell/app_time.h"
#include "shell/scene_loader.h"

namespace {

namespace fs = std::filesystem;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string ScratchDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string("bench-home-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

bool HomeTakesTouch() {
    if (!HomePresenter::ExistInstance() || SceneLoader::Instance()->IsLoading()) return false;
    HomePresenter& p = *HomePresenter::Instance();
    HomeView* view = p.homeView.get();
    return p.IsStartupDone() && view && !view->IsLocked() && !view->IsTabFadeNow();
}

// A runner on the home screen, reached from the title the way the game gets there.
struct HomeRun {
    std::string dir;
    RunnerOptions options;
    std::unique_ptr<GameRunner> runner;
    double switchMs = 0;
    int switchFrames = 0;

    // Without `draw` the frames skip their drawing (the runner's render hook is removed).
    HomeRun(const char* name, bool draw) : dir(ScratchDir(name)) {
        options.headless = true;
        options.dataDir = dir;
        options.frames = 100000;
        runner = std::make_unique<GameRunner>(options);
        runner->Start();
        if (!draw) engine::Engine::Current().hooks().render.Clear();
    }
    ~HomeRun() {
        runner->Finish();
        fs::remove_all(dir);
    }
    bool ToTitleReady() {
        for (int i = 0; i < 2000; ++i) {
            if (TitlePresenter::ExistInstance() && TitlePresenter::Instance()->LoadProgress() >= 1.0f) return true;
            if (!runner->Step()) return false;
        }
        return false;
    }
    bool SwitchHome() {
        UserModel::Instance().ModifyLoginCheck(AppTime::UnixTime());  // already started today
        const double t0 = NowMs();
        if (!SceneLoader::Load<HomePresenter>(HomePresenter::SceneName)) return false;
        for (int i = 0; i < 2000 && !HomeTakesTouch(); ++i) {
            if (!runner->Step()) return false;
            ++switchFrames;
        }
        switchMs = NowMs() - t0;
        return HomeTakesTouch();
    }
    double FrameMs(int frames) {
        const double t0 = NowMs();
        for (int i = 0; i < frames; ++i) runner->Step();
        return (NowMs() - t0) / frames;
    }
};

void BM_HomeSwitchToFirstTouch(benchmark::State& state) {
    for (auto _ : state) {
        HomeRun run("switch", state.range(0) != 0);
        if (!run.ToTitleReady() || !run.SwitchHome()) {
            state.SkipWithError("the home screen never took a touch");
            break;
        }
        const double idle = run.FrameMs(60);
        const double work = run.switchMs - idle * run.switchFrames;
        state.SetIterationTime(run.switchMs / 1000.0);
        state.counters["total_ms"] = run.switchMs;
        state.counters["frames"] = run.switchFrames;
        state.counters["idle_frame_ms"] = idle;
        state.counters["work_ms"] = work;
    }
}
BENCHMARK(BM_HomeSwitchToFirstTouch)->ArgName("draw")->Arg(1)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HomeTabSwitchFrame(benchmark::State& state) {
    HomeRun run("tabs", state.range(0) != 0);
    if (!run.ToTitleReady() || !run.SwitchHome()) {
        state.SkipWithError("the home screen never took a touch");
        return;
    }
    HomeView& view = *HomePresenter::Instance()->homeView;
    const int pages[] = {1, 2, 0, 1, 3, 4};
    int next = 0;
    double switchTotal = 0, idleTotal = 0;
    int switchFrames = 0, idleFrames = 0;
    for (auto _ : state) {
        // One switch, driven as the tab group drives it, then its frames until the fade ends.
        view.tabHome->SelectTab(pages[next++ % 6], true);
        double t0 = NowMs();
        int n = 0;
        while (view.IsTabFadeNow() && n < 100) {
            run.runner->Step();
            ++n;
        }
        const double sw = NowMs() - t0;
        switchTotal += sw;
        switchFrames += n;
        t0 = NowMs();
        for (int i = 0; i < 12; ++i) run.runner->Step();
        idleTotal += NowMs() - t0;
        idleFrames += 12;
        state.SetIterationTime(sw / 1000.0 / std::max(n, 1));
    }
    const double switchFrame = switchTotal / std::max(switchFrames, 1);
    const double idleFrame = idleTotal / std::max(idleFrames, 1);
    state.counters["switch_frame_ms"] = switchFrame;
    state.counters["idle_frame_ms"] = idleFrame;
    state.counters["beyond_idle_ms"] = switchFrame - idleFrame;
}
BENCHMARK(BM_HomeTabSwitchFrame)->ArgName("draw")->Arg(1)->Arg(0)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HomeRefreshTick(benchmark::State& state) {
    HomeRun run("tick", false);
    if (!run.ToTitleReady() || !run.SwitchHome()) {
        state.SkipWithError("the home screen never took a touch");
        return;
    }
    HomePresenter& p = *HomePresenter::Instance();
    for (auto _ : state) p.OnRefreshTick();
}
BENCHMARK(BM_HomeRefreshTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
