// Frame-loop costs: dispatching Update to many components, resuming many waiting routines.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

class Empty : public Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// Whole frame with 2,000 live components that only have an (empty) Update. The callbacks do
// no work, so the time per frame is the loop's own cost.
void BM_FrameWith2000Updates(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("o")->AddComponent<Empty>();
    engine.Frame();  // start everything
    for (auto _ : state) engine.Frame();
    state.counters["components"] = count;
}
BENCHMARK(BM_FrameWith2000Updates)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The callbacks alone: 2,000 virtual Update calls through a plain vector. The frame above minus
// this is the loop's cost beyond the callbacks.
void BM_Direct2000UpdateCalls(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    const int count = static_cast<int>(state.range(0));
    std::vector<Component*> list;
    for (int i = 0; i < count; ++i) list.push_back(GameObject::Create("o")->AddComponent<Empty>());
    for (auto _ : state)
        for (Component* c : list) c->Update();
}
BENCHMARK(BM_Direct2000UpdateCalls)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same frame with no components, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

class Host : public Component {};

Routine WaitForever(int* resumed) {
    for (;;) {
        co_await NextFrame{};
        ++*resumed;
    }
}

// One frame in which 10,000 routines each wait for the next frame and resume.
void BM_Resume10000Routines(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int resumed = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) host->StartRoutine(WaitForever(&resumed));
    for (auto _ : state) engine.Frame();
    if (resumed < count) state.SkipWithError("routines did not resume");
    state.counters["routines"] = count;
    engine.Reset();
}
BENCHMARK(BM_Resume10000Routines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
