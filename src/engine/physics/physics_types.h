// Plain value types shared by the 2D physics layer: vectors, layer masks, materials, query
// results and the contact data handed to listeners. None of them needs Box2D.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class PhysicsCollider;
class PhysicsBody;
class PhysicsHinge;

// A 2D vector in world units. Kept separate from the object model's vectors so the physics
// layer stands on its own; the binding converts at its edge.
struct PhysVec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr PhysVec2() = default;
  constexpr PhysVec2(float px, float py) : x(px), y(py) {}

  constexpr PhysVec2 operator+(PhysVec2 o) const { return {x + o.x, y + o.y}; }
  constexpr PhysVec2 operator-(PhysVec2 o) const { return {x - o.x, y - o.y}; }
  constexpr PhysVec2 operator-() const { return {-x, -y}; }
  constexpr PhysVec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr PhysVec2 operator/(float s) const { return {x / s, y / s}; }
  PhysVec2& operator+=(PhysVec2 o) { x += o.x; y += o.y; return *this; }
  PhysVec2& operator-=(PhysVec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const PhysVec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float LengthSquared() const { return x * x + y * y; }
  constexpr float Dot(PhysVec2 o) const { return x * o.x + y * o.y; }
  // The unit vector, or (0, 0) for a zero vector.
  PhysVec2 Normalized() const {
    float len = Length();
    return len > 0.0f ? PhysVec2{x / len, y / len} : PhysVec2{};
  }
};

inline constexpr PhysVec2 operator*(float s, PhysVec2 v) { return v * s; }

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr float kPhysicsInfinity = std::numeric_limits<float>::infinity();

// Layers are plain ints 0..31 (a separate registry maps names to numbers); a mask has one bit
// per layer. The shift takes the layer modulo 32, so an unknown layer (-1) yields bit 31.
struct LayerMask {
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
  static constexpr uint32_t kNone = 0u;

  static constexpr uint32_t Bit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
  template <typename... Layers>
  static constexpr uint32_t Of(Layers... layers) {
    return (0u | ... | Bit(layers));
  }
};

// Friction and bounciness of a collider's surface. Contacts mix them as Box2D does:
// friction = sqrt(a * b), bounciness = max(a, b).
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
  constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

enum class BodyType { Dynamic, Kinematic, Static };

// Whether a query reports trigger colliders.
enum class QueryTriggers {
  UseWorldDefault,  // PhysicsWorld::QueriesHitTriggers() (true unless changed)
  Include,
  Exclude,
};

// Which colliders a query looks at: a layer mask and the trigger policy. Converts from a bare
// mask so calls read like Raycast(origin, dir, dist, mask).
struct QueryFilter {
  uint32_t layerMask = LayerMask::kAll;
  QueryTriggers triggers = QueryTriggers::UseWorldDefault;

  constexpr QueryFilter() = default;
  constexpr QueryFilter(uint32_t mask, QueryTriggers t = QueryTriggers::UseWorldDefault)  // NOLINT
      : layerMask(mask), triggers(t) {}
};

// An axis-aligned box in world space.
struct PhysBounds {
  PhysVec2 min;
  PhysVec2 max;
  PhysVec2 Center() const { return (min + max) * 0.5f; }
  PhysVec2 Size() const { return max - min; }
};

// One result of a ray, line or shape cast. `distance` is along the cast direction from the
// origin (0 when the origin or the start shape already overlaps the collider), `fraction` is
// distance / cast length (0 for an overlap and for casts of length 0).
struct PhysicsRaycastHit {
  PhysicsCollider* collider = nullptr;
  PhysicsBody* body = nullptr;
  PhysVec2 point;
  PhysVec2 normal;
  float distance = 0.0f;
  float fraction = 0.0f;

  explicit operator bool() const { return collider != nullptr; }
};

// One contact point as seen by the receiving collider: `normal` points from the other
// collider toward the receiver.
struct PhysicsContactPoint {
  PhysVec2 point;
  PhysVec2 normal;
  float separation = 0.0f;
  PhysicsCollider* collider = nullptr;     // the other collider
  PhysicsCollider* ownCollider = nullptr;  // the receiver
};

// A collision as seen by the receiving collider. `collider` and `body` are the other side,
// `ownCollider` and `ownBody` the receiver. `relativeVelocity` is the other body's linear
// velocity minus the receiver's, taken when the touch began. Exit events carry no contacts.
struct PhysicsCollision {
  PhysicsCollider* collider = nullptr;
  PhysicsBody* body = nullptr;
  PhysicsCollider* ownCollider = nullptr;
  PhysicsBody* ownBody = nullptr;
  std::vector<PhysicsContactPoint> contacts;
  PhysVec2 relativeVelocity;
};

enum class ContactEventType { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// What a listener receives: `collider` is the receiver's own collider, `other` the collider it
// met. `collision` is set for collision events and null for trigger events.
struct ContactEvent {
  ContactEventType type = ContactEventType::CollisionEnter;
  PhysicsCollider* collider = nullptr;
  PhysicsCollider* other = nullptr;
  const PhysicsCollision* collision = nullptr;

  bool IsTrigger() const {
    return type == ContactEventType::TriggerEnter || type == ContactEventType::TriggerExit;
  }
  bool IsEnter() const {
    return type == ContactEventType::CollisionEnter || type == ContactEventType::TriggerEnter;
  }
};

}  // namespace engine
