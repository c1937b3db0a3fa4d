// Countdowns and delayed actions on the routine system, under a virtual clock at 60 frames per second.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "shell/time_event.h"

using namespace engine;

namespace {

// An empty component: it only gives the routines an object to run on and to end with.
class Host : public Component {};

// Recorder fills fractions and frames side by side, so entry i of both belongs to the same report.
// Its callback captures this, which is why the engine is reset in TearDown, while the vectors
// still exist.
class TimeEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = GameObject::Create("host")->AddComponent<Host>();
        engine.Frame();  // routines below start with a frame time of 1/60 s in hand
    }
    void TearDown() override { engine.Reset(); }
    // Records the callback's fractions with the frame each arrived on.
    TimeEvent::OnCountdownEvent Recorder() {
        return [this](float t) {
            fractions.push_back(t);
            frames.push_back(Time::frameCount());
        };
    }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Host* host = nullptr;
    std::vector<float> fractions;
    std::vector<int> frames;
};

}  // namespace

TEST_F(TimeEventTest, CountdownFallsByFrameTimeThenReportsZeroOnceMoreAndEnds) {
    RoutineHandle h = host->StartRoutine(TimeEvent::ToCountdown(0.2f, Recorder()));
    ASSERT_EQ(fractions.size(), 1u) << "the first report comes inside the start call";
    // The frame time in hand is taken off before the first report: (0.2 - 1/60) / 0.2 = 11/12.
    // Report i is then (11 - i)/12, so i = 11 is the first to reach zero.
    EXPECT_NEAR(fractions[0], 11.0f / 12.0f, 1e-4f);
    engine.RunFrames(20);
    EXPECT_FALSE(h.IsRunning());
    // 0.2 s at 60 fps: twelve falling reports (the twelfth reaches 0, or a float residue of a
    // few millionths that the next frame clears) and one more 0.
    ASSERT_GE(fractions.size(), 13u);
    ASSERT_LE(fractions.size(), 14u);
    for (std::size_t i = 0; i < 11; ++i) EXPECT_NEAR(fractions[i], (11.0f - i) / 12.0f, 1e-4f) << i;
    for (std::size_t i = 11; i < fractions.size(); ++i) EXPECT_LT(fractions[i], 1e-4f) << i;
    // The last two reports must be exactly zero and not just small: a float residue is never
    // passed on as a tiny negative or positive end value.
    EXPECT_EQ(fractions[fractions.size() - 2], 0.0f);
    EXPECT_EQ(fractions.back(), 0.0f);
    for (float f : fractions) EXPECT_GE(f, 0.0f);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1) << "one report per frame";
}

TEST_F(TimeEventTest, CountdownOfNoTimeReportsZeroOnceAndEndsAtOnce) {
    // A negative wait must behave like zero: a single report of 0 inside the start call, with the
    // routine already over when its handle is first looked at.
    for (float wait : {0.0f, -1.0f}) {
        fractions.clear();
        RoutineHandle h = host->StartRoutine(TimeEvent::ToCountdown(wait, Recorder()));
        EXPECT_FALSE(h.IsRunning()) << wait;
        EXPECT_EQ(fractions, std::vector<float>{0.0f}) << wait;
    }
    // The throw comes from the call that makes the routine, before anything is started, so an
    // empty callback fails at the place that passed it.
    EXPECT_THROW(TimeEvent::ToCountdown(1.0f, nullptr), std::invalid_argument);
    EXPECT_THROW(TimeEvent::ToCountdownUnscale(1.0f, nullptr), std::invalid_argument);
}

TEST_F(TimeEventTest, ScaledCountdownStandsStillAtTimeScaleZeroUnscaledDoesNot) {
    std::vector<float> unscaled;
    Time::SetTimeScale(0.0f);
    // This frame replaces the 1/60 s left in hand by SetUp with a scaled frame time of zero.
    // Without it the first scaled report would be 5/6 instead of 1.
    engine.Frame();
    host->StartRoutine(TimeEvent::ToCountdown(0.1f, Recorder()));
    RoutineHandle u = host->StartRoutine(
        TimeEvent::ToCountdownUnscale(0.1f, [&](float t) { unscaled.push_back(t); }));
    engine.RunFrames(10);
    EXPECT_FALSE(u.IsRunning());
    // Six falling reports over 0.1 s (a float residue may add one), then 0 again.
    ASSERT_GE(unscaled.size(), 7u);
    ASSERT_LE(unscaled.size(), 8u);
    EXPECT_NEAR(unscaled[0], 5.0f / 6.0f, 1e-4f);
    EXPECT_EQ(unscaled[unscaled.size() - 2], 0.0f);
    EXPECT_EQ(unscaled.back(), 0.0f);
    // One report in the start call and one for each of the ten frames make eleven.
    ASSERT_EQ(fractions.size(), 11u) << "one report per frame while paused";
    for (float f : fractions) EXPECT_EQ(f, 1.0f) << "paused: nothing elapses";
    Time::SetTimeScale(1.0f);
    // Ten frames at full speed cover the 0.1 s (six frames), a possible residue and the closing
    // zero.
    engine.RunFrames(10);
    EXPECT_EQ(fractions.back(), 0.0f);
}

TEST_F(TimeEventTest, DelayActionCountsFromTheNextFrame) {
    int calls = 0;
    int firedOn = -1;
    const int start = Time::frameCount();
    // 3/60 s: the start frame does not count, so the third frame after it fires.
    host->StartRoutine(TimeEvent::DelayAction(3.0f / 60.0f - 1e-4f, [&] {
        ++calls;
        firedOn = Time::frameCount();
    }));
    engine.RunFrames(6);
    EXPECT_EQ(calls, 1);
    // The wait was cut by 1e-4 s so that rounding in the sum of three frame times cannot push the
    // action to a fourth frame.
    EXPECT_EQ(firedOn, start + 3);

    calls = 0;
    host->StartRoutine(TimeEvent::DelayAction(0.0f, [&] { ++calls; }));
    EXPECT_EQ(calls, 1) << "no wait acts inside the start call";
    // Unlike the countdowns, a delay accepts an empty action. Five frames are more than the three
    // that 0.05 s takes, so the routine must be over by then.
    RoutineHandle none = host->StartRoutine(TimeEvent::DelayAction(0.05f, nullptr));
    engine.RunFrames(5);
    EXPECT_FALSE(none.IsRunning()) << "no action: the routine just ends";
}

TEST_F(TimeEventTest, PausedDelayActionWaitsForTheTimeScaleRealTimeDelayDoesNot) {
    int scaled = 0, real = 0;
    Time::SetTimeScale(0.0f);
    host->StartRoutine(TimeEvent::DelayAction(0.05f, [&] { ++scaled; }));
    host->StartRoutine(TimeEvent::DelayActionUnscaled(0.05f, [&] { ++real; }));
    // Thirty frames are 0.5 s of real time, ten times the wait, so only the time scale can be
    // holding the first action back.
    engine.RunFrames(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1.0f);
    engine.RunFrames(5);
    EXPECT_EQ(scaled, 1);

    real = 0;
    // Here the two delays differ: the scaled one with no wait acts inside the start call, as the
    // previous test shows.
    host->StartRoutine(TimeEvent::DelayActionUnscaled(0.0f, [&] { ++real; }));
    EXPECT_EQ(real, 0) << "the real-time wait always resumes on a later frame";
    engine.Frame();
    EXPECT_EQ(real, 1);
}

TEST_F(TimeEventTest, RoutinesStopWithTheirObject) {
    int calls = 0;
    host->StartRoutine(TimeEvent::DelayAction(0.1f, [&] { ++calls; }));
    host->StartRoutine(TimeEvent::ToCountdown(0.1f, [&](float) { ++calls; }));
    // The countdown has already reported once inside its start call, so the count starts again
    // from the Destroy.
    calls = 0;
    Destroy(host->gameObject());
    // Twelve frames are 0.2 s, twice both waits. A countdown that lived on would report on frame
    // after frame and pass the limit of one.
    engine.RunFrames(12);
    EXPECT_LE(calls, 1) << "at most the frame of the Destroy call itself";
}
