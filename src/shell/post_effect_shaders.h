#pragma once
// The draw routines of the game's full-screen effects, registered in the
// engine's shader library under the names the effect materials carry:
//
// "Custom/PostEffect/Hole": the picture shows through a round hole, the rest is
//   covered. "_Center" (x, y: viewport point of the hole's centre), "_Size" (the
//   hole's radius in screen heights), "_AnimTime" (closing progress: the radius
//   is _Size x (1 - _AnimTime), _AnimTime clamped to 0..1), "_Color" (the cover,
//   black when unset).
// "Custom/PostEffect/RoundHorizon": the picture bent onto a round horizon; each
//   screen point shows the unbent picture at RoundHorizonMap::SrcUV of it.
//   "_Offset" (x, y), "_Scale", "_Weight", "_OriginY", "_ScaleX".
#include "engine/core/vector_math.h"

namespace engine {
struct Material;
}

class PostEffectShaders {
public:
    static constexpr const char* Hole = "Custom/PostEffect/Hole";
    static constexpr const char* RoundHorizon = "Custom/PostEffect/RoundHorizon";

    // Registers both routines (once; later calls do nothing unless they were removed).
    static void Register();
};

// The round-horizon bend between screen points (viewport 0..1) and points of the
// unbent picture. aspect = screen width / screen height.
struct RoundHorizonMap {
    engine::Vector2 offset{0, 0};
    float scale = 1;
    float weight = 1;
    float originY = 1;
    float scaleX = 1;

    static RoundHorizonMap FromMaterial(const engine::Material& m);

    // The point of the unbent picture shown at screen point vp.
    engine::Vector2 SrcUV(engine::Vector2 vp, float aspect) const;
    // The screen point where the unbent picture's point uv is shown.
    engine::Vector2 DestUV(engine::Vector2 uv, float aspect) const;
};
