// Routines: awaitables, nesting, stopping, ownership.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// Checks how coroutines started on a component run, wait, nest, fail and stop, by stepping an
// engine one frame at a time. A test starts routines on a component, advances frames and compares
// a shared log, whose entries often carry the number of the frame they were written on. The clock
// moves 0.1 s a frame, so waits given in seconds fall on known frames. Most routine bodies hold a
// guard that counts them while they live; the count must be zero once the fixture has reset the
// engine, so a leaked coroutine frame fails the test that left it.
class Host : public Component {};

// Counts live coroutine frames of the routines below, to show frames are freed.
int g_liveFrames = 0;
// A guard is a local of the coroutine body, so it is built when the body first runs and destroyed
// when the body ends or its suspended frame is destroyed. A routine whose body was never entered
// is not counted.
struct FrameGuard {
    FrameGuard() { ++g_liveFrames; }
    ~FrameGuard() { --g_liveFrames; }
};

class CoreRoutine : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is a global and outlives each fixture, so a leak in one test would otherwise
        // fail the following ones too.
        g_liveFrames = 0;
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override {
        // Reset must come before the fixture's members are destroyed: they go in reverse order, so
        // log would die before engine while suspended routines still hold references to it. It
        // also has to precede the count, which is zero only when routines still waiting have been
        // freed.
        engine.Reset();
        EXPECT_EQ(g_liveFrames, 0);
    }
    Engine engine{std::make_unique<VirtualClock>(0.1)};
    // Belongs to its game object, so the pointer must not be used after the engine has been reset.
    Host* host = nullptr;
    std::vector<std::string> log;
};

// The name is taken by value so that it is copied into the coroutine frame and survives
// suspensions; log is a reference and must outlive the routine. With steps = 2 the body logs 0, 1
// and end on three successive frames; with steps = 0 it logs only the end and never suspends.
Routine Steps(std::vector<std::string>& log, std::string name, int steps) {
    FrameGuard guard;
    for (int i = 0; i < steps; ++i) {
        log.push_back(name + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
    }
    log.push_back(name + "end@" + std::to_string(Time::frameCount()));
}

}  // namespace

TEST_F(CoreRoutine, FirstStepRunsInsideStartAndNextFrameResumesOnTheFollowingFrame) {
    RoutineHandle h = host->StartRoutine(Steps(log, "r", 2));
    EXPECT_EQ(log, (std::vector<std::string>{"r0@0"}));
    EXPECT_TRUE(h.IsRunning());
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"r0@0", "r1@1", "rend@2"}));
    // The handle turns false by itself when the routine ends, with no stop call.
    EXPECT_FALSE(h);
    EXPECT_EQ(g_liveFrames, 0);
}

namespace {
// Starts a routine from Update on the first frame: its NextFrame must not resume in that same frame.
class StartsInUpdate : public Component {
public:
    std::vector<std::string>* log = nullptr;
    bool started = false;
    void Update() override {
        if (started) return;
        started = true;
        // Runs the first step at once, inside Update, so u0 carries the number of the current
        // frame. started was set beforehand, which keeps later frames from starting a second
        // routine.
        StartRoutine(Steps(*log, "u", 1));
    }
};
}  // namespace

TEST_F(CoreRoutine, RoutineStartedDuringUpdateResumesNextFrame) {
    host->AddComponent<StartsInUpdate>()->log = &log;
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"u0@1"}));
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"u0@1", "uend@2"}));
}

TEST_F(CoreRoutine, WaitSecondsUsesScaledTimeAndWaitRealSecondsDoesNot) {
    // The lambda captures nothing and gets log as a parameter, because parameters live in the
    // coroutine frame while captures stay in the lambda object, which a suspended routine could
    // outlive.
    auto waitScaled = [](std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        co_await WaitSeconds{0.3f};
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    };
    auto waitReal = [](std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        co_await WaitRealSeconds{0.3f};
        log.push_back("real@" + std::to_string(Time::frameCount()));
    };
    host->StartRoutine(waitScaled(log));
    host->StartRoutine(waitReal(log));
    // Two frames bring both clocks to 0.2 s, short of the 0.3 s asked for, so neither routine may
    // have gone on.
    engine.RunFrames(2);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(0.0f);  // frames are 0.1 s: real time reaches 0.3 s on frame 3
    // Frames 3 to 7 pass with scaled time frozen. The frame count still advances, which is why the
    // scaled wait ends on frame 8 and not on frame 3.
    engine.RunFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"real@3"}));
    Time::SetTimeScale(1.0f);  // scaled time stood at 0.2 s; it reaches 0.3 s on frame 8
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"real@3", "scaled@8"}));
}

TEST_F(CoreRoutine, WaitEndOfFrameResumesAfterLateUpdateAndRenderInTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* log = nullptr;
        void LateUpdate() override { log->push_back("late"); }
    };
    host->AddComponent<Late>()->log = &log;
    // The hook stays registered for the following frames as well, so each frame logs render once.
    engine.hooks().render.Add([this] { log.push_back("render"); });
    auto eof = [](std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        log.push_back("routine");
        // This wait is reached during the frame's ordinary routine pass, so it ends later in that
        // same frame, behind late and render.
        co_await WaitEndOfFrame{};
        log.push_back("eof1");
        co_await WaitEndOfFrame{};  // already in the end-of-frame pass: the next frame's
        log.push_back("eof2");
    };
    host->StartRoutine(eof(log));
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"routine", "late", "render", "eof1"}));
    log.clear();
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "render", "eof2"}));
}

TEST_F(CoreRoutine, AwaitingARoutineRunsItAsAChildAndResumesRightAfterIt) {
    auto parent = [](std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        log.push_back("p-begin@" + std::to_string(Time::frameCount()));
        // The child's first step runs inside the await, so c0 is logged on frame 0 before
        // StartRoutine returns. The parent goes on in the same frame in which the child ends,
        // frame 2, without losing a frame in between.
        co_await Steps(log, "c", 2);
        log.push_back("p-after@" + std::to_string(Time::frameCount()));
        co_await Steps(log, "instant", 0);  // a child that ends in its first step does not suspend
        log.push_back("p-end@" + std::to_string(Time::frameCount()));
    };
    RoutineHandle h = host->StartRoutine(parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"p-begin@0", "c0@0"}));
    // The third frame has nothing left to run; it shows that no entry is added after p-end.
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"p-begin@0", "c0@0", "c1@1", "cend@2", "p-after@2", "instantend@2",
                                             "p-end@2"}));
    EXPECT_FALSE(h);
}

TEST_F(CoreRoutine, AwaitingAHandleWaitsForThatRoutine) {
    GameObject* other = GameObject::Create("other");
    Host* otherHost = other->AddComponent<Host>();
    // The worker is started first and on another object, so the wait crosses owners. It logs w0 to
    // w2 on frames 0 to 2 and ends on frame 3, where the waiter follows at once.
    RoutineHandle worker = otherHost->StartRoutine(Steps(log, "w", 3));
    auto waiter = [](std::vector<std::string>& log, RoutineHandle w) -> Routine {
        FrameGuard guard;
        co_await w;
        log.push_back("waiter@" + std::to_string(Time::frameCount()));
        // The handle is empty by now, and awaiting it must neither suspend nor fail, so again
        // carries the same frame number as waiter.
        co_await w;  // already over: continues at once
        log.push_back("again@" + std::to_string(Time::frameCount()));
    };
    host->StartRoutine(waiter(log, worker));
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"w0@0", "w1@1", "w2@2", "wend@3", "waiter@3", "again@3"}));
}

TEST_F(CoreRoutine, StoppingByHandleEndsTheRoutineAndItsChild) {
    auto parent = [](std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        co_await Steps(log, "c", 10);
        log.push_back("never");
    };
    RoutineHandle h = host->StartRoutine(parent(log));
    engine.Frame();
    EXPECT_EQ(g_liveFrames, 2);  // parent and child
    // Stopping the parent has to take the child it awaits with it. Both frames are gone when the
    // call returns, as the count on the following lines shows, with no further frame needed.
    host->StopRoutine(h);
    EXPECT_FALSE(h);
    EXPECT_EQ(g_liveFrames, 0);
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"c0@0", "c1@1"}));
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(CoreRoutine, RoutineStoppingItselfEndsAtItsNextSuspension) {
    struct Self : Component {
        RoutineHandle handle;
    };
    Self* self = host->AddComponent<Self>();
    auto body = [](Self* s, std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        // The body suspends once before it reads s->handle, because its first step runs inside
        // StartRoutine, before the returned handle has been assigned.
        co_await NextFrame{};
        // The routine cannot be freed here, since its own code is executing. The stop takes effect
        // at the next co_await, so the line after this one still runs but the final one does not.
        s->StopRoutine(s->handle);
        log.push_back("still running until it suspends");
        co_await NextFrame{};
        log.push_back("never");
    };
    self->handle = self->StartRoutine(body(self, log));
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"still running until it suspends"}));
    EXPECT_FALSE(self->handle);
}

TEST_F(CoreRoutine, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    GameObject* a = GameObject::Create("a");
    Host* ha = a->AddComponent<Host>();
    GameObject* b = GameObject::Create("b");
    Host* hb = b->AddComponent<Host>();
    RoutineHandle ra = ha->StartRoutine(Steps(log, "a", 10));
    RoutineHandle rb = hb->StartRoutine(Steps(log, "b", 10));
    RoutineHandle rs = host->StartRoutine(Steps(log, "s", 10));
    // Deactivation stops the routine during the call, so a0 is its only entry.
    a->SetActive(false);
    EXPECT_FALSE(ra);
    // The routine on b keeps running until the object really goes, which is why b1 is still logged
    // on frame 1.
    Destroy(b);
    EXPECT_TRUE(rb);  // destruction happens at the end of the frame
    engine.Frame();
    EXPECT_FALSE(rb);
    EXPECT_TRUE(rs);
    // Disabling a component does not stop its routines; stopping all does.
    host->SetEnabled(false);
    engine.Frame();
    EXPECT_TRUE(rs);
    host->StopAllRoutines();
    EXPECT_FALSE(rs);
    // An inactive object cannot start routines.
    RoutineHandle none = ha->StartRoutine(Steps(log, "x", 1));
    EXPECT_FALSE(none);
    // No x0 appears: the body of a refused routine is not entered, not even for its first step. s2
    // was logged on frame 2, with the component already disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"a0@0", "b0@0", "s0@0", "b1@1", "s1@1", "s2@2"}));
}

TEST_F(CoreRoutine, ExceptionInARoutineReachesTheCallerAndFreesIt) {
    auto bad = []() -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    // The start itself succeeds because the body suspends before it throws; the exception comes
    // out of the Frame call that resumes it.
    host->StartRoutine(bad());
    EXPECT_THROW(engine.Frame(), std::runtime_error);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(CoreRoutine, ManyWaitingRoutinesResumeInStartOrder) {
    std::vector<int> order;
    auto r = [](std::vector<int>& order, int i) -> Routine {
        // 0.05 s is less than one 0.1 s frame, so all hundred routines fall due together on the
        // first frame and their order depends on the scheduler alone. The body has no FrameGuard,
        // so liveCount is what shows that they ended.
        co_await WaitSeconds{0.05f};
        order.push_back(i);
    };
    for (int i = 0; i < 100; ++i) host->StartRoutine(r(order, i));
    engine.Frame();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(CoreRoutine, RoutineThatDestroysItsOwnObjectAtOnceEndsCleanly) {
    GameObject* g = GameObject::Create("doomed");
    Host* h = g->AddComponent<Host>();
    auto body = [](GameObject* self, std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        // The object and its component go at once, but the coroutine frame has to last until the
        // body suspends again, since this code is still running in it. From here on self dangles;
        // log belongs to the fixture and remains usable.
        DestroyImmediate(self);
        log.push_back("after destroy");  // touches nothing of the freed object
        co_await NextFrame{};
        log.push_back("never");
    };
    RoutineHandle r = h->StartRoutine(body(g, log));
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"after destroy"}));
    EXPECT_FALSE(r);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

namespace {
// Fails after `steps` frames (0: in its first step).
Routine Failing(int steps) {
    FrameGuard guard;
    for (int i = 0; i < steps; ++i) co_await NextFrame{};
    throw std::runtime_error("child failed");
}
}  // namespace

TEST_F(CoreRoutine, AChildsFailureReachesTheAwaitingParentOnWhicheverFrameItHappens) {
    // 0 makes the child throw inside StartRoutine, before anything has suspended; 2 makes it throw
    // when a later frame resumes it. The parent must catch both in the same way.
    for (int steps : {0, 2}) {
        SCOPED_TRACE("child fails after " + std::to_string(steps) + " frames");
        log.clear();
        auto parent = [](std::vector<std::string>& log, int steps) -> Routine {
            FrameGuard guard;
            try {
                co_await Failing(steps);
                log.push_back("resumed as if it had succeeded");
            } catch (const std::runtime_error& e) {
                log.push_back(std::string("caught ") + e.what() + "@" + std::to_string(Time::frameCount()));
            }
            // Placed after the handler because co_await is not allowed inside a catch block. It
            // also shows that a parent which caught a failure can suspend and resume again.
            co_await NextFrame{};
            log.push_back("parent end");
        };
        const int start = Time::frameCount();
        RoutineHandle h;
        EXPECT_NO_THROW(h = host->StartRoutine(parent(log, steps)));
        // Four frames cover the longer case: two until the child throws and one for the parent's
        // last wait. The second pass starts on frame 4, so it catches on frame 6 and ends on frame
        // 7.
        for (int i = 0; i < 4; ++i) EXPECT_NO_THROW(engine.Frame()) << "the parent handled it";
        const std::string caught = "caught child failed@" + std::to_string(start + steps);
        EXPECT_EQ(log, (std::vector<std::string>{caught, "parent end"}));
        EXPECT_FALSE(h);
        EXPECT_EQ(g_liveFrames, 0);
    }
}

TEST_F(CoreRoutine, AFailureNobodyCatchesEndsTheWholeChainAndLeavesThroughTheFrame) {
    auto parent = [](std::vector<std::string>& log) -> Routine {
        FrameGuard guard;
        co_await Failing(1);
        log.push_back("never");
    };
    // The parent lambda is passed by value and so is copied into this coroutine's frame.
    auto grandParent = [](std::vector<std::string>& log, decltype(parent) p) -> Routine {
        FrameGuard guard;
        co_await p(log);
        log.push_back("never either");
    };
    RoutineHandle h = host->StartRoutine(grandParent(log, parent));
    // Grandparent, parent and Failing are all suspended, each with its guard. The throw on the
    // next frame has to unwind the three of them before it leaves Frame.
    EXPECT_EQ(g_liveFrames, 3);
    EXPECT_THROW(engine.Frame(), std::runtime_error);
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_liveFrames, 0);
    // In the first step the same failure leaves through the start.
    EXPECT_THROW(host->StartRoutine(Failing(0)), std::runtime_error);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

namespace {
// Never finishes by itself, so its guard goes only when the routine is stopped or its owner ends
// it. A routine awaiting it can go on only through that.
Routine Idle() {
    FrameGuard guard;
    for (;;) co_await NextFrame{};
}

// Waits a frame, then awaits `worker` (or, with an empty handle, a child of its own) and logs that
// it went on: firing a shot, in the game.
Routine Awaiting(std::vector<std::string>& log, RoutineHandle worker) {
    FrameGuard guard;
    // Delays the child's start to the first frame, which gives the caller time to free a slot for
    // it.
    co_await NextFrame{};
    if (worker) {
        co_await worker;
    } else {
        co_await Idle();
    }
    log.push_back("went on@" + std::to_string(Time::frameCount()));
}
}  // namespace

TEST_F(CoreRoutine, EndingAnObjectsRoutinesLetsNoneOfThemTakeAnotherStepWhateverTheOrder) {
    // Whichever of the awaiting and the awaited routine is stopped first, the awaiting one must not go
    // on as if the other had ended: its object is going away (or inactive).
    enum class Awaited { ChildInHigherSlot, ChildInLowerSlot, HandleOnSameComponent, HandleOnParentObject };
    enum class End { Destroy, DestroyImmediate, Deactivate, DeactivateParent, DestroyParent, StopAll };
    const std::pair<Awaited, const char*> awaiteds[] = {{Awaited::ChildInHigherSlot, "child in a higher slot"},
                                                        {Awaited::ChildInLowerSlot, "child in a lower slot"},
                                                        {Awaited::HandleOnSameComponent, "handle, same component"},
                                                        {Awaited::HandleOnParentObject, "handle, parent object"}};
    const std::pair<End, const char*> ends[] = {{End::Destroy, "Destroy"},
                                                {End::DestroyImmediate, "DestroyImmediate"},
                                                {End::Deactivate, "SetActive(false)"},
                                                {End::DeactivateParent, "parent object SetActive(false)"},
                                                {End::DestroyParent, "Destroy(parent object)"},
                                                {End::StopAll, "StopAllRoutines"}};
    for (auto [awaited, awaitedName] : awaiteds) {
        for (auto [end, endName] : ends) {
            SCOPED_TRACE(std::string(awaitedName) + ", " + endName);
            log.clear();
            // A fresh engine per case, so the slots routines take are known: a freed slot is taken next.
            Engine local{std::make_unique<VirtualClock>(0.1)};
            GameObject* holder = GameObject::Create("holder");
            Host* holderHost = holder->AddComponent<Host>();
            GameObject* g = GameObject::Create("shooter", holder->transform());
            Host* h = g->AddComponent<Host>();
            RoutineHandle worker;
            switch (awaited) {
                case Awaited::ChildInHigherSlot: h->StartRoutine(Awaiting(log, {})); break;
                // The spacer is started first and takes a slot ahead of the awaiting routine.
                // Freeing it leaves a hole below that routine, so the child ends up in the lower
                // slot; without the spacer it would land in a higher one.
                case Awaited::ChildInLowerSlot: {
                    RoutineHandle spacer = h->StartRoutine(Idle());
                    h->StartRoutine(Awaiting(log, {}));
                    h->StopRoutine(spacer);  // the child, started next frame, takes the spacer's slot
                    break;
                }
                case Awaited::HandleOnSameComponent: worker = h->StartRoutine(Idle()); break;
                case Awaited::HandleOnParentObject: worker = holderHost->StartRoutine(Idle()); break;
            }
            // In the two child cases worker is still empty and the awaiting routine was started in
            // the switch, so it is not started twice.
            if (worker) h->StartRoutine(Awaiting(log, worker));
            local.Frame();
            // One awaiting and one awaited routine must exist before the ending is tried;
            // otherwise the case would pass without testing anything.
            ASSERT_EQ(local.routines().liveCount(), 2u);
            // Destroy(holder) leaves the raw pointer dangling after the next frame, so the
            // clean-up below asks this handle whether the object still exists.
            Handle<GameObject> holderAlive = holder;
            switch (end) {
                case End::Destroy: Destroy(g); break;
                case End::DestroyImmediate: DestroyImmediate(g); break;
                case End::Deactivate: g->SetActive(false); break;
                case End::DeactivateParent: holder->SetActive(false); break;
                case End::DestroyParent: Destroy(holder); break;
                case End::StopAll: h->StopAllRoutines(); break;
            }
            // The first frame carries out the deferred Destroy calls; the others give a wrongly
            // resumed routine the chance to write to the log.
            local.RunFrames(3);
            EXPECT_EQ(log, (std::vector<std::string>{})) << "the awaiting routine went on";
            // When only the shooter was ended, a worker on the parent object is still running.
            // Destroying the holder ends it, so the counts below can be zero in all cases.
            if (holderAlive) DestroyImmediate(holder);
            EXPECT_EQ(local.routines().liveCount(), 0u);
            EXPECT_EQ(g_liveFrames, 0);
        }
    }
}

TEST_F(CoreRoutine, AnAwaitedRoutineStoppedOnItsOwnLetsTheAwaitingOneGoOnAtOnce) {
    // The awaiting routine's object stays alive: the awaited routine ending early counts as its end.
    for (bool destroyWorkersObject : {false, true}) {
        SCOPED_TRACE(destroyWorkersObject ? "the awaited routine's object destroyed" : "stopped by handle");
        log.clear();
        GameObject* other = GameObject::Create("other");
        Host* otherHost = other->AddComponent<Host>();
        Host* workerHost = destroyWorkersObject ? otherHost : host;
        RoutineHandle worker = workerHost->StartRoutine(Idle());
        RoutineHandle waiter = host->StartRoutine(Awaiting(log, worker));
        // The waiter begins its await on frame 1 and is still held by it on frame 2.
        engine.RunFrames(2);
        EXPECT_TRUE(waiter);
        if (destroyWorkersObject) {
            DestroyImmediate(other);
        } else {
            host->StopRoutine(worker);
        }
        // No frame has run since the stop, so the entry must carry the current frame number: 2 in
        // the first pass and 4 in the second. The waiter went on inside the StopRoutine or
        // DestroyImmediate call.
        EXPECT_EQ(log, (std::vector<std::string>{"went on@" + std::to_string(Time::frameCount())}));
        EXPECT_FALSE(waiter);
        // Already destroyed in the other case, where the pointer may no longer be used.
        if (!destroyWorkersObject) DestroyImmediate(other);
    }
}
