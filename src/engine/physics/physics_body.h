// A rigid body of the physics world: dynamic, kinematic or static, switchable at run time.
// Rotations are in degrees, angular velocities in degrees per second.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/physics_collider.h"
#include "engine/physics/physics_types.h"

class b2Body;

namespace engine {

class PhysicsWorld;

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  PhysVec2 position;
  float rotation = 0.0f;  // degrees
  int layer = 0;
  float mass = 1.0f;  // the colliders' density is derived from it
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  bool simulated = true;
  bool bullet = false;  // continuous collision against other moving bodies
  void* userData = nullptr;
};

class PhysicsBody {
 public:
  // Reads the owner's transform: world position and z rotation in degrees.
  using PoseProvider = std::function<void(PhysVec2& position, float& rotation)>;
  // Writes a simulated pose back to the owner's transform.
  using PoseWriter = std::function<void(PhysVec2 position, float rotation)>;
  using ContactHandler = std::function<void(const ContactEvent&)>;

  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;
  ~PhysicsBody();

  PhysicsWorld& World() const { return *m_world; }
  uint32_t Id() const { return m_id; }

  BodyType GetBodyType() const { return m_type; }
  void SetBodyType(BodyType type);
  bool IsDynamic() const { return m_type == BodyType::Dynamic; }
  bool IsKinematic() const { return m_type == BodyType::Kinematic; }
  bool IsStatic() const { return m_type == BodyType::Static; }

  // A body that is not simulated takes no part in contacts or queries; its touches end.
  bool IsSimulated() const { return m_simulated; }
  void SetSimulated(bool simulated);

  float GravityScale() const;
  void SetGravityScale(float scale);
  // The mass the body is given (also kept while kinematic or static, where Box2D has none).
  float Mass() const { return m_mass; }
  void SetMass(float mass);

  PhysVec2 Velocity() const;
  void SetVelocity(PhysVec2 velocity);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  float LinearDrag() const;
  void SetLinearDrag(float drag);
  float AngularDrag() const;
  void SetAngularDrag(float drag);
  bool FreezeRotation() const;
  void SetFreezeRotation(bool freeze);
  bool IsBullet() const;
  void SetBullet(bool bullet);

  // Pose read and write. Writing teleports the body (velocities are kept).
  PhysVec2 Position() const;
  float Rotation() const;  // degrees
  void SetPosition(PhysVec2 position);
  void SetRotation(float degrees);
  void SetPose(PhysVec2 position, float degrees);
  PhysVec2 WorldCenterOfMass() const;
  PhysVec2 LocalToWorld(PhysVec2 local) const;
  PhysVec2 WorldToLocal(PhysVec2 world) const;

  bool IsAwake() const;
  void WakeUp();

  int Layer() const { return m_layer; }
  void SetLayer(int layer);  // colliders without a layer of their own follow

  void* UserData() const { return m_userData; }
  void SetUserData(void* data) { m_userData = data; }

  // Transform sync. The provider is called by PhysicsWorld::SyncTransforms (before each step
  // and each query); when its pose differs from the last one synced, the body is teleported.
  // The writer is called after each step for moving (dynamic and kinematic) bodies whose pose
  // changed. SetPoseFromTransform pushes a pose by hand with the same rule.
  void SetPoseProvider(PoseProvider provider);
  void SetPoseWriter(PoseWriter writer);
  void SetPoseFromTransform(PhysVec2 position, float degrees);

  // Receives the contact and trigger events of this body's colliders (after the world's
  // global handler).
  void SetContactHandler(ContactHandler handler) { m_contactHandler = std::move(handler); }

  // Forces act on dynamic bodies only. AddForce is continuous (applied during the next step);
  // impulses change the velocity at once.
  void AddForce(PhysVec2 force);
  void AddForceAtPosition(PhysVec2 force, PhysVec2 worldPoint);
  void AddTorque(float torque);
  void AddImpulse(PhysVec2 impulse);
  void AddImpulseAtPosition(PhysVec2 impulse, PhysVec2 worldPoint);
  void AddAngularImpulse(float impulse);

  PhysicsCollider* AddCollider(const ColliderDef& def);
  const std::vector<PhysicsCollider*>& Colliders() const { return m_colliderList; }

  bool IsPendingDestroy() const { return m_pendingDestroy; }

 private:
  friend class PhysicsWorld;
  friend class PhysicsCollider;
  friend class PhysicsHinge;

  PhysicsBody(PhysicsWorld& world, uint32_t id, const BodyDef& def);

  void ApplyMass();  // spreads m_mass over the fixtures as density
  bool SyncFromPose(PhysVec2 position, float degrees);
  void Teleport(PhysVec2 position, float radians);
  void WritePoseIfMoved();

  PhysicsWorld* m_world;
  uint32_t m_id;
  b2Body* m_b2 = nullptr;
  BodyType m_type;
  bool m_simulated;
  float m_mass;
  int m_layer;
  void* m_userData;
  bool m_pendingDestroy = false;
  uint64_t m_dynamicSinceStep = 0;  // the step after which the body last turned dynamic

  std::vector<std::unique_ptr<PhysicsCollider>> m_colliders;
  std::vector<PhysicsCollider*> m_colliderList;

  PoseProvider m_provider;
  PoseWriter m_writer;
  ContactHandler m_contactHandler;
  bool m_hasSyncedPose = false;
  PhysVec2 m_syncedPos;
  float m_syncedRot = 0.0f;
};

}  // namespace engine
