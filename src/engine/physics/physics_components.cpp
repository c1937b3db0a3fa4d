/*
 * Ties the game-object components to the physics world: rigidbodies own a body, colliders own a
 * world collider, and hinges own a joint. Component fields hold the settings, and the physics
 * objects are built from them on enable and torn down on disable. A collider hangs on the nearest
 * ancestor rigidbody that has a live body, or else on a static body of its own, so creating or
 * destroying a rigidbody's body detaches and reattaches the colliders concerned. Collider shapes
 * are described in object space and mapped into the body's frame, with scale baked into the
 * geometry. Hinges are built lazily by Refresh, because both bodies must exist first.
 */
#include "engine/physics/physics_components.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/component_registry.h"  // FieldList
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

PhysVec2 P(Vector2 v) { return {v.x, v.y}; }
Vector2 V(PhysVec2 v) { return {v.x, v.y}; }

// A value outside the listed cases falls to Dynamic, so a new enumerator needs its own case here.
BodyType ToBodyType(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return BodyType::Kinematic;
        case RigidbodyType2D::Static: return BodyType::Static;
        default: return BodyType::Dynamic;
    }
}

// The system of the engine the component was made in, remembered at first use (another engine
// may be current when this one tears down).
PhysicsSystem& SystemOf(PhysicsSystem*& cache) {
    if (!cache) cache = &PhysicsSystem::Current();
    return *cache;
}

// Translates a break limit for the physics side: FLT_MAX or more means unbreakable and becomes
// kPhysicsInfinity, while 500 stays 500.
float Breaking(float v) { return v >= FLT_MAX ? kPhysicsInfinity : v; }

// The tolerance is absolute and applies to each of the six entries. Floats from 16 upward are
// spaced wider than 1e-6, so larger translations count as the same only when they are exactly
// equal.
bool SameAffine(const Transform::Affine& a, const Transform::Affine& b) {
    constexpr float e = 1e-6f;
    return std::fabs(a.m00 - b.m00) < e && std::fabs(a.m01 - b.m01) < e && std::fabs(a.m10 - b.m10) < e &&
           std::fabs(a.m11 - b.m11) < e && std::fabs(a.tx - b.tx) < e && std::fabs(a.ty - b.ty) < e;
}

// Compares only what shapes the fixtures, and compares it exactly. Trigger flag, material and
// layer are left out, so a change to one of those must go through its own setter on the collider.
bool SameGeometry(const ColliderDef& a, const ColliderDef& b) {
    return a.shape == b.shape && a.offset == b.offset && a.size == b.size && a.radius == b.radius &&
           a.points == b.points && a.direction == b.direction;
}

// Applies the translation too, so it is for points; a size or direction passed through it would be
// shifted.
PhysVec2 Map(const Transform::Affine& m, PhysVec2 p) { return {m.m00 * p.x + m.m01 * p.y + m.tx, m.m10 * p.x + m.m11 * p.y + m.ty}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Collision2D

GameObject* Collision2D::gameObject() const {
    Collider2D* c = collider();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    Collider2D* c = collider();
    return c ? c->transform() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Rigidbody2D

void Rigidbody2D::DeclareFields(FieldList& f) {
    f.Add("bodyType", &Rigidbody2D::m_BodyType);
    f.Add("simulated", &Rigidbody2D::m_Simulated);
    f.Add("gravityScale", &Rigidbody2D::m_GravityScale);
    f.Add("mass", &Rigidbody2D::m_Mass);
    f.Add("drag", &Rigidbody2D::m_LinearDrag);
    f.Add("angularDrag", &Rigidbody2D::m_AngularDrag);
    f.Add("freezeRotation", &Rigidbody2D::m_FreezeRotation);
}

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }

// Touches only the body. Each collider carries an explicit layer taken from its own object and
// updates it in Collider2D::OnLayerChanged, so a child collider can differ from its body.
void Rigidbody2D::OnLayerChanged() {
    if (m_body) m_body->SetLayer(gameObject()->layer());
}

// Does nothing if a body exists. Builds the body from the stored fields and the transform, then
// takes over the colliders below it that have no nearer live body.
void Rigidbody2D::CreateBody() {
    if (m_body) return;
    PhysicsSystem& system = SystemOf(m_system);
    BodyDef def;
    def.type = ToBodyType(m_BodyType);
    const Vector3 p = transform()->position();
    def.position = {p.x, p.y};
    def.rotation = transform()->angle();
    def.layer = gameObject()->layer();
    def.mass = m_Mass;
    def.gravityScale = m_GravityScale;
    def.linearDrag = m_LinearDrag;
    def.angularDrag = m_AngularDrag;
    def.freezeRotation = m_FreezeRotation;
    def.simulated = m_Simulated;
    def.userData = this;
    m_body = system.world().CreateBody(def);
    m_body->SetPoseFromTransform(def.position, def.rotation);
    // Brings back the velocities that DestroyBody saved, or that were set while there was no body,
    // so disabling and enabling keeps the motion. Static bodies don't get them.
    if (def.type != BodyType::Static) {
        m_body->SetVelocity(P(m_velocity));
        m_body->SetAngularVelocity(m_angularVelocity);
    }
    Transform* t = transform();
    // The callback carries a pose from the body back to the transform. It holds the Transform
    // pointer rather than this component, and rereads z on each call because the 2D pose has none
    // and the object's depth must survive.
    m_body->SetPoseWriter([t](PhysVec2 pos, float rot) {
        const float z = t->position().z;
        t->SetPosition({pos.x, pos.y, z});
        t->SetAngle(rot);
    });
    system.Add(this);
    // Colliders of this object and of descendants without a nearer body move onto this one.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) {
        if (!c->m_collider && !c->m_staticBody) continue;  // not attached (inactive or disabled)
        Rigidbody2D* owner = nullptr;
        // Starts at the collider's own object and climbs. A Rigidbody2D without a live body is
        // passed over, so a collider under a disabled child rigidbody still reaches this one,
        // while a child with a live body keeps its colliders. m_body must already be set here, or
        // this component would not find itself.
        for (Transform* up = c->transform(); up && !owner; up = up->parent()) {
            Rigidbody2D* rb = up->gameObject()->GetComponent<Rigidbody2D>();
            if (rb && rb->m_body) owner = rb;
        }
        if (owner == this) {
            // Attach returns at once while a collider exists, so Detach has to come first. It also
            // frees the static body the collider may have been using.
            c->Detach();
            c->Attach();
        }
    }
}

// Saves the motion, releases the colliders, destroys the body and then lets the active colliders
// look for a new home. The order of these steps matters.
void Rigidbody2D::DestroyBody() {
    if (!m_body) return;
    PhysicsSystem& system = SystemOf(m_system);
    // Read before the body goes: velocity() falls back to these fields, and the next CreateBody
    // starts from them.
    m_velocity = V(m_body->Velocity());
    m_angularVelocity = m_body->AngularVelocity();
    // The components are gathered first because Detach destroys colliders, which must not happen
    // while the body's own collider list is being walked.
    std::vector<Collider2D*> held;
    for (PhysicsCollider* pc : m_body->Colliders())
        if (auto* c = static_cast<Collider2D*>(pc->UserData())) held.push_back(c);
    for (Collider2D* c : held) c->Detach();
    PhysicsBody* body = m_body;
    // Cleared before the colliders are reattached, since Attach searches upwards for a rigidbody
    // with a live body and must no longer find this one.
    m_body = nullptr;
    system.Remove(this);
    system.world().DestroyBody(body);
    // Colliders that stay active find another body (or become static).
    for (Collider2D* c : held)
        if (c->alive() && c->isActiveAndEnabled()) c->Attach();
}

// This setter and those after it store the value and pass it to the body if there is one. A change
// made while disabled is kept and used by the next CreateBody.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    m_BodyType = type;
    if (m_body) m_body->SetBodyType(ToBodyType(type));
}
void Rigidbody2D::SetSimulated(bool simulated) {
    m_Simulated = simulated;
    if (m_body) m_body->SetSimulated(simulated);
}
void Rigidbody2D::SetGravityScale(float scale) {
    m_GravityScale = scale;
    if (m_body) m_body->SetGravityScale(scale);
}
void Rigidbody2D::SetMass(float mass) {
    m_Mass = mass;
    if (m_body) m_body->SetMass(mass);
}
void Rigidbody2D::SetDrag(float drag) {
    m_LinearDrag = drag;
    if (m_body) m_body->SetLinearDrag(drag);
}
void Rigidbody2D::SetAngularDrag(float drag) {
    m_AngularDrag = drag;
    if (m_body) m_body->SetAngularDrag(drag);
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    m_FreezeRotation = freeze;
    if (m_body) m_body->SetFreezeRotation(freeze);
}
// The body is the source while it exists, because simulation changes its velocity without updating
// m_velocity; the field only serves when there is no body.
Vector2 Rigidbody2D::velocity() const { return m_body ? V(m_body->Velocity()) : m_velocity; }
void Rigidbody2D::SetVelocity(Vector2 velocity) {
    m_velocity = velocity;
    if (m_body) m_body->SetVelocity(P(velocity));
}
float Rigidbody2D::angularVelocity() const { return m_body ? m_body->AngularVelocity() : m_angularVelocity; }
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    m_angularVelocity = degreesPerSecond;
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond);
}
Vector2 Rigidbody2D::position() const {
    if (m_body) return V(m_body->Position());
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}
float Rigidbody2D::rotation() const { return m_body ? m_body->Rotation() : transform()->angle(); }

// Without a body the force is dropped, not stored for later, unlike a velocity set in the same
// state. The same goes for the two methods below.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!m_body) return;
    if (mode == ForceMode2D::Impulse) m_body->AddImpulse(P(force));
    else m_body->AddForce(P(force));
}
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    if (!m_body) return;
    if (mode == ForceMode2D::Impulse) m_body->AddImpulseAtPosition(P(force), P(position));
    else m_body->AddForceAtPosition(P(force), P(position));
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!m_body) return;
    if (mode == ForceMode2D::Impulse) m_body->AddAngularImpulse(torque);
    else m_body->AddTorque(torque);
}
bool Rigidbody2D::IsAwake() const { return m_body && m_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (m_body) m_body->WakeUp();
}

// ---------------------------------------------------------------------------------------------
// Collider2D

void Collider2D::DeclareFields(FieldList& f) {
    f.Add("offset", &Collider2D::m_Offset);
    f.Add("isTrigger", &Collider2D::m_IsTrigger);
    // Friction and bounciness lie inside m_Material, where a plain member pointer of Collider2D
    // can't reach, so a function returns their address.
    f.AddAt<Collider2D, float>("sharedMaterial.friction", [](Collider2D& c) { return &c.m_Material.friction; });
    f.AddAt<Collider2D, float>("sharedMaterial.bounciness", [](Collider2D& c) { return &c.m_Material.bounciness; });
}

void Collider2D::OnEnable() {
    Attach();
    SystemOf(m_system).Add(this);
}

void Collider2D::OnDisable() {
    Detach();
    SystemOf(m_system).Remove(this);
}

int Collider2D::layer() const { return gameObject()->layer(); }

// Both need the new layer: the collider was given an explicit one in BodyShape, so it would not
// follow a change on the static body.
void Collider2D::OnLayerChanged() {
    if (m_collider) m_collider->SetLayer(gameObject()->layer());
    if (m_staticBody) m_staticBody->SetLayer(gameObject()->layer());
}

// Finds the body and creates the collider on it. Enable order between collider and rigidbody
// doesn't matter: a collider that comes first gets a static body, and CreateBody later detaches
// and reattaches it.
void Collider2D::Attach() {
    if (m_collider) return;
    PhysicsSystem& system = SystemOf(m_system);
    Rigidbody2D* owner = nullptr;
    for (Transform* up = transform(); up && !owner; up = up->parent()) {
        Rigidbody2D* rb = up->gameObject()->GetComponent<Rigidbody2D>();
        if (rb && rb->body()) owner = rb;
    }
    m_rigidbody = owner;
    PhysicsBody* body = owner ? owner->body() : nullptr;
    // With no rigidbody above, the collider gets a static body of its own at this object's
    // position and angle. Detach destroys it again.
    if (!body) {
        BodyDef def;
        def.type = BodyType::Static;
        const Vector3 p = transform()->position();
        def.position = {p.x, p.y};
        def.rotation = transform()->angle();
        def.layer = gameObject()->layer();
        m_staticBody = system.world().CreateBody(def);
        m_staticBody->SetPoseFromTransform(def.position, def.rotation);
        body = m_staticBody;
    }
    // m_rigidbody must be set by now, because PlacementInBody measures against it. The result is
    // kept so that RefreshPlacement can tell whether the object has moved relative to its body.
    m_placement = PlacementInBody();
    m_collider = system.world().CreateCollider(body, BodyShape(m_placement));
    // The id is stored because Detach may run after the collider is gone, when the pointer can no
    // longer be asked for it.
    m_colliderId = m_collider ? m_collider->Id() : 0;
}

// Can be called in any state; what isn't there is skipped. The collider goes before the static
// body that carries it.
void Collider2D::Detach() {
    PhysicsSystem* system = nullptr;
    if (m_collider || m_staticBody) system = &SystemOf(m_system);
    if (m_collider) {
        // This pointer may be stale, so it is only compared with what the lookup by id returns and
        // is not dereferenced here.
        PhysicsCollider* c = m_collider;
        m_collider = nullptr;
        // A collider whose body already went (with its colliders) is not destroyed twice.
        if (system->world().FindCollider(m_colliderId) == c) system->world().DestroyCollider(c);
    }
    if (m_staticBody) {
        PhysicsBody* b = m_staticBody;
        m_staticBody = nullptr;
        system->world().DestroyBody(b);
    }
    m_rigidbody = nullptr;
}

// Gives the collider's transform relative to its body: the inverse of the body's position and
// rotation, times this object's world matrix. Scale is left out of the rigid part, so it remains
// in the result and ends up in the geometry. With the body at (10, 0) turned 90 degrees and a
// child at (10, 3), the translation comes out as (3, 0).
Transform::Affine Collider2D::PlacementInBody() const {
    const Transform* bodyT = m_rigidbody ? m_rigidbody->transform() : transform();
    const Vector3 p = bodyT->position();
    const float rad = bodyT->angle() * kDeg2Rad;
    Transform::Affine rigid;
    rigid.m00 = std::cos(rad);
    rigid.m01 = -std::sin(rad);
    rigid.m10 = std::sin(rad);
    rigid.m11 = std::cos(rad);
    rigid.tx = p.x;
    rigid.ty = p.y;
    return rigid.Inverse() * transform()->WorldMatrix();
}

// Turns the object-space shape into one in the body's frame by applying `m`, and fills in trigger,
// material, layer and the back pointer. DestroyBody relies on that userData to get from a collider
// to its component.
ColliderDef Collider2D::BodyShape(const Transform::Affine& m) const {
    ColliderDef local = LocalShape();
    ColliderDef def = local;
    def.isTrigger = m_IsTrigger;
    def.material = m_Material;
    def.layer = gameObject()->layer();
    def.userData = const_cast<Collider2D*>(this);
    // The lengths of the matrix columns, that is, how far one unit along the local x and y axes
    // reaches in the body's frame. Only the circle uses them.
    const float sx = std::sqrt(m.m00 * m.m00 + m.m10 * m.m10);
    const float sy = std::sqrt(m.m01 * m.m01 + m.m11 * m.m11);
    // True for turns of 0 or 180 degrees and for mirroring. A quarter turn has non-zero
    // off-diagonal entries, so a box then takes the polygon path.
    const bool axisAligned = std::fabs(m.m01) < 1e-6f && std::fabs(m.m10) < 1e-6f;
    switch (local.shape) {
        case ColliderShape::Box:
            if (axisAligned) {
                def.offset = Map(m, local.offset);
                // A mirrored object has a negative scale, and the size must stay positive: a scale
                // of -2 on width 3 gives 6.
                def.size = {std::fabs(m.m00) * local.size.x, std::fabs(m.m11) * local.size.y};
            } else {
                const PhysVec2 h = local.size * 0.5f;
                const PhysVec2 o = local.offset;
                // A turned or skewed box can't be expressed as size plus offset, so its four
                // corners are mapped and become a polygon. The offset is already in the corners.
                def = ColliderDef::Polygon({Map(m, {o.x - h.x, o.y - h.y}), Map(m, {o.x + h.x, o.y - h.y}),
                                            Map(m, {o.x + h.x, o.y + h.y}), Map(m, {o.x - h.x, o.y + h.y})});
                // The polygon call replaced the whole description, so the settings made at the top
                // have to be written again.
                def.isTrigger = m_IsTrigger;
                def.material = m_Material;
                def.layer = gameObject()->layer();
                def.userData = const_cast<Collider2D*>(this);
            }
            break;
        case ColliderShape::Circle:
            def.offset = Map(m, local.offset);
            // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5
            // with scale (2, 3) becomes 1.5.
            def.radius = local.radius * std::max(sx, sy);
            break;
        case ColliderShape::Capsule: {
            // Extents of the turned box along the body's axes: exact at multiples of 90 degrees.
            def.offset = Map(m, local.offset);
            // A vertical capsule of size (1, 2) turned 90 degrees has entries 0, -1, 1, 0, which
            // gives size (2, 1). The off-diagonal sum 2 then exceeds the diagonal sum 0, so the
            // direction flips to horizontal.
            def.size = {std::fabs(m.m00) * local.size.x + std::fabs(m.m01) * local.size.y,
                        std::fabs(m.m10) * local.size.x + std::fabs(m.m11) * local.size.y};
            const bool turned = std::fabs(m.m01) + std::fabs(m.m10) > std::fabs(m.m00) + std::fabs(m.m11);
            if (turned)
                def.direction = local.direction == CapsuleDirection::Vertical ? CapsuleDirection::Horizontal
                                                                              : CapsuleDirection::Vertical;
            break;
        }
        case ColliderShape::Polygon:
        case ColliderShape::EdgeChain:
            // The offset is added before mapping so that it is scaled and turned with the points,
            // then cleared so that it isn't applied twice. With scale 2 and offset (1, 0), point
            // (1, 1) becomes (4, 2).
            for (PhysVec2& q : def.points) q = Map(m, q + local.offset);
            def.offset = {};
            break;
    }
    return def;
}

// Rebuilds the collider if the object has moved, turned or scaled relative to its body, and
// returns true only then. Moving the body and collider together leaves the placement as it was.
// Rebuilding ends current touches, hence the two checks before it.
bool Collider2D::RefreshPlacement() {
    if (!m_collider) return false;
    const Transform::Affine placement = PlacementInBody();
    if (SameAffine(placement, m_placement)) return false;
    // Stored even if the geometry turns out equal, so the next call stops at the first check.
    // Changes below the tolerance are not stored, so slow drift adds up against the old value
    // until it counts.
    m_placement = placement;
    ColliderDef def = BodyShape(placement);
    if (SameGeometry(def, m_collider->Def())) return false;  // e.g. a symmetric shape mirrored
    m_collider->Rebuild(def);
    return true;
}

// For changes to the shape's own fields. It can't stop at an unchanged placement as
// RefreshPlacement does, because the placement says nothing about size or points. Setting an equal
// value causes no rebuild.
void Collider2D::ShapeChanged() {
    if (!m_collider) return;
    m_placement = PlacementInBody();
    ColliderDef def = BodyShape(m_placement);
    if (!SameGeometry(def, m_collider->Def())) m_collider->Rebuild(def);
}

void Collider2D::SetOffset(Vector2 offset) {
    m_Offset = offset;
    ShapeChanged();
}
// Goes straight to the collider, since ShapeChanged would see equal geometry and do nothing. The
// material setter does the same.
void Collider2D::SetIsTrigger(bool trigger) {
    m_IsTrigger = trigger;
    if (m_collider) m_collider->SetTrigger(trigger);
}
void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    m_Material = material;
    if (m_collider) m_collider->SetMaterial(material);
}

// An unattached collider gives an empty rectangle at the object's position. That is not a sign of
// failure, so callers can't tell it from a collider without fixtures.
Rect Collider2D::bounds() const {
    if (!m_collider) {
        const Vector3 p = transform()->position();
        return {p.x, p.y, 0.0f, 0.0f};
    }
    SystemOf(m_system).Sync();
    const PhysBounds b = m_collider->Bounds();
    return Rect::MinMaxRect(b.min.x, b.min.y, b.max.x, b.max.y);
}
bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!m_collider) return false;
    SystemOf(m_system).Sync();
    return m_collider->OverlapPoint(P(point));
}
Vector2 Collider2D::ClosestPoint(Vector2 point) const {
    // Without a collider the point comes back unchanged, which is also the answer for a point
    // inside the shape.
    if (!m_collider) return point;
    SystemOf(m_system).Sync();
    return V(m_collider->ClosestPoint(P(point)));
}

// ---------------------------------------------------------------------------------------------
// Shapes

void BoxCollider2D::DeclareFields(FieldList& f) {
    // The shared fields must be declared by this call; without it offset, trigger flag and
    // material would be missing for the box. The other shapes do the same.
    Collider2D::DeclareFields(f);
    f.Add("size", &BoxCollider2D::m_Size);
}
// LocalShape describes the shape in the object's own space, without scale or rotation. BodyShape
// applies those, so they must not be applied here too.
ColliderDef BoxCollider2D::LocalShape() const { return ColliderDef::Box(P(m_Size), P(offset())); }
void BoxCollider2D::SetSize(Vector2 size) {
    m_Size = size;
    ShapeChanged();
}

void CircleCollider2D::DeclareFields(FieldList& f) {
    Collider2D::DeclareFields(f);
    f.Add("radius", &CircleCollider2D::m_Radius);
}
ColliderDef CircleCollider2D::LocalShape() const { return ColliderDef::Circle(m_Radius, P(offset())); }
void CircleCollider2D::SetRadius(float radius) {
    m_Radius = radius;
    ShapeChanged();
}

void CapsuleCollider2D::DeclareFields(FieldList& f) {
    Collider2D::DeclareFields(f);
    f.Add("size", &CapsuleCollider2D::m_Size);
    f.Add("direction", &CapsuleCollider2D::m_Direction);
}
ColliderDef CapsuleCollider2D::LocalShape() const {
    return ColliderDef::Capsule(P(m_Size),
                                m_Direction == CapsuleDirection2D::Vertical ? CapsuleDirection::Vertical
                                                                            : CapsuleDirection::Horizontal,
                                P(offset()));
}
void CapsuleCollider2D::SetSize(Vector2 size) {
    m_Size = size;
    ShapeChanged();
}
void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    m_Direction = direction;
    ShapeChanged();
}

namespace {
std::vector<PhysVec2> ToPhys(const std::vector<Vector2>& points) {
    std::vector<PhysVec2> out;
    out.reserve(points.size());
    for (Vector2 p : points) out.push_back(P(p));
    return out;
}
}  // namespace

void PolygonCollider2D::DeclareFields(FieldList& f) {
    Collider2D::DeclareFields(f);
    f.Add("points", &PolygonCollider2D::m_Points);
}
ColliderDef PolygonCollider2D::LocalShape() const { return ColliderDef::Polygon(ToPhys(m_Points), P(offset())); }
void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    m_Points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::DeclareFields(FieldList& f) {
    Collider2D::DeclareFields(f);
    f.Add("points", &EdgeCollider2D::m_Points);
}
ColliderDef EdgeCollider2D::LocalShape() const {
    // The chain is open: the last point isn't joined to the first.
    return ColliderDef::EdgeChain(ToPhys(m_Points), false, P(offset()));
}
void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    m_Points = std::move(points);
    ShapeChanged();
}

// ---------------------------------------------------------------------------------------------
// HingeJoint2D

void HingeJoint2D::DeclareFields(FieldList& f) {
    f.Add("connectedBody", &HingeJoint2D::m_ConnectedBody);
    f.Add("anchor", &HingeJoint2D::m_Anchor);
    f.Add("connectedAnchor", &HingeJoint2D::m_ConnectedAnchor);
    f.Add("autoConfigureConnectedAnchor", &HingeJoint2D::m_AutoConfigureConnectedAnchor);
    f.Add("enableCollision", &HingeJoint2D::m_EnableCollision);
    f.Add("autoConfigureReferenceAngle", &HingeJoint2D::m_AutoConfigureReferenceAngle);
    f.Add("referenceAngle", &HingeJoint2D::m_ReferenceAngle);
    f.Add("useLimits", &HingeJoint2D::m_UseLimits);
    f.AddAt<HingeJoint2D, float>("limits.min", [](HingeJoint2D& j) { return &j.m_Limits.min; });
    f.AddAt<HingeJoint2D, float>("limits.max", [](HingeJoint2D& j) { return &j.m_Limits.max; });
    f.Add("useMotor", &HingeJoint2D::m_UseMotor);
    f.AddAt<HingeJoint2D, float>("motor.motorSpeed", [](HingeJoint2D& j) { return &j.m_Motor.motorSpeed; });
    f.AddAt<HingeJoint2D, float>("motor.maxMotorTorque", [](HingeJoint2D& j) { return &j.m_Motor.maxMotorTorque; });
    f.Add("breakForce", &HingeJoint2D::m_BreakForce);
    f.Add("breakTorque", &HingeJoint2D::m_BreakTorque);
}

// Creates no joint yet, as the bodies may not exist at this moment. The joint is left to Refresh.
void HingeJoint2D::OnEnable() {
    PhysicsSystem& system = SystemOf(m_system);
    system.Add(this);
    system.MarkDirty();
}

void HingeJoint2D::OnDisable() {
    DestroyJoint();
    SystemOf(m_system).Remove(this);
}

Rigidbody2D* HingeJoint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void HingeJoint2D::DestroyJoint() {
    if (!m_joint) return;
    PhysicsHinge* j = m_joint;
    m_joint = nullptr;
    SystemOf(m_system).world().DestroyJoint(j);
}

// Brings the joint in line with the current bodies and can be called repeatedly: a joint that is
// active and still links the same two bodies is kept. Once m_broken is set it does nothing, so a
// broken hinge isn't rebuilt here.
void HingeJoint2D::Refresh() {
    if (m_broken) return;
    Rigidbody2D* own = attachedRigidbody();
    PhysicsBody* body = own ? own->body() : nullptr;
    Rigidbody2D* other = m_ConnectedBody.get();
    PhysicsBody* connected = other ? other->body() : nullptr;
    // No connected rigidbody means a hinge to the world, which is fine. One that is set but has no
    // body is not: `connected` is null in both cases, so testing it alone would pin the hinge to
    // the world by mistake.
    const bool ready = body && (!other || connected);
    if (m_joint && m_joint->IsActive() && m_jointBody == body && m_jointConnected == connected) return;
    // Runs before the readiness check, so a hinge that has lost a body also loses its old joint
    // and waits for a later call.
    DestroyJoint();
    if (!ready) return;
    HingeJointDef def;
    def.body = body;
    def.connectedBody = connected;
    def.anchor = P(m_Anchor);
    // Places the connected anchor where the own anchor is now, and writes it back to the field.
    // With unrotated bodies at (5, 2) and (5, 4), anchor (0, 1) lies at (5, 3) in the world, so
    // the connected anchor is (0, -1); without a connected body it is (5, 3) itself.
    if (m_AutoConfigureConnectedAnchor) {
        const PhysVec2 world = body->LocalToWorld(def.anchor);
        m_ConnectedAnchor = V(connected ? connected->WorldToLocal(world) : world);
    }
    def.connectedAnchor = P(m_ConnectedAnchor);
    def.enableCollision = m_EnableCollision;
    // In automatic mode the definition keeps its default reference angle, and m_ReferenceAngle is
    // ignored.
    if (!m_AutoConfigureReferenceAngle) def.referenceAngle = m_ReferenceAngle;
    def.useLimits = m_UseLimits;
    def.lowerAngle = m_Limits.min;
    def.upperAngle = m_Limits.max;
    def.useMotor = m_UseMotor;
    def.motorSpeed = m_Motor.motorSpeed;
    def.maxMotorTorque = m_Motor.maxMotorTorque;
    def.breakForce = Breaking(m_BreakForce);
    def.breakTorque = Breaking(m_BreakTorque);
    def.userData = this;
    m_joint = SystemOf(m_system).world().CreateHingeJoint(def);
    // Remembered so that the next Refresh notices when either rigidbody has a different body.
    m_jointBody = body;
    m_jointConnected = connected;
}

// For settings that are only read when the joint is built. The old joint must go, because Refresh
// would keep an active one with the same bodies. With no joint there is nothing to do: the next
// build reads the new fields.
void HingeJoint2D::Reconfigure() {
    if (!m_joint) return;
    DestroyJoint();
    SystemOf(m_system).MarkDirty();
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    m_ConnectedBody = body;
    Reconfigure();
}
void HingeJoint2D::SetAnchor(Vector2 anchor) {
    m_Anchor = anchor;
    Reconfigure();
}
void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
    m_ConnectedAnchor = anchor;
    // Automatic mode has to go off, or the next Refresh would overwrite the anchor just given.
    // SetReferenceAngle does the same with its own flag.
    m_AutoConfigureConnectedAnchor = false;
    Reconfigure();
}
void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    m_AutoConfigureConnectedAnchor = value;
    Reconfigure();
}
void HingeJoint2D::SetEnableCollision(bool value) {
    m_EnableCollision = value;
    Reconfigure();
}
void HingeJoint2D::SetReferenceAngle(float degrees) {
    m_ReferenceAngle = degrees;
    m_AutoConfigureReferenceAngle = false;
    Reconfigure();
}
void HingeJoint2D::SetAutoConfigureReferenceAngle(bool value) {
    m_AutoConfigureReferenceAngle = value;
    Reconfigure();
}
// Limits, motor and break values are passed to the live joint from here on, with no rebuild.
void HingeJoint2D::SetUseLimits(bool value) {
    m_UseLimits = value;
    if (m_joint) m_joint->SetUseLimits(value);
}
void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    m_Limits = limits;
    if (m_joint) m_joint->SetLimits(limits.min, limits.max);
}
void HingeJoint2D::SetUseMotor(bool value) {
    m_UseMotor = value;
    // The joint takes all three motor values together, so the stored speed and torque go along
    // with the switch.
    if (m_joint) m_joint->SetMotor(value, m_Motor.motorSpeed, m_Motor.maxMotorTorque);
}
void HingeJoint2D::SetMotor(JointMotor2D motor) {
    m_Motor = motor;
    if (m_joint) m_joint->SetMotor(m_UseMotor, motor.motorSpeed, motor.maxMotorTorque);
}
void HingeJoint2D::SetBreakForce(float force) {
    // The field keeps the caller's value; only the one handed to the joint is converted.
    m_BreakForce = force;
    if (m_joint) m_joint->SetBreakForce(Breaking(force));
}
void HingeJoint2D::SetBreakTorque(float torque) {
    m_BreakTorque = torque;
    if (m_joint) m_joint->SetBreakTorque(Breaking(torque));
}

// Angle and speed are read only from an active joint, while the reactions below just need one to
// exist. All four give zero otherwise.
float HingeJoint2D::jointAngle() const { return m_joint && m_joint->IsActive() ? m_joint->JointAngle() : 0.0f; }
float HingeJoint2D::jointSpeed() const { return m_joint && m_joint->IsActive() ? m_joint->JointSpeed() : 0.0f; }
Vector2 HingeJoint2D::reactionForce() const { return m_joint ? V(m_joint->ReactionForce()) : Vector2{}; }
float HingeJoint2D::reactionTorque() const { return m_joint ? m_joint->ReactionTorque() : 0.0f; }

}  // namespace engine
