/*
 * Turns the active part of a bone hierarchy into separate physics bodies and throws them outward.
 * DoneBreak switches the animator off, gathers the bones from the root down, drops the held
 * subtrees, then gives each remaining bone a body, a spin and a push whose direction comes from
 * PushDirection. The random draws follow the gathering order, so a seeded run depends on the
 * hierarchy's order as well as on the seed.
 */
#include "play/bone_breaker.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics_components.h"

ENGINE_REGISTER_COMPONENT(BoneBreaker);

namespace {
// Adds a bone before its children, and an inactive bone ends its branch, so nothing below it is
// gathered either.
void Collect(engine::Transform* t, std::vector<engine::Transform*>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    out.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
}
}  // namespace

engine::Vector2 BoneBreaker::PushDirection(engine::Vector2 d) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The negated comparison also catches NaN, which a plain len <= 1e-6f would let through to the
    // division. An offset of (3, 4) has length 5 and gives (0.6, 0.8).
    if (!(len > 1e-6f) || !std::isfinite(len)) return {0, 0};
    return {d.x / len, d.y / len};
}

std::vector<engine::Transform*> BoneBreaker::DoneBreak(engine::Vector3 posCenter, float speed, float gravityScale) {
    std::vector<engine::Transform*> loose;
    engine::Transform* root = m_RootBone.get();
    if (!root) return loose;
    // A running animator would go on posing the bones that the bodies are about to move.
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
    Collect(root, loose);
    for (const auto& hold : m_HoldBones) {
        engine::Transform* h = hold.get();
        if (!h) continue;
        // The held bone itself goes along with everything under it; holding the root therefore
        // leaves the list empty.
        std::erase_if(loose, [h](engine::Transform* t) { return t == h || t->IsChildOf(h); });
    }
    for (engine::Transform* bone : loose) {
        const engine::Vector3 p = bone->position();
        const engine::Vector2 d{p.x - posCenter.x, p.y - posCenter.y};
        auto* body = bone->gameObject()->GetComponent<engine::Rigidbody2D>();
        // A body that is already there is reused and only set up again, so a bone does not get a
        // second one.
        if (!body) body = bone->gameObject()->AddComponent<engine::Rigidbody2D>();
        body->SetMass(m_Mass);
        body->SetGravityScale(gravityScale);
        body->SetFreezeRotation(false);
        const float r1 = engine::Random::Range(-1.0f, 1.0f);
        body->AddTorque(r1 * speed * m_BreakTorque);
        // Drawn even for a bone at the centre, which gets no push, so each bone uses exactly two
        // random numbers. With speed 10 the impulse lies between 5 and 15.
        const float r2 = engine::Random::Range(0.5f, 1.5f);
        const engine::Vector2 dir = PushDirection(d);
        body->AddForce({dir.x * speed * r2, dir.y * speed * r2}, engine::ForceMode2D::Impulse);
    }
    return loose;
}
