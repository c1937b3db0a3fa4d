/*
 * Builds the Box2D fixtures for a ColliderDef on its body and keeps them matching as the
 * definition is edited. One collider may own several fixtures, each pointing back to it through
 * user data. Shape, trigger and enabled changes are stored in m_def and then go through
 * RebuildFixtures, which ends current pairs, replaces the fixtures and redistributes the body's
 * mass. Material and layer changes alter the live fixtures instead, so contacts survive. Bounds
 * and point queries read the fixtures, so a disabled or degenerate collider has nothing to hit.
 */
#include "engine/physics/physics_collider.h"

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_decompose.h"

namespace engine {
namespace {

constexpr float kMinExtent = 0.001f;  // smallest half-extent a box fixture is given
// Kept above Box2D's default linear slop of 0.005, since chain creation asserts that neighbouring
// vertices are farther apart than that.
constexpr float kChainWeld = 0.006f;  // chain points closer than this are merged

b2Vec2 ToB2(PhysVec2 v) { return {v.x, v.y}; }

// Compares each point with the last one kept, not the last one given: for x = 0, 0.004, 0.008 the
// second is dropped and the third stays, being 0.008 from the first. Points that are not finite
// are skipped. The result can be empty or a single point, which the caller must handle.
std::vector<b2Vec2> ChainPoints(const ColliderDef& def) {
  std::vector<b2Vec2> pts;
  for (PhysVec2 p : def.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    b2Vec2 v = ToB2(p + def.offset);
    if (!pts.empty() && b2DistanceSquared(pts.back(), v) <= kChainWeld * kChainWeld) continue;
    pts.push_back(v);
  }
  // A loop joins its last point to its first, so an outline that repeats its start at the end
  // would get a closing edge of no length. A square given as 5 points comes out as 4.
  if (def.closed) {
    while (pts.size() > 1 && b2DistanceSquared(pts.front(), pts.back()) <= kChainWeld * kChainWeld)
      pts.pop_back();
  }
  return pts;
}

}  // namespace

ColliderDef ColliderDef::Box(PhysVec2 size, PhysVec2 offset) {
  ColliderDef d;
  d.shape = ColliderShape::Box;
  d.size = size;
  d.offset = offset;
  return d;
}

ColliderDef ColliderDef::Circle(float radius, PhysVec2 offset) {
  ColliderDef d;
  d.shape = ColliderShape::Circle;
  d.radius = radius;
  d.offset = offset;
  return d;
}

ColliderDef ColliderDef::Polygon(std::vector<PhysVec2> points, PhysVec2 offset) {
  ColliderDef d;
  d.shape = ColliderShape::Polygon;
  d.points = std::move(points);
  d.offset = offset;
  return d;
}

ColliderDef ColliderDef::EdgeChain(std::vector<PhysVec2> points, bool closed, PhysVec2 offset) {
  ColliderDef d;
  d.shape = ColliderShape::EdgeChain;
  d.points = std::move(points);
  d.closed = closed;
  d.offset = offset;
  return d;
}

// Size is width and height whichever way the capsule lies; CreateFixtures uses the direction to
// decide which of them is the length.
ColliderDef ColliderDef::Capsule(PhysVec2 size, CapsuleDirection direction, PhysVec2 offset) {
  ColliderDef d;
  d.shape = ColliderShape::Capsule;
  d.size = size;
  d.direction = direction;
  d.offset = offset;
  return d;
}

// Creates no fixtures; until CreateFixtures runs, the collider has no area and touches nothing.
PhysicsCollider::PhysicsCollider(PhysicsWorld& world, PhysicsBody& body, uint32_t id, const ColliderDef& def)
    : m_world(&world), m_body(&body), m_id(id), m_def(def) {}

PhysicsCollider::~PhysicsCollider() = default;

// Any negative layer means "follow the body"; 0 is a real layer.
int PhysicsCollider::Layer() const { return m_def.layer >= 0 ? m_def.layer : m_body->Layer(); }

// Appends to m_fixtures, so old ones must be destroyed first. The density of 1 is provisional:
// ApplyMass has to follow to give the body its proper mass.
void PhysicsCollider::CreateFixtures() {
  if (!m_def.enabled || !m_body->m_b2) return;
  b2Body* body = m_body->m_b2;
  b2FixtureDef fd;
  fd.friction = m_def.material.friction;
  fd.restitution = m_def.material.bounciness;
  fd.density = 1.0f;
  fd.isSensor = m_def.isTrigger;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  auto add = [&](const b2Shape& shape) {
    // Box2D clones the shape inside CreateFixture, so pointing at a local shape is fine as long as
    // it lives through the call.
    fd.shape = &shape;
    m_fixtures.push_back(body->CreateFixture(&fd));
  };
  const PhysVec2 off = m_def.offset;

  switch (m_def.shape) {
    // Sizes and radii count by magnitude: a mirrored owner hands them in negative.
    case ColliderShape::Box: {
      const float w = std::fabs(m_def.size.x), h = std::fabs(m_def.size.y);
      // Written as a negated test so that NaN is rejected along with zero. A zero size gives no
      // fixture, while a tiny one such as 0.0005 is widened to 0.002 by the minimum half-extent.
      if (!(w > 0.0f) || !(h > 0.0f)) break;
      b2PolygonShape box;
      box.SetAsBox(std::max(kMinExtent, w * 0.5f), std::max(kMinExtent, h * 0.5f), ToB2(off),
                   0.0f);
      add(box);
      break;
    }
    case ColliderShape::Circle: {
      const float r = std::fabs(m_def.radius);
      if (!(r > 0.0f)) break;
      b2CircleShape circle;
      circle.m_p = ToB2(off);
      circle.m_radius = r;
      add(circle);
      break;
    }
    case ColliderShape::Capsule: {
      // A box between two circles; when the length does not exceed the width it is one circle.
      const bool vertical = m_def.direction == CapsuleDirection::Vertical;
      const float width = std::fabs(vertical ? m_def.size.x : m_def.size.y);   // across
      const float length = std::fabs(vertical ? m_def.size.y : m_def.size.x);  // along
      if (!(width > 0.0f) || !(length > 0.0f)) break;
      // A vertical capsule of size 1 x 3 has radius 0.5 and half = (3 - 1) / 2 = 1: a 1 x 2 box
      // with circles centred 1 above and 1 below the offset, 3 tall in all.
      const float radius = width * 0.5f;
      const float half = std::max(0.0f, (length - width) * 0.5f);
      const PhysVec2 axis = vertical ? PhysVec2{0.0f, 1.0f} : PhysVec2{1.0f, 0.0f};
      if (half > kMinExtent) {
        b2PolygonShape box;
        if (vertical)
          box.SetAsBox(radius, half, ToB2(off), 0.0f);
        else
          box.SetAsBox(half, radius, ToB2(off), 0.0f);
        add(box);
        b2CircleShape a;
        a.m_radius = radius;
        a.m_p = ToB2(off + axis * half);
        add(a);
        b2CircleShape b;
        b.m_radius = radius;
        b.m_p = ToB2(off - axis * half);
        add(b);
      } else {
        b2CircleShape c;
        c.m_radius = radius;
        c.m_p = ToB2(off);
        add(c);
      }
      break;
    }
    case ColliderShape::Polygon: {
      std::vector<PhysVec2> ring;
      ring.reserve(m_def.points.size());
      for (PhysVec2 p : m_def.points) ring.push_back(p + off);
      // A concave outline becomes several convex fixtures. The limit passed here is also the size
      // of verts below, so the two must change together.
      for (const auto& piece : DecomposeConvex(ring, b2_maxPolygonVertices)) {
        b2Vec2 verts[b2_maxPolygonVertices];
        int n = 0;
        for (PhysVec2 p : piece) verts[n++] = ToB2(p);
        if (n < 3) continue;
        b2PolygonShape poly;
        poly.Set(verts, n);
        add(poly);
      }
      break;
    }
    case ColliderShape::EdgeChain: {
      std::vector<b2Vec2> pts = ChainPoints(m_def);
      if (pts.size() < 2) break;
      // Box2D chains are smooth (no snagging on inner vertices) but collide from one side
      // only: the right of each segment. A two-sided chain is two chains laid back to back.
      const bool closed = m_def.closed && pts.size() >= 3;
      auto addChain = [&](const std::vector<b2Vec2>& v) {
        const int n = static_cast<int>(v.size());
        b2ChainShape chain;
        if (closed) {
          chain.CreateLoop(v.data(), n);
        } else {
          // The neighbours beyond the ends continue the first and last segments in a straight
          // line, so the ends collide as if the chain went on. From (0,0) to (1,0), prev is (-1,0)
          // and next is (2,0).
          b2Vec2 prev = v[0] + (v[0] - v[1]);
          b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
          chain.CreateChain(v.data(), n, prev, next);
        }
        add(chain);
      };
      addChain(pts);
      // A one-sided chain keeps only the given order, so the order of the points decides which
      // side is solid.
      if (!m_def.oneSided) {
        std::reverse(pts.begin(), pts.end());
        addChain(pts);
      }
      break;
    }
  }
}

void PhysicsCollider::DestroyFixtures() {
  if (m_body->m_b2) {
    for (b2Fixture* f : m_fixtures) m_body->m_b2->DestroyFixture(f);
  }
  m_fixtures.clear();
}

void PhysicsCollider::RebuildFixtures() {
  if (m_pendingDestroy) return;
  // Pairs are ended while the old fixtures still exist. The mute flag then covers just the
  // destruction, during which Box2D calls EndContact for the contacts it removes.
  m_world->EndPairsOf(this, true);
  m_muteContacts = true;
  DestroyFixtures();
  m_muteContacts = false;
  CreateFixtures();
  // The new fixtures carry density 1 and may differ in area, so the body's mass must be spread
  // again.
  m_body->ApplyMass();
}

void PhysicsCollider::ApplyDensity(float density) {
  for (b2Fixture* f : m_fixtures) f->SetDensity(density);
}

// Adds up fixture areas as Box2D adds up their masses, overlaps included, so that density times
// area gives exactly the body's mass. The 1 x 3 capsule counts 2 + 1.57 = 3.57 though its outline
// covers about 2.79. Edge chains count as 0, triggers in full.
float PhysicsCollider::Area() const {
  float area = 0.0f;
  for (b2Fixture* f : m_fixtures) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
  }
  return area;
}

void PhysicsCollider::SetTrigger(bool trigger) {
  if (m_def.isTrigger == trigger) return;
  m_def.isTrigger = trigger;
  m_world->RegisterTrigger(this, trigger);
  RebuildFixtures();
}

void PhysicsCollider::SetMaterial(const PhysicsMaterial2D& material) {
  m_def.material = material;
  for (b2Fixture* f : m_fixtures) {
    f->SetFriction(material.friction);
    f->SetRestitution(material.bounciness);
  }
  if (!m_body->m_b2) return;
  // Box2D mixes friction and restitution when a contact is created and keeps the result, so
  // contacts already present need a reset to see the new material. The list belongs to the whole
  // body, hence the check for this collider.
  for (b2ContactEdge* ce = m_body->m_b2->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    auto mine = [this](b2Fixture* f) {
      return reinterpret_cast<PhysicsCollider*>(f->GetUserData().pointer) == this;
    };
    if (mine(c->GetFixtureA()) || mine(c->GetFixtureB())) {
      c->ResetFriction();
      c->ResetRestitution();
    }
  }
}

void PhysicsCollider::SetEnabled(bool enabled) {
  if (m_def.enabled == enabled) return;
  m_def.enabled = enabled;
  // With enabled false the rebuild only removes fixtures. The body keeps its mass, now carried by
  // its remaining colliders.
  RebuildFixtures();
}

void PhysicsCollider::SetLayer(int layer) {
  if (m_def.layer == layer) return;
  m_def.layer = layer;
  m_world->m_partnersStale = true;
  for (b2Fixture* f : m_fixtures) f->Refilter();
}

// This and the setters below rebuild even when the value is unchanged, which ends current
// contacts. To change several fields at once, Rebuild does it in a single pass.
void PhysicsCollider::SetOffset(PhysVec2 offset) {
  m_def.offset = offset;
  RebuildFixtures();
}

void PhysicsCollider::SetSize(PhysVec2 size) {
  m_def.size = size;
  RebuildFixtures();
}

void PhysicsCollider::SetRadius(float radius) {
  m_def.radius = radius;
  RebuildFixtures();
}

void PhysicsCollider::SetPoints(std::vector<PhysVec2> points) {
  m_def.points = std::move(points);
  RebuildFixtures();
}

void PhysicsCollider::SetDirection(CapsuleDirection direction) {
  m_def.direction = direction;
  RebuildFixtures();
}

void PhysicsCollider::Rebuild(const ColliderDef& def) {
  const bool wasTrigger = m_def.isTrigger;
  // The layer and trigger comparisons need the old definition, so they are made or saved before
  // m_def is overwritten.
  if (def.layer != m_def.layer) m_world->m_partnersStale = true;
  m_def = def;
  if (wasTrigger != def.isTrigger) m_world->RegisterTrigger(this, def.isTrigger);
  RebuildFixtures();
  for (b2Fixture* f : m_fixtures) f->Refilter();
}

// Without fixtures the result is a box of no size at the body's position.
PhysBounds PhysicsCollider::Bounds() const {
  PhysVec2 pos = m_body->Position();
  if (m_fixtures.empty()) return {pos, pos};
  const b2Transform& xf = m_body->m_b2->GetTransform();
  b2AABB total;
  total.lowerBound.SetZero();
  total.upperBound.SetZero();
  bool first = true;
  for (b2Fixture* f : m_fixtures) {
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, xf, child);
      // The first box replaces the zeroed total instead of being combined with it; otherwise the
      // bounds would always stretch to the world origin.
      if (first) {
        total = box;
        first = false;
      } else {
        total.Combine(box);
      }
    }
  }
  return {{total.lowerBound.x, total.lowerBound.y}, {total.upperBound.x, total.upperBound.y}};
}

// Chain shapes have no inside in Box2D, so an edge chain never contains a point, even when closed.
bool PhysicsCollider::OverlapPoint(PhysVec2 point) const {
  for (b2Fixture* f : m_fixtures) {
    if (f->TestPoint(ToB2(point))) return true;
  }
  return false;
}

// Returns the point itself when it is inside or there are no fixtures. Otherwise it measures from
// a circle of zero radius to each child shape and keeps the nearest surface point.
PhysVec2 PhysicsCollider::ClosestPoint(PhysVec2 point) const {
  if (m_fixtures.empty() || OverlapPoint(point)) return point;
  const b2Transform& xf = m_body->m_b2->GetTransform();
  b2CircleShape dot;
  dot.m_radius = 0.0f;
  b2Transform at;
  at.Set(ToB2(point), 0.0f);
  float best = kPhysicsInfinity;
  PhysVec2 bestPoint = point;
  for (b2Fixture* f : m_fixtures) {
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2DistanceInput in;
      in.proxyA.Set(shape, child);
      in.proxyB.Set(&dot, 0);
      in.transformA = xf;
      in.transformB = at;
      // Counts the shapes' radii, so the answer lies on a circle's rim and not at its centre: for
      // radius 1 at the origin and point (3,0) it is (1,0) at distance 2.
      in.useRadii = true;
      b2SimplexCache cache;
      // An empty cache makes b2Distance start afresh; it must be cleared for each child, as cached
      // indices belong to one pair of shapes.
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &in);
      if (out.distance < best) {
        best = out.distance;
        bestPoint = {out.pointA.x, out.pointA.y};
      }
    }
  }
  return best <= 0.0f ? point : bestPoint;
}

}  // namespace engine
