// Ray, line, shape and overlap queries: nearest and all hits, an origin inside a collider,
// layer masks, triggers, casts of distance 0, and the transform sync that runs before them.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_support.h"

namespace {

using namespace engine;
using namespace physics_test;

constexpr int kWall = 9;
constexpr int kStepFloor = 10;
constexpr int kRope = 11;
constexpr int kChara = 8;

TEST(PhysicsQueries, RaycastFindsNearestAndAllInOrder) {
  PhysicsWorld world;
  PhysicsCollider* near = MakeStaticBox(world, {3, 0}, {1, 1}, kWall);
  PhysicsCollider* far = MakeStaticBox(world, {6, 0}, {1, 1}, kWall);
  PhysicsBody* chara = MakeBody(world, BodyType::Kinematic, {9, 0}, kChara);
  PhysicsCollider* capsule = chara->AddCollider(ColliderDef::Capsule({1, 2}, CapsuleDirection::Horizontal));

  PhysicsRaycastHit hit = world.Raycast({0, 0}, {2, 0});  // direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.body, near->Body());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

  auto all = world.RaycastAll({0, 0}, {1, 0}, 20.0f);
  ASSERT_EQ(all.size(), 3u);  // the capsule's three fixtures count as one collider
  EXPECT_EQ(all[0].collider, near);
  EXPECT_EQ(all[1].collider, far);
  EXPECT_EQ(all[2].collider, capsule);
  EXPECT_NEAR(all[2].distance, 8.0f, 1e-3f);
  EXPECT_NEAR(all[1].fraction, 5.5f / 20.0f, 1e-4f);

  EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 2.4f));  // too short
  EXPECT_FALSE(world.Raycast({0, 0}, {-1, 0}));       // wrong way
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, kPhysicsInfinity, LayerMask::Bit(kChara)).collider,
            capsule);
}

TEST(PhysicsQueries, OriginInsideAColliderHitsAtDistanceZero) {
  PhysicsWorld world;
  PhysicsCollider* box = MakeStaticBox(world, {0, 0}, {2, 2}, kWall);
  PhysicsCollider* other = MakeStaticBox(world, {4, 0}, {1, 1}, kWall);
  PhysicsBody* round = MakeBody(world, BodyType::Static, {0, 5}, kWall);
  PhysicsCollider* circle = round->AddCollider(ColliderDef::Circle(1.0f));

  PhysicsRaycastHit hit = world.Raycast({0.5f, 0.2f}, {1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, box);
  EXPECT_FLOAT_EQ(hit.distance, 0.0f);
  EXPECT_FLOAT_EQ(hit.fraction, 0.0f);
  EXPECT_EQ(hit.point, PhysVec2(0.5f, 0.2f));
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);

  auto all = world.RaycastAll({0.5f, 0.2f}, {1, 0}, 10.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, box);
  EXPECT_EQ(all[1].collider, other);
  EXPECT_NEAR(all[1].distance, 3.0f, 1e-4f);

  EXPECT_EQ(world.Linecast({0, 5.2f}, {0, 9}).collider, circle);
  EXPECT_FLOAT_EQ(world.Linecast({0, 5.2f}, {0, 9}).distance, 0.0f);
  // A ray of length 0 inside still reports; outside it finds nothing.
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 0.0f).collider, box);
  EXPECT_FALSE(world.Raycast({0, 2.5f}, {0, 0}, 5.0f));
  // Inside but masked out: the ray goes on to what the mask allows.
  PhysicsBody* hb = MakeBody(world, BodyType::Static, {2, 0}, kChara);
  PhysicsCollider* chara = hb->AddCollider(ColliderDef::Box({0.5f, 0.5f}));
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f, LayerMask::Bit(kChara)).collider, chara);
}

TEST(PhysicsQueries, TriggersAreIncludedUnlessExcluded) {
  PhysicsWorld world;
  PhysicsBody* b = MakeBody(world, BodyType::Static, {2, 0});
  ColliderDef def = ColliderDef::Box({1, 1});
  def.isTrigger = true;
  PhysicsCollider* trigger = b->AddCollider(def);
  PhysicsCollider* solid = MakeStaticBox(world, {5, 0}, {1, 1});

  EXPECT_TRUE(world.QueriesHitTriggers());
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}).collider, trigger);
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, kPhysicsInfinity, {LayerMask::kAll, QueryTriggers::Exclude})
                .collider,
            solid);
  EXPECT_EQ(world.OverlapPoint({2, 0}), trigger);
  world.SetQueriesHitTriggers(false);
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}).collider, solid);
  EXPECT_EQ(world.OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(world.OverlapPoint({2, 0}, {LayerMask::kAll, QueryTriggers::Include}), trigger);
}

// The character's ground probe: three short lines down from the feet against the ground mask.
TEST(PhysicsQueries, ShortLinecastsFromRestingFeetFindTheGround) {
  PhysicsWorld world;
  MakeStaticBox(world, {0, -0.5f}, {4, 1}, kWall);
  PhysicsBody* step = MakeBody(world, BodyType::Static, {4, -0.5f}, kStepFloor);
  std::vector<PhysVec2> pts = {{-2, 0.5f}, {2, 0.5f}};
  step->AddCollider(ColliderDef::EdgeChain(pts, false));

  const uint32_t ground = LayerMask::Of(kWall, kStepFloor);
  for (float x : {0.0f, 4.0f}) {
    BodyDef def;
    def.position = {x, 0.3f};
    def.freezeRotation = true;
    def.layer = kChara;
    PhysicsBody* chara = world.CreateBody(def);
    chara->AddCollider(ColliderDef::Capsule({0.5f, 1.5f}, CapsuleDirection::Vertical, {0, 0.75f}));
    RunSteps(world, 60);
    PhysVec2 feet = chara->Position();
    EXPECT_NEAR(feet.y, 0.0f, 0.02f);
    const float w = 0.5f * 0.5f * 0.6f;
    for (float dx : {0.0f, -w, w}) {
      PhysVec2 from = feet + PhysVec2{dx, 0};
      EXPECT_TRUE(world.Linecast(from, from + PhysVec2{0, -0.016f}, ground)) << "x " << x << " dx " << dx;
    }
    // The character's own layer is not in the mask, so its capsule never answers.
    EXPECT_FALSE(world.Linecast(feet + PhysVec2{0, 0.2f}, feet + PhysVec2{0, 0.4f}, ground));
    EXPECT_FALSE(world.Linecast(feet + PhysVec2{0, 0.5f}, feet + PhysVec2{0, 0.516f}, ground));
    world.DestroyBody(chara);
  }
}

TEST(PhysicsQueries, BoxAndCircleCastsOfDistanceZeroAreOverlapTests) {
  PhysicsWorld world;
  PhysicsCollider* wall = MakeStaticBox(world, {0, 0}, {1, 1}, kWall);
  PhysicsBody* rb = MakeBody(world, BodyType::Static, {3, 0}, kRope);
  PhysicsCollider* rope = rb->AddCollider(ColliderDef::Box({0.1f, 3}));

  PhysicsRaycastHit hit = world.BoxCast({0.6f, 0}, {0.5f, 0.5f}, 0.0f, {0, 0}, 0.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, wall);
  EXPECT_FLOAT_EQ(hit.distance, 0.0f);
  EXPECT_FALSE(world.BoxCast({0.8f, 0}, {0.5f, 0.5f}, 0.0f, {0, 0}, 0.0f));  // 0.05 apart
  // Turned 45 degrees the same box reaches the wall.
  EXPECT_TRUE(world.BoxCast({0.8f, 0}, {0.5f, 0.5f}, 45.0f, {0, 0}, 0.0f));
  EXPECT_FALSE(world.BoxCast({0.6f, 0}, {0.5f, 0.5f}, 0.0f, {0, 0}, 0.0f, LayerMask::Bit(kRope)));

  // A block-sized box over both finds both, nearest-first then in creation order.
  auto all = world.BoxCastAll({1.5f, 0}, {6, 2}, 0.0f, {0, 0}, 0.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, wall);
  EXPECT_EQ(all[1].collider, rope);

  // The weapon search: a circle of a radius around a point, zero direction and distance.
  auto inRange = world.CircleCastAll({1.5f, 0}, 1.6f, {0, 0}, 0.0f);
  ASSERT_EQ(inRange.size(), 2u);
  EXPECT_EQ(world.CircleCastAll({1.5f, 0}, 0.9f, {0, 0}, 0.0f).size(), 0u);
  EXPECT_EQ(world.CircleCastAll({1.5f, 0}, 1.2f, {0, 0}, 0.0f).size(), 1u);
  EXPECT_EQ(world.CircleCast({2.5f, 0}, 0.5f, {0, 0}, 0.0f).collider, rope);
}

TEST(PhysicsQueries, ShapeCastsReportTheTravelToFirstContact) {
  PhysicsWorld world;
  PhysicsCollider* wall = MakeStaticBox(world, {5, 0}, {1, 4}, kWall);
  PhysicsRaycastHit hit = world.BoxCast({0, 0}, {1, 1}, 0.0f, {1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, wall);
  // Box face at 0.5 travels to the wall face at 4.5 (within Box2D's contact skin).
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
  EXPECT_NEAR(hit.fraction, 0.4f, 0.002f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
  EXPECT_FALSE(world.BoxCast({0, 0}, {1, 1}, 0.0f, {1, 0}, 3.0f));
  EXPECT_FALSE(world.BoxCast({0, 3}, {1, 1}, 0.0f, {1, 0}, 10.0f));  // passes above

  PhysicsRaycastHit c = world.CircleCast({5, 5}, 0.5f, {0, -1}, 10.0f);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c.distance, 2.5f, 0.02f);
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
}

TEST(PhysicsQueries, OverlapsOfPointsBoxesAndCircles) {
  PhysicsWorld world;
  // An L-shaped (concave) wall: the notch is empty.
  std::vector<PhysVec2> ell = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  PhysicsBody* wb = MakeBody(world, BodyType::Static, {0, 0}, kWall);
  PhysicsCollider* wall = wb->AddCollider(ColliderDef::Polygon(ell));
  EXPECT_GE(wall->FixtureCount(), 2u);
  EXPECT_EQ(world.OverlapPoint({0.5f, 2.5f}), wall);
  EXPECT_EQ(world.OverlapPoint({2.5f, 0.5f}), wall);
  EXPECT_EQ(world.OverlapPoint({2.0f, 2.0f}), nullptr);  // in the notch
  EXPECT_EQ(world.OverlapBox({2.0f, 2.0f}, {0.5f, 0.5f}, 0.0f), nullptr);
  EXPECT_EQ(world.OverlapBox({2.0f, 2.0f}, {0.5f, 2.5f}, 0.0f), wall);
  EXPECT_EQ(world.OverlapCircle({2.0f, 2.0f}, 0.9f), nullptr);
  EXPECT_EQ(world.OverlapCircle({2.0f, 2.0f}, 1.1f), wall);

  // A closed chain has no inside: only boxes that cross its line overlap it.
  std::vector<PhysVec2> ring = {{10, 0}, {14, 0}, {14, 4}, {10, 4}};
  PhysicsBody* cb = MakeBody(world, BodyType::Static, {0, 0}, kWall);
  PhysicsCollider* chain = cb->AddCollider(ColliderDef::EdgeChain(ring, true));
  EXPECT_EQ(world.OverlapPoint({12, 2}), nullptr);
  EXPECT_EQ(world.OverlapBox({12, 2}, {1, 1}, 0.0f), nullptr);
  EXPECT_EQ(world.OverlapBox({12, 0}, {1, 0.25f}, 0.0f), chain);
  EXPECT_EQ(world.Raycast({12, 2}, {1, 0}).collider, chain);  // from inside the loop
  EXPECT_EQ(world.Raycast({16, 2}, {-1, 0}).collider, chain);  // and from outside

  auto both = world.OverlapBoxAll({7, 1}, {14, 1}, 0.0f);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], wall);
  EXPECT_EQ(both[1], chain);
  EXPECT_TRUE(world.OverlapCircleAll({20, 20}, 1.0f).empty());
  EXPECT_EQ(world.OverlapPointAll({0.5f, 0.5f}).size(), 1u);
}

TEST(PhysicsQueries, ColliderClosestPointAndBounds) {
  PhysicsWorld world;
  PhysicsBody* b = MakeBody(world, BodyType::Static, {2, 1});
  PhysicsCollider* box = b->AddCollider(ColliderDef::Box({2, 2}, {1, 0}));
  PhysVec2 p = box->ClosestPoint({10, 1});
  EXPECT_NEAR(p.x, 4.0f, 0.02f);
  EXPECT_NEAR(p.y, 1.0f, 1e-3f);
  EXPECT_EQ(box->ClosestPoint({3, 1.5f}), PhysVec2(3, 1.5f));  // inside: the point itself
  PhysBounds bounds = box->Bounds();
  EXPECT_NEAR(bounds.min.x, 2.0f, 0.02f);
  EXPECT_NEAR(bounds.max.x, 4.0f, 0.02f);
  EXPECT_NEAR(bounds.Size().y, 2.0f, 0.03f);
  EXPECT_TRUE(box->OverlapPoint({3.5f, 0.5f}));
  EXPECT_FALSE(box->OverlapPoint({1.5f, 0.5f}));
}

TEST(PhysicsQueries, KinematicBodyFollowsItsTransformBeforeAQuery) {
  PhysicsWorld world;
  PhysVec2 transformPos{0, 0};
  float transformRot = 0.0f;
  PhysicsBody* floor = MakeBody(world, BodyType::Kinematic, {0, 0}, kWall);
  PhysicsCollider* col = floor->AddCollider(ColliderDef::Box({2, 0.5f}));
  floor->SetPoseProvider([&](PhysVec2& p, float& r) {
    p = transformPos;
    r = transformRot;
  });

  EXPECT_EQ(world.OverlapPoint({0, 0}), col);
  transformPos = {10, 0};  // moved by the game, no step in between
  EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(world.OverlapPoint({10, 0}), col);
  EXPECT_EQ(floor->Position(), PhysVec2(10, 0));
  transformRot = 90.0f;  // now 0.5 wide and 2 tall
  EXPECT_EQ(world.OverlapPoint({10, 0.9f}), col);
  EXPECT_NEAR(floor->Rotation(), 90.0f, 1e-4f);

  // With change tracking the sync waits for a change notice.
  world.SetTransformChangeTracking(true);
  world.SyncTransforms();
  transformPos = {20, 0};
  EXPECT_EQ(world.OverlapPoint({20, 0}), nullptr);
  world.NotifyTransformsChanged();
  EXPECT_EQ(world.OverlapPoint({20, 0}), col);
  world.SetTransformChangeTracking(false);

  // With a change counter the sync runs only when the counter has moved.
  uint64_t writes = 0;
  world.SetTransformChangeCounter(&writes);
  EXPECT_EQ(world.OverlapPoint({20, 0}), col);
  transformPos = {30, 0};
  EXPECT_EQ(world.OverlapPoint({30, 0}), nullptr);
  ++writes;
  EXPECT_EQ(world.OverlapPoint({30, 0}), col);
  world.SetTransformChangeCounter(nullptr);

  // A static body pushed by hand follows the same rule.
  PhysicsBody* gate = MakeBody(world, BodyType::Static, {0, 0});
  PhysicsCollider* gateCol = gate->AddCollider(ColliderDef::Circle(0.5f));
  gate->SetPoseFromTransform({-5, -5}, 0.0f);
  EXPECT_EQ(world.OverlapPoint({-5, -5}), gateCol);
}

}  // namespace
