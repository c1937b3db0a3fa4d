/*
 * Computes opacity and scale for one moment of a popup transition from t and the rest scale alone,
 * keeping no state. Callers count t down from 1 to 0.
 */
#include "shell/ui/popup_transition.h"

#include <algorithm>

namespace popup_transition {
namespace {
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}
engine::Vector3 Big(engine::Vector3 rest) { return {rest.x * 1.1f, rest.y * 1.1f, rest.z * 1.1f}; }
const engine::Vector3 kZero{0.0f, 0.0f, 0.0f};
}  // namespace

Look ShowStep(float t, engine::Vector3 rest) {
    const engine::Vector3 big = Big(rest);
    Look look{std::clamp(1.0f - t, 0.0f, 1.0f), {}};
    // The factor 0 holds the big scale. With rest scale 1, t = 0.25 gives 1.05, and t = 0 gives
    // exactly 1.
    look.scale = t > 0.5f ? Lerp(big, kZero, 0.0f) : Lerp(rest, big, 2.0f * t);
    return look;
}

Look HideStep(float t, engine::Vector3 rest) {
    const engine::Vector3 big = Big(rest);
    Look look{std::clamp(t, 0.0f, 1.0f), {}};
    if (t > 0.5f) {
        look.scale = Lerp(big, rest, 2.0f * t - 1.0f);
    } else {
        // The upper bound meets the branch above at 1.1 times. The lower one stops the shrinking
        // at t = 0.4, where the factor is 0.8; without it the scale would fall to zero.
        const float held = std::clamp(t, 0.4f, 0.5f);
        look.scale = Lerp(kZero, big, 2.0f * held);
    }
    return look;
}

}  // namespace popup_transition
