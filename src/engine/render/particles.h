#pragma once
// A simple particle emitter: particles are born at a rate (plus bursts), live
// for a lifetime, move with an initial speed in a random direction inside a
// cone, fall with gravity, and change size and colour over their life.
#include <cstdint>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

class Renderer;
struct DrawParams;
struct Sprite;

struct ParticleSettings {
    float rate = 10.0f;            // particles per second while playing
    float lifetime = 1.0f;         // seconds
    float speedMin = 1.0f, speedMax = 1.0f;
    float directionDegrees = 90.0f;  // centre of the emission cone (90 = up)
    float spreadDegrees = 360.0f;    // full width of the cone
    RVec2 gravity{0, 0};            // world units / s^2
    float sizeStart = 0.2f, sizeEnd = 0.0f;
    RColor colorStart = RColor::White();
    RColor colorEnd = RColor(1, 1, 1, 0);
    float emitRadius = 0.0f;       // particles start within this distance of the origin
    int maxParticles = 500;
    bool loop = true;
    float duration = 1.0f;         // seconds of emission when not looping
    bool worldSpace = true;        // live particles stay where born when the emitter moves
};

struct Particle {
    RVec2 position, velocity;
    float age = 0, lifetime = 1;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleSettings s = {}, uint32_t seed = 1) : settings(s), rng_(seed ? seed : 1) {}

    ParticleSettings settings;

    void Play() { playing_ = true; elapsed_ = 0; }
    void Stop(bool clear = false) { playing_ = false; if (clear) particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // Whether anything is still to be seen or emitted.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void Emit(int count);

    // Origin of new particles (world space), usually the owner's position.
    void setOrigin(RVec2 o) { origin_ = o; }
    RVec2 origin() const { return origin_; }

    void Update(float dt);
    // Draws each particle as the sprite (or a plain square without one), sized and coloured by age.
    void Draw(Renderer& r, const Sprite* sprite, const DrawParams& params) const;

    const std::vector<Particle>& particles() const { return particles_; }
    float SizeAt(const Particle& p) const;
    RColor ColorAt(const Particle& p) const;

private:
    float Random01();
    std::vector<Particle> particles_;
    RVec2 origin_{};
    bool playing_ = false;
    float elapsed_ = 0;
    float carry_ = 0;
    uint32_t rng_;
};

// A trail: the recent positions of a moving point drawn as a band whose width
// and colour fade from the head to the tail. Points older than `time` vanish.
class Trail {
public:
    float time = 0.5f;            // seconds a point stays
    float minVertexDistance = 0.05f;
    float widthStart = 0.2f, widthEnd = 0.0f;
    RColor colorStart = RColor::White();
    RColor colorEnd = RColor(1, 1, 1, 0);
    bool emitting = true;

    // Adds the head position at time `now` (seconds); close points only move the head.
    void AddPoint(RVec2 p, float now);
    // Drops points older than `time`.
    void Update(float now);
    void Clear() { points_.clear(); }
    void Draw(Renderer& r, const DrawParams& params) const;

    struct Point {
        RVec2 pos;
        float t;
    };
    const std::vector<Point>& points() const { return points_; }

private:
    std::vector<Point> points_;  // oldest first
    float now_ = 0;
};

}  // namespace engine
