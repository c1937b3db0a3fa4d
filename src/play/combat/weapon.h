#pragma once
// A companion weapon: a separate object beside the player that follows it at a fixed offset,
// waits out its cool time, looks for a living enemy within its range around the player and
// attacks it. A plain weapon and a spear dash at the target and hit it with their own trigger
// collider; a rod stays with the player and fires one player shot per attack. Every hit rolls
// the player's instant-kill and critical chances.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"
#include "engine/scene_render/trail_renderer.h"

class PlayerAction;
class EnemyAction;
class PlayerShot;
class WeaponAnimation;

class Weapon : public engine::Component {
public:
    enum class WeaponType : int32_t { Default = 0, Spear = 1, Rod = 2 };

    static constexpr float CriticalRate = 1.5f;
    static constexpr const char* WeaponPath = "Prefabs/Weapons/";
    static constexpr float RangeScale = 100.0f;
    static constexpr float RangeUnit = 0.0075f;
    static constexpr float CoolTimeUnit = 0.1f;
    static constexpr float CoolTimeExtraScale = 1.5f;
    static constexpr float ChaseMoveScale = 10.0f;
    static constexpr float AttackMoveScale = 10.0f;
    static constexpr float ZOffsetFront = 0.5f;
    static constexpr float ZOffsetBack = -0.5f;
    static constexpr float ZOffsetAttack = -1.5f;
    static constexpr engine::Vector3 ForwardPosition{-0.2f, 0.3f, 0};
    static constexpr engine::Vector3 BackPosition{0.2f, 0.3f, 0};
    static constexpr engine::Vector3 ForwardExPosition{-0.35f, 0.35f, 0};
    static constexpr engine::Vector3 BackExPosition{0.35f, 0.35f, 0};

    // Template values.
    WeaponType m_WeaponType = WeaponType::Default;
    engine::Handle<engine::TrailRenderer> m_TrailRenderer;
    float m_TrailStartWidth = 1.0f;
    float m_TimeAttackEnd = 1.0f;
    std::string m_PlayerShotBase;  // resource path of the rod's shot template
    engine::Vector2 m_ShootOffset{0, 0};

    // Numbers.
    int32_t AttackPow = 0;
    float AttackSpeed = 1.0f;
    float AttackRange = 1.0f;
    int32_t AttackCombo = 1;

    static void DeclareFields(engine::FieldList& f);

    // A new, unmounted instance of "Prefabs/Weapons/<assetName>"; throws when there is no such
    // template or it carries no Weapon.
    static Weapon* LoadFromAsset(const std::string& assetName);

    void SetWeaponInfo(PlayerAction* player, bool isForwardEquip, bool isExtra);
    void SetStatus(float range, int32_t attack, float speed, int32_t combo);

    bool IsVisible() const;
    void IsVisible(bool visible);
    WeaponType weaponType() const { return m_WeaponType; }
    engine::TrailRenderer* trailRenderer() const { return m_TrailRenderer.get(); }
    const std::string& playerShotBase() const { return m_PlayerShotBase; }
    engine::Vector2 ShootOffset() const { return m_ShootOffset; }
    engine::Rigidbody2D* physRigid2D();
    WeaponAnimation* weaponAnim();
    engine::Vector3 positionXY() const;
    bool IsAttack() const { return m_IsAttack; }
    void IsAttack(bool attack);
    bool IsForward() const { return m_IsForward; }
    bool IsExtra() const { return m_IsExtra; }
    PlayerAction* player() const;
    float CoolTime() const { return AttackSpeed * CoolTimeUnit * (m_IsExtra ? CoolTimeExtraScale : 1.0f); }
    EnemyAction* targetEnemy() const;
    bool IsRight() const;
    void ChangeRight(bool isDirRight);
    int32_t comboRest() const { return m_ComboRest; }
    float waitAction() const { return m_WaitAction; }

    // Fires one shot of the given template toward `direction`; returns it (null without one).
    PlayerShot* NewShoot(const std::string& shotBase, engine::Vector2 direction);
    PlayerShot* Shoot(PlayerShot& shot, engine::Vector2 direction);

    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void MoveStep(float dt);
    void AttackStep();
    void Follow();
    EnemyAction* Search();
    void EndAttack();

    engine::Handle<engine::Rigidbody2D> m_PhysRigid2D;
    engine::Handle<WeaponAnimation> m_WeaponAnimator;
    bool IsCheckWeaponAnimator = false;
    bool m_IsAttack = false;
    int32_t m_ComboRest = 0;
    bool m_IsForward = true;
    bool m_IsExtra = false;
    engine::Handle<PlayerAction> m_Player;
    float m_WaitAction = 0;
    engine::Handle<EnemyAction> m_TargetEnemy;
    engine::RoutineHandle m_AttackEnd;
};
