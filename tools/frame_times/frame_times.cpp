// frame_times: plays the game like build/blockrun and records each frame's work time
// (update, physics, drawing and presenting, without the sleep that paces the window).
//
//   frame_times --data-dir DIR [--headless] [--frames N] [--out frames.csv]
//               [--summary-scene Play]
//
// The CSV has one row per frame: frame number, active scene, milliseconds. At the end a
// summary goes to standard output: per scene the frame count, median, 95th and 99th
// percentiles and the longest frame, and the process's peak resident memory (VmHWM).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/game_runner.h"
#include "engine/core/scene_manager.h"

namespace {

struct Sample {
    int frame;
    std::string scene;
    double ms;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// Peak resident set of this process in kilobytes, from /proc/self/status.
long PeakResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string out;
    int skip = 30;
    CLI::App app{"frame_times: runs the game and records the time of every frame"};
    app.add_flag("--headless", options.headless, "offscreen, virtual clock (as build/blockrun --headless)");
    app.add_option("--data-dir", options.dataDir, "where the save and settings live")->required();
    app.add_option("--frames", options.frames, "stop after N frames (default: until the window closes)");
    app.add_option("--scene", options.firstScene, "the first scene (as build/blockrun --scene)");
    app.add_option("--out", out, "write every frame as CSV: frame,scene,ms");
    app.add_option("--skip", skip, "frames left out of the summary after each scene change (loading)");
    CLI11_PARSE(app, argc, argv);

    GameRunner runner(std::move(options));
    std::vector<Sample> samples;
    try {
        runner.Start();
        while (runner.Step())
            samples.push_back({runner.framesRun(), engine::SceneManager::GetActiveScene().name(),
                               runner.lastFrameSeconds() * 1000.0});
        runner.Finish();
    } catch (const RunnerError& e) {
        std::fprintf(stderr, "frame_times: %s\n", e.what());
        return e.exitCode();
    }

    if (!out.empty()) {
        std::ofstream csv(out);
        csv << "frame,scene,ms\n";
        for (const Sample& s : samples) csv << s.frame << ',' << s.scene << ',' << s.ms << '\n';
    }

    // Frames right after a scene change load the scene; they are counted apart.
    std::map<std::string, std::vector<double>> byScene;
    std::vector<double> loading;
    std::string last;
    int sinceChange = 0;
    for (const Sample& s : samples) {
        if (s.scene != last) {
            last = s.scene;
            sinceChange = 0;
        }
        if (sinceChange++ < skip)
            loading.push_back(s.ms);
        else
            byScene[s.scene].push_back(s.ms);
    }
    std::printf("%-10s %7s %8s %8s %8s %8s\n", "scene", "frames", "p50 ms", "p95 ms", "p99 ms", "max ms");
    auto row = [](const std::string& name, const std::vector<double>& v) {
        std::printf("%-10s %7zu %8.2f %8.2f %8.2f %8.2f\n", name.c_str(), v.size(), Percentile(v, 0.5),
                    Percentile(v, 0.95), Percentile(v, 0.99), v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
    };
    for (const auto& [name, v] : byScene) row(name.empty() ? "(none)" : name, v);
    row("(loading)", loading);
    std::printf("peak resident memory: %.1f MB\n", PeakResidentKb() / 1024.0);
    return 0;
}
