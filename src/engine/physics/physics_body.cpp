/*
 * Wraps one Box2D body, converting degrees to radians and keeping the type, mass, layer and
 * simulated flag beside it. Mass is the caller's figure: ApplyMass spreads it over the colliders
 * as density and must run again after anything that makes Box2D recompute mass. Poses flow both
 * ways, in through SyncFromPose and out through WritePoseIfMoved, and both compare with the same
 * last synced pose, so a pose written out is not read back as a new move. Changes that affect
 * which bodies can touch also mark the world's partner data stale.
 */
#include "engine/physics/physics_body.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kMinMass = 1e-4f;

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

// The tolerance grows with the coordinate, as float precision gets coarser far from the origin:
// about 0.00001 at x = 0 but about 0.01 at x = 1000.
bool PositionDiffers(PhysVec2 a, PhysVec2 b) {
  const float tol = 1e-5f;
  return std::fabs(a.x - b.x) > tol * (1.0f + std::fabs(a.x)) ||
         std::fabs(a.y - b.y) > tol * (1.0f + std::fabs(a.y));
}

// Compares angles around the circle, so full turns don't count: 350 and -10 differ by 360, which
// fmod brings to 0, and they are the same rotation.
bool RotationDiffers(float a, float b) {
  float d = std::fabs(a - b);
  if (d <= 1e-3f) return false;
  d = std::fmod(d, 360.0f);
  return std::min(d, 360.0f - d) > 1e-3f;
}

}  // namespace

// The floor is the first argument of std::max, so zero, negative and NaN masses all end up as
// kMinMass.
PhysicsBody::PhysicsBody(PhysicsWorld& world, uint32_t id, const BodyDef& def)
    : m_world(&world),
      m_id(id),
      m_type(def.type),
      m_simulated(def.simulated),
      m_mass(std::max(kMinMass, def.mass)),
      m_layer(def.layer),
      m_userData(def.userData) {
  b2BodyDef bd;
  bd.type = ToB2(def.type);
  bd.position.Set(def.position.x, def.position.y);
  bd.angle = def.rotation * kDegToRad;
  bd.linearDamping = def.linearDrag;
  bd.angularDamping = def.angularDrag;
  bd.gravityScale = def.gravityScale;
  bd.fixedRotation = def.freezeRotation;
  bd.bullet = def.bullet;
  bd.enabled = def.simulated;
  // Box2D hands this pointer back, so the object has to stay at one address for as long as the
  // b2Body lives; copying is deleted for the same reason.
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  m_b2 = world.m_world->CreateBody(&bd);
  // There are no colliders yet, so a dynamic body gets its whole mass at its origin until the
  // first one is added.
  ApplyMass();
}

PhysicsBody::~PhysicsBody() = default;

// Sets one density for all colliders so that their masses add up to m_mass. With mass 2 and two
// boxes of area 1 and 3, density is 2 / 4 = 0.5 and the boxes weigh 0.5 and 1.5. SetDensity alone
// does not change the body, so ResetMassData has to follow it.
void PhysicsBody::ApplyMass() {
  if (!m_b2) return;
  if (m_type != BodyType::Dynamic) {
    m_b2->ResetMassData();
    return;
  }
  float area = 0.0f;
  for (const auto& c : m_colliders) area += c->Area();
  if (area > 1e-9f) {
    const float density = m_mass / area;
    for (const auto& c : m_colliders) c->ApplyDensity(density);
    m_b2->ResetMassData();
  } else {
    // No solid area (no colliders, or only edges): give the body its mass at its origin.
    for (const auto& c : m_colliders) c->ApplyDensity(0.0f);
    b2MassData md;
    md.mass = m_mass;
    md.center.SetZero();
    // Box2D gives a body with zero inertia no angular response, so a small positive value
    // proportional to the mass lets it turn under torque.
    md.I = m_mass * 0.1f;
    m_b2->SetMassData(&md);
  }
}

void PhysicsBody::SetBodyType(BodyType type) {
  if (m_type == type) return;
  m_type = type;
  m_world->m_partnersStale = true;
  // SetType makes Box2D recompute mass from the fixtures, which would lose a mass set by hand;
  // ApplyMass at the end restores it.
  m_b2->SetType(ToB2(type));
  if (type == BodyType::Dynamic) m_dynamicSinceStep = m_world->m_stepCount + 1;
  ApplyMass();
}

void PhysicsBody::SetSimulated(bool simulated) {
  if (m_simulated == simulated) return;
  m_simulated = simulated;
  m_b2->SetEnabled(simulated);
}

float PhysicsBody::GravityScale() const { return m_b2->GetGravityScale(); }
void PhysicsBody::SetGravityScale(float scale) { m_b2->SetGravityScale(scale); }

// The mass is stored for every body type, so a kinematic body given mass 5 gets it when it turns
// dynamic.
void PhysicsBody::SetMass(float mass) {
  m_mass = std::max(kMinMass, mass);
  ApplyMass();
}

PhysVec2 PhysicsBody::Velocity() const {
  b2Vec2 v = m_b2->GetLinearVelocity();
  return {v.x, v.y};
}
void PhysicsBody::SetVelocity(PhysVec2 velocity) {
  if (m_type == BodyType::Static) return;
  m_b2->SetLinearVelocity({velocity.x, velocity.y});
}
float PhysicsBody::AngularVelocity() const { return m_b2->GetAngularVelocity() * kRadToDeg; }
void PhysicsBody::SetAngularVelocity(float degreesPerSecond) {
  if (m_type == BodyType::Static) return;
  m_b2->SetAngularVelocity(degreesPerSecond * kDegToRad);
}
float PhysicsBody::LinearDrag() const { return m_b2->GetLinearDamping(); }
void PhysicsBody::SetLinearDrag(float drag) { m_b2->SetLinearDamping(drag); }
float PhysicsBody::AngularDrag() const { return m_b2->GetAngularDamping(); }
void PhysicsBody::SetAngularDrag(float drag) { m_b2->SetAngularDamping(drag); }
bool PhysicsBody::FreezeRotation() const { return m_b2->IsFixedRotation(); }
// SetFixedRotation also recomputes mass from the fixtures, hence ApplyMass again. The early return
// spares that work when nothing changes.
void PhysicsBody::SetFreezeRotation(bool freeze) {
  if (m_b2->IsFixedRotation() == freeze) return;
  m_b2->SetFixedRotation(freeze);
  ApplyMass();
}
bool PhysicsBody::IsBullet() const { return m_b2->IsBullet(); }
void PhysicsBody::SetBullet(bool bullet) { m_b2->SetBullet(bullet); }

PhysVec2 PhysicsBody::Position() const {
  b2Vec2 p = m_b2->GetPosition();
  return {p.x, p.y};
}
float PhysicsBody::Rotation() const { return m_b2->GetAngle() * kRadToDeg; }
// Passes the angle on in radians as Box2D holds it, so moving a body never shifts its rotation
// through a degree conversion.
void PhysicsBody::SetPosition(PhysVec2 position) { Teleport(position, m_b2->GetAngle()); }
void PhysicsBody::SetRotation(float degrees) {
  b2Vec2 p = m_b2->GetPosition();
  Teleport({p.x, p.y}, degrees * kDegToRad);
}
void PhysicsBody::SetPose(PhysVec2 position, float degrees) {
  Teleport(position, degrees * kDegToRad);
}

// The last synced pose is left alone, so a provider that still reports the old transform does not
// pull the body back on the next sync.
void PhysicsBody::Teleport(PhysVec2 position, float radians) {
  m_b2->SetTransform({position.x, position.y}, radians);
  // Box2D leaves a moved body asleep, and contacts between sleeping or static bodies are not
  // updated: wake the body, and for a static one the bodies near it.
  if (m_type != BodyType::Static) {
    m_b2->SetAwake(true);
  } else if (m_simulated) {
    m_world->WakeBodiesNear(*this);
  }
}
PhysVec2 PhysicsBody::WorldCenterOfMass() const {
  b2Vec2 c = m_b2->GetWorldCenter();
  return {c.x, c.y};
}
PhysVec2 PhysicsBody::LocalToWorld(PhysVec2 local) const {
  b2Vec2 w = m_b2->GetWorldPoint({local.x, local.y});
  return {w.x, w.y};
}
PhysVec2 PhysicsBody::WorldToLocal(PhysVec2 world) const {
  b2Vec2 l = m_b2->GetLocalPoint({world.x, world.y});
  return {l.x, l.y};
}

bool PhysicsBody::IsAwake() const { return m_b2->IsAwake(); }
void PhysicsBody::WakeUp() { m_b2->SetAwake(true); }

void PhysicsBody::SetLayer(int layer) {
  if (m_layer == layer) return;
  m_layer = layer;
  m_world->m_partnersStale = true;
  for (const auto& c : m_colliders) {
    // A collider with a layer of its own is unaffected by the body's layer. For the others,
    // Refilter makes Box2D test existing contacts again and look for new pairs.
    if (c->OwnLayer() >= 0) continue;
    for (b2Fixture* f : c->m_fixtures) f->Refilter();
  }
}

void PhysicsBody::SetPoseProvider(PoseProvider provider) {
  m_provider = std::move(provider);
  // Forgetting the synced pose makes the next sync accept whatever the new provider gives, even if
  // it equals the old one's last pose.
  m_hasSyncedPose = false;
  m_world->NotifyTransformsChanged();
}

void PhysicsBody::SetPoseWriter(PoseWriter writer) { m_writer = std::move(writer); }

void PhysicsBody::SetPoseFromTransform(PhysVec2 position, float degrees) {
  SyncFromPose(position, degrees);
}

// Returns true when the pose is taken as new, even if the body already stands there and needs no
// teleport. A change within tolerance leaves the stored pose as it was, so slow drift adds up
// against it and gets through once large enough.
bool PhysicsBody::SyncFromPose(PhysVec2 position, float degrees) {
  if (m_hasSyncedPose && position == m_syncedPos && degrees == m_syncedRot) return false;
  if (m_hasSyncedPose && !PositionDiffers(position, m_syncedPos) &&
      !RotationDiffers(degrees, m_syncedRot))
    return false;
  m_hasSyncedPose = true;
  m_syncedPos = position;
  m_syncedRot = degrees;
  PhysVec2 now = Position();
  if (PositionDiffers(position, now) || RotationDiffers(degrees, Rotation())) {
    Teleport(position, degrees * kDegToRad);
  }
  return true;
}

void PhysicsBody::WritePoseIfMoved() {
  if (!m_writer || m_type == BodyType::Static || !m_simulated || m_pendingDestroy) return;
  if (m_hasSyncedPose && !m_b2->IsAwake()) return;  // asleep: has not moved
  PhysVec2 pos = Position();
  float rot = Rotation();
  if (m_hasSyncedPose && !PositionDiffers(pos, m_syncedPos) && !RotationDiffers(rot, m_syncedRot))
    return;
  // Stored before the writer runs, so when the provider next reads this pose back from the
  // transform, SyncFromPose sees no change and does not teleport the body.
  m_hasSyncedPose = true;
  m_syncedPos = pos;
  m_syncedRot = rot;
  m_writer(pos, rot);
}

// The true passed here and in the calls below wakes a sleeping body; without it Box2D would ignore
// the push.
void PhysicsBody::AddForce(PhysVec2 force) { m_b2->ApplyForceToCenter({force.x, force.y}, true); }
void PhysicsBody::AddForceAtPosition(PhysVec2 force, PhysVec2 worldPoint) {
  m_b2->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}
void PhysicsBody::AddTorque(float torque) { m_b2->ApplyTorque(torque, true); }
void PhysicsBody::AddImpulse(PhysVec2 impulse) {
  m_b2->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}
void PhysicsBody::AddImpulseAtPosition(PhysVec2 impulse, PhysVec2 worldPoint) {
  m_b2->ApplyLinearImpulse({impulse.x, impulse.y}, {worldPoint.x, worldPoint.y}, true);
}
void PhysicsBody::AddAngularImpulse(float impulse) { m_b2->ApplyAngularImpulse(impulse, true); }

PhysicsCollider* PhysicsBody::AddCollider(const ColliderDef& def) {
  return m_world->CreateCollider(this, def);
}

}  // namespace engine
