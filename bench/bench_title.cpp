// The boot to the touch-to-start screen, headless.
//
// BM_TitleBootToReady: one in-process run of the game runner (offscreen 640 x 1136, virtual
// clock) from GameRunner::Start to the frame on which the title reports its start-up done.
// The virtual clock never sleeps, but the logo splash still costs its 3 s of frames (180 frames
// drawn at 60 per second); those frames exist only because of the fixed wait, so their wall time
// is taken out: "ready_ms" is start-up plus every frame outside the splash. "splash_ms" (the
// frames of the splash) and "total_ms" are reported beside it. One iteration: the process-wide
// state a boot creates (models, data store, texts) is made once per process, as in the game.
//
// BM_TitleReadyFrame: one frame of the ready title, headless (the cost of a full-screen title
// frame), after a boot in the same process.
//
// BM_ProcessStartAndExit: the executable launched with --headless --frames 0 and waited for
// (process start, runner start, quit, exit): the part of "from process start" that the in-process
// figure does not hold.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "screens/title/title_presenter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string ScratchDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string("bench-title-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void BM_TitleBootToReady(benchmark::State& state) {
    const std::string dir = ScratchDir("boot");
    for (auto _ : state) {
        RunnerOptions options;
        options.headless = true;
        options.dataDir = dir;
        options.frames = 1000;
        GameRunner runner(options);
        const double t0 = NowMs();
        runner.Start();
        const double startMs = NowMs() - t0;
        double splashMs = 0;
        double firstFramesMs = 0;  // up to the splash's start: the title's own start-up
        bool ready = false;
        for (;;) {
            bool inSplash = false;
            if (TitlePresenter::ExistInstance()) {
                TitlePresenter& p = *TitlePresenter::Instance();
                ready = p.LoadProgress() >= 1.0f;
                if (TitleView* view = p.titleView.get())
                    inSplash = view->pnlLogoSplash && view->pnlLogoSplash->seqLogo().IsPlaying();
            }
            if (ready) break;
            const double before = NowMs();
            if (!runner.Step()) break;
            if (inSplash) splashMs += NowMs() - before;
            else if (splashMs == 0) firstFramesMs += NowMs() - before;
        }
        const double total = NowMs() - t0;
        state.SetIterationTime((total - splashMs) / 1000.0);
        state.counters["ready_ms"] = total - splashMs;
        state.counters["splash_ms"] = splashMs;
        state.counters["total_ms"] = total;
        state.counters["runner_start_ms"] = startMs;
        state.counters["title_start_ms"] = firstFramesMs;
        state.counters["frames"] = runner.framesRun();
        if (!ready) state.SkipWithError("the title never became ready");
        runner.Finish();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_TitleBootToReady)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the ready title (touch-to-start showing), headless: input, the title's updates,
// tweens and drawing the full-screen picture (background stretch, logo, stage, texts).
void BM_TitleReadyFrame(benchmark::State& state) {
    // One runner for every call of this function (the interface draws only in a process's
    // first runner), booted to the ready screen on the first call.
    static const std::string dir = ScratchDir("frame");
    static GameRunner* runner = nullptr;
    static bool ready = false;
    if (!runner) {
        RunnerOptions options;
        options.headless = true;
        options.dataDir = dir;
        runner = new GameRunner(options);  // lives until the process ends
        runner->Start();
        for (int i = 0; i < 1000 && !ready; ++i) {
            ready = TitlePresenter::ExistInstance() && TitlePresenter::Instance()->LoadProgress() >= 1.0f;
            if (!ready && !runner->Step()) break;
        }
        for (int i = 0; i < 30; ++i) runner->Step();  // the ready panel's fade-in
    }
    if (!ready) {
        state.SkipWithError("the title never became ready");
        return;
    }
    for (auto _ : state) runner->Step();
}
BENCHMARK(BM_TitleReadyFrame)->Unit(benchmark::kMillisecond);

void BM_ProcessStartAndExit(benchmark::State& state) {
    const std::string dir = ScratchDir("process");
    // The executable is built beside the benchmark programs.
    const std::string exe = (fs::read_symlink("/proc/self/exe").parent_path() / "blockrun").string();
    std::vector<std::string> args{exe, "--headless", "--data-dir", dir, "--frames", "0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the executable");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the executable failed");
    }
    posix_spawn_file_actions_destroy(&actions);
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessStartAndExit)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
