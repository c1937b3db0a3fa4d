#pragma once
// An enemy's melee hitbox: a trigger collider (on "AttackHit", under the enemy's model) that hurts
// the player while its strike is live. The trail and the trigger are switched on exactly while
// the strike is live, so a player already standing in the weapon's reach when the strike starts
// is met as a new contact; touches during the wind-up and the recovery do nothing.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/scene_render/trail_renderer.h"

class EnemyAction;
namespace engine {
class Collider2D;
}

class EnemyWeapon : public engine::Component {
public:
    static constexpr float TrailStartWidthDefault = 1.0f;

    // Template values.
    engine::Handle<engine::TrailRenderer> m_Trail;
    float m_TrailStartWidth = TrailStartWidthDefault;

    engine::Handle<EnemyAction> enemyAction;  // the owner
    int32_t AttackPow = 0;                    // damage of the current strike

    static void DeclareFields(engine::FieldList& f);

    bool IsAttackNow() const { return m_IsAttackNow; }
    void IsAttackNow(bool live);
    engine::TrailRenderer* trail() const { return m_Trail.get(); }

    // Owner set, not live.
    void PrepareAction(EnemyAction& enemy);
    void ToAttack(int32_t attackPow);
    void ToIdle() { IsAttackNow(false); }

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool m_IsAttackNow = false;
};
