/*
 * Runs timed actions from a list of shared entries against a clock that moves only in Update.
 * Schedule adds an entry and hands back a Disposable that switches it off; Update runs what is due
 * and then drops the inactive entries. Interval and Timer wrap Schedule as streams, so each
 * subscription gets an entry of its own.
 */
#include "engine/reactive/main_thread_scheduler.h"

#include <algorithm>

namespace engine::rx {

MainThreadScheduler& MainThreadScheduler::Instance() {
  static MainThreadScheduler instance;
  return instance;
}

Disposable MainThreadScheduler::Schedule(float delay, float period, bool repeat, std::function<void()> action) {
  auto entry = std::make_shared<Entry>();
  entry->due = m_now + std::max(0.0f, delay);
  entry->period = period;
  entry->repeat = repeat;
  entry->action = std::move(action);
  m_entries.push_back(entry);
  // Weak, so a kept Disposable does not hold a finished entry alive.
  std::weak_ptr<Entry> weak = entry;
  return Disposable([weak] {
    if (auto e = weak.lock()) {
      e->active = false;
      e->action = nullptr;  // safe: the scheduler runs a copy
    }
  });
}

void MainThreadScheduler::Update(float dt) {
  // An action that calls Update gets no nested pass, and its dt is not added.
  if (m_updating) return;
  m_updating = true;
  if (dt > 0) m_now += dt;
  const size_t count = m_entries.size();  // entries added by an action wait for a later update
  // By index, because an action may schedule more and make the vector reallocate.
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Entry> e = m_entries[i];
    if (!e->active || e->due > m_now) continue;
    if (e->repeat) {
      // Skips missed ticks but keeps the rhythm: due 1.0, period 0.5 and now 2.2 give one run and
      // the next due time 2.5.
      if (e->period > 0) {
        while (e->due <= m_now) e->due += e->period;
      } else {
        e->due = m_now;  // due again on the next update
      }
    } else {
      e->active = false;
    }
    std::function<void()> action = e->action;
    if (action) action();
  }
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->active; }),
                  m_entries.end());
  m_updating = false;
}

size_t MainThreadScheduler::PendingCount() const {
  return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->active; }));
}

namespace {

Observable<int64_t> Timed(float seconds, bool repeat, MainThreadScheduler& scheduler) {
  MainThreadScheduler* s = &scheduler;
  return Observable<int64_t>([s, seconds, repeat](Observable<int64_t>::OnNextFn onNext,
                                                  Observable<int64_t>::OnCompletedFn onCompleted) {
    // Created per subscription, so every subscriber counts from 0.
    auto count = std::make_shared<int64_t>(0);
    return s->Schedule(seconds, seconds, repeat, [count, repeat, onNext = std::move(onNext), onCompleted = std::move(onCompleted)] {
      if (onNext) onNext((*count)++);
      if (!repeat && onCompleted) onCompleted();
    });
  });
}

}  // namespace

Observable<int64_t> Interval(float seconds, MainThreadScheduler& scheduler) { return Timed(seconds, true, scheduler); }

Observable<int64_t> Timer(float seconds, MainThreadScheduler& scheduler) { return Timed(seconds, false, scheduler); }

}  // namespace engine::rx
