/*
 * Wraps one Box2D revolute joint around a stored description, m_def, which stays when the Box2D
 * joint is destroyed. The limit and motor setters write the description first and then the live
 * joint, if there is one, so a later Create starts from the same values. Angles are degrees in
 * m_def and radians in Box2D.
 */
#include "engine/physics/physics_hinge.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

PhysicsHinge::PhysicsHinge(PhysicsWorld& world, uint32_t id, const HingeJointDef& def)
    : m_world(&world), m_id(id), m_def(def) {}

PhysicsHinge::~PhysicsHinge() = default;

void PhysicsHinge::Create() {
  // Returns without an error while a needed body is null or has no Box2D body; the hinge then
  // stays inactive and Create can be called again.
  if (m_b2 || !m_def.body || !m_def.body->m_b2 || m_def.body == m_def.connectedBody) return;
  if (m_def.connectedBody && !m_def.connectedBody->m_b2) return;
  b2Body* own = m_def.body->m_b2;
  b2Body* other = m_def.connectedBody ? m_def.connectedBody->m_b2 : m_world->m_ground;
  b2RevoluteJointDef jd;
  jd.bodyA = other;
  jd.bodyB = own;
  jd.localAnchorA.Set(m_def.connectedAnchor.x, m_def.connectedAnchor.y);
  jd.localAnchorB.Set(m_def.anchor.x, m_def.anchor.y);
  // Box2D reads the angle as bodyB minus bodyA minus the reference, so the carrying body must be
  // bodyB. With own at 40 and other at 10 degrees, an unset reference becomes 30 and the joint
  // reads 0; a reference of 0 makes it read 30.
  jd.referenceAngle = m_def.referenceAngle ? *m_def.referenceAngle * kDegToRad
                                           : own->GetAngle() - other->GetAngle();
  jd.enableLimit = m_def.useLimits;
  // Box2D requires lower <= upper, so 45 and -30 become -30 to 45.
  jd.lowerAngle = std::min(m_def.lowerAngle, m_def.upperAngle) * kDegToRad;
  jd.upperAngle = std::max(m_def.lowerAngle, m_def.upperAngle) * kDegToRad;
  jd.enableMotor = m_def.useMotor;
  jd.motorSpeed = m_def.motorSpeed * kDegToRad;
  jd.maxMotorTorque = m_def.maxMotorTorque;
  jd.collideConnected = m_def.enableCollision;
  jd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  m_b2 = static_cast<b2RevoluteJoint*>(m_world->m_world->CreateJoint(&jd));
  m_broken = false;
}

void PhysicsHinge::DestroyB2() {
  if (!m_b2) return;
  m_world->m_world->DestroyJoint(m_b2);
  m_b2 = nullptr;
}

float PhysicsHinge::ReferenceAngle() const {
  if (m_b2) return m_b2->GetReferenceAngle() * kRadToDeg;
  return m_def.referenceAngle.value_or(0.0f);
}

float PhysicsHinge::JointAngle() const { return m_b2 ? m_b2->GetJointAngle() * kRadToDeg : 0.0f; }
float PhysicsHinge::JointSpeed() const { return m_b2 ? m_b2->GetJointSpeed() * kRadToDeg : 0.0f; }

PhysVec2 PhysicsHinge::ReactionForce() const {
  if (!m_b2) return {};
  // Box2D keeps the step's impulse and multiplies it by the inverse step: 0.2 at 50 steps per
  // second gives 10.
  float inv = m_lastInvDt > 0.0f ? m_lastInvDt : 1.0f / m_world->StepLength();
  b2Vec2 f = m_b2->GetReactionForce(inv);
  return {f.x, f.y};
}

float PhysicsHinge::ReactionTorque() const {
  if (!m_b2) return 0.0f;
  float inv = m_lastInvDt > 0.0f ? m_lastInvDt : 1.0f / m_world->StepLength();
  return m_b2->GetReactionTorque(inv);
}

void PhysicsHinge::SetLimits(float lowerDegrees, float upperDegrees) {
  m_def.lowerAngle = lowerDegrees;
  m_def.upperAngle = upperDegrees;
  if (m_b2) {
    m_b2->SetLimits(std::min(lowerDegrees, upperDegrees) * kDegToRad,
                    std::max(lowerDegrees, upperDegrees) * kDegToRad);
  }
}

void PhysicsHinge::SetUseLimits(bool use) {
  m_def.useLimits = use;
  if (m_b2) m_b2->EnableLimit(use);
}

void PhysicsHinge::SetMotor(bool use, float speedDegrees, float maxTorque) {
  m_def.useMotor = use;
  m_def.motorSpeed = speedDegrees;
  m_def.maxMotorTorque = maxTorque;
  if (m_b2) {
    m_b2->EnableMotor(use);
    m_b2->SetMotorSpeed(speedDegrees * kDegToRad);
    m_b2->SetMaxMotorTorque(maxTorque);
  }
}

void PhysicsHinge::Reconfigure(const HingeJointDef& def) {
  // The old joint must go first, since Create returns at once while m_b2 is set.
  DestroyB2();
  m_def = def;
  m_broken = false;
  Create();
}

}  // namespace engine
