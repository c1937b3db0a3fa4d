#pragma once
// Routines that resume on later frames: a countdown that reports the remaining fraction once per
// frame, and a delayed action. Each returns a routine for the caller to start on a component of
// its choice (component->StartRoutine(TimeEvent::ToCountdown(...))); the routine stops with that
// component's object.
#include <functional>

#include "engine/core/routine.h"

class TimeEvent {
public:
    // Receives the remaining fraction of a countdown: from just below 1 down to 0, never negative.
    using OnCountdownEvent = std::function<void(float)>;

    // Countdown on scaled frame time (it stands still while the time scale is 0). On the start
    // frame and every frame after, the remaining time loses that frame's time (never below 0)
    // and the callback hears remaining / wait; once nothing remains it hears 0 once more on the
    // next frame and the routine ends. A wait of 0 or less calls back once with 0 and ends.
    // The callback is required: std::invalid_argument when empty.
    static engine::Routine ToCountdown(float wait, OnCountdownEvent onCountdownEvent);
    // The same on unscaled frame time.
    static engine::Routine ToCountdownUnscale(float wait, OnCountdownEvent onCountdownEvent);

    // Calls onAction (when given) on the first frame at which the scaled frame times since the
    // start reach `wait`; the start frame does not count. A wait of 0 or less acts at once.
    static engine::Routine DelayAction(float wait, std::function<void()> onAction);
    // Calls onAction (when given) after `wait` real seconds, always on a later frame.
    static engine::Routine DelayActionUnscaled(float wait, std::function<void()> onAction);
};
