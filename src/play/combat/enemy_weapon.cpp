/*
 * Turns an enemy's melee strike on and off and passes its touches to the player as damage.
 * PrepareAction must name the owner first, since touches without one are ignored; ToAttack then
 * sets the damage and opens the strike, which stays open until IsAttackNow(false). Physics reports
 * the touches in between to OnTriggerEnter2D.
 */
#include "play/combat/enemy_weapon.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_components.h"
#include "play/chara_health.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/phys_layer.h"

ENGINE_REGISTER_COMPONENT(EnemyWeapon);

void EnemyWeapon::DeclareFields(engine::FieldList& f) {
    f.Add("m_Trail", &EnemyWeapon::m_Trail);
    f.Add("m_TrailStartWidth", &EnemyWeapon::m_TrailStartWidth);
}

void EnemyWeapon::Start() {
    if (engine::TrailRenderer* t = trail()) t->SetStartWidth(m_TrailStartWidth);
    // A strike opened before Start would be closed here.
    IsAttackNow(false);
}

void EnemyWeapon::IsAttackNow(bool live) {
    m_IsAttackNow = live;
    if (engine::TrailRenderer* t = trail()) {
        t->SetEmitting(live);
        if (!live) t->Clear();
    }
    for (engine::Collider2D* c : GetComponents<engine::Collider2D>()) {
        if (!c->isTrigger()) continue;
        c->SetEnabled(live);
        // A resting body is not tested for new touches: wake it so that a player already in
        // reach is met at the next step.
        if (engine::Rigidbody2D* body = live ? c->attachedRigidbody() : nullptr) body->WakeUp();
    }
}

void EnemyWeapon::PrepareAction(EnemyAction& enemy) {
    enemyAction = &enemy;
    IsAttackNow(false);
}

void EnemyWeapon::ToAttack(int32_t attackPow) {
    // The damage is stored before the trigger opens, so no touch can use the last strike's value.
    AttackPow = attackPow;
    IsAttackNow(true);
}

void EnemyWeapon::OnTriggerEnter2D(engine::Collider2D& other) {
    EnemyAction* owner = enemyAction.get();
    if (!owner || !m_IsAttackNow || owner->IsDead() || !owner->charaHealth()) return;
    const int layer = other.layer();
    if (layer == PhysLayer::AttackHit() || layer != PhysLayer::CharaHit()) return;
    engine::Transform* parent = other.transform()->parent();
    PlayerAction* player = parent ? parent->gameObject()->GetComponent<PlayerAction>() : nullptr;
    if (!player) return;
    const engine::Vector3 w = transform()->position();
    const engine::Vector2 c = other.ClosestPoint({w.x, w.y});
    // A hit does not spend the strike: a player who leaves and comes back while it is live is
    // passed to HitDamage again.
    player->HitDamage(AttackPow, {c.x, c.y, 0});
}
