#pragma once
// Routines: C++20 coroutines that run on a component and resume on later frames.
//
//   engine::Routine Blink(MyComp* self) {
//       co_await engine::WaitSeconds{0.5f};   // scaled time
//       co_await engine::NextFrame{};         // next frame's routine pass
//       co_await Child();                     // runs Child on the same component, resumes when it ends
//   }
//   RoutineHandle h = comp->StartRoutine(Blink(comp));   // first step runs inside this call
//
// A routine that is stopped (by handle, StopAllRoutines, or its object's deactivation or
// destruction) ends at its next suspension and its coroutine frame is freed. Routines stopped
// together with their object take no further step: one awaiting another of them ends too.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::exception_ptr error;
        // The failure of the child routine this one awaits, rethrown by that co_await.
        std::exception_ptr childError;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoHandle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_h) m_h.destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { if (m_h) m_h.destroy(); }  // a routine never started is simply freed

    bool valid() const { return static_cast<bool>(m_h); }
    CoHandle release() { return std::exchange(m_h, {}); }

    // co_await of a Routine object runs it as a child on the awaiting routine's component: its
    // first step runs at once; the parent resumes right after the child ends. A child that fails
    // (an exception escapes it), in its first step or on a later frame, makes that co_await throw
    // the child's exception in the parent. Stopping the parent stops the child too.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    CoHandle m_h;
};

struct Routine::ChildAwaiter {
    Routine child;
    CoHandle parent;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(CoHandle parent);
    void await_resume() const;
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this), {}}; }

// Identifies a started routine. Tests true while that routine is still running.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

    // co_await of a handle waits until that routine ends (or is stopped); it resumes at once when
    // the routine has already ended. The awaited routine's failure is not passed on: it belongs
    // to whoever started that routine (rethrown from StartRoutine or Frame).
    struct Awaiter;
    Awaiter operator co_await() const;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint64_t engineId, std::uint32_t slot, std::uint32_t gen)
        : m_engineId(engineId), m_slot(slot), m_gen(gen) {}
    std::uint64_t m_engineId = 0;
    std::uint32_t m_slot = 0;
    std::uint32_t m_gen = 0;
};

struct RoutineHandle::Awaiter {
    RoutineHandle target;
    bool await_ready() const { return !target.IsRunning(); }
    bool await_suspend(Routine::CoHandle waiter);
    void await_resume() const noexcept {}
};
inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{*this}; }

// Resume on the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resume on the first routine pass (of a later frame) at which scaled time has advanced by
// `seconds`. Never resumes while the time scale stays 0.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Like WaitSeconds, on real (unscaled) time: unaffected by the time scale.
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resume in this frame's end-of-frame pass (after rendering), or the next frame's when already in it.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Runs every live routine of one Engine. Owned by the Engine; game code uses Component's
// StartRoutine/StopRoutine and the awaitables above.
class RoutineScheduler {
public:
    enum class Wait : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Routine };

    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine and runs its first step. An exception escaping the routine ends it and
    // is rethrown here (first step) or from the pass that resumed it, unless a parent awaits it
    // as its child: then the parent's co_await throws it instead.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(Component* owner);
    // Called when a component is freed: a routine of it still executing (it destroyed its own
    // object) loses its owner so nothing touches the freed component when it ends.
    void DetachOwner(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Frees every coroutine frame (used by Engine reset and teardown).
    void Clear();
    std::size_t liveCount() const { return m_live; }

    // Passes called by the frame loop.
    void RunFramePass();
    void RunEndOfFramePass();

    // Used by the awaitables.
    void SetWait(std::uint32_t slot, Wait wait, double seconds = 0.0);
    bool StartChild(std::uint32_t parentSlot, Routine child);
    bool AwaitRoutine(std::uint32_t waiterSlot, RoutineHandle target);

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Ref {
        std::uint32_t slot = kNone;
        std::uint32_t gen = 0;
    };
    struct Record {
        Routine::CoHandle h;
        Component* owner = nullptr;
        std::uint32_t gen = 1;
        bool live = false;
        bool running = false;
        bool stopped = false;
        bool suspendedInEndOfFrame = false;
        Wait wait = Wait::None;
        int suspendFrame = 0;
        double until = 0.0;
        Ref child;                 // owned child started by co_await of a Routine
        Ref parent;                // the routine that awaits this one as its child
        Ref awaited;               // routine this one waits for
        std::vector<Ref> waiters;  // routines waiting for this one
    };

    bool Matches(Ref r) const;
    RoutineHandle StartWithParent(Component* owner, Routine routine, Ref parent);
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Compact();

    Engine& m_engine;
    std::deque<Record> m_slots;  // deque: records keep their address while routines start routines
    std::vector<std::uint32_t> m_free;
    std::vector<Ref> m_order;    // live routines in start order (lazily compacted)
    std::size_t m_live = 0;
    std::size_t m_deadInOrder = 0;
    bool m_inEndOfFrame = false;
};

}  // namespace engine
