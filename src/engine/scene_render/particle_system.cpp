/*
 * Feeds the serialised fields into a particle emitter and draws what it holds. The fields are the
 * source of truth: Play, Emit and Simulate copy them and the origin into the emitter before
 * acting, so edits made directly to the emitter's copied settings are overwritten. Each frame
 * LateUpdate advances a live emitter through Simulate, and Render draws its particles.
 */
#include "engine/scene_render/particle_system.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/convert.h"

namespace engine {

void ParticleSystem::DeclareFields(FieldList& f) {
    RendererComponent::DeclareFields(f);
    f.Add("rate", &ParticleSystem::m_rate);
    f.Add("lifetime", &ParticleSystem::m_lifetime);
    f.Add("speedMin", &ParticleSystem::m_speedMin);
    f.Add("speedMax", &ParticleSystem::m_speedMax);
    f.Add("direction", &ParticleSystem::m_direction);
    f.Add("spread", &ParticleSystem::m_spread);
    f.Add("gravity", &ParticleSystem::m_gravity);
    f.Add("sizeStart", &ParticleSystem::m_sizeStart);
    f.Add("sizeEnd", &ParticleSystem::m_sizeEnd);
    f.Add("colorStart", &ParticleSystem::m_colorStart);
    f.Add("colorEnd", &ParticleSystem::m_colorEnd);
    f.Add("emitRadius", &ParticleSystem::m_emitRadius);
    f.Add("maxParticles", &ParticleSystem::m_maxParticles);
    f.Add("loop", &ParticleSystem::m_loop);
    f.Add("duration", &ParticleSystem::m_duration);
    f.Add("worldSpace", &ParticleSystem::m_worldSpace);
    f.Add("burst", &ParticleSystem::m_burst);
    f.Add("playOnAwake", &ParticleSystem::m_playOnAwake);
    f.Add("useUnscaledTime", &ParticleSystem::m_useUnscaledTime);
    f.Add("seed", &ParticleSystem::m_seed);
    f.Add("sprite", &ParticleSystem::m_spritePath);
    f.Add("color", &ParticleSystem::m_color);
}

void ParticleSystem::ApplySettings() {
    ParticleSettings& s = m_emitter.settings;
    s.rate = m_rate;
    s.lifetime = m_lifetime;
    s.speedMin = m_speedMin;
    s.speedMax = m_speedMax;
    s.directionDegrees = m_direction;
    s.spreadDegrees = m_spread;
    s.gravity = ToRVec(m_gravity);
    s.sizeStart = m_sizeStart;
    s.sizeEnd = m_sizeEnd;
    s.colorStart = ToRColor(m_colorStart);
    s.colorEnd = ToRColor(m_colorEnd);
    s.emitRadius = m_emitRadius;
    s.maxParticles = m_maxParticles;
    s.loop = m_loop;
    s.duration = m_duration;
    s.worldSpace = m_worldSpace;
}

// Local particles are born around zero, not around the object's world position.
void ParticleSystem::PlaceOrigin() {
    m_emitter.setOrigin(m_worldSpace ? ToRVec(transform()->position()) : RVec2{});
}

// A sprite without a texture counts as none. The struct is copied, so the caller's Sprite object
// need not outlive this call.
void ParticleSystem::SetSprite(const Sprite* s) {
    m_hasSprite = s && s->texture;
    m_sprite = m_hasSprite ? *s : Sprite{};
}

void ParticleSystem::Awake() {
    // Replacing the emitter discards earlier particles and settings, so this must come before
    // ApplySettings and Play. Changing m_seed afterwards has no effect on the running emitter.
    m_emitter = ParticleEmitter(ParticleSettings{}, static_cast<uint32_t>(m_seed));
    // A sprite set from code before waking takes precedence over the path.
    if (!m_hasSprite && !m_spritePath.empty()) SetSprite(LoadSprite(m_spritePath));
    ApplySettings();
    if (m_playOnAwake) Play();
}

// The burst is added on each call: with m_burst at 20, two calls request 40 particles, subject to
// the emitter's own limits.
void ParticleSystem::Play() {
    ApplySettings();
    PlaceOrigin();
    m_emitter.Play();
    if (m_burst > 0) m_emitter.Emit(m_burst);
}

void ParticleSystem::Stop(bool clear) { m_emitter.Stop(clear); }
void ParticleSystem::Clear() {
    // Read before stopping, because Stop also ends emission; a system that was playing is then
    // started again, without a burst since this bypasses Play.
    bool playing = m_emitter.isPlaying();
    m_emitter.Stop(true);
    if (playing) m_emitter.Play();
}

void ParticleSystem::Emit(int count) {
    ApplySettings();
    PlaceOrigin();
    m_emitter.Emit(count);
}

void ParticleSystem::Simulate(float dt) {
    ApplySettings();
    PlaceOrigin();
    m_emitter.Update(dt);
}

void ParticleSystem::LateUpdate() {
    if (!m_emitter.isAlive()) return;
    Simulate(m_useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Render(Renderer& renderer, const DrawParams& base) {
    if (m_emitter.particles().empty()) return;
    DrawParams p = base;
    // Replaces the colour passed in by the caller and does not multiply with it.
    p.color = ToRColor(m_color);
    m_emitter.Draw(renderer, m_hasSprite ? &m_sprite : nullptr, p);
}

}  // namespace engine
