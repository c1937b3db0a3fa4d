#pragma once
// Tween handles. A tween animates a value through a setter over a duration with an ease;
// a sequence places tweens, intervals and callbacks on one timeline. Both are created by
// a TweenManager (tween_manager.h), which advances them once per frame.
//
// A handle is a cheap shared reference. Once its tween is killed (or finished and
// auto-killed) the handle stays valid: queries answer "inactive" and commands do nothing.
// A default-constructed handle refers to no tween and behaves the same way.
//
// Options (ease, delay, loops, update mode, link) are meant to be set right after
// creation, before the tween first runs and before it is placed in a sequence.

#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace engine {

// A 3-component value (positions, rotation angles in degrees, scales).
struct TweenVec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const TweenVec3&) const = default;
};

// A colour as four floats in [0, 1].
struct TweenColor {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const TweenColor&) const = default;
};

// How a looping tween starts its next pass: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

namespace detail {
class TweenCore;
}

// Queries and kill, common to every handle.
class TweenBase {
 public:
  // Not killed yet (a finished tween that is not auto-killed is still active).
  bool IsActive() const;
  // Active, not paused and not finished.
  bool IsPlaying() const;
  bool IsComplete() const;
  // The length of one loop, or of all loops (infinite for endless loops); delay excluded.
  float Duration(bool includeLoops = true) const;
  // Time played since the start (after the delay), over all loops or within the current one.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  // Stops the tween for good. With complete = true the values jump to their end first and
  // OnComplete runs (callbacks placed inside a sequence are not run). OnKill runs either way.
  // Safe inside any of the tween's own callbacks. A tween placed in a sequence is controlled
  // by its sequence: killing it alone does nothing.
  void Kill(bool complete = false);

  bool operator==(const TweenBase& other) const { return m_core == other.m_core; }

 protected:
  TweenBase() = default;
  explicit TweenBase(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

  void DoSetEase(Ease ease);
  void DoSetDelay(float seconds);
  void DoSetLoops(int loops, LoopType type);
  void DoSetUpdate(bool unscaled);
  void DoSetLink(std::function<bool()> isAlive);
  void DoSetAutoKill(bool autoKill);
  void DoOnUpdate(std::function<void()> fn);
  void DoOnStepComplete(std::function<void()> fn);
  void DoOnComplete(std::function<void()> fn);
  void DoOnKill(std::function<void()> fn);
  void DoPlay();
  void DoPause();
  void DoRestart();

  std::shared_ptr<detail::TweenCore> m_core;
  friend class Sequence;
  friend class TweenManager;
};

// The chainable options; each returns the handle itself.
template <class Self>
class TweenChain : public TweenBase {
 public:
  // Default: quadratic ease-out for tweens, linear for sequences (a sequence's ease warps
  // its whole timeline).
  Self& SetEase(Ease ease) { DoSetEase(ease); return self(); }
  Self& SetDelay(float seconds) { DoSetDelay(seconds); return self(); }
  // loops: the number of passes; -1 loops for ever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { DoSetLoops(loops, type); return self(); }
  // true: advanced by the unscaled frame time (runs while the game is paused).
  Self& SetUpdate(bool unscaled) { DoSetUpdate(unscaled); return self(); }
  // Ties the tween to an object's life: once isAlive() answers false the tween is killed
  // without completing. Checked every frame, also while paused.
  Self& SetLink(std::function<bool()> isAlive) { DoSetLink(std::move(isAlive)); return self(); }
  // Default true: the tween is killed as soon as it finishes.
  Self& SetAutoKill(bool autoKill) { DoSetAutoKill(autoKill); return self(); }
  Self& OnUpdate(std::function<void()> fn) { DoOnUpdate(std::move(fn)); return self(); }
  Self& OnStepComplete(std::function<void()> fn) { DoOnStepComplete(std::move(fn)); return self(); }
  Self& OnComplete(std::function<void()> fn) { DoOnComplete(std::move(fn)); return self(); }
  Self& OnKill(std::function<void()> fn) { DoOnKill(std::move(fn)); return self(); }
  Self& Play() { DoPlay(); return self(); }
  Self& Pause() { DoPause(); return self(); }
  // Back to the start (values rewound at once) and playing again, delay included.
  Self& Restart() { DoRestart(); return self(); }

 protected:
  TweenChain() = default;
  explicit TweenChain(std::shared_ptr<detail::TweenCore> core) : TweenBase(std::move(core)) {}

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenChain<Tween> {
 public:
  Tween() = default;

 private:
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenChain(std::move(core)) {}
  friend class TweenManager;
};

// A timeline of tweens, intervals and callbacks. Content can be added until the sequence
// first runs; a tween that already runs, is killed or sits in another sequence is refused.
// Callbacks run when the timeline reaches their time, each pass (a callback at time 0 runs
// at the start of every loop).
class Sequence : public TweenChain<Sequence> {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(const TweenBase& tween);
  // At the start time of the item added last.
  Sequence& Join(const TweenBase& tween);
  // At a given time.
  Sequence& Insert(float atTime, const TweenBase& tween);
  // At time 0, pushing everything else later.
  Sequence& Prepend(const TweenBase& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenChain(std::move(core)) {}
  friend class TweenManager;
};

}  // namespace engine
