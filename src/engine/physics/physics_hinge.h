// A hinge (revolute) joint between a body and another body or the world, with optional angle
// limits, motor and break force.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/physics/physics_types.h"

class b2RevoluteJoint;

namespace engine {

class PhysicsWorld;

struct HingeJointDef {
  PhysicsBody* body = nullptr;           // the body that carries the joint
  PhysicsBody* connectedBody = nullptr;  // null: the joint holds `body` to a fixed world point
  PhysVec2 anchor;                       // in `body`'s local frame
  PhysVec2 connectedAnchor;              // in `connectedBody`'s local frame, or a world point
  bool enableCollision = false;          // whether the two bodies still collide

  // Limits on the joint angle: rotation of `body` relative to `connectedBody` (degrees),
  // measured from the reference angle.
  bool useLimits = false;
  float lowerAngle = 0.0f;
  float upperAngle = 0.0f;
  // Unset: the relative angle of the two bodies when the joint is made, so the joint angle
  // starts at 0. Set it to 0 to measure limits against the plain angle difference.
  std::optional<float> referenceAngle;

  bool useMotor = false;
  float motorSpeed = 0.0f;  // degrees per second
  float maxMotorTorque = 10000.0f;

  // The joint breaks after a step whose reaction force (or torque) exceeds these.
  float breakForce = kPhysicsInfinity;
  float breakTorque = kPhysicsInfinity;

  void* userData = nullptr;
};

class PhysicsHinge {
 public:
  PhysicsHinge(const PhysicsHinge&) = delete;
  PhysicsHinge& operator=(const PhysicsHinge&) = delete;
  ~PhysicsHinge();

  uint32_t Id() const { return m_id; }
  const HingeJointDef& Def() const { return m_def; }
  PhysicsBody* Body() const { return m_def.body; }
  PhysicsBody* ConnectedBody() const { return m_def.connectedBody; }
  void* UserData() const { return m_def.userData; }
  void SetUserData(void* data) { m_def.userData = data; }

  // Active while it holds its bodies. A joint stops when it breaks or when one of its bodies
  // is destroyed (the body pointers are then cleared); the handle stays valid until
  // PhysicsWorld::DestroyJoint.
  bool IsActive() const { return m_b2 != nullptr; }
  bool IsBroken() const { return m_broken; }
  float ReferenceAngle() const;  // degrees

  float JointAngle() const;  // degrees, relative to the reference angle
  float JointSpeed() const;  // degrees per second
  PhysVec2 ReactionForce() const;  // of the last step
  float ReactionTorque() const;

  void SetLimits(float lowerDegrees, float upperDegrees);
  void SetUseLimits(bool use);
  void SetMotor(bool use, float speedDegrees, float maxTorque);
  void SetBreakForce(float force) { m_def.breakForce = force; }
  void SetBreakTorque(float torque) { m_def.breakTorque = torque; }

  // Rebuilds the joint from a new description (bodies and anchors cannot change in place).
  // A broken joint is made whole again.
  void Reconfigure(const HingeJointDef& def);

 private:
  friend class PhysicsWorld;
  PhysicsHinge(PhysicsWorld& world, uint32_t id, const HingeJointDef& def);
  void Create();
  void DestroyB2();

  PhysicsWorld* m_world;
  uint32_t m_id;
  HingeJointDef m_def;
  b2RevoluteJoint* m_b2 = nullptr;
  bool m_broken = false;
  bool m_pendingDestroy = false;
  float m_lastInvDt = 0.0f;
};

}  // namespace engine
