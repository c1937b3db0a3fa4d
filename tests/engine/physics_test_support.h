// Small helpers shared by the physics tests: a recorder of delivered events and shortcuts for
// building bodies.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.h"

namespace physics_test {

using namespace engine;

struct Recorded {
  ContactEventType type;
  uint32_t own;
  uint32_t other;
  std::vector<PhysVec2> normals;
  PhysVec2 relativeVelocity;
};

// Records every event the world delivers, in order.
struct EventLog {
  std::vector<Recorded> events;

  void Attach(PhysicsWorld& world) {
    world.SetContactHandler([this](const ContactEvent& ev) {
      Recorded r{ev.type, ev.collider->Id(), ev.other->Id(), {}, {}};
      if (ev.collision) {
        for (const auto& cp : ev.collision->contacts) r.normals.push_back(cp.normal);
        r.relativeVelocity = ev.collision->relativeVelocity;
      }
      events.push_back(r);
    });
  }
  int Count(ContactEventType type, const PhysicsCollider* own, const PhysicsCollider* other = nullptr) const {
    int n = 0;
    for (const auto& e : events)
      if (e.type == type && e.own == own->Id() && (!other || e.other == other->Id())) ++n;
    return n;
  }
  const Recorded* First(ContactEventType type, const PhysicsCollider* own) const {
    for (const auto& e : events)
      if (e.type == type && e.own == own->Id()) return &e;
    return nullptr;
  }
};

inline void RunSteps(PhysicsWorld& world, int steps) {
  for (int i = 0; i < steps; ++i) {
    world.Step();
    world.DeliverEvents();
  }
}

inline PhysicsBody* MakeBody(PhysicsWorld& world, BodyType type, PhysVec2 pos, int layer = 0) {
  BodyDef def;
  def.type = type;
  def.position = pos;
  def.layer = layer;
  return world.CreateBody(def);
}

// A static box of the given size centred at `pos`.
inline PhysicsCollider* MakeStaticBox(PhysicsWorld& world, PhysVec2 pos, PhysVec2 size, int layer = 0) {
  return MakeBody(world, BodyType::Static, pos, layer)->AddCollider(ColliderDef::Box(size));
}

}  // namespace physics_test
