/*
 * Carries a weapon's attack power to the first enemy that takes damage from it. Shot takes over
 * the power and the player at launch, so a later change to the weapon's power does not reach a
 * shot in flight; OnHit has that player roll the damage, applies it and reports it.
 */
#include "play/combat/player_shot.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "play/chara_health.h"
#include "play/combat/weapon.h"
#include "play/player_action.h"
#include "shell/app_res.h"
#include "shell/phys_layer.h"

ENGINE_REGISTER_COMPONENT(PlayerShot);

PlayerAction* PlayerShot::player() const { return m_Player.get(); }

void PlayerShot::Shot(Weapon& weapon, engine::Vector2 xy, engine::Vector2 vec, float spreadAngle) {
    m_Player = weapon.player();
    ShotBase::Shot(weapon.AttackPow, xy, vec, spreadAngle);
}

void PlayerShot::SetVanishAction() {
    ShowHitEffect();
    AttackPow = 0;
}

void PlayerShot::OnHit(engine::Collider2D& other) {
    if (AttackPow <= 0 || other.layer() == PhysLayer::AttackHit()) return;
    engine::Transform* parent = other.transform()->parent();
    CharaHealth* target = parent ? parent->gameObject()->GetComponent<CharaHealth>() : nullptr;
    if (!target || target->belong() != CharaHealth::Belong::EnemySide) return;
    PlayerAction* owner = player();
    // The rolls and life bonuses are the player's, so without one there is no hit.
    if (!owner) return;
    const engine::Vector3 point = ClosestPoint(other);
    DamageState state = DamageState::None;
    const int32_t damage = owner->RollWeaponDamage(AttackPow, *target, state);
    AppRes::Play(AppRes::Sound::Hit);
    const int32_t dealt = target->HitDamage(owner->LifeBuffDamage(damage));
    // A result of 0 leaves the power untouched, and the shot can hurt the next enemy it touches.
    if (dealt > 0) {
        owner->SetHitEventDamage(point, dealt, target->IsBoss, state);
        SetVanishAction();
    }
}
