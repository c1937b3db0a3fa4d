/*
 * Keeps track of whether a character stands on ground or touches a wall, and gives its capsule the
 * matching surface material. Collisions and short line casts update the grounded state; a change
 * marks the material as outdated, and PhysUpdate applies the new one. Handlers registered by key
 * hear of changes found in PhysUpdate or on a collision, while the direct setters and
 * CheckGrounded change the state silently. PhysUpdate therefore has to be called regularly for
 * materials and delayed ground checks to take effect.
 */
#include "play/chara_physics.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "shell/phys_layer.h"

ENGINE_REGISTER_COMPONENT(CharaPhysics);

using engine::Vector2;

// The material values sit inside nested structs, which a plain member pointer cannot reach, so
// each is exposed by a function that returns its address.
void CharaPhysics::DeclareFields(engine::FieldList& f) {
    f.AddAt<CharaPhysics, float>("m_Phys2DWalk.friction", [](CharaPhysics& c) { return &c.m_Phys2DWalk.friction; });
    f.AddAt<CharaPhysics, float>("m_Phys2DWalk.bounciness", [](CharaPhysics& c) { return &c.m_Phys2DWalk.bounciness; });
    f.AddAt<CharaPhysics, float>("m_Phys2DJump.friction", [](CharaPhysics& c) { return &c.m_Phys2DJump.friction; });
    f.AddAt<CharaPhysics, float>("m_Phys2DJump.bounciness", [](CharaPhysics& c) { return &c.m_Phys2DJump.bounciness; });
    f.AddAt<CharaPhysics, float>("m_Phys2DHang.friction", [](CharaPhysics& c) { return &c.m_Phys2DHang.friction; });
    f.AddAt<CharaPhysics, float>("m_Phys2DHang.bounciness", [](CharaPhysics& c) { return &c.m_Phys2DHang.bounciness; });
    f.Add("m_UseHanging", &CharaPhysics::m_UseHanging);
}

void CharaPhysics::Awake() {
    // Remembers the body's own gravity scale, the base for SetGravityScale and ResetGravityScale;
    // both need this to have run first.
    if (engine::Rigidbody2D* rb = physRigid2D()) m_GravityScaleDef = rb->gravityScale();
}

engine::CapsuleCollider2D* CharaPhysics::physCollider2D() {
    if (!m_PhysCollider2D) m_PhysCollider2D = GetComponent<engine::CapsuleCollider2D>();
    return m_PhysCollider2D.get();
}

engine::Rigidbody2D* CharaPhysics::physRigid2D() {
    if (!m_PhysRigid2D) m_PhysRigid2D = GetComponent<engine::Rigidbody2D>();
    return m_PhysRigid2D.get();
}

// Zero without a capsule, in which case the side lines of the ground and overhead checks fall
// together with the centre one.
Vector2 CharaPhysics::physCollideSize() {
    engine::CapsuleCollider2D* c = physCollider2D();
    return c ? c->size() : Vector2{};
}

bool CharaPhysics::IsPhysics() {
    engine::Rigidbody2D* rb = physRigid2D();
    return rb && rb->simulated();
}

// Switches the body's simulation and the capsule's solidity together: with physics off the capsule
// is a trigger.
void CharaPhysics::IsPhysics(bool simulated) {
    if (engine::Rigidbody2D* rb = physRigid2D()) rb->SetSimulated(simulated);
    if (engine::CapsuleCollider2D* c = physCollider2D()) c->SetIsTrigger(!simulated);
}

bool CharaPhysics::IsDynamic() {
    engine::Rigidbody2D* rb = physRigid2D();
    return rb && rb->bodyType() == engine::RigidbodyType2D::Dynamic;
}

// A kinematic body gets a trigger capsule. This and IsPhysics(bool) write the same trigger flag,
// so the later call decides it.
void CharaPhysics::IsDynamic(bool dynamic) {
    if (engine::Rigidbody2D* rb = physRigid2D())
        rb->SetBodyType(dynamic ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Kinematic);
    if (engine::CapsuleCollider2D* c = physCollider2D()) c->SetIsTrigger(!dynamic);
}

// Sets the state by hand without calling the handlers; the material follows at the next
// PhysUpdate.
void CharaPhysics::IsGrounded(bool grounded) {
    m_IsGrounded = grounded;
    IsNeedChangePhysics = true;
}

// Counts the character as airborne until a check finds ground again, and has the material applied
// anew even if the state was already false.
void CharaPhysics::Refresh() {
    m_IsGrounded = false;
    IsNeedChangePhysics = true;
}

// Three short lines straight down from the feet: at the centre, then at 0.6 of the half-width
// either side; the first that hits ends the check.
bool CharaPhysics::IsHitGround() {
    const engine::Vector3 p3 = transform()->position();
    const Vector2 p{p3.x, p3.y};
    const float w = physCollideSize().x * 0.5f * RateRangeGroundCheck;
    const int mask = PhysLayer::BitMaskGround();
    if (engine::Physics2D::Linecast(p + CheckBottomFrom, p + CheckBottomTo, mask)) return true;
    const Vector2 l{p.x - w, p.y}, r{p.x + w, p.y};
    if (engine::Physics2D::Linecast(l + CheckBottomFrom, l + CheckBottomTo, mask)) return true;
    return static_cast<bool>(engine::Physics2D::Linecast(r + CheckBottomFrom, r + CheckBottomTo, mask));
}

// The same pattern of three lines as IsHitGround, started one capsule height above the origin and
// tested against the ground layers, not the wall layers.
bool CharaPhysics::IsHitOverhead() {
    const engine::Vector3 p3 = transform()->position();
    const Vector2 size = physCollideSize();
    const Vector2 p{p3.x, p3.y + size.y};
    const float w = size.x * 0.5f * RateRangeGroundCheck;
    const int mask = PhysLayer::BitMaskGround();
    if (engine::Physics2D::Linecast(p + CheckTopFrom, p + CheckTopTo, mask)) return true;
    const Vector2 l{p.x - w, p.y}, r{p.x + w, p.y};
    if (engine::Physics2D::Linecast(l + CheckTopFrom, l + CheckTopTo, mask)) return true;
    return static_cast<bool>(engine::Physics2D::Linecast(r + CheckTopFrom, r + CheckTopTo, mask));
}

// From a full capsule width beside the centre (half a width beyond the capsule's edge), so a wall
// is seen before the capsule touches it.
bool CharaPhysics::IsHitWall(TouchWall side) {
    if (side == TouchWall::None) return false;
    const engine::Vector3 p3 = transform()->position();
    engine::CapsuleCollider2D* cap = physCollider2D();
    Vector2 offset = cap ? cap->offset() : Vector2{};
    const engine::Vector3 scale = transform()->lossyScale();
    // The scale carries its sign, so for a character mirrored along x the offset moves to the
    // other side: 0.2 at scale -1 becomes -0.2.
    offset.x *= scale.x;
    offset.y *= scale.y;
    const Vector2 c{p3.x + offset.x, p3.y + offset.y};
    // With a width of 0.8 and a centre at x = 5 the line is based at 5.8 for the right side or 4.2
    // for the left.
    const float W = physCollideSize().x;
    const int mask = PhysLayer::BitMaskWall();
    if (side == TouchWall::Right) {
        const Vector2 from{c.x + W, c.y};
        return static_cast<bool>(engine::Physics2D::Linecast(from + CheckRightFrom, from + CheckRightTo, mask));
    }
    const Vector2 from{c.x - W, c.y};
    return static_cast<bool>(engine::Physics2D::Linecast(from + CheckLeftFrom, from + CheckLeftTo, mask));
}

// The factor applies to the remembered base, not to the current value, so repeated calls do not
// build up: a base of 3 with factor 0.5 gives 1.5 each time.
void CharaPhysics::SetGravityScale(float scale) {
    if (engine::Rigidbody2D* rb = physRigid2D()) rb->SetGravityScale(m_GravityScaleDef * scale);
}

void CharaPhysics::ResetGravityScale() {
    if (engine::Rigidbody2D* rb = physRigid2D()) rb->SetGravityScale(m_GravityScaleDef);
}

// Returns whether the state changed, not whether there is ground. The handlers are not called, so
// the caller has to act on a true result.
bool CharaPhysics::CheckGrounded() {
    const bool hit = IsHitGround();
    if (hit == m_IsGrounded) return false;
    m_IsGrounded = hit;
    IsNeedChangePhysics = true;
    return true;
}

// The engine applies a new material to touching contacts at once, so the capsule need not be
// switched off and on (which would also end and restart its contacts).
void CharaPhysics::SetMaterial(const engine::PhysicsMaterial2D& m, int which) {
    // The number tells which material is on: 0 walk, 1 jump, 2 hang. It is recorded even if there
    // is no capsule to receive the material.
    m_CurrentMaterial = which;
    if (engine::CapsuleCollider2D* c = physCollider2D()) c->SetSharedMaterial(m);
}

void CharaPhysics::ChangePhysics(bool grounded) {
    if (grounded) SetMaterial(m_Phys2DWalk, 0);
    else SetMaterial(m_Phys2DJump, 1);
}

// Letting go of a wall leads to the jump material, not the walk one, as the character is then
// taken to be in the air.
void CharaPhysics::ChangeSidePhysics(bool hanging) {
    if (hanging) SetMaterial(m_Phys2DHang, 2);
    else SetMaterial(m_Phys2DJump, 1);
}

void CharaPhysics::PhysUpdate() {
    // Runs for a limited number of calls after a contact has ended, so the line casts are not made
    // on every update.
    if (m_NeedGroundCheck > 0) {
        --m_NeedGroundCheck;
        const bool hit = IsHitGround();
        if (hit != m_IsGrounded) {
            m_IsGrounded = hit;
            IsNeedChangePhysics = true;
            // Handlers run before the material is chosen, so one that calls IsGrounded(bool) still
            // affects the material set in this same call.
            RaiseGrounded(hit);
        }
    }
    if (IsNeedChangePhysics) {
        // Cleared first, so several changes since the last call lead to one material change, for
        // the latest state.
        IsNeedChangePhysics = false;
        ChangePhysics(m_IsGrounded);
    }
}

namespace {
// Keeps at most one handler per key: a new one replaces the old and moves to the end of the call
// order, and an empty one just removes it. Owners should unregister with the key they registered
// with.
template <class S, class F>
void Assign(std::vector<S>& slots, const void* key, F handler) {
    std::erase_if(slots, [&](const S& s) { return s.key == key; });
    if (handler) slots.push_back({key, std::move(handler)});
}
}  // namespace

void CharaPhysics::onChangeGrounded(const void* key, OnChangeGrounded handler) { Assign(m_OnChangeGrounded, key, std::move(handler)); }
void CharaPhysics::onTouchEnterWall(const void* key, OnTouchEnterWall handler) { Assign(m_OnTouchEnterWall, key, std::move(handler)); }
void CharaPhysics::onTouchExitWall(const void* key, OnTouchExitWall handler) { Assign(m_OnTouchExitWall, key, std::move(handler)); }

// Works on a copy of the list, so a handler removed during the round is still called this time and
// one added waits for the next change.
void CharaPhysics::RaiseGrounded(bool grounded) {
    const auto slots = m_OnChangeGrounded;  // a handler may reassign
    for (const auto& s : slots) s.fn(grounded);
}

// Gives the side of the character on which the wall lies. The normal is read as pointing from the
// wall to the character, so (1, 0) means a wall on the left. The first contact of the capsule with
// a nonzero normal decides alone; a purely vertical one such as (0, 1) gives None, though the
// point is filled in.
CharaPhysics::TouchWall CharaPhysics::CheckTouchWallSide(const engine::Collision2D& collision, Vector2& point) {
    point = {0, 0};
    engine::Collider2D* other = collision.collider();
    if (!other) return TouchWall::None;
    const int layer = other->layer();
    // A negative layer is refused before the shift, and the & 31 keeps the shift within the bits
    // of the mask.
    if (layer < 0 || (PhysLayer::BitMaskWall() & (1 << (layer & 31))) == 0) return TouchWall::None;
    engine::CapsuleCollider2D* own = physCollider2D();
    for (const engine::ContactPoint2D& c : collision.contacts()) {
        // Contacts made by another collider of the character say nothing about the capsule's
        // sides.
        if (c.otherCollider() != own) continue;
        const Vector2 n = c.normal();
        if (n.x == 0 && n.y == 0) continue;
        point = c.point();
        if (n.x > 0) return TouchWall::Left;
        if (n.x < 0) return TouchWall::Right;
        return TouchWall::None;
    }
    return TouchWall::None;
}

void CharaPhysics::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Only the capsule's own collisions count; a collision that names no own collider is let
    // through.
    if (collision.otherCollider() && collision.otherCollider() != physCollider2D()) return;
    // The ground is checked before the wall, so the wall handlers and the hanging test below work
    // with the current state.
    const bool hit = IsHitGround();
    if (hit != m_IsGrounded) {
        m_IsGrounded = hit;
        IsNeedChangePhysics = true;
        RaiseGrounded(hit);
    }
    Vector2 point;
    const TouchWall side = CheckTouchWallSide(collision, point);
    if (side == TouchWall::None) return;
    // Stored even when hanging is turned off; only the handlers and the hanging material depend on
    // m_UseHanging.
    m_TouchWallSide = side;
    if (!m_UseHanging) return;
    const auto slots = m_OnTouchEnterWall;
    for (const auto& s : slots) s.fn(side, point, collision);
    // Tested after the handlers, so one that sets the grounded state also decides whether the
    // hanging material goes on.
    if (!m_IsGrounded) ChangeSidePhysics(true);
}

void CharaPhysics::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (collision.otherCollider() && collision.otherCollider() != physCollider2D()) return;
    // Losing one contact does not prove the character left the ground, as it may stand on another
    // collider. So the state is not changed here; the next PhysUpdate calls look for ground, and
    // each further exit restarts the count.
    m_NeedGroundCheck = GroundExitChecks;
}
