/*
 * Simulates and draws short-lived particles, and a ribbon that trails behind a series of points.
 * The emitter's Update moves and expires particles before emitting new ones, and its Draw derives
 * size and colour from age. The trail gathers points in AddPoint, expires them in Update and
 * builds its triangles in Draw, fading against the last time passed to either, so both must be
 * given the same clock.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace engine {

float ParticleEmitter::Random01() {
    // xorshift32: cheap and deterministic per emitter.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeping 24 bits lets a float hold the value exactly, so the result stays below 1. The state
    // must never be zero, because xorshift cannot leave it.
    return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleEmitter::Emit(int count) {
    const ParticleSettings& s = settings;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < s.maxParticles; ++i) {
        Particle p;
        // The spread is centred on the direction: 90 degrees with a spread of 40 gives angles from
        // 70 to just under 110.
        float dir = (s.directionDegrees + (Random01() - 0.5f) * s.spreadDegrees) * 3.14159265f / 180.0f;
        float speed = s.speedMin + (s.speedMax - s.speedMin) * Random01();
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        p.position = origin_;
        if (s.emitRadius > 0) {
            // The square root spreads particles evenly over the disc's area; a plain random radius
            // would crowd them at the centre.
            float a = Random01() * 6.2831853f, r = s.emitRadius * std::sqrt(Random01());
            p.position = p.position + RVec2{std::cos(a) * r, std::sin(a) * r};
        }
        // A positive lifetime keeps the age / lifetime division in SizeAt and ColorAt defined.
        p.lifetime = s.lifetime > 0 ? s.lifetime : 1e-3f;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update(float dt) {
    if (dt < 0) dt = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Expiring first frees room under maxParticles for the particles emitted below, which start at
    // age 0 and first move in the next Update.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (playing_) {
        float emitTime = dt;
        if (!settings.loop) {
            // Only the time left in the duration emits: with duration 1, elapsed 0.9 and dt 0.25,
            // that is 0.1.
            emitTime = std::min(dt, std::max(0.0f, settings.duration - elapsed_));
        }
        elapsed_ += dt;
        carry_ += emitTime * settings.rate;
        int n = static_cast<int>(carry_);
        // The fraction carries over: a rate of 10 and dt of 0.25 give 2.5, so 2 are emitted now
        // and 3 next time.
        carry_ -= n;
        Emit(n);
        if (!settings.loop && elapsed_ >= settings.duration) playing_ = false;
    }
}

float ParticleEmitter::SizeAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
}

RColor ParticleEmitter::ColorAt(const Particle& p) const {
    return RColor::Lerp(settings.colorStart, settings.colorEnd, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleEmitter::Draw(Renderer& r, const Sprite* sprite, const DrawParams& params) const {
    for (const Particle& p : particles_) {
        float size = SizeAt(p);
        if (size <= 0) continue;
        DrawParams q = params;
        q.color = params.color * ColorAt(p);
        // The caller's transform moves only the position here; particle size is not scaled by it.
        RVec2 at = settings.worldSpace ? p.position : params.transform.Apply(p.position);
        if (sprite && sprite->texture) {
            RVec2 sz = sprite->size();
            // Scales the sprite so its longer side equals size: a 2 by 4 sprite at size 1 gets k =
            // 0.25.
            float k = size / std::max(sz.x, sz.y > 0 ? sz.y : 1.0f);
            q.transform = RMat::TRS(at, 0, {k, k});
            r.DrawSprite(*sprite, q);
        } else {
            q.transform = RMat::Identity();
            r.DrawRect({at.x - size * 0.5f, at.y - size * 0.5f, size, size}, q);
        }
    }
}

void Trail::AddPoint(RVec2 p, float now) {
    now_ = now;
    if (!emitting) return;
    // Measured from the point before the head, since the head itself keeps moving until it is far
    // enough away to stay.
    if (points_.size() >= 2 && (p - points_[points_.size() - 2].pos).Length() < minVertexDistance) {
        points_.back() = {p, now};  // too close to the last kept point: move the head
        return;
    }
    points_.push_back({p, now});
}

void Trail::Update(float now) {
    now_ = now;
    // Points are stored oldest first, so the expired ones form a prefix as long as the times
    // passed in never decrease.
    size_t drop = 0;
    while (drop < points_.size() && now - points_[drop].t > time) ++drop;
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(drop));
}

void Trail::Draw(Renderer& r, const DrawParams& params) const {
    size_t n = points_.size();
    if (n < 2) return;
    std::vector<RVec2> pos;
    std::vector<RColor> col;
    std::vector<int> idx;
    pos.reserve(n * 2);
    col.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // t = 0 at the head (newest), 1 at the tail.
        float t = time > 0 ? std::clamp((now_ - points_[i].t) / time, 0.0f, 1.0f) : 0.0f;
        float w = (widthStart + (widthEnd - widthStart) * t) * 0.5f;
        // The direction at a point runs between its two neighbours, which smooths the corners; an
        // end point uses itself in place of the missing one.
        RVec2 a = points_[i > 0 ? i - 1 : 0].pos, b = points_[i + 1 < n ? i + 1 : n - 1].pos;
        RVec2 d = b - a;
        float len = d.Length();
        RVec2 nrm = len > 0 ? RVec2{-d.y / len, d.x / len} : RVec2{0, 1};
        RColor c = RColor::Lerp(colorStart, colorEnd, t);
        pos.push_back(points_[i].pos + nrm * w);
        pos.push_back(points_[i].pos - nrm * w);
        col.push_back(c);
        col.push_back(c);
        if (i > 0) {
            int k = static_cast<int>(i) * 2;
            // Joins this pair of edge points to the previous pair with two triangles: for i = 1, k
            // is 2 and they are 0, 1, 3 and 0, 3, 2.
            idx.insert(idx.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
        }
    }
    DrawParams q = params;
    q.transform = RMat::Identity();  // trail points are in world space
    r.DrawTriangles(nullptr, pos.data(), nullptr, col.data(), static_cast<int>(pos.size()), idx.data(),
                    static_cast<int>(idx.size()), q);
}

}  // namespace engine
