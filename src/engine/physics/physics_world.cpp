/*
 * Wraps a Box2D world and turns its fixture contacts into enter and exit events between whole
 * colliders, and answers ray, shape and overlap queries. Step pulls outside poses in through
 * SyncTransforms and runs Box2D, whose listener feeds OnFixtureContact; SensorPass then adds the
 * trigger overlaps, and FlushPairs compares the dirty pairs with what was last reported and queues
 * the difference. m_pairs, keyed by two collider ids, is the state these steps share. Contact and
 * joint-break handlers run later, in DeliverEvents, which looks the queued ids up again so that
 * events of freed colliders fall away. Destroy calls made while the world is locked wait on
 * deferred lists until the end of Step or DeliverEvents.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

namespace engine {
namespace {

// Pi / 180 in single precision: 90 degrees becomes about 1.5708 radians.
constexpr float kDegToRad = 0.017453292f;
// Casts of unbounded length stop here (world units): far beyond any stage, short enough that a
// hit's fraction keeps a fine resolution in single precision.
constexpr float kMaxCastLength = 1000.0f;
// Most batches one DeliverEvents call works through. Events queued by handlers form the next
// batch; what is still queued after the fourth stays in m_events for the next call, so handlers
// that keep causing events cannot hold the loop forever.
constexpr int kDeliveryRounds = 4;

// Gives null for a fixture whose user data holds no collider, so callers check before use. The
// const_cast only reaches the accessor; nothing is written through it.
PhysicsCollider* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<PhysicsCollider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

b2Vec2 ToB2(PhysVec2 v) { return {v.x, v.y}; }
PhysVec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Removes all elements equal to the value and keeps the order of the rest; a value that is not
// there leaves the vector as it was.
template <typename T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Gathers what a tree query finds. The tree holds one entry per shape child and tests enlarged
// boxes, so a fixture can appear more than once and need not really overlap; callers test the
// shapes themselves. The caller owns the list and sets it before the query.
struct FixtureCollector : b2QueryCallback {
  std::vector<b2Fixture*>* out = nullptr;
  bool ReportFixture(b2Fixture* fixture) override {
    out->push_back(fixture);
    // Returning true lets the query go on to the next entry; false would end it at the first.
    return true;
  }
};

}  // namespace

// The Box2D callback objects and the buffers reused from step to step. Box2D keeps bare pointers
// to the listener and the filter, so they have to live as long as they are registered.
struct PhysicsWorld::Internals {
  // Box2D reports contacts per pair of fixture children, so begin and end become +1 and -1 on a
  // count kept for the pair of colliders.
  struct Listener : b2ContactListener {
    PhysicsWorld* world = nullptr;
    void BeginContact(b2Contact* contact) override { world->OnFixtureContact(contact, +1); }
    void EndContact(b2Contact* contact) override { world->OnFixtureContact(contact, -1); }
  };
  // Replaces Box2D's default filter, so the category, mask and group bits of fixtures play no part
  // here; the layer matrix alone decides.
  struct Filter : b2ContactFilter {
    PhysicsWorld* world = nullptr;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      const PhysicsCollider* ca = ColliderOf(a);
      const PhysicsCollider* cb = ColliderOf(b);
      if (!ca || !cb) return false;
      const unsigned la = static_cast<unsigned>(ca->Layer()) & 31u;
      const unsigned lb = static_cast<unsigned>(cb->Layer()) & 31u;
      // Reading one row is enough because SetLayerCollision keeps the matrix symmetric. With la =
      // 3 and lb = 5, row 3 is shifted right by 5 and its lowest bit is the answer.
      return ((world->m_layerMatrix[la] >> lb) & 1u) != 0;
    }
  };

  // A trigger is tested against the partner lists directly while each layer it meets holds
  // at most this many colliders on kinematic or static bodies.
  static constexpr std::size_t kDirectPartnerLimit = 48;

  Listener listener;
  Filter filter;
  // Candidate fixtures of the query at hand, shared by RayQuery, ShapeQuery and the crowded branch
  // of SensorPass. Each clears it before filling it, so its content must not be relied on across
  // another query.
  std::vector<b2Fixture*> scratch;
  // The sensor pass's triggers of this step, and the colliders of kinematic and static bodies
  // by layer (RebuildSensorPartners): the layers holding any, and those holding too many to list.
  std::vector<PhysicsCollider*> sensorTriggers;
  // Indexed by the layer modulo 32. The list of a crowded layer is left empty, so crowdedLayers
  // has to be looked at before a list is taken as complete.
  std::array<std::vector<PhysicsCollider*>, kPhysicsLayerCount> partnersByLayer;
  // Crowded layers have their bit set here too: this mask says where partners exist, not where
  // they are listed.
  uint32_t partnerLayers = 0;
  uint32_t crowdedLayers = 0;
};

// ---------------------------------------------------------------------------------------------
// World set-up

PhysicsWorld::PhysicsWorld(PhysVec2 gravity) : m_internals(std::make_unique<Internals>()) {
  // Until a matrix is set, every layer collides with every other and with itself.
  for (uint32_t& row : m_layerMatrix) row = LayerMask::kAll;
  m_world = std::make_unique<b2World>(ToB2(gravity));
  // The callbacks hold a pointer to this object, so it has to stay at its address while they are
  // registered.
  m_internals->listener.world = this;
  m_internals->filter.world = this;
  m_world->SetContactListener(&m_internals->listener);
  m_world->SetContactFilter(&m_internals->filter);
  // A static body without fixtures at the origin. It is made straight in Box2D without a wrapper,
  // so it is not in m_bodyList and no query can find it.
  b2BodyDef ground;
  ground.type = b2_staticBody;
  m_ground = m_world->CreateBody(&ground);
}

// The callbacks are unhooked first so that none can arrive in a half-cleared world, and the Box2D
// world goes last, after the wrappers that hold handles into it.
PhysicsWorld::~PhysicsWorld() {
  // Box2D frees every body, fixture and joint with the world; the wrappers only hold handles.
  m_world->SetContactListener(nullptr);
  m_world->SetContactFilter(nullptr);
  m_jointList.clear();
  m_joints.clear();
  m_bodyList.clear();
  m_bodies.clear();
  m_world.reset();
}

PhysVec2 PhysicsWorld::Gravity() const { return FromB2(m_world->GetGravity()); }
void PhysicsWorld::SetGravity(PhysVec2 gravity) { m_world->SetGravity(ToB2(gravity)); }

// Zero, negative, infinite and NaN lengths are ignored and the old value stays. Step works with
// its own dt argument and does not read this one.
void PhysicsWorld::SetStepLength(float seconds) {
  if (seconds > 0.0f && std::isfinite(seconds)) m_stepLength = seconds;
}

// Counts below 1 are raised to 1, so the solver runs at least once for velocities and once for
// positions.
void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  m_velocityIterations = std::max(1, velocityIterations);
  m_positionIterations = std::max(1, positionIterations);
}

// The smaller id goes into the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 3 * 2^32 + 7 = 12884901895.
uint64_t PhysicsWorld::PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// ---------------------------------------------------------------------------------------------
// Bodies, colliders, joints

PhysicsBody* PhysicsWorld::CreateBody(const BodyDef& def) {
  // Bodies, colliders and joints draw their ids from this one counter, so an id belongs to one
  // object of one kind.
  const uint32_t id = m_nextId++;
  std::unique_ptr<PhysicsBody> body(new PhysicsBody(*this, id, def));
  PhysicsBody* raw = body.get();
  // m_bodies owns the wrapper; m_bodyList and m_bodyById hold plain pointers to it, and all three
  // have to be kept in step when a body goes.
  m_bodies.push_back(std::move(body));
  m_bodyList.push_back(raw);
  m_bodyById.emplace(id, raw);
  return raw;
}

// In a locked world the body is only marked and queued. From then on its colliders count as not
// live, CreateCollider refuses it and SyncTransforms passes over it. The mark also makes a second
// call return early, so a body is queued once.
void PhysicsWorld::DestroyBody(PhysicsBody* body) {
  if (!body || !m_bodyById.count(body->m_id) || body->m_pendingDestroy) return;
  if (IsLocked()) {
    body->m_pendingDestroy = true;
    m_deferredBodies.push_back(body);
    return;
  }
  DestroyBodyNow(body);
}

// Frees the body with its colliders and queues no exit events for the pairs they were in. The
// wrappers are erased last, because Box2D ends the body's contacts inside its own DestroyBody and
// those callbacks reach the colliders through the fixtures' user data.
void PhysicsWorld::DestroyBodyNow(PhysicsBody* body) {
  if (!body || !m_bodyById.count(body->m_id)) return;
  m_partnersStale = true;
  // Box2D destroys the joints attached to a body along with it, so the hinges have to let go of
  // theirs first or they would keep dangling handles.
  DetachJointsOf(body);
  for (const auto& c : body->m_colliders) {
    EndPairsOf(c.get(), false);
    // The end-contact callbacks still to come from Box2D are ignored from here on, so they cannot
    // mark pairs whose bookkeeping is already gone.
    c->m_muteContacts = true;
    c->m_fixtures.clear();  // freed with the Box2D body below
    RegisterTrigger(c.get(), false);
    m_colliderById.erase(c->m_id);
  }
  m_world->DestroyBody(body->m_b2);
  body->m_b2 = nullptr;
  m_bodyById.erase(body->m_id);
  EraseValue(m_bodyList, body);
  m_bodies.erase(std::remove_if(m_bodies.begin(), m_bodies.end(),
                                [body](const auto& p) { return p.get() == body; }),
                 m_bodies.end());
}

// Returns null for a null or unknown body and for one waiting to be destroyed. The wrapper is
// owned by the body; m_colliderById only finds it.
PhysicsCollider* PhysicsWorld::CreateCollider(PhysicsBody* body, const ColliderDef& def) {
  if (!body || !m_bodyById.count(body->m_id) || body->m_pendingDestroy) return nullptr;
  const uint32_t id = m_nextId++;
  std::unique_ptr<PhysicsCollider> collider(new PhysicsCollider(*this, *body, id, def));
  PhysicsCollider* raw = collider.get();
  body->m_colliders.push_back(std::move(collider));
  body->m_colliderList.push_back(raw);
  m_colliderById.emplace(id, raw);
  if (def.isTrigger) RegisterTrigger(raw, true);
  // The per-layer lists of the sensor pass no longer match; they are made again when the pass next
  // has a trigger to test.
  m_partnersStale = true;
  raw->CreateFixtures();
  // Comes after CreateFixtures, so that the new shapes are there when the mass is worked out.
  body->ApplyMass();
  return raw;
}

// Works like DestroyBody: in a locked world the collider is marked, which hides it from queries
// and event delivery, and freed later by RunDeferred.
void PhysicsWorld::DestroyCollider(PhysicsCollider* collider) {
  if (!collider || !m_colliderById.count(collider->m_id) || collider->m_pendingDestroy) return;
  if (IsLocked()) {
    collider->m_pendingDestroy = true;
    m_deferredColliders.push_back(collider);
    return;
  }
  DestroyColliderNow(collider);
}

void PhysicsWorld::DestroyColliderNow(PhysicsCollider* collider) {
  if (!collider || !m_colliderById.count(collider->m_id)) return;
  m_partnersStale = true;
  // Passing false drops the pairs without exit events, so the other collider hears nothing about
  // this one going.
  EndPairsOf(collider, false);
  // Muted before the fixtures go, since destroying them makes Box2D end their contacts and call
  // the listener.
  collider->m_muteContacts = true;
  collider->DestroyFixtures();
  RegisterTrigger(collider, false);
  m_colliderById.erase(collider->m_id);
  // Fetched before the erase below, which frees the collider; the body is still needed afterwards
  // for its mass.
  PhysicsBody* body = collider->m_body;
  EraseValue(body->m_colliderList, collider);
  body->m_colliders.erase(std::remove_if(body->m_colliders.begin(), body->m_colliders.end(),
                                         [collider](const auto& p) { return p.get() == collider; }),
                          body->m_colliders.end());
  body->ApplyMass();
}

// A joint needs a known body, while the connected body may be null; one that is given but unknown
// makes the call return null. The Box2D joint is made before the wrapper enters the lists.
PhysicsHinge* PhysicsWorld::CreateHingeJoint(const HingeJointDef& def) {
  if (!def.body || !m_bodyById.count(def.body->m_id)) return nullptr;
  if (def.connectedBody && !m_bodyById.count(def.connectedBody->m_id)) return nullptr;
  const uint32_t id = m_nextId++;
  std::unique_ptr<PhysicsHinge> joint(new PhysicsHinge(*this, id, def));
  PhysicsHinge* raw = joint.get();
  raw->Create();
  m_joints.push_back(std::move(joint));
  m_jointList.push_back(raw);
  return raw;
}

// A null, unknown or already queued joint is ignored. Joints have no id map, so membership is
// found by searching m_jointList.
void PhysicsWorld::DestroyJoint(PhysicsHinge* joint) {
  if (!joint || joint->m_pendingDestroy ||
      std::find(m_jointList.begin(), m_jointList.end(), joint) == m_jointList.end())
    return;
  if (IsLocked()) {
    joint->m_pendingDestroy = true;
    m_deferredJoints.push_back(joint);
    return;
  }
  DestroyJointNow(joint);
}

void PhysicsWorld::DestroyJointNow(PhysicsHinge* joint) {
  if (std::find(m_jointList.begin(), m_jointList.end(), joint) == m_jointList.end()) return;
  joint->DestroyB2();
  EraseValue(m_jointList, joint);
  m_joints.erase(std::remove_if(m_joints.begin(), m_joints.end(),
                                [joint](const auto& p) { return p.get() == joint; }),
                 m_joints.end());
}

// The hinges stay in the lists, without a Box2D joint and with the pointer to the leaving body
// cleared, so whoever holds one can still pass it to DestroyJoint. A hinge that names the body on
// both sides loses both pointers.
void PhysicsWorld::DetachJointsOf(PhysicsBody* body) {
  for (PhysicsHinge* j : m_jointList) {
    if (j->m_def.body != body && j->m_def.connectedBody != body) continue;
    j->DestroyB2();
    if (j->m_def.body == body) j->m_def.body = nullptr;
    if (j->m_def.connectedBody == body) j->m_def.connectedBody = nullptr;
  }
}

// Joints go first, then colliders, then bodies. Bodies have to come last: freeing one frees its
// colliders, and the collider loop still reads the queued pointers. Each list is swapped into a
// local one, so a request made meanwhile lands in a fresh list and not in the one being walked.
void PhysicsWorld::RunDeferred() {
  std::vector<PhysicsHinge*> joints;
  joints.swap(m_deferredJoints);
  for (PhysicsHinge* j : joints) DestroyJointNow(j);
  std::vector<PhysicsCollider*> colliders;
  colliders.swap(m_deferredColliders);
  for (PhysicsCollider* c : colliders) {
    // A collider whose body is also going is freed with the body.
    if (m_colliderById.count(c->m_id) && !c->m_body->m_pendingDestroy) DestroyColliderNow(c);
  }
  std::vector<PhysicsBody*> bodies;
  bodies.swap(m_deferredBodies);
  for (PhysicsBody* b : bodies) DestroyBodyNow(b);
}

// Can be repeated: adding a listed collider or removing an unlisted one changes nothing. The order
// of m_triggers is the order in which SensorPass tests them.
void PhysicsWorld::RegisterTrigger(PhysicsCollider* collider, bool isTrigger) {
  auto it = std::find(m_triggers.begin(), m_triggers.end(), collider);
  if (isTrigger && it == m_triggers.end()) m_triggers.push_back(collider);
  if (!isTrigger && it != m_triggers.end()) m_triggers.erase(it);
}

// Wakes the non-static bodies whose boxes meet those of this body, so a sleeping neighbour reacts
// to a change here. The test is by box, so a body that is merely close can wake too, and the body
// itself may be among the finds. Fixtures found twice do no harm.
void PhysicsWorld::WakeBodiesNear(PhysicsBody& body) {
  std::vector<b2Fixture*> found;
  FixtureCollector collector;
  collector.out = &found;
  const b2Transform& xf = body.m_b2->GetTransform();
  for (b2Fixture* f = body.m_b2->GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, xf, child);
      m_world->QueryAABB(&collector, box);
    }
  }
  for (b2Fixture* f : found) {
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
  }
}

// Ids come from a rising counter, so the id of a freed collider finds nothing instead of another
// collider. One that waits to be destroyed is still found; IsLive tells the difference.
PhysicsCollider* PhysicsWorld::FindCollider(uint32_t id) const {
  auto it = m_colliderById.find(id);
  return it == m_colliderById.end() ? nullptr : it->second;
}

PhysicsBody* PhysicsWorld::FindBody(uint32_t id) const {
  auto it = m_bodyById.find(id);
  return it == m_bodyById.end() ? nullptr : it->second;
}

// False for null and for a collider that is leaving, alone or with its body. It reads the object,
// so a pointer kept over time has to be looked up by id first.
bool PhysicsWorld::IsLive(const PhysicsCollider* collider) const {
  return collider && !collider->m_pendingDestroy && !collider->m_body->m_pendingDestroy;
}

// ---------------------------------------------------------------------------------------------
// Layer matrix

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  // Layers outside 0..31 are ignored here, not wrapped as LayerMask::Bit would do.
  if (layerA < 0 || layerA >= kPhysicsLayerCount || layerB < 0 || layerB >= kPhysicsLayerCount)
    return;
  const uint32_t bitA = LayerMask::Bit(layerA), bitB = LayerMask::Bit(layerB);
  const bool was = GetLayerCollision(layerA, layerB);
  // Both rows are written, which keeps the matrix symmetric: for layers 2 and 5, bit 5 of row 2
  // and bit 2 of row 5 change together. The filter and the sensor pass read one row and depend on
  // this.
  if (collide) {
    m_layerMatrix[layerA] |= bitB;
    m_layerMatrix[layerB] |= bitA;
  } else {
    m_layerMatrix[layerA] &= ~bitB;
    m_layerMatrix[layerB] &= ~bitA;
  }
  // Refiltering visits every fixture, so it is left out when the setting stays the same.
  if (was != collide) RefilterAll();
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kPhysicsLayerCount || layerB < 0 || layerB >= kPhysicsLayerCount)
    return false;
  return (m_layerMatrix[layerA] & LayerMask::Bit(layerB)) != 0;
}

// An unknown layer gives 0, which reads as colliding with nothing.
uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  if (layer < 0 || layer >= kPhysicsLayerCount) return 0;
  return m_layerMatrix[layer];
}

// Box2D remembers its filter decisions for existing contacts; Refilter flags them to be asked
// again when the world steps, and lets pairs that were refused before be found.
void PhysicsWorld::RefilterAll() {
  for (PhysicsBody* b : m_bodyList)
    for (PhysicsCollider* c : b->m_colliderList)
      for (b2Fixture* f : c->m_fixtures) f->Refilter();
}

// ---------------------------------------------------------------------------------------------
// Stepping and pose sync

void PhysicsWorld::SetTransformChangeCounter(const uint64_t* counter) {
  // The counter is read through this pointer at later syncs, so it has to stay valid until another
  // one, or null, is set. The flag makes the next sync run in full.
  m_changeCounter = counter;
  m_transformsChanged = true;
}

// With a counter, the sync is skipped when the count equals the last one seen and no change is
// flagged: 120 against 120 returns, 121 against 120 runs. Without a counter it is skipped only
// when changes are tracked and none is flagged; with neither, every call runs.
void PhysicsWorld::SyncTransforms() {
  if (m_syncing) return;
  if (m_changeCounter) {
    if (*m_changeCounter == m_seenChangeCount && !m_transformsChanged) return;
  } else if (m_trackChanges && !m_transformsChanged) {
    return;
  }
  // A provider may run a query, which calls back into this method; the flag makes that inner call
  // return at once.
  m_syncing = true;
  // Goes by index because a provider that creates a body makes the list grow, which would
  // invalidate iterators.
  for (std::size_t i = 0; i < m_bodyList.size(); ++i) {
    PhysicsBody* body = m_bodyList[i];
    if (!body->m_provider || body->m_pendingDestroy) continue;
    // The provider starts from the body's present pose, so a value it does not write stays as it
    // is.
    PhysVec2 pos = body->Position();
    float rot = body->Rotation();
    body->m_provider(pos, rot);
    body->SyncFromPose(pos, rot);
  }
  m_transformsChanged = false;
  // Read after the loop, so transform writes made by the providers themselves count as seen and do
  // not cause another full sync.
  if (m_changeCounter) m_seenChangeCount = *m_changeCounter;
  m_syncing = false;
}

// Does nothing while the world is locked. A zero, negative or NaN dt still syncs the transforms
// but moves no time.
void PhysicsWorld::Step(float dt) {
  if (IsLocked()) return;
  SyncTransforms();
  if (!(dt > 0.0f)) return;
  m_inStep = true;
  m_world->Step(dt, m_velocityIterations, m_positionIterations);
  // Raised before SensorPass, which stamps its pairs with this number; a pair that was not met
  // this step is known by its older stamp.
  ++m_stepCount;
  SensorPass();
  CheckJointBreaks(dt);
  // Has to follow both the Box2D step and SensorPass, since a pair counts as touching if either of
  // them says so. Joint breaks found above are queued ahead of the contact events added here.
  FlushPairs();
  WritePoses();
  m_inStep = false;
  // Runs once m_inStep is cleared, when the pair and joint loops above no longer hold pointers to
  // what is freed.
  RunDeferred();
}

void PhysicsWorld::WritePoses() {
  for (std::size_t i = 0; i < m_bodyList.size(); ++i) m_bodyList[i]->WritePoseIfMoved();
}

// Compares the load of the last step with each joint's limits. Box2D keeps impulses and multiplies
// them by 1/dt: at dt = 0.02 the factor is 50, so an impulse of 3 is a force of 150. A limit of
// infinity never breaks, and a load equal to the limit still holds.
void PhysicsWorld::CheckJointBreaks(float dt) {
  const float inv = 1.0f / dt;
  for (PhysicsHinge* j : m_jointList) {
    if (!j->m_b2) continue;
    j->m_lastInvDt = inv;
    const bool finiteForce = std::isfinite(j->m_def.breakForce);
    const bool finiteTorque = std::isfinite(j->m_def.breakTorque);
    if (!finiteForce && !finiteTorque) continue;
    const float force = j->m_b2->GetReactionForce(inv).Length();
    const float torque = std::fabs(j->m_b2->GetReactionTorque(inv));
    if ((finiteForce && force > j->m_def.breakForce) ||
        (finiteTorque && torque > j->m_def.breakTorque)) {
      // The hinge itself stays in m_jointList and is only marked broken; the event carries its id,
      // and the handler is called from DeliverEvents, not from inside the step.
      j->DestroyB2();
      j->m_broken = true;
      QueuedEvent ev;
      ev.kind = QueuedEvent::Kind::JointBreak;
      ev.first = j->m_id;
      m_events.push_back(std::move(ev));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Contact bookkeeping

void PhysicsWorld::OnFixtureContact(b2Contact* contact, int delta) {
  // One pair of colliders can have many fixture contacts. With 2 and 3 touching fixtures the count
  // can reach 6, yet the pair gets a single enter, and an exit once the count is back at 0.
  PhysicsCollider* a = ColliderOf(contact->GetFixtureA());
  PhysicsCollider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a->m_muteContacts || b->m_muteContacts) return;
  const uint64_t key = PairKey(a->m_id, b->m_id);
  // A count of 0 does not end the pair here. FlushPairs decides after the step, so a touch that
  // ends and begins again within one step stays a single touch.
  if (delta < 0) {
    auto it = m_pairs.find(key);
    if (it == m_pairs.end()) return;
    if (it->second.fixtureContacts > 0) --it->second.fixtureContacts;
    MarkDirty(it->second, key);
    return;
  }
  auto [it, inserted] = m_pairs.try_emplace(key);
  PairState& pair = it->second;
  // The smaller id is always first, as in PairKey. The stored velocities and the direction of the
  // contact normals rely on this order.
  PhysicsCollider* first = a->m_id < b->m_id ? a : b;
  PhysicsCollider* second = a->m_id < b->m_id ? b : a;
  if (inserted) {
    pair.first = first->m_id;
    pair.second = second->m_id;
    // Settled when the pair is made and kept for its life, so its enter and exit are of the same
    // kind.
    pair.trigger = a->IsTrigger() || b->IsTrigger();
  }
  // Velocities are taken at the first contact of an unreported touch. Box2D as a rule finds
  // contacts before it solves them, so these are the speeds of approach; later contacts of the
  // same touch leave them alone.
  if (pair.fixtureContacts == 0 && !pair.reported) {
    pair.velocityFirst = first->m_body->Velocity();
    pair.velocitySecond = second->m_body->Velocity();
  }
  ++pair.fixtureContacts;
  MarkDirty(pair, key);
}

// The flag keeps a pair from being listed twice however often its count changes in a step;
// FlushPairs clears it when it judges the pair.
void PhysicsWorld::MarkDirty(PairState& pair, uint64_t key) {
  if (pair.dirty) return;
  pair.dirty = true;
  m_dirtyPairs.push_back(key);
}

// Turns pair states into events. Touching and unreported queues an enter; touching and reported
// queues nothing; parted and reported queues an exit and drops the pair; parted and unreported
// drops it silently. A touch that begins and ends within one step is therefore never heard of.
void PhysicsWorld::FlushPairs() {
  std::vector<uint64_t> dirty;
  dirty.swap(m_dirtyPairs);
  std::vector<uint64_t> held;
  for (uint64_t key : dirty) {
    auto it = m_pairs.find(key);
    // EndPairsOf may have erased the pair after its key was listed.
    if (it == m_pairs.end()) continue;
    PairState& pair = it->second;
    pair.dirty = false;
    const bool touching = pair.fixtureContacts > 0 || pair.sensorOverlap;
    if (touching && !pair.reported) {
      QueuedEvent ev;
      ev.enter = true;
      ev.trigger = pair.trigger;
      ev.first = pair.first;
      ev.second = pair.second;
      ev.velocityFirst = pair.velocityFirst;
      ev.velocitySecond = pair.velocitySecond;
      // Contact points are copied now, while Box2D still has those of this step; by the time of
      // delivery bodies may have moved or gone. Trigger pairs carry none.
      if (!pair.trigger) GatherContacts(pair, ev.contacts);
      pair.reported = true;
      m_events.push_back(std::move(ev));
    } else if (!touching) {
      if (pair.reported && InTypeChangeGrace(pair)) {
        // Box2D pairs a body that has just turned dynamic one step late; keep the touch
        // until it has had the chance to report it.
        held.push_back(key);
        continue;
      }
      if (pair.reported) {
        QueuedEvent ev;
        ev.enter = false;
        ev.trigger = pair.trigger;
        ev.first = pair.first;
        ev.second = pair.second;
        m_events.push_back(std::move(ev));
      }
      m_pairs.erase(it);
    }
  }
  // Marked again so that the next flush judges them. Without this a held pair could miss its exit,
  // as Box2D may send no further callback for it.
  for (uint64_t key : held) {
    auto it = m_pairs.find(key);
    if (it != m_pairs.end()) MarkDirty(it->second, key);
  }
}

// True while either body's m_dynamicSinceStep has not been passed by the step count: a value of 11
// holds the pair at step 11 and lets it go at step 12.
bool PhysicsWorld::InTypeChangeGrace(const PairState& pair) const {
  for (uint32_t id : {pair.first, pair.second}) {
    const PhysicsCollider* c = FindCollider(id);
    if (c && c->m_body->m_dynamicSinceStep >= m_stepCount) return true;
  }
  return false;
}

// Forgets all pairs of one collider. With queueExits set, those whose enter was reported get an
// exit; the others vanish quietly. Their keys may remain in m_dirtyPairs and m_sensorPairs, where
// readers skip keys without a pair.
void PhysicsWorld::EndPairsOf(PhysicsCollider* collider, bool queueExits) {
  const uint32_t id = collider->m_id;
  for (auto it = m_pairs.begin(); it != m_pairs.end();) {
    PairState& pair = it->second;
    if (pair.first != id && pair.second != id) {
      ++it;
      continue;
    }
    if (queueExits && pair.reported) {
      QueuedEvent ev;
      ev.enter = false;
      ev.trigger = pair.trigger;
      ev.first = pair.first;
      ev.second = pair.second;
      m_events.push_back(std::move(ev));
    }
    it = m_pairs.erase(it);
  }
}

// Collects the touching points of two colliders from Box2D's contact list of the first one's body.
// If either collider is gone the list stays empty.
void PhysicsWorld::GatherContacts(const PairState& pair, std::vector<RawContact>& out) const {
  const PhysicsCollider* first = FindCollider(pair.first);
  const PhysicsCollider* second = FindCollider(pair.second);
  if (!first || !second || !first->m_body->m_b2) return;
  const b2Body* otherBody = second->m_body->m_b2;
  for (const b2ContactEdge* ce = first->m_body->m_b2->GetContactList(); ce; ce = ce->next) {
    if (ce->other != otherBody) continue;
    b2Contact* c = ce->contact;
    if (!c->IsTouching()) continue;
    const PhysicsCollider* ca = ColliderOf(c->GetFixtureA());
    const PhysicsCollider* cb = ColliderOf(c->GetFixtureB());
    // Two bodies can touch through several colliders, so contacts of other collider pairs are
    // passed over. Box2D's normal points from fixture A to fixture B; when A belongs to the second
    // collider it is turned, so (0, 1) becomes (0, -1) and points from first to second.
    float sign;
    if (ca == first && cb == second)
      sign = 1.0f;
    else if (ca == second && cb == first)
      sign = -1.0f;
    else
      continue;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Only the first pointCount entries of the world manifold are filled in.
    const int count = c->GetManifold()->pointCount;
    for (int i = 0; i < count; ++i) {
      out.push_back({FromB2(wm.points[i]), FromB2(wm.normal) * sign, wm.separations[i]});
    }
  }
}

// The colliders of kinematic and static bodies sorted by layer, for the sensor pass. Made again
// only when colliders come or go, or a body or collider changes type or layer; what can change
// without that (enabled, simulated, waiting to be destroyed) is checked where the lists are read.
void PhysicsWorld::RebuildSensorPartners() {
  m_partnersStale = false;
  auto& byLayer = m_internals->partnersByLayer;
  for (auto& list : byLayer) list.clear();
  uint32_t present = 0, crowded = 0;
  for (PhysicsBody* body : m_bodyList) {
    // Box2D makes contacts only where at least one body is dynamic, and those arrive through
    // OnFixtureContact; what is left for the sensor pass are pairs without a dynamic body.
    if (body->IsDynamic()) continue;
    for (PhysicsCollider* c : body->m_colliderList) {
      const unsigned l = static_cast<unsigned>(c->Layer()) & 31u;
      const uint32_t bit = 1u << l;
      present |= bit;
      if (crowded & bit) continue;
      // The 49th collider of a layer finds 48 in the list, marks the layer crowded and empties the
      // list; later ones stop at the check above. A partly filled list must not stay, as it would
      // look complete.
      if (byLayer[l].size() >= Internals::kDirectPartnerLimit) {
        crowded |= bit;
        byLayer[l].clear();
        continue;
      }
      byLayer[l].push_back(c);
    }
  }
  m_internals->partnerLayers = present;
  m_internals->crowdedLayers = crowded;
}

// Each trigger the pass tests meets the colliders of the layers in its row of the matrix. The
// partners (colliders on kinematic or static bodies) are first sorted into one list per layer;
// a trigger whose layers hold few of them is tested against those lists directly, one that
// meets a crowded layer (the terrain, say) asks the broad phase for what lies under it. A
// trigger layer that meets only a handful of colliders (pick-ups meeting the characters'
// contact areas) thus never walks the tree past the floor and its neighbours.
void PhysicsWorld::SensorPass() {
  const uint64_t stamp = m_stepCount;
  std::vector<PhysicsCollider*>& testing = m_internals->sensorTriggers;
  testing.clear();
  for (PhysicsCollider* trig : m_triggers) {
    const PhysicsBody* tb = trig->m_body;
    // Triggers on dynamic bodies are left to Box2D's own contacts. Those without fixtures, on
    // unsimulated bodies or waiting to be destroyed meet nothing.
    if (trig->m_fixtures.empty() || tb->IsDynamic() || !tb->m_simulated || !IsLive(trig)) continue;
    if (m_layerMatrix[static_cast<unsigned>(trig->Layer()) & 31u] == 0) continue;
    testing.push_back(trig);
  }

  if (!testing.empty()) {
    if (m_partnersStale) RebuildSensorPartners();
    const auto& byLayer = m_internals->partnersByLayer;
    const uint32_t present = m_internals->partnerLayers;
    const uint32_t crowded = m_internals->crowdedLayers;

    // Notes one overlap. The stamp is renewed in every step the overlap lasts, while the flag, the
    // entry in m_sensorPairs and the dirty mark are set only when it starts, so a lasting overlap
    // causes one enter.
    auto record = [&](PhysicsCollider* trig, PhysicsCollider* other) {
      const uint64_t key = PairKey(trig->m_id, other->m_id);
      auto [it, inserted] = m_pairs.try_emplace(key);
      PairState& pair = it->second;
      if (inserted) {
        pair.first = std::min(trig->m_id, other->m_id);
        pair.second = std::max(trig->m_id, other->m_id);
        pair.trigger = true;
      }
      pair.sensorStamp = stamp;
      if (!pair.sensorOverlap) {
        pair.sensorOverlap = true;
        m_sensorPairs.push_back(key);
        MarkDirty(pair, key);
      }
    };
    // Seen this step already (each pair is tested once, from whichever side comes first).
    auto seen = [&](const PhysicsCollider* trig, const PhysicsCollider* other) {
      auto found = m_pairs.find(PairKey(trig->m_id, other->m_id));
      return found != m_pairs.end() && found->second.sensorStamp == stamp;
    };
    auto overlaps = [](const b2Shape* shapeT, int ct, const b2Transform& xfT, const b2Fixture* g,
                       const b2Transform& xfO) {
      const b2Shape* shapeO = g->GetShape();
      for (int co = 0; co < shapeO->GetChildCount(); ++co)
        if (b2TestOverlap(shapeT, ct, shapeO, co, xfT, xfO)) return true;
      return false;
    };

    std::vector<b2Fixture*>& candidates = m_internals->scratch;
    FixtureCollector collector;
    collector.out = &candidates;
    for (PhysicsCollider* trig : testing) {
      PhysicsBody* tb = trig->m_body;
      const b2Transform& xfT = tb->m_b2->GetTransform();
      // Layers without any partner are masked out, so a trigger that could meet no one costs no
      // shape test.
      const uint32_t row = m_layerMatrix[static_cast<unsigned>(trig->Layer()) & 31u] & present;
      if (row == 0) continue;
      // A single crowded layer sends the trigger to the broad phase for all its layers, sparse
      // ones included, since the tree query covers them anyway.
      if ((row & crowded) == 0) {
        for (b2Fixture* f : trig->m_fixtures) {
          const b2Shape* shapeT = f->GetShape();
          for (int ct = 0; ct < shapeT->GetChildCount(); ++ct) {
            b2AABB boxT = f->GetAABB(ct);
            // Widens the box a little, so that shapes at the very edge of touching are not lost to
            // rounding before the exact test.
            const b2Vec2 slack{0.001f, 0.001f};
            boxT.lowerBound -= slack;
            boxT.upperBound += slack;
            // Takes the lowest set bit in each round and then clears it: a row with bits 1 and 4
            // visits layer 1, then layer 4. The loop ends at 0, for which __builtin_ctz has no
            // defined result.
            for (uint32_t bits = row; bits != 0; bits &= bits - 1) {
              for (PhysicsCollider* other : byLayer[static_cast<unsigned>(__builtin_ctz(bits))]) {
                PhysicsBody* ob = other->m_body;
                if (other == trig || ob == tb || other->m_fixtures.empty() || !IsLive(other)) continue;
                // The lists outlive changes such as switching simulation off, so the state of the
                // partner is read afresh. Two static bodies are not tested against each other.
                if (ob->IsDynamic() || !ob->m_simulated || !ob->m_b2 || (tb->IsStatic() && ob->IsStatic())) continue;
                if (seen(trig, other)) continue;
                const b2Transform& xfO = ob->m_b2->GetTransform();
                for (b2Fixture* g : other->m_fixtures) {
                  // A cheap box test spares most of the exact shape tests.
                  bool boxMeets = false;
                  for (int co = 0; co < g->GetShape()->GetChildCount() && !boxMeets; ++co)
                    boxMeets = b2TestOverlap(boxT, g->GetAABB(co));
                  if (boxMeets && overlaps(shapeT, ct, xfT, g, xfO)) {
                    record(trig, other);
                    // One overlapping fixture settles the pair, which is kept per collider.
                    break;
                  }
                }
              }
            }
          }
        }
        continue;
      }
      for (b2Fixture* f : trig->m_fixtures) {
        const b2Shape* shapeT = f->GetShape();
        for (int ct = 0; ct < shapeT->GetChildCount(); ++ct) {
          candidates.clear();
          m_world->QueryAABB(&collector, f->GetAABB(ct));
          for (b2Fixture* g : candidates) {
            PhysicsCollider* other = ColliderOf(g);
            if (!other || other == trig) continue;
            const unsigned lo = static_cast<unsigned>(other->Layer()) & 31u;
            // The tree returns fixtures of any layer, so the matrix row is applied here; in the
            // direct branch the choice of lists does this.
            if (((row >> lo) & 1u) == 0 || !IsLive(other)) continue;
            PhysicsBody* ob = other->m_body;
            if (ob == tb || ob->IsDynamic() || (tb->IsStatic() && ob->IsStatic())) continue;
            if (seen(trig, other)) continue;
            if (overlaps(shapeT, ct, xfT, g, ob->m_b2->GetTransform())) record(trig, other);
          }
        }
      }
    }
  }
  // Pairs the pass did not see this time have parted.
  std::size_t keep = 0;
  // Compacts the list in place; keep never runs ahead of i, so no unread key is overwritten. A
  // pair stamped 41 in step 42 was not met again: its overlap ends, and FlushPairs queues the exit
  // unless fixture contacts still hold it.
  for (std::size_t i = 0; i < m_sensorPairs.size(); ++i) {
    const uint64_t key = m_sensorPairs[i];
    auto it = m_pairs.find(key);
    if (it == m_pairs.end() || !it->second.sensorOverlap) continue;
    if (it->second.sensorStamp != stamp) {
      it->second.sensorOverlap = false;
      MarkDirty(it->second, key);
      continue;
    }
    m_sensorPairs[keep++] = key;
  }
  m_sensorPairs.resize(keep);
}

// ---------------------------------------------------------------------------------------------
// Delivery

void PhysicsWorld::DeliverEvents() {
  if (IsLocked()) return;
  // Touch counts changed since the step (a body switched type or simulation, say) are judged
  // at the end of the next step, once Box2D and the sensor pass have looked again, so a pair
  // that goes on touching under a new body type gets no exit and enter. Exits queued directly
  // (a collider disabled or switched inside a handler) are delivered in a further round.
  m_delivering = true;
  for (int round = 0; round < kDeliveryRounds; ++round) {
    if (m_events.empty()) break;
    // The queue is swapped out first, because handlers may add events to m_events while this batch
    // is being walked.
    std::vector<QueuedEvent> batch;
    batch.swap(m_events);
    for (const QueuedEvent& ev : batch) DeliverOne(ev);
  }
  m_delivering = false;
  // Carries out the destructions put off so far, after the last batch, so no handler is left
  // working with an object freed under it.
  RunDeferred();
}

// A joint is looked up by id, so one freed since its break is passed over. The loop is left right
// after the handler call, since the handler may change m_jointList.
void PhysicsWorld::DeliverOne(const QueuedEvent& ev) {
  if (ev.kind == QueuedEvent::Kind::JointBreak) {
    for (PhysicsHinge* j : m_jointList) {
      if (j->m_id != ev.first) continue;
      if (!j->m_pendingDestroy && m_jointBreakHandler) m_jointBreakHandler(*j);
      break;
    }
    return;
  }
  // Each collider of the pair hears of the event, the one with the smaller id first. The second
  // call looks both up again, as the first one's handlers may have removed either.
  DeliverSide(ev, true);
  DeliverSide(ev, false);
}

// Tells one side of a pair. If either collider is gone or leaving, nothing is delivered, exits
// included.
void PhysicsWorld::DeliverSide(const QueuedEvent& ev, bool firstReceives) {
  PhysicsCollider* own = FindCollider(firstReceives ? ev.first : ev.second);
  PhysicsCollider* other = FindCollider(firstReceives ? ev.second : ev.first);
  if (!IsLive(own) || !IsLive(other)) return;
  ContactEvent ce;
  ce.collider = own;
  ce.other = other;
  PhysicsCollision collision;
  if (ev.trigger) {
    ce.type = ev.enter ? ContactEventType::TriggerEnter : ContactEventType::TriggerExit;
  } else {
    ce.type = ev.enter ? ContactEventType::CollisionEnter : ContactEventType::CollisionExit;
    collision.collider = other;
    collision.body = other->m_body;
    collision.ownCollider = own;
    collision.ownBody = own->m_body;
    collision.contacts.reserve(ev.contacts.size());
    for (const RawContact& rc : ev.contacts) {
      // Raw normals point from the pair's first collider to its second; the receiver gets the
      // normal pointing from the other collider toward itself.
      collision.contacts.push_back(
          {rc.point, firstReceives ? -rc.normal : rc.normal, rc.separation, other, own});
    }
    if (ev.enter) {
      // The other body's velocity minus the receiver's, from the start of the touch. With the
      // first falling at (0, -5) onto a still second, the first receives (0, 5) and the second (0,
      // -5).
      collision.relativeVelocity = firstReceives ? ev.velocitySecond - ev.velocityFirst
                                                 : ev.velocityFirst - ev.velocitySecond;
    } else {
      // Queued exits carry no velocities, so the present ones are used.
      collision.relativeVelocity = other->m_body->Velocity() - own->m_body->Velocity();
    }
    // Points to a local variable, so handlers must copy what they want to keep after they return.
    ce.collision = &collision;
  }
  PhysicsBody* ownBody = own->m_body;
  if (m_contactHandler) m_contactHandler(ce);
  // The world's handler runs first and may ask for either collider to be destroyed; the body's own
  // handler is then left out.
  if (ownBody->m_contactHandler && IsLive(own) && IsLive(other)) {
    // Calls a copy, so a handler that replaces or clears the body's handler does not destroy the
    // one that is running.
    PhysicsBody::ContactHandler handler = ownBody->m_contactHandler;
    handler(ce);
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::PassesFilter(const b2Fixture* fixture, const QueryFilter& filter) const {
  const PhysicsCollider* c = ColliderOf(fixture);
  // Also catches fixtures without a collider, for which IsLive gets null.
  if (!IsLive(c)) return false;
  if (!LayerMask::Contains(filter.layerMask, c->Layer())) return false;
  if (c->IsTrigger()) {
    const bool include = filter.triggers == QueryTriggers::Include ||
                         (filter.triggers == QueryTriggers::UseWorldDefault && m_queriesHitTriggers);
    if (!include) return false;
  }
  return true;
}

void PhysicsWorld::SortAndDedupe(std::vector<PhysicsRaycastHit>& hits, bool all) {
  if (hits.size() <= 1) return;
  auto before = [](const PhysicsRaycastHit& a, const PhysicsRaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->Id() < b.collider->Id();
  };
  if (!all) {
    PhysicsRaycastHit best = *std::min_element(hits.begin(), hits.end(), before);
    hits.assign(1, best);
    return;
  }
  std::stable_sort(hits.begin(), hits.end(), [](const PhysicsRaycastHit& a, const PhysicsRaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->Id() < b.collider->Id();
  });
  std::vector<PhysicsRaycastHit> out;
  std::unordered_set<const PhysicsCollider*> seen;
  for (const PhysicsRaycastHit& h : hits) {
    if (!seen.insert(h.collider).second) continue;
    out.push_back(h);
    if (!all) break;
  }
  hits.swap(out);
}

std::vector<PhysicsRaycastHit> PhysicsWorld::RayQuery(PhysVec2 origin, PhysVec2 direction,
                                                 float distance, const QueryFilter& filter,
                                                 bool all) {
  SyncTransforms();
  std::vector<PhysicsRaycastHit> hits;
  const PhysVec2 dir = direction.Normalized();
  // A non-finite origin or a NaN distance gives no hits. A zero or negative distance passes and
  // ends after the inside test below.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance)) return hits;

  // A ray that starts inside a collider hits it at once (Box2D's ray cast would miss it).
  std::vector<b2Fixture*>& candidates = m_internals->scratch;
  candidates.clear();
  FixtureCollector collector;
  collector.out = &candidates;
  const b2Vec2 o = ToB2(origin);
  b2AABB box;
  // The small box only has to find candidates around the origin; TestPoint decides which really
  // contain it.
  box.lowerBound = o - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = o + b2Vec2(1e-4f, 1e-4f);
  m_world->QueryAABB(&collector, box);
  for (b2Fixture* f : candidates) {
    if (!PassesFilter(f, filter) || !f->TestPoint(o)) continue;
    PhysicsCollider* c = ColliderOf(f);
    // With no surface crossed, the normal is set against the ray; a point query has no direction,
    // so its normal is zero.
    hits.push_back({c, c->m_body, origin, -dir, 0.0f, 0.0f});
  }
  // Nothing can be nearer than distance 0, so a search for the nearest hit needs no cast any more.
  if (!all && !hits.empty()) {
    SortAndDedupe(hits, false);
    return hits;
  }
  if (dir.LengthSquared() == 0.0f || !(distance > 0.0f)) {
    SortAndDedupe(hits, all);
    return hits;
  }

  // Only an infinite distance is cut to the limit; a finite one is used as given, even if longer.
  const float length = std::isinf(distance) ? kMaxCastLength : distance;
  struct RayCallback : b2RayCastCallback {
    PhysicsWorld* world;
    const QueryFilter* filter;
    std::vector<PhysicsRaycastHit>* hits;
    bool all;
    PhysVec2 origin, dir;
    float length;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      // For Box2D -1 means: ignore this fixture and go on with the ray as it is.
      if (!world->PassesFilter(fixture, *filter)) return -1.0f;
      PhysicsCollider* c = ColliderOf(fixture);
      // The fraction is of the whole cast: 0.25 of a length of 20 is a distance of 5.
      const float d = fraction * length;
      hits->push_back({c, c->m_body, FromB2(point), FromB2(normal), d, fraction});
      // Returning the fraction shortens the ray to this hit, so farther fixtures drop out;
      // returning 1 keeps its full length for the remaining hits. The nearest-only search can
      // still collect several, from which SortAndDedupe picks.
      return all ? 1.0f : fraction;
    }
  } cb;
  cb.world = this;
  cb.filter = &filter;
  cb.hits = &hits;
  cb.all = all;
  cb.origin = origin;
  cb.dir = dir;
  cb.length = length;
  m_world->RayCast(&cb, o, ToB2(origin + dir * length));
  SortAndDedupe(hits, all);
  return hits;
}

// Without a hit the result is a default PhysicsRaycastHit, which tests false.
PhysicsRaycastHit PhysicsWorld::Raycast(PhysVec2 origin, PhysVec2 direction, float distance,
                                   QueryFilter filter) {
  auto hits = RayQuery(origin, direction, distance, filter, false);
  return hits.empty() ? PhysicsRaycastHit{} : hits.front();
}

std::vector<PhysicsRaycastHit> PhysicsWorld::RaycastAll(PhysVec2 origin, PhysVec2 direction,
                                                   float distance, QueryFilter filter) {
  return RayQuery(origin, direction, distance, filter, true);
}

// When start and end are the same point, direction and length are zero and only colliders
// containing that point are hit.
PhysicsRaycastHit PhysicsWorld::Linecast(PhysVec2 start, PhysVec2 end, QueryFilter filter) {
  return Raycast(start, end - start, (end - start).Length(), filter);
}

std::vector<PhysicsRaycastHit> PhysicsWorld::LinecastAll(PhysVec2 start, PhysVec2 end,
                                                    QueryFilter filter) {
  return RaycastAll(start, end - start, (end - start).Length(), filter);
}

// Moves child 0 of the shape along the direction without turning it. Colliders it overlaps at the
// start are reported at distance 0; with no direction or no positive distance that is the whole
// query, which is how the Overlap methods use it.
std::vector<PhysicsRaycastHit> PhysicsWorld::ShapeQuery(const b2Shape& shape, const b2Transform& xf,
                                                   PhysVec2 direction, float distance,
                                                   const QueryFilter& filter, bool all) {
  SyncTransforms();
  std::vector<PhysicsRaycastHit> hits;
  const PhysVec2 dir = direction.Normalized();
  const bool cast = dir.LengthSquared() > 0.0f && distance > 0.0f;
  const float length = !cast ? 0.0f : (std::isinf(distance) ? kMaxCastLength : distance);
  const b2Vec2 translation = ToB2(dir * length);

  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  // The shape moves in a straight line without rotation, so the box around its start and end boxes
  // covers the whole path.
  if (cast) {
    b2Transform end = xf;
    end.p += translation;
    b2AABB endBox;
    shape.ComputeAABB(&endBox, end, 0);
    box.Combine(endBox);
  }
  std::vector<b2Fixture*>& candidates = m_internals->scratch;
  candidates.clear();
  FixtureCollector collector;
  collector.out = &candidates;
  m_world->QueryAABB(&collector, box);
  // A fixture with several children can come back once per child, and the loop below visits all
  // children itself; without this step its hits would be made repeatedly.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  for (b2Fixture* f : candidates) {
    if (!PassesFilter(f, filter)) continue;
    PhysicsCollider* c = ColliderOf(f);
    const b2Shape* other = f->GetShape();
    const b2Transform& xfO = f->GetBody()->GetTransform();
    for (int child = 0; child < other->GetChildCount(); ++child) {
      if (b2TestOverlap(&shape, 0, other, child, xf, xfO)) {
        // Already overlapping at the start: distance 0, at the nearest point of the collider.
        b2DistanceInput in;
        // The collider is proxy A, so pointA of the result lies on the collider and not on the
        // query shape.
        in.proxyA.Set(other, child);
        in.proxyB.Set(&shape, 0);
        in.transformA = xfO;
        in.transformB = xf;
        in.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        // Shapes that truly interpenetrate have distance 0 and no useful nearest point, so the
        // query's centre stands in. The normal then comes out as zero and is replaced by the
        // reverse of the cast direction, which is zero again for a plain overlap query.
        PhysVec2 point = out.distance > 0.0f ? FromB2(out.pointA) : FromB2(xf.p);
        PhysVec2 normal = (FromB2(xf.p) - point).Normalized();
        if (normal.LengthSquared() == 0.0f) normal = -dir;
        hits.push_back({c, c->m_body, point, normal, 0.0f, 0.0f});
        continue;
      }
      if (!cast) continue;
      b2ShapeCastInput in;
      in.proxyA.Set(other, child);
      in.proxyB.Set(&shape, 0);
      in.transformA = xfO;
      in.transformB = xf;
      // Only the query shape moves, so lambda is the part of the translation covered at impact:
      // 0.3 of a length of 10 is a distance of 3.
      in.translationB = translation;
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) continue;
      if (out.lambda < 0.0f || out.lambda > 1.0f) continue;
      PhysVec2 normal = FromB2(out.normal);
      // Turned if needed, so that the normal faces against the movement.
      if (normal.Dot(dir) > 0.0f) normal = -normal;
      hits.push_back({c, c->m_body, FromB2(out.point), normal, out.lambda * length, out.lambda});
    }
  }
  SortAndDedupe(hits, all);
  return hits;
}

namespace {

// The size is full width and height, halved for Box2D; its sign does not matter. A side of 0 gets
// a half extent of 0.0001, so a size of (2, 0) is still a valid, very thin polygon.
b2PolygonShape QueryBox(PhysVec2 size) {
  b2PolygonShape box;
  box.SetAsBox(std::max(1e-4f, std::fabs(size.x) * 0.5f), std::max(1e-4f, std::fabs(size.y) * 0.5f));
  box.m_radius = 0.0f;  // exact extents, no skin
  return box;
}

// A negative radius is taken as 0, which makes the circle a point.
b2CircleShape QueryCircle(float radius) {
  b2CircleShape circle;
  circle.m_radius = std::max(0.0f, radius);
  return circle;
}

b2Transform QueryTransform(PhysVec2 center, float angleDegrees) {
  b2Transform xf;
  xf.Set(ToB2(center), angleDegrees * kDegToRad);
  return xf;
}

// Keeps the order of the hits. Overlap hits all have distance 0, so their colliders come sorted by
// id, which is the order of their creation.
std::vector<PhysicsCollider*> CollidersOf(const std::vector<PhysicsRaycastHit>& hits) {
  std::vector<PhysicsCollider*> out;
  out.reserve(hits.size());
  for (const PhysicsRaycastHit& h : hits) out.push_back(h.collider);
  return out;
}

}  // namespace

// The angle is in degrees and stays fixed while the box moves along the direction.
PhysicsRaycastHit PhysicsWorld::BoxCast(PhysVec2 center, PhysVec2 size, float angle,
                                   PhysVec2 direction, float distance, QueryFilter filter) {
  auto hits = ShapeQuery(QueryBox(size), QueryTransform(center, angle), direction, distance,
                         filter, false);
  return hits.empty() ? PhysicsRaycastHit{} : hits.front();
}

std::vector<PhysicsRaycastHit> PhysicsWorld::BoxCastAll(PhysVec2 center, PhysVec2 size, float angle,
                                                   PhysVec2 direction, float distance,
                                                   QueryFilter filter) {
  return ShapeQuery(QueryBox(size), QueryTransform(center, angle), direction, distance, filter,
                    true);
}

// A circle looks the same at any angle, so the transform is given 0.
PhysicsRaycastHit PhysicsWorld::CircleCast(PhysVec2 center, float radius, PhysVec2 direction,
                                      float distance, QueryFilter filter) {
  auto hits = ShapeQuery(QueryCircle(radius), QueryTransform(center, 0.0f), direction, distance,
                         filter, false);
  return hits.empty() ? PhysicsRaycastHit{} : hits.front();
}

std::vector<PhysicsRaycastHit> PhysicsWorld::CircleCastAll(PhysVec2 center, float radius,
                                                      PhysVec2 direction, float distance,
                                                      QueryFilter filter) {
  return ShapeQuery(QueryCircle(radius), QueryTransform(center, 0.0f), direction, distance,
                    filter, true);
}

std::vector<PhysicsCollider*> PhysicsWorld::OverlapPointAll(PhysVec2 point, QueryFilter filter) {
  // A ray of length 0 is exactly the inside test.
  return CollidersOf(RayQuery(point, {}, 0.0f, filter, true));
}

// If several colliders contain the point, the one with the smallest id is returned, since all have
// distance 0.
PhysicsCollider* PhysicsWorld::OverlapPoint(PhysVec2 point, QueryFilter filter) {
  auto hits = RayQuery(point, {}, 0.0f, filter, false);
  return hits.empty() ? nullptr : hits.front().collider;
}

std::vector<PhysicsCollider*> PhysicsWorld::OverlapBoxAll(PhysVec2 center, PhysVec2 size, float angle,
                                                     QueryFilter filter) {
  return CollidersOf(
      ShapeQuery(QueryBox(size), QueryTransform(center, angle), {}, 0.0f, filter, true));
}

// The empty direction leaves only the overlap test at the start; among several overlapping
// colliders the smallest id wins.
PhysicsCollider* PhysicsWorld::OverlapBox(PhysVec2 center, PhysVec2 size, float angle,
                                     QueryFilter filter) {
  auto hits = ShapeQuery(QueryBox(size), QueryTransform(center, angle), {}, 0.0f, filter, false);
  return hits.empty() ? nullptr : hits.front().collider;
}

std::vector<PhysicsCollider*> PhysicsWorld::OverlapCircleAll(PhysVec2 center, float radius,
                                                        QueryFilter filter) {
  return CollidersOf(
      ShapeQuery(QueryCircle(radius), QueryTransform(center, 0.0f), {}, 0.0f, filter, true));
}

// Picks among several colliders as OverlapBox does, and returns null when there is none.
PhysicsCollider* PhysicsWorld::OverlapCircle(PhysVec2 center, float radius, QueryFilter filter) {
  auto hits = ShapeQuery(QueryCircle(radius), QueryTransform(center, 0.0f), {}, 0.0f, filter,
                         false);
  return hits.empty() ? nullptr : hits.front().collider;
}

}  // namespace engine
