/*
 * Drives Interval and Timer streams on a MainThreadScheduler whose clock moves only when a test
 * calls Update with seconds, so no test waits on real time. Handlers append to locals captured by
 * reference, and the expectations compare those with the ticks due so far. PendingCount shows
 * whether finished work leaves the scheduler.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/reactive/main_thread_scheduler.h"

using engine::rx::Disposable;
using engine::rx::Interval;
using engine::rx::MainThreadScheduler;
using engine::rx::Timer;

namespace {

TEST(ReactiveScheduler, IntervalTicksEveryPeriodUntilDisposed) {
  MainThreadScheduler s;
  std::vector<int64_t> ticks;
  Disposable d = Interval(10, s).Subscribe([&](const int64_t& n) { ticks.push_back(n); });
  for (int i = 0; i < 599; ++i) s.Update(1 / 60.0f);  // just under 10 s
  EXPECT_TRUE(ticks.empty());
  // Float steps of 1/60 may not sum to exactly 10, so a second frame carries the clock clearly
  // past the due time.
  for (int i = 0; i < 2; ++i) s.Update(1 / 60.0f);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0}));
  for (int i = 0; i < 1200; ++i) s.Update(1 / 60.0f);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
  d.Dispose();
  for (int i = 0; i < 1200; ++i) s.Update(1 / 60.0f);
  EXPECT_EQ(ticks.size(), 3u);
  EXPECT_EQ(s.PendingCount(), 0u);
}

TEST(ReactiveScheduler, ALongFrameGivesOneTickAndKeepsTheCadence) {
  MainThreadScheduler s;
  int ticks = 0;
  Interval(1, s).Subscribe([&](const int64_t&) { ++ticks; });
  s.Update(3.5f);
  // Ticks missed at 2 and 3 are dropped, and the next stays on the original grid at 4.0 rather
  // than moving to 4.5.
  EXPECT_EQ(ticks, 1);
  s.Update(0.4f);  // 3.9
  EXPECT_EQ(ticks, 1);
  s.Update(0.1f);  // 4.0
  EXPECT_EQ(ticks, 2);
}

TEST(ReactiveScheduler, EachSubscriptionHasItsOwnClock) {
  MainThreadScheduler s;
  std::vector<char> got;
  auto every2 = Interval(2, s);
  every2.Subscribe([&](const int64_t&) { got.push_back('a'); });
  s.Update(1);
  every2.Subscribe([&](const int64_t&) { got.push_back('b'); });
  s.Update(1);  // a at 2
  s.Update(1);  // b at 3
  s.Update(1);  // a at 4
  EXPECT_EQ(got, (std::vector<char>{'a', 'b', 'a'}));
}

TEST(ReactiveScheduler, TimerFiresOnceThenCompletes) {
  MainThreadScheduler s;
  std::vector<int64_t> got;
  bool completed = false;
  Timer(0.5f, s).Subscribe([&](const int64_t& v) { got.push_back(v); }, [&] { completed = true; });
  s.Update(0.25f);
  EXPECT_TRUE(got.empty());
  s.Update(0.25f);
  s.Update(5);
  EXPECT_EQ(got, (std::vector<int64_t>{0}));
  EXPECT_TRUE(completed);
  EXPECT_EQ(s.PendingCount(), 0u);
}

TEST(ReactiveScheduler, DisposingOrSubscribingFromATick) {
  MainThreadScheduler s;
  int a = 0, b = 0, late = 0;
  // Declared before the first handler so that it can capture db, which is assigned only
  // afterwards.
  Disposable db;
  Disposable da = Interval(1, s).Subscribe([&](const int64_t&) {
    ++a;
    db.Dispose();  // another due in this very update
    da.Dispose();  // and itself
    // Captures are still read after da.Dispose(), so a running handler has to survive its own
    // disposal.
    Interval(0, s).Subscribe([&](const int64_t&) { ++late; });
  });
  db = Interval(1, s).Subscribe([&](const int64_t&) { ++b; });
  s.Update(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(late, 0);  // scheduled during the update: due in a later one
  s.Update(1);
  s.Update(1);
  EXPECT_EQ(a, 1);
  // A zero period gives one tick per Update, hence two.
  EXPECT_EQ(late, 2);
}

}  // namespace
