#pragma once
// One pooled particle burst (a hit spark, an enemy's or a boss's dying burst): shown at a point,
// it plays its particle effect and hides itself after TimeShow seconds of game time.
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/vector_math.h"
#include "engine/scene_render/particle_system.h"

class HitEffect : public engine::Component {
public:
    static constexpr float TimeShow = 1.0f;

    engine::Handle<engine::ParticleSystem> m_Effect;

    static void DeclareFields(engine::FieldList& f) { f.Add("m_Effect", &HitEffect::m_Effect); }

    engine::ParticleSystem* effect() const { return m_Effect.get(); }
    // Moves to xy (keeping its own z), shows itself and plays; an earlier hide timer still
    // hides it at its own time.
    void Show(engine::Vector2 xy);
};
