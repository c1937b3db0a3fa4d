#pragma once
// Counts `seconds` of scaled game time down frame by frame inside a routine (it stands still
// while the game is paused):
//
//     for (GameTimer t{m_PreAttackTime}; t.Running(); t.Tick()) co_await engine::NextFrame{};
//
// 0 or less goes on at once, without a frame. A hair of slack lets float sums of frame times end
// on the frame they should (0.5 s is 30 frames at 60 fps, not 31). The waits stay inside the
// routine (no child routine), so stopping the routine, also while its object is destroyed, ends
// the whole sequence there.
#include "engine/core/time.h"

struct GameTimer {
    static constexpr float kSlack = 1e-5f;
    float remaining = 0;
    bool Running() const { return remaining > kSlack; }
    void Tick() { remaining -= engine::Time::deltaTime(); }
};
