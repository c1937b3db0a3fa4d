#pragma once
// Timed streams on the main thread. The frame loop advances the scheduler once per frame
// with the game's (scaled) frame time; ticks are delivered inside that Update.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/disposable.h"
#include "engine/reactive/observable.h"

namespace engine::rx {

class MainThreadScheduler {
 public:
  MainThreadScheduler() = default;
  MainThreadScheduler(const MainThreadScheduler&) = delete;
  MainThreadScheduler& operator=(const MainThreadScheduler&) = delete;

  // The game's scheduler, driven by the frame loop.
  static MainThreadScheduler& Instance();

  void Update(float dt);

  // Runs `action` once `delay` seconds from now, then every `period` seconds when
  // `repeat`, until disposed. An action is run at most once per Update: a frame longer
  // than the period does not replay the missed ticks. A period of 0 or less runs every
  // Update. An action scheduled during an Update is first due in a later one.
  Disposable Schedule(float delay, float period, bool repeat, std::function<void()> action);

  // Seconds advanced so far.
  double Now() const { return m_now; }
  size_t PendingCount() const;

 private:
  struct Entry {
    double due = 0;
    double period = 0;
    bool repeat = false;
    bool active = true;
    std::function<void()> action;
  };
  std::vector<std::shared_ptr<Entry>> m_entries;
  double m_now = 0;
  bool m_updating = false;
};

// Emits 0, 1, 2, ... every `seconds` seconds after the subscription, until disposed.
Observable<int64_t> Interval(float seconds, MainThreadScheduler& scheduler = MainThreadScheduler::Instance());

// Emits 0 once, `seconds` seconds after the subscription, then completes.
Observable<int64_t> Timer(float seconds, MainThreadScheduler& scheduler = MainThreadScheduler::Instance());

}  // namespace engine::rx
