#pragma once
// The popup transitions shared by popups and popup panels: a fade of the group opacity with a
// small "pop" of the scale around 1.1 times the rest scale. t is the fraction of the transition
// still to run (just below 1 down to 0).
#include "engine/core/vector_math.h"

namespace popup_transition {

struct Look {
    float alpha;
    engine::Vector3 scale;
};

// Opacity 0 -> 1; the scale is held at 1.1 times the rest scale for the first half, then eases
// down to the rest scale.
Look ShowStep(float t, engine::Vector3 rest);
// Opacity 1 -> 0; the scale swells to 1.1 times in the first half, shrinks to 0.88 times while
// t falls from 0.5 to 0.4, and stays there while the popup fades out.
Look HideStep(float t, engine::Vector3 rest);

}  // namespace popup_transition
