// The physics of one Engine: its PhysicsWorld, the physics components living in it, and the
// frame hooks. Each fixed step: joints that wait for their bodies are made, transforms that
// changed since the last sync are pushed into the bodies and colliders, the world steps, the
// moving bodies write their poses back; then the queued contacts go to the components.
//
// Transform sync is skipped when no transform was written since the last one (the object model
// counts transform writes); pose write-backs of the step count as synced.
//
// The layer collision matrix comes from assets/Physics/layers.json (see docs/engine_physics.md),
// read once per process; every new system starts from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

class Engine;
class Rigidbody2D;
class Collider2D;
class HingeJoint2D;

class PhysicsSystem {
public:
    using LayerMatrix = std::array<uint32_t, kPhysicsLayerCount>;  // bit j of [i]: i collides with j

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The current Engine's system (made on first use).
    static PhysicsSystem& Current();

    PhysicsWorld& world() { return m_world; }

    // Pushes changed transforms into bodies and collider shapes, and makes waiting joints.
    // Queries through Physics2D call it first.
    void Sync();
    void Step(float dt);
    void DeliverEvents();

    // Reads a matrix: {"layers": [names...], "collide": [[a, b], ...]}. Pairs of listed layers
    // collide only when named in "collide"; pairs involving any other layer collide. Names are
    // looked up in LayerNames; an unknown name or a malformed text throws std::runtime_error.
    static LayerMatrix ParseLayerMatrix(const std::string& jsonText);
    // Reads the matrix file at `file`. A file that is missing or cannot be read throws
    // std::runtime_error naming it, like every other missing resource: without it every layer
    // would silently collide with every other.
    static LayerMatrix LoadLayerMatrix(const std::string& file);
    // The project's matrix, assets/Physics/layers.json (LoadLayerMatrix; read once, and a failed
    // read is tried again by the next call).
    static const LayerMatrix& ProjectLayerMatrix();
    void ApplyLayerMatrix(const LayerMatrix& matrix);

    // Bookkeeping of the components (called by them).
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void Add(HingeJoint2D* joint);
    void Remove(HingeJoint2D* joint);
    // Forces the next Sync to run in full (a component changed how it is placed).
    void MarkDirty() { m_dirty = true; }

private:
    void OnContact(const ContactEvent& ev);
    void OnJointBreak(PhysicsHinge& joint);

    Engine& m_engine;
    PhysicsWorld m_world;
    int m_stepHook = 0;
    int m_eventHook = 0;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<HingeJoint2D*> m_joints;
    uint64_t m_seenWrites = 0;
    bool m_dirty = true;
};

}  // namespace engine
