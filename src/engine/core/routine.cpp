#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {
namespace {
// Waits are given in float seconds and compared with double clocks: absorb the rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Awaitables

bool Routine::ChildAwaiter::await_suspend(CoHandle awaiting) {
    parent = awaiting;
    return awaiting.promise().scheduler->StartChild(awaiting.promise().slot, std::move(child));
}

void Routine::ChildAwaiter::await_resume() const {
    if (!parent || !parent.promise().childError) return;
    std::rethrow_exception(std::exchange(parent.promise().childError, nullptr));
}

bool RoutineHandle::IsRunning() const {
    if (m_engineId == 0) return false;
    Engine& e = Engine::Current();
    if (e.id() != m_engineId) return false;
    return e.routines().IsRunning(*this);
}

bool RoutineHandle::Awaiter::await_suspend(Routine::CoHandle waiter) {
    return waiter.promise().scheduler->AwaitRoutine(waiter.promise().slot, target);
}

void NextFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->SetWait(h.promise().slot, RoutineScheduler::Wait::NextFrame);
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->SetWait(h.promise().slot, RoutineScheduler::Wait::Seconds, seconds);
}

void WaitRealSeconds::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->SetWait(h.promise().slot, RoutineScheduler::Wait::RealSeconds, seconds);
}

void WaitEndOfFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->SetWait(h.promise().slot, RoutineScheduler::Wait::EndOfFrame);
}

// ---------------------------------------------------------------------------------------------
// Scheduler

RoutineScheduler::RoutineScheduler(Engine& engine) : m_engine(engine) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

bool RoutineScheduler::Matches(Ref r) const {
    return r.slot != kNone && r.slot < m_slots.size() && m_slots[r.slot].live && m_slots[r.slot].gen == r.gen;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.m_engineId != m_engine.id()) return false;
    return Matches({handle.m_slot, handle.m_gen});
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    return StartWithParent(owner, std::move(routine), {});
}

RoutineHandle RoutineScheduler::StartWithParent(Component* owner, Routine routine, Ref parent) {
    if (!routine.valid()) return {};
    std::uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Record& r = m_slots[slot];
    r.h = routine.release();
    r.h.promise().scheduler = this;
    r.h.promise().slot = slot;
    r.owner = owner;
    r.live = true;
    r.running = false;
    r.stopped = false;
    r.wait = Wait::None;
    r.child = {};
    r.parent = parent;
    r.awaited = {};
    r.waiters.clear();
    ++m_live;
    if (owner) ++owner->m_routineCount;
    RoutineHandle handle(m_engine.id(), slot, r.gen);
    m_order.push_back({slot, r.gen});
    Resume(slot);
    return handle;
}

void RoutineScheduler::SetWait(std::uint32_t slot, Wait wait, double seconds) {
    Record& r = m_slots[slot];
    r.wait = wait;
    r.suspendFrame = m_engine.time().frameCount;
    r.suspendedInEndOfFrame = m_inEndOfFrame;
    if (wait == Wait::Seconds) {
        r.until = m_engine.time().time + seconds;
    } else if (wait == Wait::RealSeconds) {
        r.until = m_engine.RealtimeSinceStartup() + seconds;
    }
}

bool RoutineScheduler::StartChild(std::uint32_t parentSlot, Routine child) {
    Record& parent = m_slots[parentSlot];
    if (parent.stopped) return true;  // end at this suspension
    parent.h.promise().childError = nullptr;
    // The child knows its parent from its first step on, so a failure there reaches the parent too.
    RoutineHandle h = StartWithParent(parent.owner, std::move(child), {parentSlot, parent.gen});
    Record& p = m_slots[parentSlot];
    if (p.stopped) {
        Stop(h);
        return true;
    }
    if (!IsRunning(h)) return false;  // the child ended (or failed) within its first step
    p.wait = Wait::Routine;
    p.child = {h.m_slot, h.m_gen};
    p.awaited = p.child;
    m_slots[h.m_slot].waiters.push_back({parentSlot, p.gen});
    return true;
}

bool RoutineScheduler::AwaitRoutine(std::uint32_t waiterSlot, RoutineHandle target) {
    Record& w = m_slots[waiterSlot];
    if (w.stopped) return true;
    Ref t{target.m_slot, target.m_gen};
    if (target.m_engineId != m_engine.id() || !Matches(t) || t.slot == waiterSlot) return false;
    w.wait = Wait::Routine;
    w.awaited = t;
    m_slots[t.slot].waiters.push_back({waiterSlot, w.gen});
    return true;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    {
        Record& r = m_slots[slot];
        r.wait = Wait::None;
        r.awaited = {};
        r.child = {};
        r.running = true;
        r.h.resume();
    }
    Record& r = m_slots[slot];
    r.running = false;
    if (r.h.done() || r.stopped) Finish(slot);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.m_engineId != m_engine.id()) return;
    Ref ref{handle.m_slot, handle.m_gen};
    if (!Matches(ref)) return;
    Record& r = m_slots[ref.slot];
    if (r.stopped) return;
    r.stopped = true;
    if (r.running) return;  // ends when its current step suspends
    Finish(ref.slot);
}

void RoutineScheduler::StopAllOf(Component* owner) {
    if (!owner || owner->m_routineCount <= 0) return;
    // Mark them all before ending any: ending one resumes its waiters, and a parent awaiting its
    // child (in a slot stopped first) must end with it, not go on as if the child had finished.
    std::vector<Ref> ending;
    int left = owner->m_routineCount;
    for (std::uint32_t slot = 0; slot < m_slots.size() && left > 0; ++slot) {
        Record& r = m_slots[slot];
        if (!r.live || r.owner != owner) continue;
        --left;
        if (r.stopped) continue;
        r.stopped = true;
        if (!r.running) ending.push_back({slot, r.gen});  // a running one ends when it suspends
    }
    std::exception_ptr error;
    for (Ref ref : ending) {
        if (!Matches(ref)) continue;  // ended meanwhile
        try {
            Finish(ref.slot);
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::DetachOwner(Component* owner) {
    if (!owner || owner->m_routineCount <= 0) return;
    for (Record& r : m_slots) {
        if (r.live && r.owner == owner) {
            r.owner = nullptr;
            --owner->m_routineCount;
        }
    }
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    Record& r = m_slots[slot];
    if (!r.live) return;
    r.stopped = true;
    // A child started by co_await of a Routine is part of this routine's work.
    if (Matches(r.child)) {
        Ref child = r.child;
        r.child = {};
        Stop(RoutineHandle(m_engine.id(), child.slot, child.gen));
    }
    Record& rec = m_slots[slot];
    std::exception_ptr error = rec.h.promise().error;
    const Ref parent = rec.parent;
    rec.parent = {};
    rec.h.destroy();
    rec.h = {};
    rec.live = false;
    ++rec.gen;
    if (rec.owner) --rec.owner->m_routineCount;
    rec.owner = nullptr;
    std::uint32_t finishedGen = rec.gen - 1;
    std::vector<Ref> waiters;
    waiters.swap(rec.waiters);
    --m_live;
    ++m_deadInOrder;
    m_free.push_back(slot);

    // A failed child hands its error to the parent awaiting it (the parent's co_await throws
    // it); with no parent left to take it, it goes to whoever resumed this routine.
    if (error && Matches(parent) && !m_slots[parent.slot].stopped) {
        m_slots[parent.slot].h.promise().childError = error;
        error = nullptr;
    }

    // Routines waiting for this one continue at once. One that fails does not keep the others
    // waiting: they all resume, and the first failure is passed on after them.
    for (Ref w : waiters) {
        if (!Matches(w)) continue;
        Record& wr = m_slots[w.slot];
        if (wr.stopped || wr.running || wr.wait != Wait::Routine) continue;
        if (wr.awaited.slot != slot || wr.awaited.gen != finishedGen) continue;
        try {
            // A waiter whose object is going away (or inactive) is about to be stopped with the
            // rest of its object's routines, in whatever order they come: it ends now instead.
            if (wr.owner && wr.owner->RoutinesHalted()) {
                Stop(RoutineHandle(m_engine.id(), w.slot, w.gen));
            } else {
                Resume(w.slot);
            }
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::RunFramePass() {
    const int frame = m_engine.time().frameCount;
    const double now = m_engine.time().time;
    const double real = m_engine.RealtimeSinceStartup();
    const std::size_t n = m_order.size();
    for (std::size_t i = 0; i < n; ++i) {
        Ref ref = m_order[i];
        const Record& r = m_slots[ref.slot];
        if (!r.live || r.gen != ref.gen || r.running || r.stopped) continue;
        bool due = false;
        switch (r.wait) {
            case Wait::NextFrame: due = r.suspendFrame < frame; break;
            case Wait::Seconds: due = r.suspendFrame < frame && now + kTimeEpsilon >= r.until; break;
            case Wait::RealSeconds: due = r.suspendFrame < frame && real + kTimeEpsilon >= r.until; break;
            default: break;
        }
        if (due) Resume(ref.slot);
    }
}

void RoutineScheduler::RunEndOfFramePass() {
    const int frame = m_engine.time().frameCount;
    struct Flag {
        bool& f;
        explicit Flag(bool& x) : f(x) { f = true; }
        ~Flag() { f = false; }
    } flag(m_inEndOfFrame);
    const std::size_t n = m_order.size();
    for (std::size_t i = 0; i < n; ++i) {
        Ref ref = m_order[i];
        const Record& r = m_slots[ref.slot];
        if (!r.live || r.gen != ref.gen || r.running || r.stopped) continue;
        if (r.wait == Wait::EndOfFrame && (r.suspendFrame < frame || !r.suspendedInEndOfFrame)) Resume(ref.slot);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (m_deadInOrder == 0) return;
    std::erase_if(m_order, [this](Ref ref) { return !Matches(ref); });
    m_deadInOrder = 0;
}

void RoutineScheduler::Clear() {
    for (std::uint32_t slot = 0; slot < m_slots.size(); ++slot) {
        Record& r = m_slots[slot];
        if (!r.live) continue;
        if (r.running) {
            r.stopped = true;  // cannot free a frame that is executing; it ends when it suspends
            continue;
        }
        r.h.destroy();
        r.h = {};
        r.live = false;
        ++r.gen;
        if (r.owner) --r.owner->m_routineCount;
        r.owner = nullptr;
        r.parent = {};
        r.waiters.clear();
        --m_live;
        m_free.push_back(slot);
    }
    m_order.clear();
    m_deadInOrder = 0;
}

}  // namespace engine
