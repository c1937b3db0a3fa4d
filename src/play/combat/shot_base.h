#pragma once
// A straight-flying shot: launched from a point in a direction (with an optional random
// spread from the shared stream), it hits the first suitable character whose hit collider it
// touches and lives on harmlessly until its life time ends. A kinematic body is flown by the
// shot itself each physics step; a dynamic body is pushed once and left to the physics.
// The kinds differ in whom they hit (OnHit) and how they end (OnEndLifeTime).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/sprite_renderer.h"

class ShotBase : public engine::Component {
public:
    static constexpr float ShotSpeedDefault = 1.0f;
    static constexpr float LifeTimeDefault = 5.0f;
    static constexpr float ShotSpeedScale = 10.0f;

    float m_ShotSpeed = ShotSpeedDefault;
    float m_LifeTime = LifeTimeDefault;
    engine::Handle<engine::ParticleSystem> m_Effect;
    engine::Handle<engine::ParticleSystem> m_EffectHit;
    engine::Handle<engine::SpriteRenderer> m_ShotImage;
    int32_t AttackPow = 0;
    engine::Vector2 ShootVector{0, 0};

    static void DeclareFields(engine::FieldList& f);

    engine::Rigidbody2D* physRigid2D();
    float ShotSpeed() const { return m_ShotSpeed; }
    float Lifetime() const { return m_LifeTime; }
    engine::ParticleSystem* effect() const { return m_Effect.get(); }
    engine::ParticleSystem* effectHit() const { return m_EffectHit.get(); }
    engine::SpriteRenderer* shotImage() const { return m_ShotImage.get(); }

    // Launch from xy along vec, turned by a random angle in [-spreadAngle, spreadAngle].
    void Shot(int32_t attackPow, engine::Vector2 xy, engine::Vector2 vec, float spreadAngle);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    virtual void OnStart() {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnEndLifeTime();
    virtual void OnHit(engine::Collider2D& other) = 0;
    // Stops the flight effect and plays the hit effect.
    void ShowHitEffect();

    // The point of `other` closest to the shot.
    engine::Vector3 ClosestPoint(engine::Collider2D& other) const;

private:
    engine::Handle<engine::Rigidbody2D> m_PhysRigid2D;
    bool m_IsCheckRigid = false;
};
