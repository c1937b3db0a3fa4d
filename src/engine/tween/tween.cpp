/*
 * Runs tweens and sequences over time. Advance moves a core by a frame's time, splits that time
 * into loop passes and calls the virtual Render with the previous and new position; value and
 * shake cores pass an interpolated value to their setter, while a sequence works out which items
 * were swept and drives child tweens through RenderNested. Handles share the core by pointer and
 * turn into no-ops when it is absent. User callbacks and setters may kill a tween at almost any
 * step, so the code checks Dead or killed after them before going on.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_core.h"

namespace engine {
namespace detail {
namespace {

float Lerp(float a, float b, float e) { return a + (b - a) * e; }
// Works in double and rounds halves away from zero: 0 to 10 at 0.25 is 2.5 and gives 3.
int Lerp(int a, int b, float e) {
  return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * e));
}
TweenVec3 Lerp(const TweenVec3& a, const TweenVec3& b, float e) {
  return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
}
TweenColor Lerp(const TweenColor& a, const TweenColor& b, float e) {
  return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}

}  // namespace

// ---- TweenCore -------------------------------------------------------------------------

void TweenCore::Release() {
  // Callbacks can capture handles that own this very core, so dropping them breaks such ownership
  // cycles.
  link = nullptr;
  onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

// A child's own killed flag stays false when its sequence is killed, so the parents are asked too.
bool TweenCore::Dead() const {
  for (const TweenCore* p = this; p; p = p->parent)
    if (p->killed) return true;
  return false;
}

// Capture is put off until the tween first runs, and happens once: Restart leaves started set, so
// a replay uses the values captured the first time.
void TweenCore::EnsureStarted() {
  if (!started) {
    started = true;
    Capture();
  }
}

void TweenCore::FireKill() {
  if (onKill) {
    auto fn = onKill;  // the callback may replace itself
    fn();
  }
}

void TweenCore::Advance(double dt) {
  if (killed || complete || !playing) return;
  if (dt < 0) dt = 0;
  if (delayLeft > 0) {
    delayLeft -= dt;
    if (delayLeft > 0) return;
    // Time beyond the delay is not lost: with 0.2 left and a frame of 0.5, the tween starts 0.3
    // in.
    dt = -delayLeft;
    delayLeft = 0;
  }
  EnsureStarted();
  const double dur = LoopDuration();
  const bool endless = loops < 0;
  const int total = FiniteLoops();
  // Fixed for the whole call, while elapsed is moved to each pass boundary on the way. With dur 1,
  // elapsed 0.5 and dt 1.75 the target is 2.25: passes 0 and 1 finish, each with its step
  // callback, and pass 2 stops at 0.25.
  const double target = elapsed + dt;

  while (true) {
    const double passBegin = completedLoops * dur;
    const bool forward = PassForward(completedLoops);
    const bool passStart = !passOpen;
    if (passStart) {
      passOpen = true;
      // Undoes the finished pass silently, so a sequence puts its children back without firing
      // callbacks.
      if (completedLoops > 0 && loopType == LoopType::Restart) Render(lastPos, 0, false, true);
      lastPos = forward ? 0 : dur;
      if (Dead()) return;
    }
    const double local = std::clamp(target - passBegin, 0.0, dur);
    const double pos = forward ? local : dur - local;
    // With other loop types a pass carries on from where the last one ended, so it is not fresh;
    // otherwise a zero-length item at time 0, just reached going backwards, would be hit again
    // going forwards.
    const bool fresh = passStart && (completedLoops == 0 || loopType == LoopType::Restart);
    Render(lastPos, pos, fresh, false);
    lastPos = pos;
    if (Dead()) return;
    if (target - passBegin < dur) break;  // the pass goes on

    // The pass is over.
    ++completedLoops;
    passOpen = false;
    elapsed = completedLoops * dur;
    if (!endless && completedLoops >= total) {
      if (onUpdate) onUpdate();
      if (Dead()) return;
      if (onStepComplete) onStepComplete();
      if (Dead()) return;
      // The state is final before onComplete runs, so the callback sees a finished tween. It is
      // called through a copy because it may replace itself.
      complete = true;
      playing = false;
      if (onComplete) {
        auto fn = onComplete;
        fn();
      }
      // The callback may already have killed the tween; the test keeps onKill from firing twice.
      if (autoKill && !killed) {
        killed = true;
        FireKill();
      }
      return;
    }
    if (onStepComplete) onStepComplete();
    if (Dead()) return;
    // A zero-length endless tween makes one pass per frame. A frame ending exactly on a
    // pass boundary opens the next pass at once, so what is due at its time 0 happens now.
    if (dur <= 0) break;
  }
  elapsed = std::min(target, endless ? target : total * dur);
  if (onUpdate) onUpdate();
}

// Shows the tween at a time chosen by its parent, which may jump or run backwards. Pass and
// position are worked out from local alone: with dur 2 and three loops, 4.5 is pass 2 at 0.5, or
// at 1.5 if that pass runs backwards. Delay, elapsed and the tween's own update and completion
// callbacks play no part here.
void TweenCore::RenderNested(double local, bool silent) {
  const double dur = LoopDuration();
  const int total = FiniteLoops();
  const bool beforeStart = local < 0;
  local = std::clamp(local, 0.0, NestedLength());
  int pass = total - 1;
  double inPass = dur;
  // At the very end floor would give a pass that doesn't exist (6 / 2 = 3 of passes 0 to 2), so
  // the defaults stand: last pass, full length.
  if (dur > 0 && local < dur * total) {
    pass = static_cast<int>(std::floor(local / dur));
    inPass = local - pass * dur;
  }
  const bool forward = PassForward(pass);
  // A zero-length tween has only two states: before its time (-1) and done.
  const double pos = (dur <= 0 && beforeStart) ? -1.0 : (forward ? inPass : dur - inPass);
  const bool passStart = pass != lastLoop;
  if (passStart && lastLoop >= 0 && pass > lastLoop && loopType == LoopType::Restart) Render(lastPos, 0, false, true);
  const double prev = passStart ? (forward ? 0 : dur) : lastPos;
  const bool fresh = passStart && (pass == 0 || loopType == LoopType::Restart);
  lastLoop = pass;
  lastPos = pos;
  Render(prev, pos, fresh, silent);
}

// A nested tween cannot be killed through its own handle, since its sequence owns its timing.
// Completing first jumps to where the last pass ends, which is position 0 if that pass runs
// backwards; an endless tween finishes its current pass. The jump is silent, then onComplete and
// onKill fire in that order.
void TweenCore::Kill(bool completeFirst) {
  if (killed || nested) return;
  if (completeFirst && !complete) {
    EnsureStarted();
    const double dur = LoopDuration();
    const int last = loops < 0 ? completedLoops : FiniteLoops() - 1;
    const double end = PassForward(last) ? dur : 0;
    Render(lastPos, end, true, true);  // as a fresh pass: every item up to the end, in order
    lastPos = end;
    if (killed) return;  // a setter killed it meanwhile
    completedLoops = last + 1;
    elapsed = completedLoops * dur;
    complete = true;
    playing = false;
    if (onComplete) {
      auto fn = onComplete;
      fn();
    }
    // onComplete may have called Kill itself, which has then fired onKill already.
    if (killed) return;
  }
  killed = true;
  playing = false;
  FireKill();
}

// A killed tween stays dead. The delay is served again, and the silent render back to 0 is skipped
// for a tween that has not started, as it has captured nothing to show.
void TweenCore::Restart() {
  if (killed || nested) return;
  if (started) Render(lastPos, 0, false, true);
  lastPos = 0;
  elapsed = 0;
  completedLoops = 0;
  passOpen = false;
  delayLeft = delay;
  complete = false;
  playing = true;
}

// ---- values ----------------------------------------------------------------------------

template <class T>
void ValueCore<T>::Render(double, double pos, bool, bool) {
  if (!m_setter) return;
  // A negative position comes from RenderNested and means a zero-length tween before its time,
  // which shows the start value. At position 0 the same tween is already done and shows the end
  // value.
  const double t = pos < 0 ? 0.0 : (m_duration > 0 ? pos / m_duration : 1.0);
  m_setter(Lerp(m_from, m_to, EaseValue(ease, static_cast<float>(t))));
}

// The template's Render is defined in this source file, so each value type in use must be
// instantiated here.
template class ValueCore<float>;
template class ValueCore<int>;
template class ValueCore<TweenVec3>;
template class ValueCore<TweenColor>;

// The path runs from zero through the offsets and back to zero, so n offsets make n + 1 segments,
// each eased separately. With 3 offsets, t = 0.625 gives s = 2.5: halfway in time from
// m_offsets[1] to m_offsets[2].
void ShakeCore::Render(double, double pos, bool, bool) {
  if (!m_setter) return;
  const size_t segments = m_offsets.size() + 1;
  const double t = m_duration > 0 ? std::clamp(pos / m_duration, 0.0, 1.0) : 1.0;
  const double s = t * static_cast<double>(segments);
  // At t = 1 s equals the segment count; the cap keeps k on the last segment with a fraction of 1,
  // which lands on the zero end point.
  const size_t k = std::min(static_cast<size_t>(s), segments - 1);
  const float f = EaseValue(ease, static_cast<float>(s - static_cast<double>(k)));
  auto point = [&](size_t i) { return (i == 0 || i == segments) ? TweenVec3{} : m_offsets[i - 1]; };
  const TweenVec3 off = Lerp(point(k), point(k + 1), f);
  m_setter({m_start.x + off.x, m_start.y + off.y, m_start.z + off.z});
}

// ---- sequences -------------------------------------------------------------------------

void SequenceCore::Release() {
  TweenCore::Release();
  for (Item& item : m_items) {
    // Children are released as well, since handles elsewhere may keep them alive after the
    // sequence lets go.
    if (item.tween) item.tween->Release();
    item.callback = nullptr;
  }
  m_items.clear();
}

// A tween can join one sequence only, and only before it has started. The parent walk refuses an
// enclosing sequence, which would otherwise contain itself. Callers ignore a refused tween
// silently.
bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& t) const {
  if (!CanEdit() || !t || t.get() == this || t->nested || t->killed || t->started) return false;
  for (const TweenCore* p = parent; p; p = p->parent)
    if (p == t.get()) return false;
  return true;
}

void SequenceCore::Place(Item item) {
  // upper_bound puts a new item after those with the same start, so items due at the same time run
  // in the order they were added.
  auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                             [](double s, const Item& other) { return s < other.start; });
  m_items.insert(at, std::move(item));
}

// Expects a tween that passed Accepts. The delay becomes part of the item's start: at 1 with delay
// 0.5 and length 2, the item spans 1.5 to 3.5. m_lastStart stays at 1, so a joined tween applies
// its own delay from the same point.
void SequenceCore::InsertTween(double at, std::shared_ptr<TweenCore> t) {
  t->nested = true;
  t->parent = this;
  t->playing = true;
  Item item;
  item.start = at + std::max(0.0f, t->delay);
  item.length = t->NestedLength();
  item.tween = std::move(t);
  Extend(item.start + item.length);
  m_lastStart = at;
  Place(std::move(item));
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
  Item item;
  item.start = at;
  item.callback = std::move(fn);
  Extend(at);
  m_lastStart = at;
  Place(std::move(item));
}

// Moving every item by the same amount keeps m_items sorted.
void SequenceCore::Shift(double by) {
  for (Item& item : m_items) item.start += by;
  m_end += by;
  m_lastStart += by;
}

void SequenceCore::Render(double prevPos, double pos, bool passStart, bool silent) {
  const double dur = m_end;
  // The sequence's ease bends its whole timeline, so an overshooting curve can make time run
  // backwards within a forward pass; direction is therefore judged from the warped times.
  auto warp = [&](double p) {
    if (ease == Ease::Linear || dur <= 0) return p;
    return static_cast<double>(EaseValue(ease, static_cast<float>(p / dur))) * dur;
  };
  const double now = warp(pos);
  const double before = warp(prevPos);
  const bool forward = now >= before;
  const size_t n = m_items.size();
  for (size_t k = 0; k < n; ++k) {
    Item& item = m_items[forward ? k : n - 1 - k];
    // Only items whose time span meets the stretch swept since the last render are touched,
    // so a finished tween does not pin its value while the timeline goes on.
    const double start = item.start, end = item.start + item.length;
    // Going forwards from 1 to 2, an item over [0, 1] is left alone and one over [1, 3] is
    // rendered. A zero-length item at 2 is hit on arrival and not on the next render, where end >
    // before fails. One at 0 needs passStart, as before is 0 too.
    const bool hit = forward ? (start <= now && (passStart || end > before)) : (end >= now && start < before);
    if (!hit) continue;
    if (!item.tween) {
      if (silent || !item.callback) continue;
      // The copy keeps the function alive even if it leads to Release clearing the items.
      auto fn = item.callback;
      fn();
      if (Dead()) return;
      continue;
    }
    TweenCore& child = *item.tween;
    // Starting a child early would capture its values before the items ahead of it have run.
    if (!child.started && now < start) continue;  // not reached yet
    child.EnsureStarted();
    // The time may be negative or past the child's end; RenderNested clamps it, so a skipped-over
    // child still lands on its final value.
    child.RenderNested(now - start, silent);
    if (Dead()) return;
  }
}

}  // namespace detail

// ---- handles ---------------------------------------------------------------------------

bool TweenBase::IsActive() const { return m_core && !m_core->Dead(); }
bool TweenBase::IsPlaying() const { return IsActive() && m_core->playing && !m_core->complete; }
// Stays true after an automatic kill, when IsActive is already false.
bool TweenBase::IsComplete() const { return m_core && m_core->complete; }

float TweenBase::Duration(bool includeLoops) const {
  if (!m_core) return 0;
  double d = m_core->LoopDuration();
  if (!includeLoops) return static_cast<float>(d);
  if (m_core->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(d * m_core->FiniteLoops());
}

// Without loops this is the time into the current pass: 2.5 elapsed with two passes of 1 done
// gives 0.5. A finished tween gives 0.
float TweenBase::Elapsed(bool includeLoops) const {
  if (!m_core) return 0;
  if (includeLoops) return static_cast<float>(m_core->elapsed);
  return static_cast<float>(m_core->elapsed - m_core->completedLoops * m_core->LoopDuration());
}

int TweenBase::CompletedLoops() const { return m_core ? m_core->completedLoops : 0; }

void TweenBase::Kill(bool complete) {
  if (m_core) m_core->Kill(complete);
}

// Allowed while running, unlike delay and loops; the next render uses the new curve at the current
// position.
void TweenBase::DoSetEase(Ease ease) {
  if (m_core) m_core->ease = ease;
}
// Refused once nested because the parent has already built the delay into the item's start; loops
// are locked likewise, as they set the item's stored length.
void TweenBase::DoSetDelay(float seconds) {
  if (!m_core || m_core->started || m_core->nested) return;
  m_core->delay = std::max(0.0f, seconds);
  m_core->delayLeft = m_core->delay;
}
void TweenBase::DoSetLoops(int loops, LoopType type) {
  if (!m_core || m_core->started || m_core->nested) return;
  m_core->loops = loops < 0 ? -1 : loops;
  m_core->loopType = type;
}
void TweenBase::DoSetUpdate(bool unscaled) {
  if (m_core) m_core->unscaled = unscaled;
}
void TweenBase::DoSetLink(std::function<bool()> isAlive) {
  if (m_core) m_core->link = std::move(isAlive);
}
void TweenBase::DoSetAutoKill(bool autoKill) {
  if (m_core) m_core->autoKill = autoKill;
}
void TweenBase::DoOnUpdate(std::function<void()> fn) {
  if (m_core) m_core->onUpdate = std::move(fn);
}
void TweenBase::DoOnStepComplete(std::function<void()> fn) {
  if (m_core) m_core->onStepComplete = std::move(fn);
}
void TweenBase::DoOnComplete(std::function<void()> fn) {
  if (m_core) m_core->onComplete = std::move(fn);
}
void TweenBase::DoOnKill(std::function<void()> fn) {
  if (m_core) m_core->onKill = std::move(fn);
}
// A finished tween is not revived by this; DoRestart does that.
void TweenBase::DoPlay() {
  if (m_core && !m_core->killed && !m_core->complete) m_core->playing = true;
}
void TweenBase::DoPause() {
  if (m_core && !m_core->killed) m_core->playing = false;
}
void TweenBase::DoRestart() {
  if (m_core) m_core->Restart();
}

namespace {
// Gives null for an empty handle, which turns the builder calls below into no-ops.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
  return dynamic_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

Sequence& Sequence::Append(const TweenBase& tween) {
  if (auto* s = AsSequence(m_core); s && s->Accepts(tween.m_core)) s->InsertTween(s->End(), tween.m_core);
  return *this;
}
// LastStart is the time of the latest insertion, callbacks included, so a tween joined after a
// callback starts with it.
Sequence& Sequence::Join(const TweenBase& tween) {
  if (auto* s = AsSequence(m_core); s && s->Accepts(tween.m_core)) s->InsertTween(s->LastStart(), tween.m_core);
  return *this;
}
Sequence& Sequence::Insert(float atTime, const TweenBase& tween) {
  if (auto* s = AsSequence(m_core); s && s->Accepts(tween.m_core)) s->InsertTween(std::max(0.0f, atTime), tween.m_core);
  return *this;
}
Sequence& Sequence::Prepend(const TweenBase& tween) {
  if (auto* s = AsSequence(m_core); s && s->Accepts(tween.m_core)) {
    // Room is made first, or the new tween would be shifted too. Delay 0.5 and length 2 push the
    // rest back by 2.5.
    s->Shift(std::max(0.0f, tween.m_core->delay) + tween.m_core->NestedLength());
    s->InsertTween(0, tween.m_core);
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = AsSequence(m_core); s && s->CanEdit()) {
    s->AddInterval(std::max(0.0f, seconds));
  }
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  // The last start moves along, so a later Join still lines up with the same item.
  if (auto* s = AsSequence(m_core); s && s->CanEdit()) s->Shift(std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = AsSequence(m_core); s && s->CanEdit()) s->InsertCallback(s->End(), std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* s = AsSequence(m_core); s && s->CanEdit()) s->InsertCallback(std::max(0.0f, atTime), std::move(fn));
  return *this;
}

}  // namespace engine
