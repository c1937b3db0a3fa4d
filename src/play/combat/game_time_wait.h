#pragma once
// A child routine that waits `seconds` of scaled game time frame by frame (it stands still while
// the game is paused); 0 or less goes on at once, without a frame. The enemies' attack
// sequences are made of these waits. A hair of slack lets float sums of frame times end on the
// frame they should (0.5 s is 30 frames at 60 fps, not 31).
#include "engine/core/routine.h"
#include "engine/core/time.h"

inline engine::Routine WaitGameTime(float seconds) {
    constexpr float kSlack = 1e-5f;
    while (seconds > kSlack) {
        co_await engine::NextFrame{};
        seconds -= engine::Time::deltaTime();
    }
}
