/*
 * Connects the engine's components to the physics world. Components add themselves to the lists
 * here; Sync pushes their transforms into the world, Step runs Sync and then the simulation, and
 * DeliverEvents releases the contact events, which OnContact turns into messages to game objects.
 * Two values decide whether Sync has work: m_dirty, set when a component is added or a joint needs
 * making, and m_seenWrites, the global transform write count at the last sync. The layer matrix is
 * read from a project file and applied once, at construction.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_components.h"

namespace engine {

namespace {

// The world's own provider pass stays idle: the system pushes poses itself.
const uint64_t kNoProviderChanges = 0;

// Removes the first match and keeps the order of the rest; an item that is not in the list is
// ignored.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The cast from void* holds only if the user data was stored as a Collider2D pointer, not as a
// pointer to a derived type.
Collider2D* Owner(PhysicsCollider* c) { return c ? static_cast<Collider2D*>(c->UserData()) : nullptr; }

// Bit b of m[a] says whether layers a and b collide.
PhysicsSystem::LayerMatrix AllCollide() {
    PhysicsSystem::LayerMatrix m;
    m.fill(0xFFFFFFFFu);
    return m;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : m_engine(engine) {
    m_world.SetTransformChangeCounter(&kNoProviderChanges);
    m_world.SetContactHandler([this](const ContactEvent& ev) { OnContact(ev); });
    m_world.SetJointBreakHandler([this](PhysicsHinge& j) { OnJointBreak(j); });
    ApplyLayerMatrix(ProjectLayerMatrix());
    m_stepHook = m_engine.hooks().physicsStep.Add([this](float dt) { Step(dt); });
    m_eventHook = m_engine.hooks().physicsEvents.Add([this] { DeliverEvents(); });
}

// Both hooks capture this, so they must be removed before the system goes away.
PhysicsSystem::~PhysicsSystem() {
    m_engine.hooks().physicsStep.Remove(m_stepHook);
    m_engine.hooks().physicsEvents.Remove(m_eventHook);
}

PhysicsSystem& PhysicsSystem::Current() { return Engine::Current().Service<PhysicsSystem>(); }

void PhysicsSystem::Add(Rigidbody2D* body) {
    m_bodies.push_back(body);
    m_dirty = true;
}
void PhysicsSystem::Remove(Rigidbody2D* body) { EraseOne(m_bodies, body); }
void PhysicsSystem::Add(Collider2D* collider) {
    m_colliders.push_back(collider);
    m_dirty = true;
}
void PhysicsSystem::Remove(Collider2D* collider) { EraseOne(m_colliders, collider); }
void PhysicsSystem::Add(HingeJoint2D* joint) {
    m_joints.push_back(joint);
    m_dirty = true;
}
void PhysicsSystem::Remove(HingeJoint2D* joint) { EraseOne(m_joints, joint); }

void PhysicsSystem::Sync() {
    // Leaves m_dirty and m_seenWrites untouched, so the work skipped while the world is locked is
    // done by a later Sync.
    if (m_world.IsLocked()) return;
    if (!m_dirty && detail::g_transformWrites == m_seenWrites) return;
    // Cleared before the passes, so that a component added during them marks the next Sync as
    // needed.
    m_dirty = false;
    // The order matters: bodies get their poses first, colliders then refresh their placement
    // relative to those bodies, and joints come last because a new hinge may take its reference
    // angle from the current body angles.
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_body) continue;
        const Transform* t = rb->transform();
        const Vector3 p = t->position();
        rb->m_body->SetPoseFromTransform({p.x, p.y}, t->angle());
    }
    for (Collider2D* c : m_colliders) {
        if (c->m_staticBody) {
            const Transform* t = c->transform();
            const Vector3 p = t->position();
            c->m_staticBody->SetPoseFromTransform({p.x, p.y}, t->angle());
        }
        c->RefreshPlacement();
    }
    // Indexed, so the loop stays valid if a Refresh makes the list grow.
    for (std::size_t i = 0; i < m_joints.size(); ++i) m_joints[i]->Refresh();
    m_seenWrites = detail::g_transformWrites;
}

void PhysicsSystem::Step(float dt) {
    // Joints whose bodies came back are made again even when nothing moved.
    for (std::size_t i = 0; i < m_joints.size(); ++i) {
        HingeJoint2D* j = m_joints[i];
        // Refresh runs only inside a Sync that does not return early. A hinge that still lacks a
        // body therefore forces a full Sync on each step, while a broken one does not.
        if (!j->m_broken && (!j->m_joint || !j->m_joint->IsActive())) m_dirty = true;
    }
    Sync();
    m_world.Step(dt);
    // The poses written back by the step are the synced ones.
    m_seenWrites = detail::g_transformWrites;
}

void PhysicsSystem::DeliverEvents() { m_world.DeliverEvents(); }

void PhysicsSystem::OnContact(const ContactEvent& ev) {
    Collider2D* own = Owner(ev.collider);
    Collider2D* other = Owner(ev.other);
    if (!own || !other || !own->alive() || !other->alive()) return;
    GameObject* target = own->gameObject();
    Rigidbody2D* ownBody = own->attachedRigidbody();
    // Null when the body sits on the collider's own object, so that object is not told twice. With
    // a collider on a child of the body's object, the child hears first and the body's object
    // second.
    GameObject* bodyTarget = ownBody && ownBody->gameObject() != target ? ownBody->gameObject() : nullptr;
    // The first message runs game code that may destroy either object, so handles are taken
    // beforehand and tested before the second message. The trigger path also tests the other
    // collider because it passes a reference to it; a Collision2D holds handles instead.
    Handle<GameObject> bodyHandle = bodyTarget;
    Handle<Collider2D> otherHandle = other;

    if (ev.IsTrigger()) {
        const bool enter = ev.IsEnter();
        if (enter) target->SendTriggerEnter(*other);
        else target->SendTriggerExit(*other);
        // The body's object hears of its children's colliders too.
        if (bodyHandle && otherHandle) {
            if (enter) bodyTarget->SendTriggerEnter(*other);
            else bodyTarget->SendTriggerExit(*other);
        }
        return;
    }

    Collision2D collision;
    collision.m_collider = other;
    collision.m_otherCollider = own;
    collision.m_rigidbody = other->attachedRigidbody();
    collision.m_otherRigidbody = ownBody;
    // Without collision data the contact list stays empty and the relative velocity keeps its
    // default.
    if (ev.collision) {
        collision.m_relativeVelocity = {ev.collision->relativeVelocity.x, ev.collision->relativeVelocity.y};
        collision.m_contacts.reserve(ev.collision->contacts.size());
        for (const PhysicsContactPoint& cp : ev.collision->contacts) {
            ContactPoint2D p;
            p.m_point = {cp.point.x, cp.point.y};
            p.m_normal = {cp.normal.x, cp.normal.y};
            p.m_separation = cp.separation;
            p.m_collider = Owner(cp.collider);
            p.m_otherCollider = Owner(cp.ownCollider);
            p.m_rigidbody = collision.m_rigidbody;
            collision.m_contacts.push_back(std::move(p));
        }
    }
    const bool enter = ev.type == ContactEventType::CollisionEnter;
    if (enter) target->SendCollisionEnter(collision);
    else target->SendCollisionExit(collision);
    if (bodyHandle) {
        if (enter) bodyTarget->SendCollisionEnter(collision);
        else bodyTarget->SendCollisionExit(collision);
    }
}

void PhysicsSystem::OnJointBreak(PhysicsHinge& joint) {
    auto* owner = static_cast<HingeJoint2D*>(joint.UserData());
    // A hinge that its component no longer holds must not mark that component broken.
    if (!owner || !owner->alive() || owner->m_joint != &joint) return;
    // Set before the callback, so broken() already reads true there, and Step stops asking for the
    // joint to be remade.
    owner->m_broken = true;
    if (owner->onJointBreak) owner->onJointBreak(*owner);
}

// Reads only the bits with b >= a, so the matrix has to be symmetric: for layers 3 and 5 it looks
// at bit 5 of matrix[3] and not at bit 3 of matrix[5].
void PhysicsSystem::ApplyLayerMatrix(const LayerMatrix& matrix) {
    for (int a = 0; a < kPhysicsLayerCount; ++a)
        for (int b = a; b < kPhysicsLayerCount; ++b)
            m_world.SetLayerCollision(a, b, (matrix[a] >> b) & 1u);
}

// Starts with everything colliding, switches off all pairs among the listed layers, each layer
// with itself included, then switches the "collide" pairs back on. With layers 8 and 9 listed,
// bits 8 and 9 are cleared in m[8] and m[9]; the pair [8, 9], given by name, restores bit 9 of
// m[8] and bit 8 of m[9], while 8 with 8 stays off. Unlisted layers keep colliding with
// everything.
PhysicsSystem::LayerMatrix PhysicsSystem::ParseLayerMatrix(const std::string& jsonText) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("layer matrix: ") + e.what());
    }
    auto layerOf = [](const nlohmann::json& name) {
        if (!name.is_string()) throw std::runtime_error("layer matrix: layer names are strings");
        const int l = LayerNames::NameToLayer(name.get<std::string>());
        if (l < 0) throw std::runtime_error("layer matrix: unknown layer \"" + name.get<std::string>() + "\"");
        return l;
    };
    // The object test comes first because indexing a non-object by key would throw the JSON
    // library's own exception. "collide" may be left out.
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() ||
        (j.contains("collide") && !j["collide"].is_array()))
        throw std::runtime_error("layer matrix: expected {\"layers\": [...], \"collide\": [[a, b], ...]}");
    LayerMatrix m = AllCollide();
    std::vector<int> listed;
    for (const auto& name : j["layers"]) listed.push_back(layerOf(name));
    for (int a : listed)
        for (int b : listed) m[a] &= ~(1u << b);
    if (j.contains("collide")) {
        for (const auto& pair : j["collide"]) {
            if (!pair.is_array() || pair.size() != 2)
                throw std::runtime_error("layer matrix: each \"collide\" entry is a pair of names");
            const int a = layerOf(pair[0]);
            const int b = layerOf(pair[1]);
            // Both directions are set to keep the matrix symmetric.
            m[a] |= 1u << b;
            m[b] |= 1u << a;
        }
    }
    return m;
}

PhysicsSystem::LayerMatrix PhysicsSystem::LoadLayerMatrix(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("layer matrix: cannot open " + file);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("layer matrix: cannot read " + file);
    try {
        return ParseLayerMatrix(text.str());
    } catch (const std::runtime_error& e) {
        // Puts the file name in front, since the parser sees only text.
        throw std::runtime_error(file + ": " + e.what());
    }
}

const PhysicsSystem::LayerMatrix& PhysicsSystem::ProjectLayerMatrix() {
    // Loaded on the first call and kept for the life of the process, so later edits to the file
    // have no effect. If loading throws, the static stays uninitialised and the next call tries
    // again.
    static const LayerMatrix matrix = LoadLayerMatrix(std::string(BLOCKRUN_ASSETS_DIR) + "/Physics/layers.json");
    return matrix;
}

}  // namespace engine
