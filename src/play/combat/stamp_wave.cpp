/*
 * Sends a wave from a start point to a target x and hurts the enemies it meets on the way. The
 * sign of the horizontal scale gives the direction and is read both in StartWave and in each
 * physics step, so it must be set before the start and left alone until the wave hides.
 */
#include "play/combat/stamp_wave.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "play/chara_health.h"
#include "play/player_action.h"
#include "shell/phys_layer.h"

ENGINE_REGISTER_COMPONENT(StampWave);

bool StampWave::IsVisible() const { return gameObject()->activeSelf(); }
void StampWave::IsVisible(bool visible) { gameObject()->SetActive(visible); }
PlayerAction* StampWave::player() const { return m_Player.get(); }
bool StampWave::IsMoveRight() const { return transform()->localScale().x < 0; }

engine::Rigidbody2D* StampWave::physRigid2D() {
    if (!m_PhysRigid2D) m_PhysRigid2D = GetComponent<engine::Rigidbody2D>();
    return m_PhysRigid2D.get();
}

void StampWave::StartWave(PlayerAction* playerAct, engine::Vector3 position, int32_t attack, float dist) {
    m_Player = playerAct;
    transform()->SetPosition({position.x, position.y + YOffset, transform()->position().z});
    // Speed in units a second: from x = 2 with dist 3 to the right, the target is 5 and the speed
    // 30, so the way takes 3 / 30 = 0.1 s.
    MoveScale = dist * 10.0f;
    m_TargetX = IsMoveRight() ? position.x + dist : position.x - dist;
    engine::Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({lp.x, lp.y, ZOffset});
    IsVisible(true);
    AttackPow = attack;
}

void StampWave::FixedUpdate() {
    const float x = transform()->position().x;
    engine::Rigidbody2D* rb = physRigid2D();
    if (IsMoveRight()) {
        // Tested once per step, so the wave may pass the target a little before it hides.
        if (x >= m_TargetX) IsVisible(false);
        else if (rb) rb->SetVelocity({MoveScale, 0});
    } else {
        if (x <= m_TargetX) IsVisible(false);
        else if (rb) rb->SetVelocity({-MoveScale, 0});
    }
}

void StampWave::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.layer() == PhysLayer::AttackHit()) return;
    PlayerAction* owner = player();
    if (!owner) return;
    engine::Transform* parent = other.transform()->parent();
    CharaHealth* health = parent ? parent->gameObject()->GetComponent<CharaHealth>() : nullptr;
    if (!health || health->belong() != CharaHealth::Belong::EnemySide) return;
    const int32_t dealt = health->HitDamage(AttackPow);
    // The power is not spent, so one wave can hurt several enemies; hits that deal nothing are not
    // reported.
    if (dealt > 0) {
        const engine::Vector3 wp = transform()->position();
        const engine::Vector2 c = other.ClosestPoint({wp.x, wp.y});
        owner->SetHitEventDamage({c.x, c.y, 0}, dealt, health->IsBoss, DamageState::None);
    }
}
