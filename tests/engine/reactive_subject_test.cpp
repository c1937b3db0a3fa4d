/*
 * Publishes values through Subject and checks which handlers run, and in what order, by having
 * them append to local vectors. Most cases change the subscriptions while a value is being
 * delivered: handlers dispose themselves or others, subscribe, publish again or destroy the
 * subject. The rest cover completion, streams that outlive their subject, and the Disposable
 * handles that end subscriptions, alone or grouped in a CompositeDisposable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/disposable.h"
#include "engine/reactive/observable.h"

using engine::rx::CompositeDisposable;
using engine::rx::Disposable;
using engine::rx::Observable;
using engine::rx::Subject;
using engine::rx::Unit;

namespace {

TEST(ReactiveSubject, DeliversToEverySubscriberInOrderUntilDisposed) {
  Subject<int> subject;
  std::vector<std::string> got;
  Disposable a = subject.Subscribe([&](const int& v) { got.push_back("a" + std::to_string(v)); });
  Observable<int> stream = subject.AsObservable();
  Disposable b = stream.Subscribe([&](const int& v) { got.push_back("b" + std::to_string(v)); });
  subject.OnNext(1);
  a.Dispose();
  a.Dispose();  // twice is harmless
  subject.OnNext(2);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_TRUE(a.IsDisposed());
  EXPECT_FALSE(b.IsDisposed());
  EXPECT_EQ(subject.ObserverCount(), 1u);
}

TEST(ReactiveSubject, DisposingDuringDeliveryStopsLaterHandlersAtOnce) {
  Subject<int> subject;
  std::vector<std::string> got;
  // Still empty when the first handler is created; capturing by reference lets that handler see
  // the subscription assigned below.
  Disposable second;
  Disposable first = subject.Subscribe([&](const int&) {
    got.push_back("first");
    second.Dispose();  // later in this very delivery
    first.Dispose();   // and itself
  });
  second = subject.Subscribe([&](const int&) { got.push_back("second"); });
  Disposable third = subject.Subscribe([&](const int&) { got.push_back("third"); });
  subject.OnNext(0);
  subject.OnNext(0);
  // The first value reaches first and third, because second is disposed before its turn; the
  // second value reaches third alone.
  EXPECT_EQ(got, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(ReactiveSubject, SubscriberAddedDuringDeliveryGetsTheNextValueOnly) {
  Subject<int> subject;
  std::vector<int> late;
  CompositeDisposable subs;
  bool added = false;
  subs.Add(subject.Subscribe([&](const int&) {
    // Without this guard the second value would add another late subscriber.
    if (added) return;
    added = true;
    subs.Add(subject.Subscribe([&](const int& v) { late.push_back(v); }));
  }));
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(ReactiveSubject, NestedPublishingAndAHandlerThatDestroysTheSubject) {
  auto subject = std::make_unique<Subject<int>>();
  std::vector<int> got;
  subject->Subscribe([&](const int& v) {
    got.push_back(v);
    if (v == 1) subject->OnNext(2);  // published from inside a delivery
    if (v == 3) subject.reset();     // the owner goes away mid-delivery
  });
  subject->Subscribe([&](const int& v) { got.push_back(10 * v); });
  // Nested delivery runs to its end before the outer one resumes: the first handler records 1 and
  // publishes 2, both handlers record 2 and 20, and only then does the second handler see 1 and
  // record 10.
  subject->OnNext(1);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 20, 10}));
  subject->OnNext(3);
  // The second handler still receives 3 after the first has destroyed the subject, so a delivery
  // in progress must not depend on the Subject object staying alive.
  EXPECT_EQ(got.back(), 30);
  EXPECT_EQ(subject, nullptr);
}

TEST(ReactiveSubject, CompletionEndsTheStream) {
  Subject<std::string> subject;
  std::vector<std::string> got;
  Disposable d = subject.Subscribe([&](const std::string& v) { got.push_back(v); }, [&] { got.push_back("end"); });
  subject.OnNext("x");
  subject.OnCompleted();
  subject.OnCompleted();
  subject.OnNext("y");
  // Subscribing after completion calls the completion handler at once and never the value handler,
  // which is why "late end" appears without another OnCompleted.
  subject.Subscribe([&](const std::string& v) { got.push_back("late " + v); }, [&] { got.push_back("late end"); });
  EXPECT_EQ(got, (std::vector<std::string>{"x", "end", "late end"}));
  EXPECT_TRUE(subject.IsCompleted());
  EXPECT_FALSE(subject.HasObservers());
  d.Dispose();
}

TEST(ReactiveSubject, UnitSignalsAndAGoneSubject) {
  int signals = 0;
  // Declared outside the block so that it outlives the subject it is taken from.
  Observable<Unit> stream;
  {
    Subject<Unit> subject;
    stream = subject.AsObservable();
    Disposable d = subject.Subscribe([&] { ++signals; });
    subject.OnNext();
    subject.OnNext(Unit{});
    EXPECT_EQ(signals, 2);
  }
  // Subscribing to a subject that no longer exists does nothing and disposes cleanly.
  Disposable late = stream.Subscribe([&] { ++signals; });
  late.Dispose();
  // An Observable with no source hands back a subscription that is already disposed.
  EXPECT_EQ(Observable<int>().Subscribe([](const int&) {}).IsDisposed(), true);
}

TEST(ReactiveDisposable, CompositeDisposesInOrderAndRefusesAfterwards) {
  std::vector<int> order;
  CompositeDisposable list;
  for (int i = 0; i < 3; ++i) list.Add(Disposable([&order, i] { order.push_back(i); }));
  EXPECT_EQ(list.Count(), 3u);
  list.Dispose();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list.Count(), 0u);
  list.Add(Disposable([&order] { order.push_back(9); }));  // disposed at once
  EXPECT_EQ(order.back(), 9);
  EXPECT_EQ(list.Count(), 0u);

  // Clear empties the list but leaves it open, so the next Add is kept; after Dispose, as above,
  // an added item is disposed immediately and the count stays 0.
  CompositeDisposable reusable;
  reusable.Add(Disposable([&order] { order.push_back(5); }));
  reusable.Clear();
  reusable.Add(Disposable([&order] { order.push_back(6); }));
  EXPECT_EQ(reusable.Count(), 1u);
  EXPECT_FALSE(reusable.IsDisposed());

  // Copies of a disposable share its state.
  int runs = 0;
  Disposable d([&runs] { ++runs; });
  Disposable copy = d;
  copy.Dispose();
  d.Dispose();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(d.IsDisposed());
}

}  // namespace
