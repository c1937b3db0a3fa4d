#pragma once
// A character's body: the dynamic 2D body and capsule on its root object, the line checks at
// the feet, the head and the sides, the grounded flag with its friction materials, and the
// reports of ground changes and wall or rope contacts to the character's controller.
// The object's origin is at the character's feet.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_types.h"

class CharaPhysics : public engine::Component {
public:
    enum class TouchWall : int32_t { None = 0, Left = 1, Right = 2 };

    using OnChangeGrounded = std::function<void(bool)>;
    using OnTouchEnterWall = std::function<void(TouchWall, engine::Vector2, const engine::Collision2D&)>;
    using OnTouchExitWall = std::function<void()>;

    static constexpr float ModelSacle = 0.16f;
    static constexpr float CheckRangeLinecast = 0.016f;
    static constexpr float RateRangeGroundCheck = 0.6f;
    static constexpr int32_t GroundExitChecks = 5;
    static constexpr engine::Vector2 CheckTopFrom{0, 0}, CheckTopTo{0, CheckRangeLinecast};
    static constexpr engine::Vector2 CheckBottomFrom{0, 0}, CheckBottomTo{0, -CheckRangeLinecast};
    static constexpr engine::Vector2 CheckLeftFrom{0, 0}, CheckLeftTo{-CheckRangeLinecast, 0};
    static constexpr engine::Vector2 CheckRightFrom{0, 0}, CheckRightTo{CheckRangeLinecast, 0};

    // Template values: the three friction materials (friction, bounciness) and whether wall and
    // rope contacts are reported.
    engine::PhysicsMaterial2D m_Phys2DWalk{0.0f, 0.0f};
    engine::PhysicsMaterial2D m_Phys2DJump{0.0f, 0.0f};
    engine::PhysicsMaterial2D m_Phys2DHang{0.0f, 0.0f};
    bool m_UseHanging = true;

    static void DeclareFields(engine::FieldList& f);

    engine::CapsuleCollider2D* physCollider2D();
    engine::Rigidbody2D* physRigid2D();
    engine::Vector2 physCollideSize();

    bool IsPhysics();
    void IsPhysics(bool simulated);
    bool IsDynamic();
    void IsDynamic(bool dynamic);
    bool IsGrounded() const { return m_IsGrounded; }
    void IsGrounded(bool grounded);
    void ForceChangeGrounded(bool grounded) { IsGrounded(grounded); }
    TouchWall touchWallSide() const { return m_TouchWallSide; }
    // Which material is on the capsule now: 0 walk, 1 jump, 2 hang (-1 before the first change).
    int currentMaterial() const { return m_CurrentMaterial; }

    void Refresh();
    bool IsHitGround();
    bool IsHitOverhead();
    bool IsHitWall(TouchWall side);
    bool IsHitWall(bool isRight) { return IsHitWall(isRight ? TouchWall::Right : TouchWall::Left); }
    void SetGravityScale(float scale);
    void ResetGravityScale();
    bool CheckGrounded();
    void ChangePhysics(bool grounded);
    void ChangeSidePhysics(bool hanging);
    // Once per physics step, before the owner's movement.
    void PhysUpdate();

    // Assigning a handler replaces an equal one: assigning the same handler twice keeps one.
    // Handlers are identified by a key the caller gives (the owner's address is enough).
    void onChangeGrounded(const void* key, OnChangeGrounded handler);
    void onTouchEnterWall(const void* key, OnTouchEnterWall handler);
    void onTouchExitWall(const void* key, OnTouchExitWall handler);

    // The wall side of a contact: Left when the normal points right (the wall is at the left).
    TouchWall CheckTouchWallSide(const engine::Collision2D& collision, engine::Vector2& point);

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    int32_t needGroundCheck() const { return m_NeedGroundCheck; }
    float gravityScaleDef() const { return m_GravityScaleDef; }

private:
    template <class F>
    struct Slot {
        const void* key;
        F fn;
    };
    void RaiseGrounded(bool grounded);
    void SetMaterial(const engine::PhysicsMaterial2D& m, int which);

    std::vector<Slot<OnChangeGrounded>> m_OnChangeGrounded;
    TouchWall m_TouchWallSide = TouchWall::None;
    std::vector<Slot<OnTouchEnterWall>> m_OnTouchEnterWall;
    std::vector<Slot<OnTouchExitWall>> m_OnTouchExitWall;
    engine::Handle<engine::CapsuleCollider2D> m_PhysCollider2D;
    engine::Handle<engine::Rigidbody2D> m_PhysRigid2D;
    bool m_IsGrounded = false;
    float m_GravityScaleDef = 1.0f;
    bool IsNeedChangePhysics = false;
    int32_t m_NeedGroundCheck = 0;
    int m_CurrentMaterial = -1;
};
