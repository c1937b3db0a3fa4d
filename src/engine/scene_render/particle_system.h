#pragma once
// Particles on an object: wraps the engine's particle emitter, born at the
// object's world position (world-space particles stay where they were born when
// the object moves; local ones move with it). Advanced once per frame, after
// the updates, by scaled time or, with `useUnscaledTime`, by real frame time.
// The settings fields are read every frame; `seed` when the component wakes.
#include <cstdint>
#include <string>

#include "engine/render/particles.h"
#include "engine/render/texture.h"
#include "engine/scene_render/renderer_component.h"

namespace engine {

class ParticleSystem : public RendererComponent {
public:
    float m_rate = 10.0f;
    float m_lifetime = 1.0f;
    float m_speedMin = 1.0f, m_speedMax = 1.0f;
    float m_direction = 90.0f;
    float m_spread = 360.0f;
    Vector2 m_gravity{0, 0};
    float m_sizeStart = 0.2f, m_sizeEnd = 0.0f;
    Color m_colorStart = Color::white();
    Color m_colorEnd{1, 1, 1, 0};
    float m_emitRadius = 0.0f;
    int m_maxParticles = 500;
    bool m_loop = true;
    float m_duration = 1.0f;
    bool m_worldSpace = true;
    int m_burst = 0;                 // particles emitted at once by each Play
    bool m_playOnAwake = true;
    bool m_useUnscaledTime = false;
    int m_seed = 1;
    std::string m_spritePath;        // "<deck>/<name>", or none for plain squares
    Color m_color = Color::white();

    static void DeclareFields(FieldList& f);

    void Play();
    // Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return m_emitter.isPlaying(); }
    bool isAlive() const { return m_emitter.isAlive(); }
    int particleCount() const { return static_cast<int>(m_emitter.particles().size()); }
    ParticleEmitter& emitter() { return m_emitter; }
    // Advances by dt seconds (what LateUpdate does with the frame time).
    void Simulate(float dt);

    const Sprite* sprite() const { return m_hasSprite ? &m_sprite : nullptr; }
    void SetSprite(const Sprite* s);

    void Awake() override;
    void LateUpdate() override;
    void Render(Renderer& renderer, const DrawParams& base) override;

private:
    void ApplySettings();
    void PlaceOrigin();
    ParticleEmitter m_emitter;
    Sprite m_sprite;
    bool m_hasSprite = false;
};

}  // namespace engine
