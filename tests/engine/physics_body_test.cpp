// Bodies, forces, pose write-back, hinge joints and polygon splitting.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/polygon_decompose.h"
#include "physics_test_support.h"

namespace {

using namespace engine;
using namespace physics_test;

TEST(PhysicsBodies, DynamicBodyFallsAndWritesItsPoseBack) {
  PhysicsWorld world;
  PhysVec2 transformPos{0, 10};
  float transformRot = 0.0f;
  int writes = 0;
  // The body is created at the origin while the transform says y = 10. The fall expected from 10
  // therefore shows that a step takes in the provider's pose before it moves the body.
  PhysicsBody* body = MakeBody(world, BodyType::Dynamic, {0, 0});
  body->AddCollider(ColliderDef::Box({1, 1}));
  body->SetPoseProvider([&](PhysVec2& p, float& r) {
    p = transformPos;
    r = transformRot;
  });
  body->SetPoseWriter([&](PhysVec2 p, float r) {
    transformPos = p;
    transformRot = r;
    ++writes;
  });
  // A twin without any transform link falls the same way: reading back its own pose must not
  // disturb the simulation.
  PhysicsBody* twin = MakeBody(world, BodyType::Dynamic, {5, 10});
  twin->AddCollider(ColliderDef::Box({1, 1}));

  RunSteps(world, 50);  // one second
  EXPECT_EQ(writes, 50);
  // The exact fall in one second is 4.905. Updating speed before position in 50 steps of 0.02
  // gives 9.81 * 0.0004 * 1275, about 5.00, which is why the tolerance is 0.15.
  EXPECT_NEAR(transformPos.y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_FLOAT_EQ(transformPos.y, body->Position().y);
  EXPECT_FLOAT_EQ(body->Position().y, twin->Position().y);
  EXPECT_FLOAT_EQ(body->Velocity().y, twin->Velocity().y);

  // Moving the transform teleports the dynamic body and keeps its velocity.
  const float vy = body->Velocity().y;
  transformPos = {3, 20};
  world.Step();
  EXPECT_NEAR(body->Position().x, 3.0f, 1e-4f);
  EXPECT_GT(body->Position().y, 19.0f);
  // The speed was about -9.8 before the move. Had the teleport cleared it, one step would give
  // only about -0.2, which is greater than vy and would fail here.
  EXPECT_LT(body->Velocity().y, vy);

  // A body at rest writes nothing.
  PhysicsBody* resting = MakeBody(world, BodyType::Static, {0, 0});
  int staticWrites = 0;
  resting->SetPoseWriter([&](PhysVec2, float) { ++staticWrites; });
  RunSteps(world, 5);
  EXPECT_EQ(staticWrites, 0);
}

TEST(PhysicsBodies, KinematicBodyMovedByVelocityWritesItsPose) {
  PhysicsWorld world;
  PhysVec2 transformPos{0, 0};
  PhysicsBody* shot = MakeBody(world, BodyType::Kinematic, {0, 0});
  shot->AddCollider(ColliderDef::Circle(0.1f));
  // Provider and writer share transformPos, so the pose written by one step is the pose read by
  // the next. Fifty steps of 0.02 at speed 10 must add up to x = 10 without the link holding the
  // body back.
  shot->SetPoseProvider([&](PhysVec2& p, float&) { p = transformPos; });
  shot->SetPoseWriter([&](PhysVec2 p, float) { transformPos = p; });
  shot->SetVelocity({10, 0});
  RunSteps(world, 50);
  EXPECT_NEAR(transformPos.x, 10.0f, 1e-3f);
  EXPECT_NEAR(shot->Position().x, 10.0f, 1e-3f);
}

TEST(PhysicsBodies, MassDragGravityScaleAndForces) {
  PhysicsWorld world;
  world.SetGravity({0, 0});
  // The expected values below are worked out from this step length, and gravity is off so that
  // impulses and forces can be read directly from the velocity.
  world.SetStepLength(0.02f);
  PhysicsBody* body = MakeBody(world, BodyType::Dynamic, {0, 0});
  body->AddCollider(ColliderDef::Capsule({0.5f, 1.5f}));
  body->AddCollider(ColliderDef::Circle(0.3f, {0, 2}));
  body->SetMass(2.0f);
  EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
  body->AddImpulse({4, 0});  // dv = J / m
  EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
  // Adding a collider keeps the mass: the density follows.
  body->AddCollider(ColliderDef::Box({1, 1}, {0, -2}));
  body->SetVelocity({0, 0});
  // The same impulse must again give 4 / 2 = 2. If the new box had added its own mass, the speed
  // would come out lower.
  body->AddImpulse({4, 0});
  EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);

  // A continuous force over one step: dv = F * dt / m.
  body->SetVelocity({0, 0});
  body->AddForce({0, 100});
  world.Step();
  EXPECT_NEAR(body->Velocity().y, 100.0f * 0.02f / 2.0f, 1e-3f);
  // A force lasts one step only.
  world.Step();
  // The first step gave 100 * 0.02 / 2 = 1. A force kept for a second step would have raised this
  // to 2.
  EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-3f);

  world.SetGravity({0, -10});
  body->SetVelocity({0, 0});
  body->SetGravityScale(0.5f);
  EXPECT_FLOAT_EQ(body->GravityScale(), 0.5f);
  // Ten steps are 0.2 seconds, so half of gravity gives -10 * 0.5 * 0.2 = -1.
  RunSteps(world, 10);
  EXPECT_NEAR(body->Velocity().y, -10.0f * 0.5f * 0.2f, 1e-3f);

  body->SetGravityScale(0.0f);
  body->SetLinearDrag(5.0f);
  body->SetVelocity({4, 0});
  RunSteps(world, 10);
  // A drag of 5 over 0.2 seconds leaves roughly 4 * exp(-1), or 1.5. The loose bound of 2 does not
  // depend on how the drag is integrated.
  EXPECT_LT(body->Velocity().x, 2.0f);

  // Freezing rotation ignores torque; unfreezing lets it spin.
  body->SetAngularDrag(0.0f);
  body->SetFreezeRotation(true);
  body->AddTorque(50.0f);
  world.Step();
  EXPECT_FLOAT_EQ(body->AngularVelocity(), 0.0f);
  body->SetFreezeRotation(false);
  // The torque is given again because it lasts a single step; the one applied while rotation was
  // frozen must not be carried over.
  body->AddTorque(50.0f);
  world.Step();
  EXPECT_GT(body->AngularVelocity(), 0.0f);
  body->SetAngularVelocity(90.0f);
  EXPECT_NEAR(body->AngularVelocity(), 90.0f, 1e-3f);

  // A push off the centre of mass turns the body.
  PhysicsBody* plank = MakeBody(world, BodyType::Dynamic, {10, 0});
  plank->AddCollider(ColliderDef::Box({4, 0.2f}));
  plank->SetGravityScale(0.0f);
  // The point lies 2 to the right of the centre at x = 10, so an upward push of 1 has a turning
  // moment of +2, which is counter-clockwise and positive.
  plank->AddImpulseAtPosition({0, 1}, {12, 0});
  EXPECT_GT(plank->AngularVelocity(), 0.0f);
  EXPECT_GT(plank->Velocity().y, 0.0f);
}

TEST(PhysicsBodies, AllBodiesAreListedInCreationOrder) {
  PhysicsWorld world;
  PhysicsBody* a = MakeBody(world, BodyType::Static, {0, 0});
  PhysicsBody* b = MakeBody(world, BodyType::Dynamic, {0, 0});
  PhysicsBody* c = MakeBody(world, BodyType::Kinematic, {0, 0});
  ASSERT_EQ(world.Bodies().size(), 3u);
  EXPECT_EQ(world.Bodies()[0], a);
  EXPECT_EQ(world.Bodies()[1], b);
  EXPECT_EQ(world.Bodies()[2], c);
  // Outside a step the removal takes effect at once: c moves from index 2 to 1 and the order is
  // kept. An index is therefore no lasting handle, while lookup by id still finds c.
  world.DestroyBody(b);
  ASSERT_EQ(world.Bodies().size(), 2u);
  EXPECT_EQ(world.Bodies()[1], c);
  EXPECT_EQ(world.FindBody(c->Id()), c);
}

TEST(PhysicsJoints, HingeLimitsHoldTheSwing) {
  PhysicsWorld world;
  BodyDef def;
  // With the centre at y = -1, the local anchor (0, 1) falls on the world origin, so the joint
  // starts without any stretch to correct.
  def.position = {0, -1};
  PhysicsBody* bob = world.CreateBody(def);
  bob->AddCollider(ColliderDef::Box({0.2f, 2}));
  HingeJointDef jd;
  jd.body = bob;
  jd.anchor = {0, 1};            // top of the stick
  jd.connectedAnchor = {0, 0};   // a world point
  jd.useLimits = true;
  jd.lowerAngle = -30;
  jd.upperAngle = 30;
  PhysicsHinge* hinge = world.CreateHingeJoint(jd);
  ASSERT_TRUE(hinge && hinge->IsActive());
  // No reference angle was given, so the joint takes it from the pose at creation, which is 0
  // here.
  EXPECT_FLOAT_EQ(hinge->ReferenceAngle(), 0.0f);
  // A point mass would need a speed of only about 1.6 to rise to 30 degrees. At 8 it is the limit
  // that stops the swing, not gravity.
  bob->SetVelocity({8, 0});
  float maxAngle = 0, minAngle = 0;
  for (int i = 0; i < 200; ++i) {
    world.Step();
    maxAngle = std::max(maxAngle, hinge->JointAngle());
    minAngle = std::min(minAngle, hinge->JointAngle());
    // The anchor stays pinned to the world point.
    PhysVec2 top = bob->LocalToWorld({0, 1});
    // The pivot is the world origin, so the length of the anchor's world position is the joint's
    // error.
    ASSERT_NEAR(top.Length(), 0.0f, 0.05f);
  }
  EXPECT_GT(maxAngle, 25.0f);  // it did swing up to the limit...
  EXPECT_LT(maxAngle, 32.0f);  // ...and no further
  EXPECT_GT(minAngle, -32.0f);

  // Limits can be changed live; a rope's bend limit is measured from the plain angle difference
  // when the reference angle is given as 0.
  hinge->SetLimits(-5, 5);
  // The stick may be outside the new range when the limits change, so the joint gets 100 steps to
  // bring it back before the angle is checked.
  RunSteps(world, 100);
  EXPECT_LT(std::fabs(hinge->JointAngle()), 6.0f);
  HingeJointDef turned = jd;
  turned.referenceAngle = 0.0f;
  turned.lowerAngle = 45;
  turned.upperAngle = 135;
  // Turned by 90 degrees, the local anchor (0, 1) points to (-1, 0); from a centre at (1, 0) it
  // lands on the pivot again. A pose that missed the pivot would make the joint pull hard on the
  // next step.
  bob->SetPose({1, 0}, 90.0f);
  bob->SetVelocity({0, 0});
  hinge->Reconfigure(turned);
  // With a reference of 0 the joint angle equals the body's rotation. A reference taken from the
  // current pose would give 0 instead, outside the range of 45 to 135.
  EXPECT_NEAR(hinge->JointAngle(), 90.0f, 0.01f);
  RunSteps(world, 100);
  // Gravity pulls the stick back towards 0, so it comes to rest against the lower limit; the extra
  // degree allows for some give in the solver.
  EXPECT_GE(hinge->JointAngle(), 44.0f);
  EXPECT_LE(hinge->JointAngle(), 136.0f);
}

TEST(PhysicsJoints, BreakForceBreaksTheJointOnce) {
  PhysicsWorld world;
  PhysicsBody* anchor = MakeBody(world, BodyType::Static, {0, 0});
  PhysicsBody* heavy = MakeBody(world, BodyType::Dynamic, {0, -1});
  heavy->AddCollider(ColliderDef::Box({0.5f, 0.5f}));
  heavy->SetMass(10.0f);
  HingeJointDef jd;
  jd.body = heavy;
  jd.connectedBody = anchor;
  jd.anchor = {0, 1};
  jd.breakForce = 50.0f;  // the weight alone is 98
  PhysicsHinge* joint = world.CreateHingeJoint(jd);
  // A light one on a strong joint holds.
  PhysicsBody* light = MakeBody(world, BodyType::Dynamic, {3, -1});
  light->AddCollider(ColliderDef::Box({0.5f, 0.5f}));
  HingeJointDef ld;
  ld.body = light;
  ld.connectedAnchor = {3, 0};
  ld.anchor = {0, 1};
  ld.breakForce = 50.0f;
  PhysicsHinge* holds = world.CreateHingeJoint(ld);

  std::vector<PhysicsHinge*> broken;
  // The handler stores plain pointers that are read after the steps. This works because a broken
  // joint stays allocated until DestroyJoint is called.
  world.SetJointBreakHandler([&](PhysicsHinge& j) { broken.push_back(&j); });
  RunSteps(world, 60);
  // The count must stay at one even though many steps follow the break, so a broken joint is not
  // reported again.
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0], joint);
  EXPECT_TRUE(joint->IsBroken());
  EXPECT_FALSE(joint->IsActive());
  // In 1.2 seconds a free fall covers about 7 units, so -3 is passed even if the break comes some
  // steps late.
  EXPECT_LT(heavy->Position().y, -3.0f);  // falling freely
  EXPECT_TRUE(holds->IsActive());
  EXPECT_NEAR(light->Position().y, -1.0f, 0.05f);
  // At rest the joint carries just the weight. The light box has no mass set, and 9.81 matches a
  // mass of 1, well below the break force of 50.
  EXPECT_NEAR(holds->ReactionForce().y, 9.81f, 0.5f);

  // Destroying a body stops its joints; the handle lives until the joint is destroyed.
  world.DestroyBody(light);
  // After its body is gone the joint is inactive and returns a null body, but the handle can still
  // be queried and must still be destroyed.
  EXPECT_FALSE(holds->IsActive());
  EXPECT_EQ(holds->Body(), nullptr);
  world.DestroyJoint(holds);
  world.DestroyJoint(joint);
  EXPECT_TRUE(world.Joints().empty());
}

TEST(PhysicsJoints, MotorTurnsTheBody) {
  PhysicsWorld world;
  world.SetGravity({0, 0});
  PhysicsBody* wheel = MakeBody(world, BodyType::Dynamic, {0, 0});
  wheel->AddCollider(ColliderDef::Circle(0.5f));
  HingeJointDef jd;
  jd.body = wheel;
  jd.useMotor = true;
  jd.motorSpeed = 180.0f;
  jd.maxMotorTorque = 1000.0f;
  PhysicsHinge* j = world.CreateHingeJoint(jd);
  RunSteps(world, 50);
  EXPECT_NEAR(j->JointSpeed(), 180.0f, 1.0f);
  // One second at 180 degrees per second makes half a turn, with 5 degrees allowed for getting up
  // to speed. The check relies on a rotation that is not wrapped: 181 reported as -179 would fail.
  EXPECT_NEAR(wheel->Rotation(), 180.0f, 5.0f);
}

TEST(PolygonSplitting, ConcaveRingsBecomeConvexPiecesOfTheSameArea) {
  struct Case {
    const char* name;
    std::vector<PhysVec2> ring;
    float area;
  };
  std::vector<PhysVec2> star;
  // Outer points at radius 2.0 alternate with inner ones at 0.8, which gives five inward corners
  // that no convex piece can contain.
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f * 2.0f * i / 10.0f;
    float r = (i % 2 == 0) ? 2.0f : 0.8f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<PhysVec2> circle;
  for (int i = 0; i < 20; ++i) {
    float a = 3.14159265f * 2.0f * i / 20.0f;
    circle.push_back({std::cos(a), std::sin(a)});
  }
  // The L has area 3 * 1 + 1 * 2 = 5 in either winding. The twenty-gon is already convex but has
  // more than eight corners, so it must be split for its size alone.
  const Case cases[] = {
      {"L counter-clockwise", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0f},
      {"L clockwise", {{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}, 5.0f},
      {"square with straight-run and repeated points",
       {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
      {"star", star, std::fabs(PolygonSignedArea(star))},
      {"twenty-gon", circle, std::fabs(PolygonSignedArea(circle))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = DecomposeConvex(c.ring, 8);
    ASSERT_FALSE(pieces.empty());
    float total = 0;
    for (const auto& p : pieces) {
      EXPECT_GE(p.size(), 3u);
      EXPECT_LE(p.size(), 8u);
      // A positive signed area means counter-clockwise, and it is required of the pieces even when
      // the input ring runs clockwise.
      EXPECT_GT(PolygonSignedArea(p), 0.0f);
      for (std::size_t i = 0; i < p.size(); ++i) {
        PhysVec2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
        // The cross product is zero or more when the corner turns left or runs straight: (0,0),
        // (1,0), (1,1) gives 1. The small negative bound allows for float rounding.
        EXPECT_GE((b - a).x * (d - a).y - (b - a).y * (d - a).x, -1e-5f) << "not convex";
      }
      total += PolygonSignedArea(p);
    }
    // Convex pieces alone would not prove a correct split; a lost or doubled region shows up in
    // this sum.
    EXPECT_NEAR(total, c.area, 1e-3f);
  }
  EXPECT_EQ(DecomposeConvex({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 8).size(), 1u);
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}}, 8).empty());  // no area
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 0}}, 8).empty());
}

TEST(PolygonSplitting, DegenerateGeometryMakesNoFixtures) {
  PhysicsWorld world;
  PhysicsBody* b = MakeBody(world, BodyType::Static, {0, 0});
  // A shape without area still yields a collider, merely one with no fixtures, so callers get an
  // object back and have to look at the fixture count.
  EXPECT_EQ(b->AddCollider(ColliderDef::Polygon({{0, 0}, {1, 1}, {2, 2}}))->FixtureCount(), 0u);
  EXPECT_EQ(b->AddCollider(ColliderDef::Box({0, 1}))->FixtureCount(), 0u);
  EXPECT_EQ(b->AddCollider(ColliderDef::Circle(0))->FixtureCount(), 0u);
  EXPECT_EQ(b->AddCollider(ColliderDef::EdgeChain({{0, 0}}, false))->FixtureCount(), 0u);
  PhysicsCollider* c = b->AddCollider(ColliderDef::Capsule({1, 0.5f}));  // shorter than wide
  EXPECT_EQ(c->FixtureCount(), 1u);
  // At 1 by 0.5 the capsule has no straight part and is a single fixture. At 1 by 3 a straight
  // stretch of 2 remains between the round ends, and the same collider is rebuilt with three.
  c->SetSize({1, 3});
  EXPECT_EQ(c->FixtureCount(), 3u);
  // A mirrored owner hands sizes in negative: they count by magnitude.
  PhysicsCollider* mirrored = b->AddCollider(ColliderDef::Box({-2, 1}, {10, 0}));
  EXPECT_EQ(mirrored->FixtureCount(), 1u);
  // A width of 2 around x = 10 covers 9 to 11, so a hit at 10.9 shows that the negative width kept
  // its full size.
  EXPECT_EQ(world.OverlapPoint({10.9f, 0}), mirrored);
  c->SetSize({-1, 3});
  EXPECT_EQ(c->FixtureCount(), 3u);
  EXPECT_FALSE(world.OverlapPoint({5, 5}));
}

}  // namespace

namespace {

using namespace engine;
using namespace physics_test;

// The character swaps friction materials on its capsule while it touches the ground.
TEST(PhysicsMaterials, SwappingTheMaterialActsOnTouchingContacts) {
  PhysicsWorld world;
  MakeStaticBox(world, {0, -0.5f}, {200, 1});
  PhysicsBody* body = MakeBody(world, BodyType::Dynamic, {0, 0.3f});
  body->SetFreezeRotation(true);
  // The offset of 0.75 is half the height, which puts the capsule's lower end at the body's
  // origin. The body thus starts 0.3 above the floor, whose top is at y = 0, and lands well within
  // 30 steps.
  ColliderDef def = ColliderDef::Capsule({0.5f, 1.5f}, CapsuleDirection::Vertical, {0, 0.75f});
  def.material = {0.0f, 0.0f};
  PhysicsCollider* capsule = body->AddCollider(def);
  RunSteps(world, 30);
  body->SetVelocity({5, 0});
  RunSteps(world, 20);
  EXPECT_NEAR(body->Velocity().x, 5.0f, 0.01f);  // no friction: keeps sliding
  // The capsule is resting on the floor and the contact already exists, so the new friction has to
  // reach that contact without a fresh touch.
  capsule->SetMaterial({1.0f, 0.0f});
  EXPECT_EQ(capsule->Material(), (PhysicsMaterial2D{1.0f, 0.0f}));
  // Friction mixes as sqrt(1 * 0.4): a deceleration of about 6.2 per second squared.
  RunSteps(world, 20);
  EXPECT_NEAR(body->Velocity().x, 5.0f - 0.632f * 9.81f * 0.4f, 0.2f);
  // About 2.5 of the speed is left, which takes some 0.4 seconds to lose at 6.2 per second
  // squared; 40 steps give twice that.
  RunSteps(world, 40);
  EXPECT_LT(std::fabs(body->Velocity().x), 0.01f);
}

TEST(PhysicsMaterials, BouncinessThrowsABallBack) {
  PhysicsWorld world;
  MakeStaticBox(world, {0, -0.5f}, {20, 1});
  PhysicsBody* ball = MakeBody(world, BodyType::Dynamic, {0, 3});
  ColliderDef def = ColliderDef::Circle(0.25f);
  def.material.bounciness = 0.9f;
  ball->AddCollider(def);
  float maxUp = 0;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    maxUp = std::max(maxUp, ball->Velocity().y);
  }
  // The ball falls 2.75 before it touches and arrives at about 7.3. Nine tenths of that is 6.6, so
  // 5 leaves room for losses in the solver.
  EXPECT_GT(maxUp, 5.0f);
}

// A teleported body must not stay asleep through a new overlap.
TEST(PhysicsBodies, TeleportingWakesSoThatNewTouchesAreSeen) {
  PhysicsWorld world;
  EventLog log;
  log.Attach(world);
  MakeStaticBox(world, {0, -0.5f}, {4, 1});
  PhysicsBody* sleeper = MakeBody(world, BodyType::Dynamic, {0, 0.5f});
  PhysicsCollider* sleeperCol = sleeper->AddCollider(ColliderDef::Box({1, 1}));
  RunSteps(world, 200);
  // The box must really be asleep here, or the touch would be found anyway and the test would
  // prove nothing.
  ASSERT_FALSE(sleeper->IsAwake());
  // A static gate moved onto the sleeping box still reports the touch.
  PhysicsBody* gate = MakeBody(world, BodyType::Static, {10, 10});
  ColliderDef gd = ColliderDef::Box({1, 1});
  gd.isTrigger = true;
  PhysicsCollider* gateCol = gate->AddCollider(gd);
  // The gate is built far away and then moved, so the overlap arises from the teleport alone. A
  // static body and a sleeping one do not look for contacts by themselves, so the move has to wake
  // the box.
  gate->SetPosition({0, 0.5f});
  RunSteps(world, 2);
  // Two steps have run, but the enter event must be reported exactly once.
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, gateCol, sleeperCol), 1);
}

}  // namespace

namespace {

using namespace engine;
using namespace physics_test;

TEST(PhysicsJoints, DestroyingTheJointAndItsBodyFromTheBreakHandlerIsSafe) {
  PhysicsWorld world;
  std::vector<PhysicsBody*> weights;
  for (int i = 0; i < 3; ++i) {
    PhysicsBody* w = MakeBody(world, BodyType::Dynamic, {2.0f * i, -1});
    w->AddCollider(ColliderDef::Box({0.5f, 0.5f}));
    w->SetMass(10.0f);
    HingeJointDef jd;
    jd.body = w;
    jd.anchor = {0, 1};
    jd.connectedAnchor = {2.0f * i, 0};
    // The weight of 98 is far above 20, so the three joints give way early in the five steps.
    jd.breakForce = 20.0f;
    world.CreateHingeJoint(jd);
    weights.push_back(w);
  }
  int breaks = 0;
  world.SetJointBreakHandler([&](PhysicsHinge& j) {
    ++breaks;
    // The body is fetched before the joint is given up, so the joint is not read after
    // DestroyJoint.
    PhysicsBody* body = j.Body();
    world.DestroyJoint(&j);
    world.DestroyBody(body);
    // The count must still be 3 in the second and third call as well, since the requests of
    // earlier calls wait until the last break has been delivered.
    EXPECT_EQ(world.Joints().size(), 3u);  // deferred until delivery ends
  });
  RunSteps(world, 5);
  EXPECT_EQ(breaks, 3);
  EXPECT_TRUE(world.Joints().empty());
  EXPECT_TRUE(world.Bodies().empty());
  // Stepping the emptied world checks that nothing left over from the removed joints and bodies is
  // used later.
  RunSteps(world, 5);
}

}  // namespace
