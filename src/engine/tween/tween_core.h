#pragma once
// Internal state of tweens and sequences, shared by the handles and the manager.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Options.
  Ease ease = Ease::OutQuad;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool autoKill = true;
  std::function<bool()> link;
  std::function<void()> onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool killed = false;
  bool playing = true;
  bool complete = false;
  bool started = false;  // start values read
  bool nested = false;   // placed in a sequence, which drives it
  TweenCore* parent = nullptr;
  double delayLeft = 0;
  double elapsed = 0;  // since the start, all loops
  int completedLoops = 0;
  bool passOpen = false;  // the current loop pass has begun
  double lastPos = 0;     // last position rendered within a pass
  int lastLoop = -1;      // nested: the pass rendered last

  // One pass's length.
  virtual double LoopDuration() const = 0;
  // Reads the start values (once, when the tween first runs).
  virtual void Capture() {}
  // Shows the state at `pos` within one pass (0..LoopDuration; -1 is "not yet run" for a
  // zero-length tween), coming from `prevPos`.
  // `passStart`: the first render of a pass that begins afresh at time 0 (the first pass,
  // or any pass of a restarting loop), so callbacks at time 0 are due. `silent`: no callbacks.
  virtual void Render(double prevPos, double pos, bool passStart, bool silent) = 0;
  // Drops every callback and setter, breaking reference cycles through captured handles.
  virtual void Release();

  int FiniteLoops() const { return loops < 0 ? 1 : (loops < 1 ? 1 : loops); }
  // The room the tween takes on a parent's timeline, after its delay.
  double NestedLength() const { return LoopDuration() * FiniteLoops(); }
  // Killed, itself or through a parent sequence.
  bool Dead() const;
  void EnsureStarted();

  // Top level: advances by dt seconds of its clock.
  void Advance(double dt);
  // Nested: shows the state at `local` seconds into its own timeline (negative: before it).
  void RenderNested(double local, bool silent);
  void Kill(bool complete);
  void Restart();

 private:
  bool PassForward(int pass) const { return !(loopType == LoopType::Yoyo && pass % 2 == 1); }
  void FireKill();
};

template <class T>
class ValueCore final : public TweenCore {
 public:
  ValueCore(std::function<T()> getter, std::function<void(T)> setter, T to, float duration)
      : m_getter(std::move(getter)), m_setter(std::move(setter)), m_to(to), m_duration(duration < 0 ? 0 : duration) {}

  double LoopDuration() const override { return m_duration; }
  void Capture() override {
    if (m_getter) m_from = m_getter();
  }
  void Render(double, double pos, bool, bool) override;
  void Release() override {
    TweenCore::Release();
    m_getter = nullptr;
    m_setter = nullptr;
  }

 private:
  std::function<T()> m_getter;
  std::function<void(T)> m_setter;
  T m_from{};
  T m_to;
  double m_duration;
};

// A shake: a path of offsets around the start value, alternating sides and fading out,
// ending back on the start value.
class ShakeCore final : public TweenCore {
 public:
  ShakeCore(std::function<TweenVec3()> getter, std::function<void(TweenVec3)> setter, float duration,
            std::vector<TweenVec3> offsets)
      : m_getter(std::move(getter)), m_setter(std::move(setter)), m_duration(duration < 0 ? 0 : duration),
        m_offsets(std::move(offsets)) {}

  double LoopDuration() const override { return m_duration; }
  void Capture() override {
    if (m_getter) m_start = m_getter();
  }
  void Render(double, double pos, bool, bool) override;
  void Release() override {
    TweenCore::Release();
    m_getter = nullptr;
    m_setter = nullptr;
  }

 private:
  std::function<TweenVec3()> m_getter;
  std::function<void(TweenVec3)> m_setter;
  double m_duration;
  std::vector<TweenVec3> m_offsets;
  TweenVec3 m_start;
};

class SequenceCore final : public TweenCore {
 public:
  struct Item {
    double start = 0;
    double length = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };

  SequenceCore() { ease = Ease::Linear; }

  double LoopDuration() const override { return m_end; }
  void Render(double prevPos, double pos, bool passStart, bool silent) override;
  void Release() override;

  bool CanEdit() const { return !started && !killed; }
  bool Accepts(const std::shared_ptr<TweenCore>& t) const;
  void InsertTween(double at, std::shared_ptr<TweenCore> t);
  void InsertCallback(double at, std::function<void()> fn);
  void Shift(double by);
  void Extend(double to) {
    if (to > m_end) m_end = to;
  }
  void AddInterval(double seconds) {
    m_lastStart = m_end;
    m_end += seconds;
  }
  double End() const { return m_end; }
  double LastStart() const { return m_lastStart; }

 private:
  void Place(Item item);
  std::vector<Item> m_items;  // sorted by start time, stable
  double m_end = 0;
  double m_lastStart = 0;
};

}  // namespace engine::detail
