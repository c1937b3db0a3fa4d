// One physics step of a stage-sized world, through our layer and through Box2D alone.
// The world: 400 static polygon platforms, 40 dynamic capsules (half resting, half walking to
// and fro), 10 static trigger gates and 10 kinematic trigger pick-ups sweeping through them.
// Ours also runs the transform sync (a provider and a writer on every body, as the object
// binding sets them, with the object model's transform-write counter), the contact bookkeeping, the sensor pass and event delivery.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

using namespace engine;

// Lays out the same stage twice, once through PhysicsWorld and once in plain Box2D, and times
// their steps apart, side by side and, for our layer, with ground probes. Positions and speeds
// come from shared functions of the body index and step number, so both stages get the same input
// as long as their counters advance alike. Each constructor creates the bodies and runs 120
// settling steps, 2.4 simulated seconds, before the benchmark loop begins. A stage's Step sets the
// velocities, advances its world and then its counter; ours also delivers the events in between.
constexpr int kCols = 20;
constexpr int kRows = 20;
constexpr int kCapsules = 40;
constexpr int kGates = 10;
constexpr int kPickups = 10;
constexpr float kDt = 0.02f;
constexpr int kSettleSteps = 120;

PhysVec2 PlatformPos(int c, int r) { return {c * 3.0f, r * 3.0f}; }
std::vector<PhysVec2> PlatformShape() {
  // A convex outline in counter-clockwise order, 2.55 wide and 0.3 high. At a spacing of 3 it
  // leaves gaps of 0.45 between neighbours in a row.
  return {{-1.25f, -0.15f}, {1.25f, -0.15f}, {1.3f, 0.0f}, {1.25f, 0.15f}, {-1.25f, 0.15f}};
}
PhysVec2 CapsulePos(int i) {
  // Twenty capsules stand on row 0 and twenty on row 2: i = 25 gives column 5, row 2, so (15,
  // 6.16). The 0.16 puts the feet 0.01 above the platform's top.
  PhysVec2 p = PlatformPos(i % kCols, (i / kCols) * 2);
  return {p.x, p.y + 0.16f};
}
PhysVec2 GatePos(int i) { return PlatformPos(i * 2, 5) + PhysVec2{0, 1.0f}; }
PhysVec2 PickupPos(int i) { return GatePos(i) + PhysVec2{-1.0f, 0}; }
// Horizontal speeds at a step: walkers and pick-ups swing to and fro around where they start.
float WalkSpeed(int i, int step) { return (i % 2) ? 1.5f * std::cos(step * kDt * 2.0f + i) : 0.0f; }
// The angle grows by 0.04 radians a step, so a full swing takes about 157 steps; adding i shifts
// the phase, so the pick-ups do not move in unison.
float PickupSpeed(int i, int step) { return 2.0f * std::cos(step * kDt * 2.0f + i); }

// Stands in for an object's transform: the world reads the pose through the provider and writes it
// back through the writer.
struct Transform {
  PhysVec2 pos;
  float rot = 0.0f;
};

struct OurStage {
  PhysicsWorld world;
  std::vector<Transform> transforms;
  std::vector<PhysicsBody*> capsules;
  std::vector<PhysicsBody*> pickups;
  int step = 0;
  long events = 0;
  uint64_t transformWrites = 0;  // what the object model counts on every transform write

  OurStage() {
    world.SetStepLength(kDt);
    world.SetTransformChangeCounter(&transformWrites);
    // The provider and writer keep pointers into this vector, so it must never reallocate. The
    // sum, 460, is the number of bodies linked below; raise it along with any new bodies.
    transforms.reserve(kCols * kRows + kCapsules + kGates + kPickups);
    // Records the body's starting pose before attaching the callbacks, and returns the body so
    // that a collider can be added in the same expression. The writer captures this, so the stage
    // must stay at one address.
    auto link = [this](PhysicsBody* body) {
      transforms.push_back({body->Position(), body->Rotation()});
      Transform* t = &transforms.back();
      body->SetPoseProvider([t](PhysVec2& p, float& r) {
        p = t->pos;
        r = t->rot;
      });
      body->SetPoseWriter([this, t](PhysVec2 p, float r) {
        t->pos = p;
        t->rot = r;
        ++transformWrites;
      });
      return body;
    };
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        BodyDef def;
        def.type = BodyType::Static;
        def.position = PlatformPos(c, r);
        def.layer = 9;
        link(world.CreateBody(def))->AddCollider(ColliderDef::Polygon(PlatformShape()));
      }
    }
    for (int i = 0; i < kCapsules; ++i) {
      BodyDef def;
      def.position = CapsulePos(i);
      def.freezeRotation = true;
      def.layer = 8;
      PhysicsBody* b = link(world.CreateBody(def));
      // The offset of 0.6, half the height, puts the capsule's lowest point at the body's origin,
      // so the body's position is the feet.
      b->AddCollider(ColliderDef::Capsule({0.5f, 1.2f}, CapsuleDirection::Vertical, {0, 0.6f}));
      capsules.push_back(b);
    }
    for (int i = 0; i < kGates; ++i) {
      BodyDef def;
      def.type = BodyType::Static;
      def.position = GatePos(i);
      ColliderDef cd = ColliderDef::Box({0.6f, 1.5f});
      cd.isTrigger = true;
      link(world.CreateBody(def))->AddCollider(cd);
    }
    for (int i = 0; i < kPickups; ++i) {
      BodyDef def;
      def.type = BodyType::Kinematic;
      def.position = PickupPos(i);
      ColliderDef cd = ColliderDef::Circle(0.25f);
      cd.isTrigger = true;
      PhysicsBody* b = link(world.CreateBody(def));
      b->AddCollider(cd);
      pickups.push_back(b);
    }
    // Set before settling, so the events of the 120 settling steps are counted too.
    world.SetContactHandler([this](const ContactEvent&) { ++events; });
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }

  void Step() {
    for (int i = 0; i < kCapsules; ++i) {
      // Only odd capsules are driven; even ones are left alone to rest. The vertical speed is
      // kept, so that gravity still acts on the walkers.
      if (i % 2) capsules[i]->SetVelocity({WalkSpeed(i, step), capsules[i]->Velocity().y});
    }
    for (int i = 0; i < kPickups; ++i) pickups[i]->SetVelocity({PickupSpeed(i, step), 0});
    world.Step(kDt);
    world.DeliverEvents();
    ++step;
  }
};

struct RawStage {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> capsules;
  std::vector<b2Body*> pickups;
  int step = 0;

  RawStage() {
    std::vector<b2Vec2> shape;
    for (PhysVec2 p : PlatformShape()) shape.push_back({p.x, p.y});
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        b2BodyDef bd;
        PhysVec2 p = PlatformPos(c, r);
        bd.position.Set(p.x, p.y);
        b2PolygonShape poly;
        poly.Set(shape.data(), static_cast<int>(shape.size()));
        world.CreateBody(&bd)->CreateFixture(&poly, 0.0f);
      }
    }
    for (int i = 0; i < kCapsules; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      PhysVec2 p = CapsulePos(i);
      bd.position.Set(p.x, p.y);
      bd.fixedRotation = true;
      b2Body* b = world.CreateBody(&bd);
      b2PolygonShape box;
      // SetAsBox takes half sizes, so this spans 0.25 to 0.95 in height. With a circle of radius
      // 0.25 at either end the body measures 0.5 by 1.2, as our capsule does.
      box.SetAsBox(0.25f, 0.35f, b2Vec2(0, 0.6f), 0.0f);
      b->CreateFixture(&box, 1.0f);
      b2CircleShape top, bottom;
      top.m_radius = bottom.m_radius = 0.25f;
      top.m_p.Set(0, 0.95f);
      bottom.m_p.Set(0, 0.25f);
      b->CreateFixture(&top, 1.0f);
      b->CreateFixture(&bottom, 1.0f);
      capsules.push_back(b);
    }
    for (int i = 0; i < kGates; ++i) {
      b2BodyDef bd;
      PhysVec2 p = GatePos(i);
      bd.position.Set(p.x, p.y);
      b2PolygonShape box;
      box.SetAsBox(0.3f, 0.75f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.isSensor = true;
      world.CreateBody(&bd)->CreateFixture(&fd);
    }
    for (int i = 0; i < kPickups; ++i) {
      b2BodyDef bd;
      // Box2D makes no contact between two bodies when neither is dynamic, so here a pick-up
      // crossing a gate yields none.
      bd.type = b2_kinematicBody;
      PhysVec2 p = PickupPos(i);
      bd.position.Set(p.x, p.y);
      b2CircleShape c;
      c.m_radius = 0.25f;
      b2FixtureDef fd;
      fd.shape = &c;
      fd.isSensor = true;
      b2Body* b = world.CreateBody(&bd);
      b->CreateFixture(&fd);
      pickups.push_back(b);
    }
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }

  void Step() {
    for (int i = 0; i < kCapsules; ++i) {
      if (i % 2)
        capsules[i]->SetLinearVelocity({WalkSpeed(i, step), capsules[i]->GetLinearVelocity().y});
    }
    for (int i = 0; i < kPickups; ++i) pickups[i]->SetLinearVelocity({PickupSpeed(i, step), 0});
    // 8 velocity and 3 position iterations.
    world.Step(kDt, 8, 3);
    ++step;
  }
};

void BM_StageStepOurLayer(benchmark::State& state) {
  OurStage stage;
  for (auto _ : state) stage.Step();
  benchmark::DoNotOptimize(stage.events);
  // A total over settling and all timed steps, so it grows with the iteration count and is not a
  // figure per step.
  state.counters["events"] = static_cast<double>(stage.events);
}
BENCHMARK(BM_StageStepOurLayer)->Unit(benchmark::kMicrosecond);

void BM_StageStepBox2DAlone(benchmark::State& state) {
  RawStage stage;
  for (auto _ : state) stage.Step();
  benchmark::DoNotOptimize(stage.world.GetContactCount());
}
BENCHMARK(BM_StageStepBox2DAlone)->Unit(benchmark::kMicrosecond);

// Both worlds stepped alternately in one loop, so that load on the machine hits them alike;
// reports each one's mean step and the ratio (target: at most 1.3).
void BM_StageStepRatio(benchmark::State& state) {
  OurStage ours;
  RawStage raw;
  using Clock = std::chrono::steady_clock;
  double oursTime = 0, rawTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours.Step();
    auto t1 = Clock::now();
    raw.Step();
    auto t2 = Clock::now();
    oursTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
    rawTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursTime / n;
  state.counters["box2d_us"] = rawTime / n;
  // The ratio of the totals equals that of the means, as n cancels out: 30 against 25 microseconds
  // gives 1.2. The check avoids dividing by zero.
  state.counters["ratio"] = rawTime > 0 ? oursTime / rawTime : 0.0;
}
BENCHMARK(BM_StageStepRatio)->Unit(benchmark::kMicrosecond);

// The character probes of one step: three ground lines for every capsule.
void BM_GroundProbesOurLayer(benchmark::State& state) {
  OurStage stage;
  // Layer 9 holds the platforms. The capsules are on layer 8, so a line starting at the feet does
  // not count its own capsule.
  const uint32_t ground = LayerMask::Bit(9);
  for (auto _ : state) {
    int hits = 0;
    for (PhysicsBody* b : stage.capsules) {
      PhysVec2 feet = b->Position();
      // The side lines stay inside the capsule's half width of 0.25. The world is not stepped
      // here, so every iteration casts the same 120 lines.
      for (float dx : {0.0f, -0.15f, 0.15f}) {
        PhysVec2 from = feet + PhysVec2{dx, 0};
        if (stage.world.Linecast(from, from + PhysVec2{0, -0.016f}, ground)) ++hits;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_GroundProbesOurLayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
