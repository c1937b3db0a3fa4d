// Animator costs: a stage's worth of animators (characters, weapons, chests) advancing a frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// A looping walk cycle: the body bobs, the arm swings, the whole character leans.
const char* kWalk = R"({"parameters": [{"name": "ToIdle", "type": "trigger"}],
    "states": [
      {"name": "Walk", "loop": true, "clip": {"length": 0.6, "curves": [
        {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.15, 0.05], [0.3, 0], [0.45, 0.05], [0.6, 0]]},
        {"path": "Body/Arm", "property": "localEulerAngles.z", "keys": [[0, -30], [0.3, 30], [0.6, -30]]},
        {"property": "localScale.y", "keys": [[0, 1], [0.3, 0.96], [0.6, 1]]}]}},
      {"name": "Idle"}],
    "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "ToIdle"}]}]})";

// 200 animators, 3 curves each, one frame of the animation pass alone.
void BM_Advance200Animators3Curves(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    auto controller = AnimatorController::Parse("Bench/walk", kWalk);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("Chara");
        GameObject* body = GameObject::Create("Body", g->transform());
        GameObject::Create("Arm", body->transform());
        auto* a = g->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        a->Play("Walk", static_cast<float>(i) / count);  // spread over the cycle
    }
    engine.Frame();  // bind every animator
    AnimationSystem& system = engine.Service<AnimationSystem>();
    for (auto _ : state) system.Advance();
    state.counters["animators"] = system.count();
}
BENCHMARK(BM_Advance200Animators3Curves)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
