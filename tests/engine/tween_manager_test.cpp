/*
 * Drives a TweenManager by hand with chosen time steps and checks values, callbacks and handles
 * after each. A tween reads its start value through the getter when it first runs, then passes new
 * values to the setter during Update. Tween and Sequence are handles, which may be empty or
 * outlive both the tween and its manager. The later cases kill or create tweens from inside
 * callbacks, while the manager is in the middle of an update.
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
using engine::TweenColor;
using engine::TweenManager;
using engine::TweenVec3;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Advances n frames of dt seconds, scaled and unscaled alike.
  void Step(int n, float dt) {
    // Step(1, 0) lets waiting tweens start and read their start value without any time passing.
    for (int i = 0; i < n; ++i) tm.Update(dt, dt);
  }
  // Both lambdas hold v by reference, so the variable must outlive the last update or completing
  // kill.
  Tween FloatTo(float& v, float end, float duration) {
    return tm.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
  }

  TweenManager tm;
  std::vector<std::string> log;
};

TEST_F(TweenTest, FirstValueOnFirstUpdateFromTheValueAtThatTime) {
  float x = 0;
  Tween t = FloatTo(x, 10, 1).SetEase(Ease::Linear);
  EXPECT_EQ(x, 0);  // nothing before the first update
  x = 2;            // the start value is read when the tween starts
  tm.Update(0, 0);
  EXPECT_EQ(x, 2);
  tm.Update(0.5f, 0.5f);
  // From 2 to 10, halfway: 2 + 8 * 0.5 = 6.
  EXPECT_FLOAT_EQ(x, 6);
  EXPECT_TRUE(t.IsPlaying());
  tm.Update(0.5f, 0.5f);
  EXPECT_EQ(x, 10);
  // A finished tween is killed by default, yet its handle still reports that it completed.
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, DefaultEaseIsQuadraticOut) {
  float x = 0;
  FloatTo(x, 1, 1);
  Step(1, 0.5f);
  // 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, OtherValueKinds) {
  int n = 0;
  TweenVec3 p{1, 2, 3};
  TweenColor c{1, 1, 1, 0};
  std::vector<int> shown;
  tm.To([&] { return n; }, [&](int v) { n = v; shown.push_back(v); }, 100, 1).SetEase(Ease::Linear);
  tm.To([&] { return p; }, [&](TweenVec3 v) { p = v; }, TweenVec3{3, 2, 1}, 1).SetEase(Ease::Linear);
  tm.To([&] { return c; }, [&](TweenColor v) { c = v; }, TweenColor{0, 0.5f, 1, 1}, 1).SetEase(Ease::Linear);
  Step(1, 0);
  Step(1, 0.125f);
  EXPECT_EQ(n, 13);  // 12.5 rounds to the nearest whole number, away from zero
  EXPECT_FLOAT_EQ(p.x, 1.25f);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(c.a, 0.125f);
  // Eight steps of 0.125 make exactly one second, so the end values can be compared for equality.
  Step(7, 0.125f);
  EXPECT_EQ(n, 100);
  EXPECT_EQ(p, (TweenVec3{3, 2, 1}));
  EXPECT_EQ(c, (TweenColor{0, 0.5f, 1, 1}));
  EXPECT_EQ(shown.front(), 0);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);
}

TEST_F(TweenTest, DelayWaitsBeforeStarting) {
  float x = 0;
  FloatTo(x, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Step(1, 0.25f);
  x = 5;  // still in the delay: the start value is read later
  Step(1, 0.5f);
  // 0.75 s have passed and the delay took 0.5 of them, so a quarter of the way from 5 to 1 is
  // done: 4.
  EXPECT_FLOAT_EQ(x, 5 + (1 - 5) * 0.25f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  float scaled = 0, unscaled = 0;
  FloatTo(scaled, 1, 1);
  FloatTo(unscaled, 1, 1).SetUpdate(true);
  // 70 frames of 1/60 s are more than the one second needed, but only in unscaled time.
  for (int i = 0; i < 70; ++i) tm.Update(0, 1 / 60.0f);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
  float r = 0, y = 0;
  int steps = 0, done = 0;
  FloatTo(r, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++done; });
  FloatTo(y, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
  Step(1, 0);
  Step(1, 1.25f);  // second pass, a quarter in
  EXPECT_FLOAT_EQ(r, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.75f);  // on the way back
  EXPECT_EQ(steps, 1);
  Step(1, 1.0f);
  EXPECT_FLOAT_EQ(r, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.25f);  // third pass goes forward again
  Step(1, 1.0f);
  EXPECT_EQ(r, 1);
  // An odd number of yoyo passes ends at the far value.
  EXPECT_EQ(y, 1);
  // The last pass reports its step as well as the completion.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndCrossesSeveralPassesInOneFrame) {
  float x = 0;
  int steps = 0;
  Tween t = FloatTo(x, 1, 0.3f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  Step(1, 0);
  Step(1, 1.0f);  // three passes and a third
  EXPECT_EQ(steps, 3);
  // 1.0 / 0.3 is three passes and a third. The fourth pass runs backwards, so x is 1 - 1/3, about
  // 0.667.
  EXPECT_NEAR(x, 1 - 0.1f / 0.3f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_TRUE(std::isinf(t.Duration()));
}

TEST_F(TweenTest, PausedUntilPlayedAndRestartRewinds) {
  float x = 0;
  // Without SetAutoKill(false) the tween would be gone at its end, and the second Restart below
  // would have nothing to rewind.
  Tween t = FloatTo(x, 1, 1).SetEase(Ease::Linear).SetAutoKill(false).Pause();
  Step(10, 0.1f);
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Step(1, 0);
  Step(2, 0.25f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  t.Pause();
  Step(4, 0.25f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  t.Restart();
  EXPECT_EQ(x, 0);  // rewound at once
  Step(1, 0.25f);
  // Restart also lifts the pause; no Play is needed.
  EXPECT_FLOAT_EQ(x, 0.25f);
  Step(10, 0.25f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // not auto-killed
  t.Restart();
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  float a = 0, b = 0;
  Tween ta = FloatTo(a, 1, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a done"); }).OnKill([&] { log.push_back("a killed"); });
  Tween tb = FloatTo(b, 1, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b done"); }).OnKill([&] { log.push_back("b killed"); });
  Step(1, 0.25f);
  ta.Kill();
  // Kill(true) jumps to the end value and runs OnComplete before OnKill. A plain Kill leaves the
  // value where it is and runs OnKill alone.
  tb.Kill(true);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a killed", "b done", "b killed"}));
  EXPECT_FALSE(ta.IsActive());
  ta.Kill(true);  // a second kill does nothing
  ta.Play();
  Step(4, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(tm.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillCompletingBeforeTheStartStillReachesTheEnd) {
  float x = 3;
  Tween t = FloatTo(x, 7, 1).SetDelay(1);
  // No update has run and the delay has not begun to pass, yet the end value is still written.
  t.Kill(true);
  EXPECT_EQ(x, 7);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  float a = 0, b = 0;
  // Declared before the tweens are made, so that the callback can refer to both handles; they are
  // filled in by the time it runs.
  Tween ta, tb;
  int updates = 0;
  ta = FloatTo(a, 1, 1).OnUpdate([&] {
    ++updates;
    ta.Kill();  // itself
    tb.Kill();  // and another tween, later in the list
  });
  tb = FloatTo(b, 1, 1);
  Step(5, 0.1f);
  EXPECT_EQ(updates, 1);
  // Killed before its turn in the same update, so it never wrote a value.
  EXPECT_EQ(b, 0);
  EXPECT_EQ(tm.ActiveCount(), 0u);

  // Completing kill from inside OnComplete and OnKill does not recurse.
  float c = 0;
  Tween tc;
  int completes = 0;
  tc = FloatTo(c, 1, 0.1f).OnComplete([&] {
    ++completes;
    tc.Kill(true);
  });
  Step(3, 0.1f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LinkKillsWithoutCompleting) {
  bool alive = true;
  float x = 0;
  bool completed = false, killed = false;
  Tween t = FloatTo(x, 1, 1).SetLink([&] { return alive; }).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
  Step(2, 0.25f);
  float reached = x;
  alive = false;
  Step(1, 0.25f);
  // The link is asked before the value is written, so the tween stops where the previous update
  // left it.
  EXPECT_EQ(x, reached);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(killed);

  // Also a paused tween dies with its object.
  bool alive2 = true;
  Tween p = FloatTo(x, 5, 1).SetLink([&] { return alive2; }).Pause();
  Step(1, 0.1f);
  alive2 = false;
  Step(1, 0.1f);
  EXPECT_FALSE(p.IsActive());
}

TEST_F(TweenTest, TweenMadeInsideACallbackStartsOnTheNextUpdate) {
  float x = 0, y = 0;
  FloatTo(x, 1, 0.1f).OnComplete([&] { FloatTo(y, 1, 1).SetEase(Ease::Linear); });
  Step(1, 0.1f);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);  // not run by the update that made it
  Step(1, 0.5f);
  // The new tween gets the full 0.5 s of its first update.
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTest, EmptyHandlesAreHarmless) {
  Tween t;
  Sequence s;
  // Each call on an empty handle must still return a handle, or the chain could not go on.
  t.SetEase(Ease::Linear).SetLoops(2).Play().Pause().Restart().Kill(true);
  s.Append(t).AppendInterval(1).AppendCallback([] {}).Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(s.IsPlaying());
  // The interval of 1 is dropped too, as an empty handle has no sequence to hold it.
  EXPECT_EQ(s.Duration(), 0);
}

TEST_F(TweenTest, KillAllAndManagerLifetime) {
  float x = 0;
  int kills = 0;
  Tween kept;
  {
    TweenManager local;
    kept = local.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1).OnKill([&] { ++kills; });
    // Puts a tween inside a sequence, so KillAll has to deal with nested tweens as well as single
    // ones.
    local.NewSequence().Append(local.To([&] { return x; }, [&](float v) { x = v; }, 2.0f, 1));
    local.Update(0.5f, 0.5f);
    local.KillAll();
    EXPECT_EQ(local.ActiveCount(), 0u);
  }
  // The handle outlives its manager.
  EXPECT_FALSE(kept.IsActive());
  kept.Restart();
  kept.Kill(true);
  // OnKill ran once, in KillAll. Neither the end of the manager nor the later Kill(true) runs it
  // again.
  EXPECT_EQ(kills, 1);
}

}  // namespace
