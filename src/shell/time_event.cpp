/*
 * The public methods are ordinary functions that pass their arguments on to the coroutines above
 * them, which do the waiting. A countdown works on frame time and reports each frame, while a
 * delay stays silent until its action.
 */
#include "shell/time_event.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/time.h"

namespace {

// Parameters are copied into the coroutine frame, so the callbacks live as long as the routine.
engine::Routine CountdownRoutine(float wait, TimeEvent::OnCountdownEvent callback, bool unscaled) {
    // Kept as the divisor; the loop runs only for a wait above 0, so the division never meets
    // zero.
    const float total = wait;
    float remaining = wait;
    // With a wait of 1 and frames of 0.4 s the callback hears 0.6, 0.2 and 0, then the closing 0 a
    // frame later.
    while (remaining > 0.0f) {
        const float frame = unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        remaining = std::max(0.0f, remaining - frame);
        callback(remaining / total);
        co_await engine::NextFrame{};
    }
    callback(0.0f);
}

engine::Routine DelayRoutine(float wait, std::function<void()> action) {
    while (wait > 0.0f) {
        // Waiting before subtracting leaves the start frame's time out. A wait of 0.5 with frames
        // of 0.2 s acts on the third later frame.
        co_await engine::NextFrame{};
        wait -= engine::Time::deltaTime();
    }
    if (action) action();
}

engine::Routine DelayRealRoutine(float wait, std::function<void()> action) {
    co_await engine::WaitRealSeconds{wait};
    if (action) action();
}

// Runs before the coroutine is made, so the exception reaches the caller of ToCountdown rather
// than whoever resumes the routine.
void RequireCallback(const TimeEvent::OnCountdownEvent& callback) {
    if (!callback) throw std::invalid_argument("TimeEvent countdown needs a callback");
}

}  // namespace

engine::Routine TimeEvent::ToCountdown(float wait, OnCountdownEvent onCountdownEvent) {
    RequireCallback(onCountdownEvent);
    return CountdownRoutine(wait, std::move(onCountdownEvent), false);
}

engine::Routine TimeEvent::ToCountdownUnscale(float wait, OnCountdownEvent onCountdownEvent) {
    RequireCallback(onCountdownEvent);
    return CountdownRoutine(wait, std::move(onCountdownEvent), true);
}

engine::Routine TimeEvent::DelayAction(float wait, std::function<void()> onAction) {
    return DelayRoutine(wait, std::move(onAction));
}

engine::Routine TimeEvent::DelayActionUnscaled(float wait, std::function<void()> onAction) {
    return DelayRealRoutine(wait, std::move(onAction));
}
