/*
 * Drives tween sequences and shakes by hand-fed frame times and checks the values, callback order
 * and lifetimes that result. Tests build a sequence on the fixture's manager and then advance it;
 * nothing here moves without an update call. Tweens reach their targets through getter and setter
 * lambdas over test locals, while named callbacks write to a log shared with the fixture's clock.
 * Building has to come before the first update, because a sequence that has started ignores
 * further content. Many steps are binary fractions such as 0.125, so sums land exactly on
 * boundaries and exact comparisons hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::TweenVec3;

namespace {

class SequenceTest : public ::testing::Test {
 protected:
  // The clock moves before the update, so a callback logs the time at the end of the frame that
  // ran it. Both deltas are equal here; the test of unscaled time calls the manager directly to
  // make them differ.
  void Step(int n, float dt) {
    for (int i = 0; i < n; ++i) {
      now += dt;
      tm.Update(dt, dt);
    }
  }
  // Captures v by reference, so the float must outlive every update that still drives the tween.
  // Linear easing makes expected values plain fractions of the duration.
  Tween Linear(float& v, float end, float duration) {
    return tm.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  // Logs the name with the frame's time in whole milliseconds, not the time the callback was due:
  // one due at 0 and reached by a first frame of 0.125 s gives "first@125". Rounding rather than
  // truncating absorbs drift in the summed clock.
  std::function<void()> Mark(std::string name) {
    return [this, name] { log.push_back(name + "@" + std::to_string(static_cast<int>(std::lround(now * 1000)))); };
  }

  TweenManager tm;
  double now = 0;
  std::vector<std::string> log;
};

// The order of the building calls matters. PrependInterval shifts what is already there, so "cb"
// moves from 0.75 to 1.0, while the callback inserted at 0 afterwards stays at 0. The length is
// 1.25 + 0.25 = 1.5.
TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackTimings) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence s = tm.NewSequence();
  s.Append(Linear(a, 1, 0.5f))          // 0.0 - 0.5
      .Join(Linear(b, 1, 0.25f))        // 0.0 - 0.25, with a
      .AppendInterval(0.25f)            // 0.5 - 0.75
      .AppendCallback(Mark("cb"))       // at 0.75
      .Append(Linear(c, 1, 0.5f))       // 0.75 - 1.25
      .Insert(0.25f, Linear(d, 1, 0.25f))  // 0.25 - 0.5
      .PrependInterval(0.25f)           // everything 0.25 later
      .InsertCallback(0, Mark("first"))
      .OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

  Step(1, 0.125f);  // 0.125: only the prepended wait has started
  EXPECT_EQ(a, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"first@125"}));
  Step(2, 0.125f);  // 0.375
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_EQ(d, 0);
  Step(2, 0.125f);  // 0.625
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_EQ(b, 1);
  EXPECT_FLOAT_EQ(d, 0.5f);
  Step(2, 0.125f);  // 0.875: in the interval
  EXPECT_EQ(a, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(log.size(), 1u);
  Step(1, 0.125f);  // 1.0: the callback is due
  EXPECT_EQ(log.back(), "cb@1000");
  Step(2, 0.125f);  // 1.25
  EXPECT_FLOAT_EQ(c, 0.5f);
  Step(2, 0.125f);  // 1.5
  EXPECT_EQ(c, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"first@125", "cb@1000", "done@1500"}));
  EXPECT_FALSE(s.IsActive());
}

// The second tween must read its start value when its turn comes, not when it is appended. Read at
// append time it would run from 0 to 0, and alpha at 0.75 s would be 0 instead of 0.5.
TEST_F(SequenceTest, TweensOfOneValueInTurnStartFromWhereThePreviousEnded) {
  // fade in, then out; endless restart loops come back to the start each time
  float alpha = 0;
  Sequence s = tm.NewSequence();
  s.Append(Linear(alpha, 1, 0.5f)).Append(Linear(alpha, 0, 0.5f)).SetLoops(-1);
  Step(1, 0.25f);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  Step(2, 0.25f);
  EXPECT_FLOAT_EQ(alpha, 0.5f);  // on the way out, not jumping back to 1
  Step(2, 0.25f);
  EXPECT_FLOAT_EQ(alpha, 0.5f);  // second loop, on the way in again
  Step(8, 0.25f);
  EXPECT_TRUE(s.IsPlaying());
}

// The setters write one component each, so the two tweens share p without overwriting each other.
// At 2.25 s the second pass is inside the x tween; y has to be put back to 0 although its own
// tween is not due until 3 s, otherwise it would keep a value from the first pass.
TEST_F(SequenceTest, RestartLoopRewindsTweensNotYetReachedInTheNewPass) {
  TweenVec3 p{};
  Sequence s = tm.NewSequence();
  auto get = [&] { return p; };
  s.Append(tm.To(get, [&](TweenVec3 v) { p.x = v.x; }, TweenVec3{4, 0, 0}, 1).SetEase(Ease::Linear))
      .Append(tm.To(get, [&](TweenVec3 v) { p.y = v.y; }, TweenVec3{0, 4, 0}, 1).SetEase(Ease::Linear))
      .SetLoops(2);
  Step(1, 1.5f);
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 2);
  Step(1, 0.75f);  // second pass, 0.25 in: y is back at its start
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 0);
}

// The callbacks fall at 0, 0.1 and so on up to 1.1 s, and the end at 1.2 s must not start a
// thirteenth.
TEST_F(SequenceTest, CallbackAtTheStartRunsEveryLoop) {
  // one step and a 0.1 s interval, looped 12 times: 12 steps in 1.2 s
  int index = 0;
  bool completed = false;
  Sequence s = tm.NewSequence();
  s.AppendCallback([&] { index = (index + 1) % 5; log.push_back("step"); })
      .AppendInterval(0.1f)
      .SetLoops(12, LoopType::Restart)
      .OnComplete([&] { completed = true; });
  Step(1, 1 / 60.0f);
  EXPECT_EQ(log.size(), 1u);  // begins at once
  Step(71, 1 / 60.0f);        // 1.2 s in all
  // Two spare frames, since 72 additions of 1/60 may fall just short of 1.2.
  Step(2, 1 / 60.0f);
  EXPECT_EQ(log.size(), 12u);
  EXPECT_TRUE(completed);
  EXPECT_EQ(index, 12 % 5);
}

TEST_F(SequenceTest, BlinkingCallbacksWithAFrameThatSkipsSeveralLoops) {
  float blend = 0;
  int on = 0, off = 0;
  Sequence s = tm.NewSequence();
  s.AppendCallback([&] { blend = 0.5f; ++on; })
      .AppendInterval(0.1f)
      .AppendCallback([&] { blend = 0; ++off; })
      .AppendInterval(0.1f)
      .SetLoops(6)
      .OnComplete([&] { blend = -1; });
  Step(1, 0.05f);
  EXPECT_EQ(blend, 0.5f);
  Step(1, 0.1f);
  EXPECT_EQ(blend, 0);
  // Time goes from 0.15 to 0.75 s with loops of 0.2 s. That crosses "on" at 0.2, 0.4 and 0.6 and
  // "off" at 0.3, 0.5 and 0.7, so both counts rise from 1 to 4.
  Step(1, 0.6f);  // a long frame crossing three loops
  EXPECT_EQ(on, 4);
  EXPECT_EQ(off, 4);
  Step(1, 1.0f);
  EXPECT_EQ(on, 6);
  EXPECT_EQ(off, 6);
  // The value -1 shows that completion runs after the last "off", which would have left 0.
  EXPECT_EQ(blend, -1);
}

TEST_F(SequenceTest, SequenceEaseWarpsTheWholeTimeline) {
  float x = 0;
  Sequence s = tm.NewSequence();
  // The ease maps the sequence's own progress: 1 - (1 - 0.5)^3 = 0.875, which the linear tween
  // inside passes on unchanged.
  s.Append(Linear(x, 1, 1)).SetEase(Ease::OutCubic);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.875f);
}

// At 1.25 s the second pass is 0.25 in and runs from the end, giving 1 - 0.25 = 0.75. An even
// number of yoyo loops finishes at the start value.
TEST_F(SequenceTest, YoyoSequenceRunsBackwards) {
  float x = 0;
  Sequence s = tm.NewSequence();
  s.Append(Linear(x, 1, 1)).SetLoops(2, LoopType::Yoyo);
  Step(1, 1.25f);
  EXPECT_FLOAT_EQ(x, 0.75f);
  Step(1, 0.75f);
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, UnscaledSequenceAndPauseThenPlay) {
  float x = 0;
  Sequence s = tm.NewSequence();
  s.Append(Linear(x, 1, 1)).SetUpdate(true).Pause();
  // A scaled delta of 0 stands for stopped game time; the sequence follows the second argument
  // instead. The half second spent paused is not made up later, so x is 0.5 after the next update,
  // not 1.
  tm.Update(0, 0.5f);
  EXPECT_EQ(x, 0);
  s.Play();
  tm.Update(0, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
}

// All three callbacks are due in the same frame, so the kill must take effect in the middle of
// that frame's run. The nested tween goes with its sequence, leaving no active entries.
TEST_F(SequenceTest, KillFromInsideACallbackStopsTheRest) {
  float x = 0;
  Sequence s = tm.NewSequence();
  bool killedSeen = false;
  s.AppendCallback(Mark("a"))
      .AppendCallback([&] { s.Kill(); })
      .AppendCallback(Mark("never"))
      .Append(Linear(x, 1, 1))
      .OnKill([&] { killedSeen = true; });
  Step(3, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a@500"}));
  EXPECT_EQ(x, 0);
  EXPECT_TRUE(killedSeen);
  EXPECT_EQ(tm.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillCompletingPutsEveryTweenAtItsEnd) {
  float a = 0, b = 0;
  bool done = false;
  Sequence s = tm.NewSequence();
  s.Append(Linear(a, 1, 1)).Append(Linear(b, 2, 1)).AppendCallback(Mark("skipped")).OnComplete([&] { done = true; });
  Step(1, 0.5f);
  // Completing by force applies end values even to b, whose turn had not come, and runs
  // OnComplete, but passes over the pending callback.
  s.Kill(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, NestedTweenIsDrivenOnlyByItsSequence) {
  float x = 0;
  Tween inner = Linear(x, 1, 1);
  Sequence s = tm.NewSequence();
  s.Append(inner);
  inner.Kill();   // ignored: the sequence owns it
  inner.Pause();  // likewise has no effect on the timeline
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  // The nested tween is not counted apart from its sequence.
  EXPECT_EQ(tm.ActiveCount(), 1u);
  // A tween cannot go into a second sequence, nor a sequence into itself.
  Sequence other = tm.NewSequence();
  other.Append(inner).Append(other);
  EXPECT_EQ(other.Duration(), 0);
}

// The first update fixes the content: later appends are ignored and the length stays 1.
TEST_F(SequenceTest, ContentCannotChangeOnceRunning) {
  float x = 0;
  Sequence s = tm.NewSequence();
  s.AppendInterval(1);
  Step(1, 0.1f);
  s.Append(Linear(x, 1, 1)).AppendCallback(Mark("late"));
  EXPECT_FLOAT_EQ(s.Duration(), 1);
}

// Three loops of 0.25 s count as 0.75 s in the outer sequence, plus 1 s for the tween. At 1.625 s
// the tween is at 1.625 - 0.75 = 0.875.
TEST_F(SequenceTest, NestedSequenceWithLoopsInsideASequence) {
  int ticks = 0;
  Sequence inner = tm.NewSequence();
  inner.AppendCallback([&] { ++ticks; }).AppendInterval(0.25f).SetLoops(3);
  float x = 0;
  Sequence outer = tm.NewSequence();
  outer.Append(inner).Append(Linear(x, 1, 1));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.75f);
  Step(1, 0.125f);
  Step(6, 0.125f);
  EXPECT_EQ(ticks, 3);
  Step(6, 0.125f);  // 1.625
  EXPECT_FLOAT_EQ(x, 0.875f);
}

TEST_F(SequenceTest, LinkedSequenceDiesWithItsObject) {
  bool alive = true;
  Sequence s = tm.NewSequence();
  s.AppendInterval(1).AppendCallback(Mark("late")).SetLink([&] { return alive; }).OnComplete(Mark("done"));
  Step(1, 0.5f);
  alive = false;
  // These steps reach 1.5 s, past both the callback and the end, so the empty log comes from the
  // link and not from too little time.
  Step(2, 0.5f);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(s.IsActive());
}

class ShakeTest : public SequenceTest {};

// The 29 frames cover about 0.483 s of the 0.5 s shake, so the bounds are checked while it runs;
// two more frames pass the end.
TEST_F(ShakeTest, ShakesAroundTheStartWithinStrengthAndEndsOnIt) {
  TweenVec3 cam{3, 4, -10};
  const TweenVec3 start = cam;
  Tween t = tm.Shake([&] { return cam; }, [&](TweenVec3 v) { cam = v; }, 0.5f, TweenVec3{0.5f, 0.5f, 0}, 10, 90, true);
  float early = 0, late = 0;
  bool moved = false;
  for (int i = 0; i < 29; ++i) {
    Step(1, 1 / 60.0f);
    float dx = cam.x - start.x, dy = cam.y - start.y;
    EXPECT_LE(std::fabs(dx), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(dy), 0.5f + 1e-5f);
    EXPECT_EQ(cam.z, start.z);  // no strength on z
    float m = std::hypot(dx, dy);
    if (m > 0.01f) moved = true;
    if (i < 10) early = std::max(early, m);
    if (i >= 20) late = std::max(late, m);
  }
  EXPECT_TRUE(moved);
  EXPECT_LT(late, early);  // fades out
  Step(2, 1 / 60.0f);
  EXPECT_EQ(cam, start);
  EXPECT_FALSE(t.IsActive());
}

// A fresh manager per run makes the values depend on the seed alone, not on random numbers drawn
// earlier.
TEST_F(ShakeTest, SameSeedSameShakeAndKillCompletingRestores) {
  auto run = [](uint32_t seed) {
    TweenManager m;
    m.SetRandomSeed(seed);
    TweenVec3 v{};
    m.Shake([&] { return v; }, [&](TweenVec3 x) { v = x; }, 0.5f, TweenVec3{0, 0, 45}, 50, 90, true);
    std::vector<float> zs;
    for (int i = 0; i < 10; ++i) {
      m.Update(0.02f, 0.02f);
      zs.push_back(v.z);
      EXPECT_EQ(v.x, 0);
      EXPECT_EQ(v.y, 0);
    }
    return zs;
  };
  EXPECT_EQ(run(1), run(1));
  EXPECT_NE(run(1), run(2));

  TweenVec3 rot{0, 0, 10};
  Tween t = tm.Shake([&] { return rot; }, [&](TweenVec3 x) { rot = x; }, 1, TweenVec3{0, 0, 45}, 10);
  Step(3, 0.1f);
  EXPECT_NE(rot.z, 10);
  t.Kill(true);
  EXPECT_EQ(rot, (TweenVec3{0, 0, 10}));
}

TEST_F(ShakeTest, ShakeInALoopingSequenceWithAnIntervalKeepsReturningToRest) {
  // a shake, an interval, looping without end, paused and played by the owner
  TweenVec3 rot{};
  Sequence s = tm.NewSequence();
  s.Append(tm.Shake([&] { return rot; }, [&](TweenVec3 x) { rot = x; }, 0.5f, TweenVec3{0, 0, 45}, 50, 90, true))
      .AppendInterval(0.5f)
      .SetEase(Ease::OutCubic)
      .SetLoops(-1)
      .Pause();
  Step(5, 0.1f);
  EXPECT_EQ(rot.z, 0);
  s.Play();
  // The out-cubic ease of the whole loop squeezes the shake into its first 0.21 s.
  Step(3, 0.05f);
  EXPECT_NE(rot.z, 0);
  Step(12, 0.05f);  // 0.75 s: resting in the interval
  EXPECT_EQ(rot.z, 0);
  Step(8, 0.05f);  // 1.15 s: shaking again in the second loop
  EXPECT_NE(rot.z, 0);
  s.Pause();
  Step(10, 0.05f);
  EXPECT_TRUE(s.IsActive());
  EXPECT_FALSE(s.IsPlaying());
}

}  // namespace

namespace {

TEST_F(SequenceTest, InstantStepsFlashOnEveryLoop) {
  // on at once, wait, off at once, wait; five loops
  float alpha = 0;
  std::vector<float> seen;
  int done = 0;
  Sequence s = tm.NewSequence();
  s.Append(Linear(alpha, 1, 0))
      .AppendInterval(1 / 16.0f)
      .Append(Linear(alpha, 0, 0))
      .AppendInterval(1 / 16.0f)
      .SetLoops(5)
      .OnComplete([&] { ++done; });
  for (int i = 0; i < 24; ++i) {
    Step(1, 1 / 32.0f);
    seen.push_back(alpha);
  }
  // Frames of 1/32 s: the "off" step is due on every second frame of a loop, and a frame
  // ending on a loop boundary already shows the next loop's "on".
  std::vector<float> expected = {1, 0, 0};
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {1, 1, 0, 0});
  // Frame 20 falls at 0.625 s, the end of the fifth loop. No sixth loop follows to switch alpha
  // on, so this boundary stays at 0 unlike the earlier ones.
  expected.push_back(0);  // the last loop ends dark
  expected.resize(24, 0);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(done, 1);
}

// Once past, a tween must stop writing its end value, or x would return to 5 on the next frame.
TEST_F(SequenceTest, AFinishedTweenDoesNotPinItsValueDuringALaterInterval) {
  float x = 0;
  Sequence s = tm.NewSequence();
  s.Append(Linear(x, 5, 0.5f)).AppendInterval(1);
  Step(1, 0.75f);
  EXPECT_EQ(x, 5);
  x = 1;  // something else moves it meanwhile
  Step(1, 0.25f);
  EXPECT_EQ(x, 1);
}

}  // namespace

namespace {

// No frame has run, so no start values were taken and the zero-length tween has not fired;
// completing must still leave both targets at their ends.
TEST_F(SequenceTest, KillCompletingBeforeTheFirstUpdateAppliesInstantSteps) {
  float a = 0, b = 0;
  Sequence s = tm.NewSequence();
  s.Append(Linear(a, 1, 0)).AppendInterval(1).Append(Linear(b, 2, 1));
  s.Kill(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace
