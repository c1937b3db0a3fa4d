// A collider attached to a physics body: one logical shape made of one or more Box2D fixtures
// (a capsule is a box and two circles, a concave polygon is split into convex pieces, an edge
// chain is one fixture per segment or one chain). Events and queries always name the
// PhysicsCollider, never a fixture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"

class b2Fixture;

namespace engine {

class PhysicsWorld;

enum class ColliderShape { Box, Circle, Polygon, EdgeChain, Capsule };
enum class CapsuleDirection { Vertical, Horizontal };

// Everything needed to build a collider. Positions are in the body's local frame.
struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;
  PhysVec2 offset;                 // all shapes: shift in the body's frame
  PhysVec2 size{1.0f, 1.0f};       // Box, Capsule: full width and height
  float radius = 0.5f;             // Circle
  std::vector<PhysVec2> points;    // Polygon (simple, any winding, may be concave), EdgeChain
  bool closed = false;             // EdgeChain: join the last point to the first
  bool oneSided = false;           // EdgeChain: collide only from the right of each segment
                                   // (outside of a counter-clockwise loop); default two-sided.
                                   // Either way the chain is smooth across inner points.
  CapsuleDirection direction = CapsuleDirection::Vertical;  // Capsule

  bool isTrigger = false;
  PhysicsMaterial2D material;
  bool enabled = true;
  int layer = -1;                  // -1: use the body's layer
  void* userData = nullptr;

  static ColliderDef Box(PhysVec2 size, PhysVec2 offset = {});
  static ColliderDef Circle(float radius, PhysVec2 offset = {});
  static ColliderDef Polygon(std::vector<PhysVec2> points, PhysVec2 offset = {});
  static ColliderDef EdgeChain(std::vector<PhysVec2> points, bool closed, PhysVec2 offset = {});
  static ColliderDef Capsule(PhysVec2 size, CapsuleDirection direction = CapsuleDirection::Vertical,
                             PhysVec2 offset = {});
};

class PhysicsCollider {
 public:
  PhysicsCollider(const PhysicsCollider&) = delete;
  PhysicsCollider& operator=(const PhysicsCollider&) = delete;
  ~PhysicsCollider();

  uint32_t Id() const { return m_id; }
  PhysicsBody* Body() const { return m_body; }
  ColliderShape Shape() const { return m_def.shape; }
  const ColliderDef& Def() const { return m_def; }

  // Trigger colliders report overlaps as trigger events and never push. Switching rebuilds the
  // fixtures: current touches end (exit events) and begin again as the new kind.
  bool IsTrigger() const { return m_def.isTrigger; }
  void SetTrigger(bool trigger);

  // The material can be swapped at any time; touching contacts take it at once.
  const PhysicsMaterial2D& Material() const { return m_def.material; }
  void SetMaterial(const PhysicsMaterial2D& material);

  // A disabled collider has no fixtures: no contacts, no queries. Disabling ends its touches
  // with exit events; enabling lets them begin again at the next step.
  bool IsEnabled() const { return m_def.enabled; }
  void SetEnabled(bool enabled);

  // The layer the collision matrix and query masks see: the collider's own, or the body's
  // when the own layer is -1.
  int Layer() const;
  int OwnLayer() const { return m_def.layer; }
  void SetLayer(int layer);

  void* UserData() const { return m_def.userData; }
  void SetUserData(void* data) { m_def.userData = data; }

  // Geometry changes rebuild the fixtures (touches end and begin again).
  PhysVec2 Offset() const { return m_def.offset; }
  void SetOffset(PhysVec2 offset);
  PhysVec2 Size() const { return m_def.size; }
  void SetSize(PhysVec2 size);
  float Radius() const { return m_def.radius; }
  void SetRadius(float radius);
  const std::vector<PhysVec2>& Points() const { return m_def.points; }
  void SetPoints(std::vector<PhysVec2> points);
  CapsuleDirection Direction() const { return m_def.direction; }
  void SetDirection(CapsuleDirection direction);
  // Replaces the whole description (the shape kind may change too).
  void Rebuild(const ColliderDef& def);

  // World-space box around all fixtures; an empty box at the body's position when the collider
  // has none (disabled, or no valid geometry).
  PhysBounds Bounds() const;
  // The point of the collider nearest to `point` (the point itself when it lies inside).
  PhysVec2 ClosestPoint(PhysVec2 point) const;
  // Whether `point` lies inside one of the collider's solid pieces (edges have no inside).
  bool OverlapPoint(PhysVec2 point) const;

  std::size_t FixtureCount() const { return m_fixtures.size(); }

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;

  PhysicsCollider(PhysicsWorld& world, PhysicsBody& body, uint32_t id, const ColliderDef& def);

  void CreateFixtures();
  void DestroyFixtures();
  void RebuildFixtures();  // ends touches, rebuilds, refreshes the body's mass
  void ApplyDensity(float density);
  float Area() const;  // at density 1

  PhysicsWorld* m_world;
  PhysicsBody* m_body;
  uint32_t m_id;
  ColliderDef m_def;
  std::vector<b2Fixture*> m_fixtures;
  bool m_pendingDestroy = false;
  bool m_muteContacts = false;  // fixture contacts ending now are not counted (rebuild/destroy)
};

}  // namespace engine
