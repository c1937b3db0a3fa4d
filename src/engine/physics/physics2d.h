// Queries and settings of the current Engine's physics, in world units and degrees, over the
// component layer: hits and overlaps name Collider2D components. Every query first syncs the
// transforms that changed, so a body moved by its transform is found at its new place at once.
// Layer masks are ints with one bit per layer; the default mask leaves out "Ignore Raycast".
// A cast whose start already overlaps a collider reports it at distance 0; a shape cast with a
// zero direction or distance is an overlap test. *All forms are nearest first.
#pragma once

#include <vector>

#include "engine/core/vector_math.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;
class PhysicsWorld;

class RaycastHit2D {
public:
    Collider2D* collider() const { return m_collider; }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    Vector2 point() const { return m_point; }
    Vector2 normal() const { return m_normal; }
    float distance() const { return m_distance; }
    float fraction() const { return m_fraction; }
    explicit operator bool() const { return m_collider != nullptr; }

private:
    friend class Physics2D;
    Collider2D* m_collider = nullptr;
    Vector2 m_point;
    Vector2 m_normal;
    float m_distance = 0.0f;
    float m_fraction = 0.0f;
};

class Physics2D {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = kPhysicsInfinity;

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                int layerMask = DefaultRaycastLayers);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = Infinity, int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance = Infinity, int layerMask = DefaultRaycastLayers);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                   int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = Infinity, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int layerMask = DefaultRaycastLayers);

    // The layer collision matrix.
    static int GetLayerCollisionMask(int layer);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The current Engine's world, synced.
    static PhysicsWorld& world();

private:
    static RaycastHit2D Convert(const PhysicsRaycastHit& hit);
    static std::vector<RaycastHit2D> Convert(const std::vector<PhysicsRaycastHit>& hits);
    static std::vector<Collider2D*> Convert(const std::vector<PhysicsCollider*>& colliders);
};

}  // namespace engine
