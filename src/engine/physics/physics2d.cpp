/*
 * Answers physics queries for component code by passing them to the current PhysicsSystem's world
 * and turning the results back into Collider2D pointers. Each query goes through world(), which
 * syncs first, then converts vectors and the layer mask, runs the world's query and maps each
 * collider to its component through the collider's user data. Layer collision, gravity and trigger
 * settings go to the world directly with no sync, since they don't depend on where anything
 * stands. No state is kept here.
 */
#include "engine/physics/physics2d.h"

#include "engine/physics/physics_components.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
PhysVec2 P(Vector2 v) { return {v.x, v.y}; }
// The cast keeps the bit pattern, so negative masks work: DefaultRaycastLayers is ~4 = -5, which
// becomes 0xFFFFFFFB, all layers but bit 2.
QueryFilter Mask(int layerMask) { return QueryFilter(static_cast<uint32_t>(layerMask)); }
// User data is a void pointer cast straight back, so it must have been stored as a Collider2D* or
// be null. Null comes out both for no collider and for a collider without a component.
Collider2D* Owner(PhysicsCollider* c) { return c ? static_cast<Collider2D*>(c->UserData()) : nullptr; }
}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const { return m_collider ? m_collider->attachedRigidbody() : nullptr; }
// The attached body's transform wins over the collider's own, so a hit on a child collider of a
// compound object names the object that moves.
Transform* RaycastHit2D::transform() const {
    if (!m_collider) return nullptr;
    Rigidbody2D* rb = m_collider->attachedRigidbody();
    return rb ? rb->transform() : m_collider->transform();
}

// The sync covers only changes made before this call. Code that keeps the reference and then moves
// a transform has to call world() again before querying.
PhysicsWorld& Physics2D::world() {
    PhysicsSystem& system = PhysicsSystem::Current();
    system.Sync();
    return system.world();
}

// Without a component the hit stays at its defaults and tests false, so its zero point and
// distance mean nothing; check the hit before reading them.
RaycastHit2D Physics2D::Convert(const PhysicsRaycastHit& hit) {
    RaycastHit2D out;
    out.m_collider = Owner(hit.collider);
    if (!out.m_collider) return out;
    out.m_point = {hit.point.x, hit.point.y};
    out.m_normal = {hit.normal.x, hit.normal.y};
    out.m_distance = hit.distance;
    out.m_fraction = hit.fraction;
    return out;
}

// Keeps the world's order, so nearest first survives. Hits without a component are dropped, and
// the result can be shorter than the input.
std::vector<RaycastHit2D> Physics2D::Convert(const std::vector<PhysicsRaycastHit>& hits) {
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (const PhysicsRaycastHit& h : hits)
        if (RaycastHit2D r = Convert(h)) out.push_back(r);
    return out;
}

// Like the hit list: order is kept and colliders without a component are left out, so callers
// never meet a null entry.
std::vector<Collider2D*> Physics2D::Convert(const std::vector<PhysicsCollider*>& colliders) {
    std::vector<Collider2D*> out;
    out.reserve(colliders.size());
    for (PhysicsCollider* c : colliders)
        if (Collider2D* o = Owner(c)) out.push_back(o);
    return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Convert(world().Raycast(P(origin), P(direction), distance, Mask(layerMask)));
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Convert(world().RaycastAll(P(origin), P(direction), distance, Mask(layerMask)));
}
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    return Convert(world().Linecast(P(start), P(end), Mask(layerMask)));
}
std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    return Convert(world().LinecastAll(P(start), P(end), Mask(layerMask)));
}
RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int layerMask) {
    return Convert(world().BoxCast(P(origin), P(size), angle, P(direction), distance, Mask(layerMask)));
}
std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance, int layerMask) {
    return Convert(world().BoxCastAll(P(origin), P(size), angle, P(direction), distance, Mask(layerMask)));
}
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
    return Convert(world().CircleCast(P(origin), radius, P(direction), distance, Mask(layerMask)));
}
std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int layerMask) {
    return Convert(world().CircleCastAll(P(origin), radius, P(direction), distance, Mask(layerMask)));
}
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return Owner(world().OverlapPoint(P(point), Mask(layerMask)));
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return Convert(world().OverlapPointAll(P(point), Mask(layerMask)));
}
Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
    return Owner(world().OverlapBox(P(point), P(size), angle, Mask(layerMask)));
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask) {
    return Convert(world().OverlapBoxAll(P(point), P(size), angle, Mask(layerMask)));
}
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    return Owner(world().OverlapCircle(P(point), radius, Mask(layerMask)));
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    return Convert(world().OverlapCircleAll(P(point), radius, Mask(layerMask)));
}

int Physics2D::GetLayerCollisionMask(int layer) {
    return static_cast<int>(PhysicsSystem::Current().world().LayerCollisionMask(layer));
}
// The world stores whether two layers collide, the opposite of ignoring, so the flag is negated
// here and again when read back: ignore = true stores false.
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsSystem::Current().world().SetLayerCollision(layer1, layer2, !ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsSystem::Current().world().GetLayerCollision(layer1, layer2);
}
Vector2 Physics2D::gravity() {
    const PhysVec2 g = PhysicsSystem::Current().world().Gravity();
    return {g.x, g.y};
}
void Physics2D::SetGravity(Vector2 gravity) { PhysicsSystem::Current().world().SetGravity(P(gravity)); }
bool Physics2D::queriesHitTriggers() { return PhysicsSystem::Current().world().QueriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsSystem::Current().world().SetQueriesHitTriggers(hit); }

}  // namespace engine
