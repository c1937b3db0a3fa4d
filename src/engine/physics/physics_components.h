// Physics on the object model: a Rigidbody2D drives (dynamic) or follows (kinematic, static) its
// object's Transform; colliders give the body its shapes; a HingeJoint2D pins a body to another
// or to the world. Contacts reach the components of both objects through OnCollisionEnter2D /
// OnCollisionExit2D (with a Collision2D) and OnTriggerEnter2D / OnTriggerExit2D (with the other
// Collider2D).
//
// A collider belongs to the nearest Rigidbody2D on its object or its ancestors; without one it is
// static (it gets a static body of its own at its object). Its shape is given in its object's
// local frame and follows that object's placement relative to the body, scale and mirroring
// included (a box or capsule keeps its axes only while the placement turns it by a multiple of
// 90 degrees; circles take the larger scale). Its layer is its object's layer.
//
// Everything lives in the current Engine's PhysicsSystem (physics_system.h), which syncs
// transforms before each step and each query and delivers the contact events after each step.
#pragma once

#include <cfloat>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_types.h"

namespace engine {

class FieldList;
class PhysicsBody;
class PhysicsCollider;
class PhysicsHinge;
class PhysicsSystem;
struct ColliderDef;
class Rigidbody2D;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// One touching point as the receiving collider sees it: normal() points from the other collider
// toward the receiver. collider() is the other side, otherCollider() the receiver's own.
class ContactPoint2D {
public:
    Vector2 point() const { return m_point; }
    Vector2 normal() const { return m_normal; }
    float separation() const { return m_separation; }
    Collider2D* collider() const { return m_collider.get(); }
    Collider2D* otherCollider() const { return m_otherCollider.get(); }
    Rigidbody2D* rigidbody() const { return m_rigidbody.get(); }

private:
    friend class PhysicsSystem;
    Vector2 m_point;
    Vector2 m_normal;
    float m_separation = 0.0f;
    Handle<Collider2D> m_collider;
    Handle<Collider2D> m_otherCollider;
    Handle<Rigidbody2D> m_rigidbody;
};

// A collision as the receiving object sees it. collider(), rigidbody(), gameObject() and
// transform() are the other side (null once destroyed); otherCollider() and otherRigidbody() the
// receiver's own. Exits carry no contacts. relativeVelocity() is the other body's velocity minus
// the receiver's, at the first touch.
class Collision2D {
public:
    Collider2D* collider() const { return m_collider.get(); }
    Collider2D* otherCollider() const { return m_otherCollider.get(); }
    Rigidbody2D* rigidbody() const { return m_rigidbody.get(); }
    Rigidbody2D* otherRigidbody() const { return m_otherRigidbody.get(); }
    GameObject* gameObject() const;
    Transform* transform() const;
    const std::vector<ContactPoint2D>& contacts() const { return m_contacts; }
    int contactCount() const { return static_cast<int>(m_contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return m_contacts.at(static_cast<std::size_t>(index)); }
    Vector2 relativeVelocity() const { return m_relativeVelocity; }

private:
    friend class PhysicsSystem;
    Handle<Collider2D> m_collider;
    Handle<Collider2D> m_otherCollider;
    Handle<Rigidbody2D> m_rigidbody;
    Handle<Rigidbody2D> m_otherRigidbody;
    std::vector<ContactPoint2D> m_contacts;
    Vector2 m_relativeVelocity;
};

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType() const { return m_BodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return m_BodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    // A body that is not simulated takes no part in contacts or queries.
    bool simulated() const { return m_Simulated; }
    void SetSimulated(bool simulated);
    float gravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    float mass() const { return m_Mass; }
    void SetMass(float mass);
    float drag() const { return m_LinearDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return m_FreezeRotation; }
    void SetFreezeRotation(bool freeze);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose (its Transform's while it has no body).
    Vector2 position() const;
    float rotation() const;

    // Forces act on dynamic bodies: Force during the next step, Impulse at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool IsAwake() const;
    void WakeUp();

    // The physics layer's body while the component is active (null otherwise).
    PhysicsBody* body() const { return m_body; }

    static void DeclareFields(FieldList& f);

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

private:
    friend class PhysicsSystem;
    void CreateBody();
    void DestroyBody();

    RigidbodyType2D m_BodyType = RigidbodyType2D::Dynamic;
    bool m_Simulated = true;
    float m_GravityScale = 1.0f;
    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_FreezeRotation = false;

    mutable PhysicsSystem* m_system = nullptr;
    PhysicsBody* m_body = nullptr;
    Vector2 m_velocity;          // kept while there is no body
    float m_angularVelocity = 0.0f;
};

class Collider2D : public Component {
public:
    Vector2 offset() const { return m_Offset; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    const PhysicsMaterial2D& sharedMaterial() const { return m_Material; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    // The body the collider belongs to, or null when it is static.
    Rigidbody2D* attachedRigidbody() const { return m_rigidbody.get(); }
    int layer() const;

    // World-space box around the shape (empty at the object while inactive).
    Rect bounds() const;
    bool OverlapPoint(Vector2 point) const;
    Vector2 ClosestPoint(Vector2 point) const;

    // The physics layer's collider while the component is active (null otherwise).
    PhysicsCollider* physicsCollider() const { return m_collider; }

    static void DeclareFields(FieldList& f);

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

protected:
    // The shape in the object's local frame, offset included.
    virtual ColliderDef LocalShape() const = 0;
    // Call after a geometry field changed.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;
    void Attach();
    void Detach();
    Transform::Affine PlacementInBody() const;
    // Rebuilds the shape when the object moved relative to its body; true when it did.
    bool RefreshPlacement();
    ColliderDef BodyShape(const Transform::Affine& placement) const;

    Vector2 m_Offset;
    bool m_IsTrigger = false;
    PhysicsMaterial2D m_Material;

    mutable PhysicsSystem* m_system = nullptr;
    PhysicsCollider* m_collider = nullptr;
    uint32_t m_colliderId = 0;
    PhysicsBody* m_staticBody = nullptr;  // own static body when no Rigidbody2D holds it
    Handle<Rigidbody2D> m_rigidbody;
    Transform::Affine m_placement;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return m_Size; }
    void SetSize(Vector2 size);
    static void DeclareFields(FieldList& f);

protected:
    ColliderDef LocalShape() const override;

private:
    Vector2 m_Size{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return m_Radius; }
    void SetRadius(float radius);
    static void DeclareFields(FieldList& f);

protected:
    ColliderDef LocalShape() const override;

private:
    float m_Radius = 0.5f;
};

// A box with round ends along `direction`: full width and height in `size`.
class CapsuleCollider2D : public Collider2D {
public:
    Vector2 size() const { return m_Size; }
    void SetSize(Vector2 size);
    CapsuleDirection2D direction() const { return m_Direction; }
    void SetDirection(CapsuleDirection2D direction);
    static void DeclareFields(FieldList& f);

protected:
    ColliderDef LocalShape() const override;

private:
    Vector2 m_Size{0.5f, 1.0f};
    CapsuleDirection2D m_Direction = CapsuleDirection2D::Vertical;
};

// A simple ring of points (either winding, concave allowed).
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return m_Points; }
    void SetPoints(std::vector<Vector2> points);
    static void DeclareFields(FieldList& f);

protected:
    ColliderDef LocalShape() const override;

private:
    std::vector<Vector2> m_Points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open chain of segments, solid from both sides (repeat the first point last to close it).
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return m_Points; }
    void SetPoints(std::vector<Vector2> points);
    static void DeclareFields(FieldList& f);

protected:
    ColliderDef LocalShape() const override;

private:
    std::vector<Vector2> m_Points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

struct JointAngleLimits2D {
    float min = 0.0f;  // degrees
    float max = 0.0f;
};
struct JointMotor2D {
    float motorSpeed = 0.0f;  // degrees per second
    float maxMotorTorque = 10000.0f;
};

// Pins the Rigidbody2D on its object to connectedBody (or to a world point when none). The joint
// is made at the first physics step or query after both bodies exist, and made again when one
// of them is re-created. Once the reaction force or torque of a step exceeds breakForce or
// breakTorque it breaks: broken() turns true, onJointBreak hears of it, and the bodies go free.
class HingeJoint2D : public Component {
public:
    Rigidbody2D* attachedRigidbody() const;
    Rigidbody2D* connectedBody() const { return m_ConnectedBody.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 anchor() const { return m_Anchor; }  // in the body's frame
    void SetAnchor(Vector2 anchor);
    // In the connected body's frame, or a world point without one. Filled in when the joint is
    // made while autoConfigureConnectedAnchor is set.
    Vector2 connectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(Vector2 anchor);
    bool autoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    bool enableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool value);
    bool useLimits() const { return m_UseLimits; }
    void SetUseLimits(bool value);
    JointAngleLimits2D limits() const { return m_Limits; }
    void SetLimits(JointAngleLimits2D limits);
    bool useMotor() const { return m_UseMotor; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return m_Motor; }
    void SetMotor(JointMotor2D motor);
    // FLT_MAX (the default) never breaks.
    float breakForce() const { return m_BreakForce; }
    void SetBreakForce(float force);
    float breakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque);

    // The angle at which the joint reads 0 (degrees): unless set, the bodies' relative angle
    // when the joint is made. SetReferenceAngle fixes it (0: limits are measured against the
    // plain difference of the two bodies' rotations, so limits can be written as absolute
    // bends); SetAutoConfigureReferenceAngle(true) goes back to the angle at creation.
    float referenceAngle() const { return m_ReferenceAngle; }
    void SetReferenceAngle(float degrees);
    bool autoConfigureReferenceAngle() const { return m_AutoConfigureReferenceAngle; }
    void SetAutoConfigureReferenceAngle(bool value);

    float jointAngle() const;  // degrees, from the reference angle
    float jointSpeed() const;
    Vector2 reactionForce() const;
    float reactionTorque() const;
    bool broken() const { return m_broken; }
    // Called once when the joint breaks.
    std::function<void(HingeJoint2D&)> onJointBreak;

    PhysicsHinge* physicsJoint() const { return m_joint; }

    static void DeclareFields(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    // Makes the joint when it is missing and both bodies exist (not after a break).
    void Refresh();
    void DestroyJoint();
    void Reconfigure();

    Handle<Rigidbody2D> m_ConnectedBody;
    Vector2 m_Anchor;
    Vector2 m_ConnectedAnchor;
    bool m_AutoConfigureConnectedAnchor = true;
    bool m_EnableCollision = false;
    bool m_AutoConfigureReferenceAngle = true;
    float m_ReferenceAngle = 0.0f;
    bool m_UseLimits = false;
    JointAngleLimits2D m_Limits;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    float m_BreakForce = FLT_MAX;
    float m_BreakTorque = FLT_MAX;

    mutable PhysicsSystem* m_system = nullptr;
    PhysicsHinge* m_joint = nullptr;
    PhysicsBody* m_jointBody = nullptr;       // the bodies the joint was made with
    PhysicsBody* m_jointConnected = nullptr;
    bool m_broken = false;
};

}  // namespace engine
