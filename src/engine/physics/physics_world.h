// The 2D physics world on Box2D: bodies, colliders and hinge joints, a 32 x 32 layer
// collision matrix, contact and trigger events queued during the step and delivered after it,
// and ray, line, shape and overlap queries.
//
// A frame loop drives it as: per fixed step, Step(dt) then DeliverEvents(). Before every step
// and every query the world calls SyncTransforms(), which pulls the owners' transforms into the
// bodies that have a pose provider; after the step the moving bodies' poses are written back
// through their pose writers.
//
// Events: one enter and one exit per collider pair, however many fixtures touch. Trigger pairs
// that Box2D never tests (a trigger on a kinematic body against a kinematic or static body, or
// a static trigger against a kinematic body) are tested by an overlap pass of our own after each
// step. Pairs of two static bodies never touch. Events whose collider (or its body) has been
// destroyed, or is waiting to be, are dropped.
//
// Destruction requested during a step or during event delivery is deferred to the end of it.
//
// Queries report trigger colliders unless told otherwise (QueriesHitTriggers, or a
// QueryFilter). A ray or cast whose start already lies inside a collider reports that collider
// at distance 0; a shape cast of distance 0 is an overlap test.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_collider.h"
#include "engine/physics/physics_hinge.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_types.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Shape;
struct b2Transform;

namespace engine {

class PhysicsWorld {
 public:
  using ContactHandler = std::function<void(const ContactEvent&)>;
  using JointBreakHandler = std::function<void(PhysicsHinge&)>;

  explicit PhysicsWorld(PhysVec2 gravity = {0.0f, -9.81f});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  PhysVec2 Gravity() const;
  void SetGravity(PhysVec2 gravity);

  // The fixed step the game runs at (seconds). Step() without an argument uses it; force
  // modes that depend on the step read it here.
  float StepLength() const { return m_stepLength; }
  void SetStepLength(float seconds);
  void SetIterations(int velocityIterations, int positionIterations);

  void Step(float dt);
  void Step() { Step(m_stepLength); }
  void DeliverEvents();
  std::size_t PendingEventCount() const { return m_events.size(); }
  // True inside Step and DeliverEvents (destruction is deferred then).
  bool IsLocked() const { return m_inStep || m_delivering; }

  // Transform sync: calls every body's pose provider (see PhysicsBody). A full pass costs a
  // provider call per body, so it can be skipped when no transform changed:
  // - change tracking: SyncTransforms only runs after NotifyTransformsChanged() (the binding
  //   calls it whenever a transform is written);
  // - a change counter: the object model bumps a counter on every transform write and the
  //   world runs the pass only when the counter moved since the last one.
  // With neither, every step and every query runs the full pass.
  void SyncTransforms();
  void SetTransformChangeTracking(bool on) { m_trackChanges = on; m_transformsChanged = true; }
  void NotifyTransformsChanged() { m_transformsChanged = true; }
  void SetTransformChangeCounter(const uint64_t* counter);

  PhysicsBody* CreateBody(const BodyDef& def);
  // Destroys the body with its colliders; joints attached to it stop (see PhysicsHinge).
  void DestroyBody(PhysicsBody* body);
  PhysicsCollider* CreateCollider(PhysicsBody* body, const ColliderDef& def);
  void DestroyCollider(PhysicsCollider* collider);
  PhysicsHinge* CreateHingeJoint(const HingeJointDef& def);
  void DestroyJoint(PhysicsHinge* joint);

  // All bodies, in creation order.
  const std::vector<PhysicsBody*>& Bodies() const { return m_bodyList; }
  const std::vector<PhysicsHinge*>& Joints() const { return m_jointList; }

  // Layer collision matrix (symmetric; every pair collides at first).
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  uint32_t LayerCollisionMask(int layer) const;

  // Called for every contact event of every collider (before the body's own handler).
  void SetContactHandler(ContactHandler handler) { m_contactHandler = std::move(handler); }
  // Called when a joint breaks; the joint is inactive from then on.
  void SetJointBreakHandler(JointBreakHandler handler) { m_jointBreakHandler = std::move(handler); }

  bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

  // Queries. `direction` need not be unit length; distances are in world units. Results of the
  // *All forms hold one hit per collider, nearest first (ties in creation order).
  PhysicsRaycastHit Raycast(PhysVec2 origin, PhysVec2 direction, float distance = kPhysicsInfinity,
                       QueryFilter filter = {});
  std::vector<PhysicsRaycastHit> RaycastAll(PhysVec2 origin, PhysVec2 direction,
                                       float distance = kPhysicsInfinity, QueryFilter filter = {});
  PhysicsRaycastHit Linecast(PhysVec2 start, PhysVec2 end, QueryFilter filter = {});
  std::vector<PhysicsRaycastHit> LinecastAll(PhysVec2 start, PhysVec2 end, QueryFilter filter = {});
  // `angle` in degrees.
  PhysicsRaycastHit BoxCast(PhysVec2 center, PhysVec2 size, float angle, PhysVec2 direction,
                       float distance = kPhysicsInfinity, QueryFilter filter = {});
  std::vector<PhysicsRaycastHit> BoxCastAll(PhysVec2 center, PhysVec2 size, float angle,
                                       PhysVec2 direction, float distance = kPhysicsInfinity,
                                       QueryFilter filter = {});
  PhysicsRaycastHit CircleCast(PhysVec2 center, float radius, PhysVec2 direction,
                          float distance = kPhysicsInfinity, QueryFilter filter = {});
  std::vector<PhysicsRaycastHit> CircleCastAll(PhysVec2 center, float radius, PhysVec2 direction,
                                          float distance = kPhysicsInfinity,
                                          QueryFilter filter = {});
  PhysicsCollider* OverlapPoint(PhysVec2 point, QueryFilter filter = {});
  std::vector<PhysicsCollider*> OverlapPointAll(PhysVec2 point, QueryFilter filter = {});
  PhysicsCollider* OverlapBox(PhysVec2 center, PhysVec2 size, float angle, QueryFilter filter = {});
  std::vector<PhysicsCollider*> OverlapBoxAll(PhysVec2 center, PhysVec2 size, float angle,
                                         QueryFilter filter = {});
  PhysicsCollider* OverlapCircle(PhysVec2 center, float radius, QueryFilter filter = {});
  std::vector<PhysicsCollider*> OverlapCircleAll(PhysVec2 center, float radius,
                                            QueryFilter filter = {});

  // Looks a live collider or body up by id (null once destroyed).
  PhysicsCollider* FindCollider(uint32_t id) const;
  PhysicsBody* FindBody(uint32_t id) const;

 private:
  friend class PhysicsBody;
  friend class PhysicsCollider;
  friend class PhysicsHinge;
  struct Internals;  // Box2D listener, filter and query callbacks

  struct RawContact {
    PhysVec2 point;
    PhysVec2 normal;  // from the pair's first collider toward its second
    float separation;
  };
  struct PairState {
    uint32_t first = 0;   // lower collider id
    uint32_t second = 0;  // higher collider id
    int fixtureContacts = 0;
    bool sensorOverlap = false;
    uint64_t sensorStamp = 0;
    bool reported = false;  // an enter was queued and no exit yet
    bool trigger = false;
    bool dirty = false;
    PhysVec2 velocityFirst;
    PhysVec2 velocitySecond;
  };
  struct QueuedEvent {
    enum class Kind { Contact, JointBreak } kind = Kind::Contact;
    bool enter = false;
    bool trigger = false;
    uint32_t first = 0;
    uint32_t second = 0;
    PhysVec2 velocityFirst;
    PhysVec2 velocitySecond;
    std::vector<RawContact> contacts;
  };

  static uint64_t PairKey(uint32_t a, uint32_t b);

  // Contact bookkeeping (called from the Box2D listener and from collider changes).
  void OnFixtureContact(b2Contact* contact, int delta);
  void MarkDirty(PairState& pair, uint64_t key);
  void FlushPairs();
  bool InTypeChangeGrace(const PairState& pair) const;
  void EndPairsOf(PhysicsCollider* collider, bool queueExits);
  void GatherContacts(const PairState& pair, std::vector<RawContact>& out) const;
  void SensorPass();
  void RebuildSensorPartners();
  void CheckJointBreaks(float dt);
  void WritePoses();
  void RunDeferred();
  void DeliverOne(const QueuedEvent& ev);
  void DeliverSide(const QueuedEvent& ev, bool firstReceives);
  bool IsLive(const PhysicsCollider* collider) const;
  void RefilterAll();
  void DestroyBodyNow(PhysicsBody* body);
  void DestroyColliderNow(PhysicsCollider* collider);
  void DestroyJointNow(PhysicsHinge* joint);
  void DetachJointsOf(PhysicsBody* body);
  void RegisterTrigger(PhysicsCollider* collider, bool isTrigger);
  void WakeBodiesNear(PhysicsBody& body);

  // Query helpers.
  bool PassesFilter(const b2Fixture* fixture, const QueryFilter& filter) const;
  std::vector<PhysicsRaycastHit> RayQuery(PhysVec2 origin, PhysVec2 direction, float distance,
                                     const QueryFilter& filter, bool all);
  std::vector<PhysicsRaycastHit> ShapeQuery(const b2Shape& shape, const b2Transform& xf,
                                       PhysVec2 direction, float distance,
                                       const QueryFilter& filter, bool all);
  std::vector<PhysicsCollider*> OverlapShape(const b2Shape& shape, const b2Transform& xf,
                                        const QueryFilter& filter, bool all);
  static void SortAndDedupe(std::vector<PhysicsRaycastHit>& hits, bool all);

  std::unique_ptr<Internals> m_internals;
  std::unique_ptr<b2World> m_world;
  b2Body* m_ground = nullptr;  // anchor body for joints held to the world
  float m_stepLength = 0.02f;
  int m_velocityIterations = 8;
  int m_positionIterations = 3;
  uint64_t m_stepCount = 0;

  uint32_t m_layerMatrix[kPhysicsLayerCount];
  bool m_queriesHitTriggers = true;
  bool m_trackChanges = false;
  bool m_transformsChanged = true;
  const uint64_t* m_changeCounter = nullptr;
  uint64_t m_seenChangeCount = 0;
  bool m_inStep = false;
  bool m_delivering = false;
  bool m_syncing = false;
  bool m_partnersStale = true;  // the sensor pass's partner lists must be made again

  uint32_t m_nextId = 1;
  std::vector<std::unique_ptr<PhysicsBody>> m_bodies;
  std::vector<PhysicsBody*> m_bodyList;
  std::unordered_map<uint32_t, PhysicsBody*> m_bodyById;
  std::unordered_map<uint32_t, PhysicsCollider*> m_colliderById;
  std::vector<PhysicsCollider*> m_triggers;  // trigger colliders, for the sensor pass
  std::vector<std::unique_ptr<PhysicsHinge>> m_joints;
  std::vector<PhysicsHinge*> m_jointList;

  std::unordered_map<uint64_t, PairState> m_pairs;
  std::vector<uint64_t> m_dirtyPairs;
  std::vector<uint64_t> m_sensorPairs;
  std::vector<QueuedEvent> m_events;

  std::vector<PhysicsBody*> m_deferredBodies;
  std::vector<PhysicsCollider*> m_deferredColliders;
  std::vector<PhysicsHinge*> m_deferredJoints;

  ContactHandler m_contactHandler;
  JointBreakHandler m_jointBreakHandler;
};

}  // namespace engine
