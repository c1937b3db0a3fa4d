/*
 * Settles a touch by an enemy shot: the other collider must be on the CharaHit layer and its
 * parent must hold the PlayerAction, which then decides whether the hit counts.
 */
#include "play/combat/enemy_shot.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "play/player_action.h"
#include "shell/phys_layer.h"

ENGINE_REGISTER_COMPONENT(EnemyShot);
ENGINE_REGISTER_COMPONENT(EnemyShortShot);

void EnemyShot::OnHit(engine::Collider2D& other) {
    if (AttackPow <= 0) return;
    const int layer = other.layer();
    if (layer == PhysLayer::AttackHit() || layer != PhysLayer::CharaHit()) return;
    engine::Transform* parent = other.transform()->parent();
    PlayerAction* target = parent ? parent->gameObject()->GetComponent<PlayerAction>() : nullptr;
    if (!target) return;
    // A refused hit leaves AttackPow as it was, so the shot can still hurt on a later touch.
    if (target->HitDamage(AttackPow, ClosestPoint(other))) {
        ShowHitEffect();
        AttackPow = 0;
    }
}

void EnemyShortShot::OnEndLifeTime() {
    AttackPow = 0;
    if (engine::ParticleSystem* e = effect()) e->Stop();
    engine::Destroy(gameObject(), TimeDestroyAfterLife);
}
