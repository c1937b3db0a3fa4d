#pragma once
// Statistic at a level, interpolated linearly between the values at the
// lowest level and at the lowest level + gap, in single precision:
// ((float)(max - min) * (float)(lv - 1)) / gap + (float)min, truncated toward
// zero. Levels outside the range extrapolate.
#include <cstdint>

inline int32_t LevelLerp(int32_t valmin, int32_t valmax, int32_t lv, float gap) {
    // Differences wrap in 32 bits as the stored integers would.
    int32_t d = static_cast<int32_t>(static_cast<uint32_t>(valmax) - static_cast<uint32_t>(valmin));
    int32_t n = static_cast<int32_t>(static_cast<uint32_t>(lv) - 1u);
    float v = static_cast<float>(d) * static_cast<float>(n);
    v = v / gap;
    v = v + static_cast<float>(valmin);
    // Saturate instead of leaving an out-of-range conversion undefined.
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}
