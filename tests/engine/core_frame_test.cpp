// The frame loop: order of passes and hooks, fixed steps, time scale, clocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// Shared record of what ran, in order: component callbacks, routines and engine hooks append to
// it, and the tests compare or count its entries. It outlives a single test, so a test that reads
// it has to clear it first.
std::vector<std::string> g_log;

class Stepper : public Component {
public:
    void Start() override { g_log.push_back("Start"); }
    // std::to_string prints six decimals, so the first four characters turn 0.020000 into "0.02".
    // The logged value is the fixed step, not the frame's 0.05 s, because deltaTime() follows the
    // fixed clock inside a step.
    void FixedUpdate() override { g_log.push_back("Fixed(" + std::to_string(Time::deltaTime()).substr(0, 4) + ")"); }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("Late"); }
};

// The wait comes before the log line, so each "routine" entry stands for one resume, and starting
// the routine logs nothing by itself.
Routine Ticker() {
    for (;;) {
        co_await NextFrame{};
        g_log.push_back("routine");
    }
}

Routine EndTicker() {
    for (;;) {
        co_await WaitEndOfFrame{};
        g_log.push_back("eof");
    }
}

// Destroys itself in Update and logs its OnDestroy, to show where queued destruction runs.
class SelfDestroyer : public Component {
public:
    // Destroy only queues the object here. The "destroyed" entry therefore lands after the
    // end-of-frame routines and not between Update and Late.
    void Update() override { Destroy(gameObject()); }
    void OnDestroy() override { g_log.push_back("destroyed"); }
};

void Hook(Engine& e) {
    e.hooks().input.Add([] { g_log.push_back("input"); });
    e.hooks().pointerEvents.Add([] { g_log.push_back("pointer"); });
    e.hooks().physicsStep.Add([](float dt) { g_log.push_back("physics(" + std::to_string(dt).substr(0, 4) + ")"); });
    e.hooks().physicsEvents.Add([] { g_log.push_back("contacts"); });
    e.hooks().tweens.Add([] { g_log.push_back("tweens"); });
    e.hooks().render.Add([] { g_log.push_back("render"); });
}

}  // namespace

TEST(CoreFrame, PassesAndHooksRunInTheDocumentedOrder) {
    g_log.clear();
    Engine engine{std::make_unique<VirtualClock>(0.05)};
    Time::SetFixedDeltaTime(0.02f);
    Hook(engine);
    GameObject* g = GameObject::Create("g");
    Stepper* s = g->AddComponent<Stepper>();
    s->StartRoutine(Ticker());
    s->StartRoutine(EndTicker());
    GameObject::Create("d")->AddComponent<SelfDestroyer>();
    engine.Frame();
    // 0.05 s of frame time: two fixed steps of 0.02 s, 0.01 s carried over.
    EXPECT_EQ(g_log, (std::vector<std::string>{"input", "pointer", "Start", "Fixed(0.02)", "physics(0.02)", "contacts",
                                               "Fixed(0.02)", "physics(0.02)", "contacts", "Update", "routine",
                                               "tweens", "Late", "render", "eof", "destroyed"}));
    g_log.clear();
    engine.Frame();  // 0.06 s accumulated: three steps
    // The contacts hook fires once per fixed step, so counting its entries counts the steps.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "contacts"), 3);
}

TEST(CoreFrame, TimeScaleZeroStopsScaledTimeAndFixedStepsButNotUnscaledTime) {
    g_log.clear();
    Engine engine{std::make_unique<VirtualClock>(0.02)};
    Hook(engine);
    GameObject::Create("g")->AddComponent<Stepper>();
    // With scale 0 the scaled delta is 0, so nothing accumulates towards a fixed step, yet Update
    // still runs once per frame.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(3);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "contacts"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Update"), 3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 0.06f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02f, 1e-6);
    Time::SetTimeScale(2.0f);
    g_log.clear();
    // 0.02 s of real time at scale 2 gives 0.04 s of scaled time, which is two 0.02 s steps. The
    // frame count reaches 4 because the three paused frames count as well.
    engine.Frame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "contacts"), 2);
    EXPECT_NEAR(Time::deltaTime(), 0.04f, 1e-6);
    EXPECT_NEAR(Time::time(), 0.04f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST(CoreFrame, FixedStepsStayOnePerFrameWhenFrameAndStepMatch) {
    // 1/60 s frames and a 1/60 s step must give exactly one step every frame, with no drift.
    g_log.clear();
    // The clock adds a double 1/60 while the step is a float 1/60, so the two differ slightly. The
    // step count must absorb that rounding.
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    int steps = 0;
    bool everyFrameOne = true;
    engine.hooks().physicsStep.Add([&](float) { ++steps; });
    for (int f = 0; f < 5000; ++f) {
        int before = steps;
        engine.Frame();
        // Checked per frame because the total alone could hide a frame with no step followed by
        // one with two.
        everyFrameOne = everyFrameOne && steps == before + 1;
    }
    EXPECT_TRUE(everyFrameOne);
    EXPECT_EQ(steps, 5000);
}

TEST(CoreFrame, LongFramesAreClampedByTheMaximumDelta) {
    auto clock = std::make_unique<VirtualClock>(0.0);
    // The engine takes ownership of the clock in the move below, so the raw pointer is taken
    // first. It is valid only while the engine lives.
    VirtualClock* vc = clock.get();
    Engine engine{std::move(clock)};
    Time::SetMaximumDeltaTime(0.1f);
    int steps = 0;
    engine.hooks().physicsStep.Add([&](float) { ++steps; });
    // A five second stall: scaled time is cut to 0.1 s, which bounds the catch-up steps, while
    // unscaled and realtime clocks keep the full 5 s.
    vc->Advance(5.0);
    engine.Frame();
    EXPECT_NEAR(Time::deltaTime(), 0.1f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6);
    EXPECT_EQ(steps, 5);  // 0.1 s of 0.02 s steps
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-6);
}

TEST(CoreFrame, InsideFixedStepsTimeReadsTheFixedClock) {
    Engine engine{std::make_unique<VirtualClock>(0.05)};
    std::vector<float> seen;
    std::vector<bool> inFixed;
    engine.hooks().physicsStep.Add([&](float) {
        seen.push_back(Time::time());
        inFixed.push_back(Time::inFixedTimeStep());
    });
    engine.Frame();
    // Asserted, not expected, since the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.02f, 1e-6);
    EXPECT_NEAR(seen[1], 0.04f, 1e-6);
    EXPECT_TRUE(inFixed[0]);
    EXPECT_FALSE(Time::inFixedTimeStep());
    // Once the steps are done, time() returns to the frame's clock: 0.05 s, not the 0.04 s the
    // last step saw.
    EXPECT_NEAR(Time::time(), 0.05f, 1e-6);
}

TEST(CoreFrame, HooksCanBeRemovedAndTheNewestEngineIsCurrent) {
    Engine outer{std::make_unique<VirtualClock>(0.1)};
    int calls = 0;
    int id = outer.hooks().render.Add([&] { ++calls; });
    outer.Frame();
    outer.hooks().render.Remove(id);
    outer.Frame();
    EXPECT_EQ(calls, 1);
    {
        Engine inner{std::make_unique<VirtualClock>(0.1)};
        EXPECT_EQ(&Engine::Current(), &inner);
        // Time answers for the current engine, so the inner one starts at frame 0. When it goes
        // out of scope, the outer engine is current again with its own two frames intact.
        EXPECT_EQ(Time::frameCount(), 0);
    }
    EXPECT_EQ(&Engine::Current(), &outer);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST(CoreFrame, SteadyClockAdvances) {
    SteadyClock c;
    double a = c.Now();
    double b = c.Now();
    // Two quick reads may return the same value, so equality is allowed.
    EXPECT_GE(b, a);
    VirtualClock v(0.25);
    v.OnFrameBegin();
    v.Advance(1.0);
    // One OnFrameBegin adds the 0.25 s step and Advance adds 1.0 s on top, starting from zero.
    EXPECT_DOUBLE_EQ(v.Now(), 1.25);
}

TEST(CoreFrame, ADefaultEngineServesCodeThatRunsWithoutOne) {
    // No engine is alive here: the first use makes the process-wide default one.
    GameObject* g = GameObject::Create("loose");
    EXPECT_EQ(g->scene(), SceneManager::GetActiveScene());
    Engine& first = Engine::Current();
    EXPECT_EQ(&Engine::Current(), &first);
    {
        Engine mine{std::make_unique<VirtualClock>(0.1)};
        EXPECT_EQ(&Engine::Current(), &mine);
    }
    // The default engine is not replaced by a temporary one: the same instance, compared by
    // address, comes back afterwards.
    EXPECT_EQ(&Engine::Current(), &first);
    DestroyImmediate(g);
}
