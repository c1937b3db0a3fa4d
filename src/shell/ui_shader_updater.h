#pragma once
// Sets the two global shader values the user interface's draw routines read:
// "_UnscaledTime" = (t x 0.05, t, 2, 3) with t the unscaled seconds since start,
// and "_NowTimeScale" = the current time scale (0 while the game is paused).
#include <string>

#include "engine/core/vector_math.h"

class UIShaderUpdater {
public:
    static constexpr float TimeScale_X = 0.05f;
    static constexpr float TimeScale_Z = 2.0f;
    static constexpr float TimeScale_W = 3.0f;

    // Global value names, fixed once.
    static const std::string PropertyId_UnscaledTime;
    static const std::string PropertyId_NowTimeScale;

    // Once per frame (the application root calls it).
    static void UpdateUIShader();

    // The vector last written.
    static engine::Color time() { return m_Time; }

private:
    static inline engine::Color m_Time{0, 0, 0, 0};
};
