// Contact and trigger events: the layer matrix, one enter and one exit per collider pair,
// normals toward the receiver, the sensor pass for non-dynamic trigger pairs, and safe
// destruction while events are pending or being delivered.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace {

using namespace engine;
using namespace physics_test;

constexpr int kWall = 9;
constexpr int kChara = 8;
constexpr int kPickup = 12;

TEST(PhysicsLayers, MatrixDecidesWhetherBodiesCollide) {
  PhysicsWorld world;
  EventLog log;
  log.Attach(world);
  PhysicsCollider* ground = MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  PhysicsBody* box = MakeBody(world, BodyType::Dynamic, {0, 2}, kChara);
  PhysicsCollider* boxCol = box->AddCollider(ColliderDef::Box({1, 1}));

  RunSteps(world, 120);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
  EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, boxCol, ground), 1);

  // Turning the pair off while resting ends the touch and lets the box fall through.
  world.SetLayerCollision(kChara, kWall, false);
  EXPECT_FALSE(world.GetLayerCollision(kWall, kChara));
  EXPECT_TRUE(world.GetLayerCollision(kChara, kChara));
  EXPECT_EQ(world.LayerCollisionMask(kWall) & LayerMask::Bit(kChara), 0u);
  RunSteps(world, 60);
  EXPECT_LT(box->Position().y, -2.0f);
  EXPECT_EQ(log.Count(ContactEventType::CollisionExit, boxCol, ground), 1);
  EXPECT_EQ(log.Count(ContactEventType::CollisionExit, ground, boxCol), 1);

  // The matrix also applies to bodies created afterwards, and switching back restores it.
  PhysicsBody* second = MakeBody(world, BodyType::Dynamic, {3, 2}, kChara);
  second->AddCollider(ColliderDef::Box({1, 1}));
  RunSteps(world, 60);
  EXPECT_LT(second->Position().y, -1.0f);
  world.SetLayerCollision(kWall, kChara, true);
  PhysicsBody* third = MakeBody(world, BodyType::Dynamic, {-3, 2}, kChara);
  third->AddCollider(ColliderDef::Box({1, 1}));
  RunSteps(world, 120);
  EXPECT_NEAR(third->Position().y, 0.5f, 0.03f);
}

TEST(PhysicsLayers, BodyLayerChangeRefilters) {
  PhysicsWorld world;
  world.SetLayerCollision(kPickup, kWall, false);
  MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  PhysicsBody* box = MakeBody(world, BodyType::Dynamic, {0, 0.6f}, kChara);
  PhysicsCollider* col = box->AddCollider(ColliderDef::Box({1, 1}));
  RunSteps(world, 30);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
  box->SetLayer(kPickup);
  EXPECT_EQ(col->Layer(), kPickup);
  RunSteps(world, 40);
  EXPECT_LT(box->Position().y, -0.5f);
  // A collider's own layer wins over its body's.
  col->SetLayer(kChara);
  EXPECT_EQ(col->Layer(), kChara);
  EXPECT_EQ(col->OwnLayer(), kChara);
}

// A capsule is three fixtures and a chain floor one fixture per segment; however many of them
// touch, each side hears one enter and, when parted, one exit.
TEST(PhysicsEvents, CapsuleOnChainGivesOneEnterAndOneExit) {
  for (CapsuleDirection dir : {CapsuleDirection::Vertical, CapsuleDirection::Horizontal}) {
    SCOPED_TRACE(dir == CapsuleDirection::Vertical ? "vertical" : "horizontal");
    PhysicsWorld world;
    EventLog log;
    log.Attach(world);
    std::vector<PhysVec2> floor;
    for (int i = 0; i <= 40; ++i) floor.push_back({-10.0f + 0.5f * i, 0.0f});
    PhysicsBody* ground = MakeBody(world, BodyType::Static, {0, 0}, kWall);
    PhysicsCollider* chain = ground->AddCollider(ColliderDef::EdgeChain(floor, false));
    EXPECT_EQ(chain->FixtureCount(), 2u);  // one chain for each side

    BodyDef def;
    def.position = {-3, 0.2f};
    def.freezeRotation = true;
    def.layer = kChara;
    PhysicsBody* chara = world.CreateBody(def);
    PhysVec2 size = dir == CapsuleDirection::Vertical ? PhysVec2{0.5f, 1.5f} : PhysVec2{1.5f, 0.5f};
    PhysicsCollider* capsule =
        chara->AddCollider(ColliderDef::Capsule(size, dir, {0, size.y * 0.5f}));
    EXPECT_EQ(capsule->FixtureCount(), 3u);

    RunSteps(world, 40);
    // Walk across many segment joints.
    for (int i = 0; i < 100; ++i) {
      chara->SetVelocity({2.0f, chara->Velocity().y});
      world.Step();
      world.DeliverEvents();
    }
    EXPECT_GT(chara->Position().x, -0.5f);
    EXPECT_NEAR(chara->Position().y, 0.0f, 0.03f);
    EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, capsule), 1);
    EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, chain), 1);
    EXPECT_EQ(log.Count(ContactEventType::CollisionExit, capsule), 0);

    chara->SetPosition({0, 5});
    RunSteps(world, 3);
    EXPECT_EQ(log.Count(ContactEventType::CollisionExit, capsule, chain), 1);
    EXPECT_EQ(log.Count(ContactEventType::CollisionExit, chain, capsule), 1);
    EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, capsule), 1);
  }
}

TEST(PhysicsEvents, NormalsPointFromTheOtherSideTowardTheReceiver) {
  PhysicsWorld world;
  EventLog log;
  log.Attach(world);
  PhysicsCollider* ground = MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  PhysicsCollider* wall = MakeStaticBox(world, {-3.5f, 2}, {1, 6}, kWall);
  PhysicsBody* box = MakeBody(world, BodyType::Dynamic, {0, 1.5f}, kChara);
  box->SetFreezeRotation(true);
  PhysicsCollider* boxCol = box->AddCollider(ColliderDef::Box({1, 1}));

  RunSteps(world, 60);
  const Recorded* onBox = log.First(ContactEventType::CollisionEnter, boxCol);
  const Recorded* onGround = log.First(ContactEventType::CollisionEnter, ground);
  ASSERT_TRUE(onBox && onGround);
  ASSERT_FALSE(onBox->normals.empty());
  ASSERT_FALSE(onGround->normals.empty());
  for (PhysVec2 n : onBox->normals) EXPECT_NEAR(n.y, 1.0f, 1e-4f);     // ground below pushes up
  for (PhysVec2 n : onGround->normals) EXPECT_NEAR(n.y, -1.0f, 1e-4f);  // box above pushes down
  // Relative velocity: the other body's minus the receiver's, at first touch.
  EXPECT_GT(onBox->relativeVelocity.y, 1.0f);
  EXPECT_LT(onGround->relativeVelocity.y, -1.0f);

  // A wall at the box's left gives the box a normal pointing right.
  for (int i = 0; i < 90; ++i) {
    box->SetVelocity({-3.0f, box->Velocity().y});
    world.Step();
    world.DeliverEvents();
  }
  const Recorded* wallOnBox = nullptr;
  for (const auto& e : log.events)
    if (e.type == ContactEventType::CollisionEnter && e.own == boxCol->Id() && e.other == wall->Id())
      wallOnBox = &e;
  ASSERT_TRUE(wallOnBox);
  ASSERT_FALSE(wallOnBox->normals.empty());
  for (PhysVec2 n : wallOnBox->normals) EXPECT_NEAR(n.x, 1.0f, 1e-4f);
}

TEST(PhysicsEvents, BodyHandlerReceivesCollisionWithBothSidesNamed) {
  PhysicsWorld world;
  PhysicsCollider* ground = MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  PhysicsBody* box = MakeBody(world, BodyType::Dynamic, {0, 1}, kChara);
  PhysicsCollider* boxCol = box->AddCollider(ColliderDef::Box({1, 1}));
  int calls = 0;
  box->SetContactHandler([&](const ContactEvent& ev) {
    if (ev.type != ContactEventType::CollisionEnter) return;
    ++calls;
    EXPECT_EQ(ev.collider, boxCol);
    EXPECT_EQ(ev.other, ground);
    ASSERT_NE(ev.collision, nullptr);
    EXPECT_EQ(ev.collision->collider, ground);
    EXPECT_EQ(ev.collision->body, ground->Body());
    EXPECT_EQ(ev.collision->ownCollider, boxCol);
    EXPECT_EQ(ev.collision->ownBody, box);
    for (const auto& cp : ev.collision->contacts) {
      EXPECT_EQ(cp.collider, ground);
      EXPECT_EQ(cp.ownCollider, boxCol);
      EXPECT_NEAR(cp.point.y, 0.0f, 0.02f);
    }
  });
  RunSteps(world, 60);
  EXPECT_EQ(calls, 1);
}

TEST(PhysicsTriggers, DynamicBodyPassesThroughTriggerWithEnterAndExit) {
  PhysicsWorld world;
  EventLog log;
  log.Attach(world);
  PhysicsBody* zoneBody = MakeBody(world, BodyType::Static, {0, 0});
  ColliderDef zoneDef = ColliderDef::Box({4, 1});
  zoneDef.isTrigger = true;
  PhysicsCollider* zone = zoneBody->AddCollider(zoneDef);
  PhysicsBody* ball = MakeBody(world, BodyType::Dynamic, {0, 3});
  PhysicsCollider* ballCol = ball->AddCollider(ColliderDef::Circle(0.25f));

  RunSteps(world, 80);
  EXPECT_LT(ball->Position().y, -3.0f);  // a trigger does not stop it
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, zone, ballCol), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, ballCol, zone), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, zone, ballCol), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, ballCol, zone), 1);
  EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, ballCol), 0);
}

// Box2D never tests a pair in which neither body is dynamic; our own pass does, for triggers.
TEST(PhysicsTriggers, SensorPassCoversKinematicAgainstStaticAndKinematic) {
  struct Case {
    const char* name;
    BodyType mover;
    bool moverTrigger;
    BodyType target;
    bool targetTrigger;
    bool expectEvents;
  };
  const Case cases[] = {
      {"kinematic trigger vs static solid", BodyType::Kinematic, true, BodyType::Static, false, true},
      {"kinematic solid vs static trigger", BodyType::Kinematic, false, BodyType::Static, true, true},
      {"kinematic trigger vs kinematic solid", BodyType::Kinematic, true, BodyType::Kinematic, false,
       true},
      {"kinematic solid vs static solid", BodyType::Kinematic, false, BodyType::Static, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    world.SetGravity({0, 0});
    EventLog log;
    log.Attach(world);
    PhysicsBody* gate = MakeBody(world, c.target, {3, 0});
    ColliderDef gd = ColliderDef::Box({1, 2});
    gd.isTrigger = c.targetTrigger;
    PhysicsCollider* gateCol = gate->AddCollider(gd);
    PhysicsBody* pick = MakeBody(world, c.mover, {0, 0});
    ColliderDef pd = ColliderDef::Circle(0.3f);
    pd.isTrigger = c.moverTrigger;
    PhysicsCollider* pickCol = pick->AddCollider(pd);
    pick->SetVelocity({5, 0});

    RunSteps(world, 30);  // reaches x = 3: inside the gate
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pickCol, gateCol), c.expectEvents ? 1 : 0);
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, gateCol, pickCol), c.expectEvents ? 1 : 0);
    EXPECT_EQ(log.Count(ContactEventType::TriggerExit, pickCol, gateCol), 0);
    RunSteps(world, 40);  // gone out the far side
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pickCol, gateCol), c.expectEvents ? 1 : 0);
    EXPECT_EQ(log.Count(ContactEventType::TriggerExit, pickCol, gateCol), c.expectEvents ? 1 : 0);
    EXPECT_EQ(log.Count(ContactEventType::TriggerExit, gateCol, pickCol), c.expectEvents ? 1 : 0);
    EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, pickCol), 0);
  }
}

TEST(PhysicsTriggers, SensorPassHonoursLayersEnabledAndStaticPairs) {
  PhysicsWorld world;
  world.SetGravity({0, 0});
  EventLog log;
  log.Attach(world);
  world.SetLayerCollision(kPickup, kWall, false);
  ColliderDef trig = ColliderDef::Box({2, 2});
  trig.isTrigger = true;
  PhysicsBody* kin = MakeBody(world, BodyType::Kinematic, {0, 0}, kPickup);
  PhysicsCollider* kinTrig = kin->AddCollider(trig);
  PhysicsCollider* blocked = MakeStaticBox(world, {0.5f, 0}, {1, 1}, kWall);
  PhysicsCollider* seen = MakeStaticBox(world, {-0.5f, 0}, {1, 1}, kChara);
  // Two static colliders never meet, trigger or not.
  PhysicsBody* staticTrig = MakeBody(world, BodyType::Static, {0, 0});
  PhysicsCollider* staticTrigCol = staticTrig->AddCollider(trig);

  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, kinTrig, blocked), 0);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, kinTrig, seen), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, staticTrigCol, seen), 0);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, staticTrigCol, blocked), 0);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, kinTrig, staticTrigCol), 1);

  // Disabling ends the touch with an exit; enabling starts it again.
  kinTrig->SetEnabled(false);
  EXPECT_EQ(kinTrig->FixtureCount(), 0u);
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, kinTrig, seen), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, seen, kinTrig), 1);
  kinTrig->SetEnabled(true);
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, kinTrig, seen), 2);
}

// The pass tests a trigger against the colliders of a sparse layer one by one and asks the broad
// phase when a layer it meets is crowded (a stage's terrain): both ways find every overlap and
// nothing else, also for a trigger meeting a sparse and a crowded layer at once, and never a body
// whose simulation is off.
TEST(PhysicsTriggers, SensorPassFindsTheSamePairsOnSparseAndCrowdedLayers) {
  constexpr int kHit = 14;
  for (int posts : {3, 200}) {
    SCOPED_TRACE(std::to_string(posts) + " posts");
    PhysicsWorld world;
    world.SetGravity({0, 0});
    EventLog log;
    log.Attach(world);
    world.SetLayerCollision(kPickup, kPickup, false);
    world.SetLayerCollision(kPickup, kChara, false);
    // A row of thin static posts one unit apart on the wall layer, the first three in the path
    // of the movers.
    std::vector<PhysicsCollider*> row;
    for (int i = 0; i < posts; ++i)
      row.push_back(MakeStaticBox(world, {1.0f + static_cast<float>(i), i < 3 ? 0.0f : 5.0f}, {0.2f, 1}, kWall));
    // Standing contact areas: one kinematic on the path, one off it, one not simulated.
    PhysicsBody* onPath = MakeBody(world, BodyType::Kinematic, {1.5f, 0}, kHit);
    PhysicsCollider* onPathCol = onPath->AddCollider(ColliderDef::Box({0.2f, 0.5f}));
    PhysicsBody* offPath = MakeBody(world, BodyType::Kinematic, {1.5f, 3}, kHit);
    PhysicsCollider* offPathCol = offPath->AddCollider(ColliderDef::Box({0.2f, 0.5f}));
    PhysicsBody* asleep = MakeBody(world, BodyType::Kinematic, {2.5f, 0}, kHit);
    PhysicsCollider* asleepCol = asleep->AddCollider(ColliderDef::Box({0.2f, 0.5f}));
    asleep->SetSimulated(false);

    ColliderDef trig = ColliderDef::Circle(0.15f);
    trig.isTrigger = true;
    // A pick-up meeting only the contact areas; a mover meeting the posts and the contact areas.
    PhysicsBody* pick = MakeBody(world, BodyType::Kinematic, {0, 0}, kPickup);
    PhysicsCollider* pickCol = pick->AddCollider(trig);
    PhysicsBody* mover = MakeBody(world, BodyType::Kinematic, {0, 0}, kChara);
    PhysicsCollider* moverCol = mover->AddCollider(trig);
    world.SetLayerCollision(kChara, kHit, true);
    world.SetLayerCollision(kChara, kWall, true);
    world.SetLayerCollision(kPickup, kWall, false);
    world.SetLayerCollision(kPickup, kHit, true);
    pick->SetVelocity({3, 0});
    mover->SetVelocity({3, 0});

    RunSteps(world, 60);  // from x = 0 to 3.6: past three posts and the standing contact area
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pickCol, onPathCol), 1);
    EXPECT_EQ(log.Count(ContactEventType::TriggerExit, pickCol, onPathCol), 1);
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pickCol), 1) << "a pick-up meets only contact areas";
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, moverCol, onPathCol), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, moverCol, row[static_cast<std::size_t>(i)]), 1) << i;
      EXPECT_EQ(log.Count(ContactEventType::TriggerExit, moverCol, row[static_cast<std::size_t>(i)]), 1) << i;
    }
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, moverCol), 4);
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, offPathCol), 0);
    EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, asleepCol), 0);
  }
}

// The pass keeps its lists of kinematic and static colliders between steps: a collider that
// comes, goes, changes layer, or whose body changes type is seen at the next step.
TEST(PhysicsTriggers, SensorPassSeesCollidersThatComeGoOrChangeLayerOrType) {
  constexpr int kHit = 14;
  PhysicsWorld world;
  world.SetGravity({0, 0});
  EventLog log;
  log.Attach(world);
  for (int l = 0; l < kPhysicsLayerCount; ++l) world.SetLayerCollision(kPickup, l, l == kHit);
  ColliderDef trig = ColliderDef::Circle(0.5f);
  trig.isTrigger = true;
  PhysicsCollider* pick = MakeBody(world, BodyType::Kinematic, {0, 0}, kPickup)->AddCollider(trig);
  RunSteps(world, 2);

  PhysicsCollider* post = MakeStaticBox(world, {0.2f, 0}, {0.4f, 0.4f}, kWall);
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pick), 0) << "a layer the pick-up does not meet";
  post->SetLayer(kHit);
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pick, post), 1) << "moved to a layer it meets";
  post->Body()->SetLayer(kWall);  // the collider's own layer still holds
  post->SetLayer(-1);             // now the body's
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, pick, post), 1);

  // A dynamic body is Box2D's to pair; once it turns kinematic the pass keeps the touch going.
  PhysicsBody* chara = MakeBody(world, BodyType::Dynamic, {-0.2f, 0}, kHit);
  PhysicsCollider* charaCol = chara->AddCollider(ColliderDef::Box({0.4f, 0.4f}));
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pick, charaCol), 1);
  chara->SetBodyType(BodyType::Kinematic);
  RunSteps(world, 3);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, pick, charaCol), 0) << "still touching";
  chara->SetLayer(kWall);
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, pick, charaCol), 1);
  chara->SetLayer(kHit);
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pick, charaCol), 2);
  world.DestroyBody(chara);
  RunSteps(world, 2);
  // A collider created, then destroyed, in the same place.
  PhysicsCollider* late = MakeStaticBox(world, {0, 0.2f}, {0.4f, 0.4f}, kHit);
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pick, late), 1);
  world.DestroyCollider(late);
  MakeStaticBox(world, {5, 5}, {0.4f, 0.4f}, kHit);  // lists made again without the old one
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, pick), 4);
}

TEST(PhysicsTriggers, SwitchingTriggerFlagChangesTheKindOfEvents) {
  PhysicsWorld world;
  EventLog log;
  log.Attach(world);
  PhysicsCollider* ground = MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  PhysicsBody* box = MakeBody(world, BodyType::Dynamic, {0, 0.6f}, kChara);
  PhysicsCollider* col = box->AddCollider(ColliderDef::Box({1, 1}));
  RunSteps(world, 20);
  EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, col, ground), 1);
  col->SetTrigger(true);
  EXPECT_TRUE(col->IsTrigger());
  RunSteps(world, 2);
  EXPECT_EQ(log.Count(ContactEventType::CollisionExit, col, ground), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, col, ground), 1);
  RunSteps(world, 60);
  EXPECT_LT(box->Position().y, -1.5f);  // now it falls through
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, col, ground), 1);
}

TEST(PhysicsEvents, SimulatedOffEndsTouchesAndOnRestoresThem) {
  PhysicsWorld world;
  EventLog log;
  log.Attach(world);
  PhysicsCollider* ground = MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  PhysicsBody* box = MakeBody(world, BodyType::Dynamic, {0, 0.6f}, kChara);
  PhysicsCollider* col = box->AddCollider(ColliderDef::Box({1, 1}));
  RunSteps(world, 20);
  const float y = box->Position().y;
  box->SetSimulated(false);
  RunSteps(world, 30);
  EXPECT_FLOAT_EQ(box->Position().y, y);  // frozen: no gravity while not simulated
  EXPECT_EQ(log.Count(ContactEventType::CollisionExit, col, ground), 1);
  EXPECT_FALSE(world.OverlapPoint(box->Position()));
  box->SetSimulated(true);
  RunSteps(world, 5);
  EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, col, ground), 2);
  EXPECT_EQ(world.OverlapPoint(box->Position()), col);
}

TEST(PhysicsEvents, BodyTypeSwitchAtRunTime) {
  PhysicsWorld world;
  PhysicsBody* body = MakeBody(world, BodyType::Dynamic, {0, 10});
  body->AddCollider(ColliderDef::Box({1, 1}));
  RunSteps(world, 10);
  EXPECT_LT(body->Position().y, 10.0f);

  body->SetBodyType(BodyType::Kinematic);
  EXPECT_TRUE(body->IsKinematic());
  body->SetVelocity({1, 0});
  const float y = body->Position().y;
  RunSteps(world, 50);  // kinematic: no gravity, moves by its velocity
  EXPECT_FLOAT_EQ(body->Position().y, y);
  EXPECT_NEAR(body->Position().x, 1.0f, 1e-3f);
  body->AddForce({0, 1000});  // forces do nothing on a kinematic body
  RunSteps(world, 5);
  EXPECT_FLOAT_EQ(body->Position().y, y);

  body->SetBodyType(BodyType::Dynamic);
  EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
  RunSteps(world, 10);
  EXPECT_LT(body->Position().y, y);

  body->SetBodyType(BodyType::Static);
  const PhysVec2 p = body->Position();
  body->SetVelocity({5, 5});
  RunSteps(world, 10);
  EXPECT_EQ(body->Position(), p);
}

TEST(PhysicsDestruction, DestroyingFromAHandlerIsSafeAndDropsLaterEvents) {
  PhysicsWorld world;
  PhysicsCollider* ground = MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  std::vector<PhysicsBody*> boxes;
  for (int i = 0; i < 4; ++i) {
    PhysicsBody* b = MakeBody(world, BodyType::Dynamic, {-3.0f + 2.0f * i, 0.52f}, kChara);
    b->AddCollider(ColliderDef::Box({1, 1}));
    boxes.push_back(b);
  }
  int delivered = 0;
  uint32_t destroyedId = 0;
  world.SetContactHandler([&](const ContactEvent& ev) {
    ++delivered;
    // The first event destroys that box and the ground's collider: every later event naming
    // either is dropped, and the pointers stay valid until delivery ends.
    if (delivered == 1) {
      destroyedId = ev.other == ground ? ev.collider->Id() : ev.other->Id();
      world.DestroyBody(ev.other == ground ? ev.collider->Body() : ev.other->Body());
      world.DestroyCollider(ground);
      EXPECT_TRUE(world.IsLocked());
      EXPECT_NE(world.FindCollider(ground->Id()), nullptr);  // still there during delivery
    } else {
      ADD_FAILURE() << "event after destruction: " << ev.collider->Id() << " " << ev.other->Id();
    }
  });
  RunSteps(world, 5);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(world.FindCollider(destroyedId), nullptr);
  EXPECT_EQ(world.Bodies().size(), 4u);  // the ground's body and three boxes remain
  // The boxes fall now that the ground collider is gone, and the world keeps working.
  world.SetContactHandler(nullptr);
  RunSteps(world, 60);
  for (PhysicsBody* b : world.Bodies()) {
    if (b->IsDynamic()) {
      EXPECT_LT(b->Position().y, -2.0f);
    }
  }
}

TEST(PhysicsDestruction, QueuedEventsOfADestroyedColliderAreDropped) {
  PhysicsWorld world;
  EventLog log;
  log.Attach(world);
  MakeStaticBox(world, {0, -0.5f}, {20, 1}, kWall);
  PhysicsBody* a = MakeBody(world, BodyType::Dynamic, {-2, 0.6f});
  PhysicsCollider* aCol = a->AddCollider(ColliderDef::Box({1, 1}));
  PhysicsBody* b = MakeBody(world, BodyType::Dynamic, {2, 0.6f});
  PhysicsCollider* bCol = b->AddCollider(ColliderDef::Box({1, 1}));
  const uint32_t aId = aCol->Id();
  for (int i = 0; i < 10 && world.PendingEventCount() == 0; ++i) world.Step();
  ASSERT_GT(world.PendingEventCount(), 0u);
  world.DestroyCollider(aCol);  // outside delivery: at once
  EXPECT_EQ(world.FindCollider(aId), nullptr);
  world.DeliverEvents();
  RunSteps(world, 10);
  for (const auto& e : log.events) {
    EXPECT_NE(e.own, aId);
    EXPECT_NE(e.other, aId);
  }
  EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, bCol), 1);
  EXPECT_TRUE(a->Colliders().empty());
  world.DestroyBody(a);
  world.DestroyBody(b);
  EXPECT_EQ(world.Bodies().size(), 1u);
}

}  // namespace

namespace {

using namespace engine;
using namespace physics_test;

// A character hanging on a rope turns kinematic and its capsule a trigger from inside a contact
// handler; touches that go on under the new type bring no exit and enter.
TEST(PhysicsTriggers, TypeSwitchInsideAHandlerKeepsOngoingTriggerTouches) {
  PhysicsWorld world;
  world.SetGravity({0, 0});
  EventLog log;
  log.Attach(world);
  PhysicsBody* zoneBody = MakeBody(world, BodyType::Static, {0, 0});
  ColliderDef zd = ColliderDef::Box({6, 6});
  zd.isTrigger = true;
  PhysicsCollider* zone = zoneBody->AddCollider(zd);
  PhysicsCollider* rope = MakeStaticBox(world, {1, 0}, {0.2f, 4}, 11);
  PhysicsBody* chara = MakeBody(world, BodyType::Dynamic, {-1, 0});
  PhysicsCollider* capsule = chara->AddCollider(ColliderDef::Capsule({0.5f, 1.5f}));
  chara->SetContactHandler([&](const ContactEvent& ev) {
    if (ev.type == ContactEventType::CollisionEnter && ev.other == rope) {
      chara->SetBodyType(BodyType::Kinematic);
      chara->SetVelocity({0, 0});
    }
  });
  chara->SetVelocity({3, 0});
  RunSteps(world, 40);
  EXPECT_TRUE(chara->IsKinematic());
  EXPECT_EQ(log.Count(ContactEventType::CollisionEnter, capsule, rope), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, capsule, zone), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, capsule, zone), 0);
  // Kinematic against static: the solid touch with the rope has ended.
  EXPECT_EQ(log.Count(ContactEventType::CollisionExit, capsule, rope), 1);
  // Back to dynamic: still inside the zone, still no new trigger events.
  chara->SetContactHandler(nullptr);
  chara->SetBodyType(BodyType::Dynamic);
  RunSteps(world, 5);
  EXPECT_EQ(log.Count(ContactEventType::TriggerEnter, capsule, zone), 1);
  EXPECT_EQ(log.Count(ContactEventType::TriggerExit, capsule, zone), 0);
}

}  // namespace
