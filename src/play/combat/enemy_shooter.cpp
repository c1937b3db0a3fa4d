/*
 * Stateless helpers that take an enemy shot from template to launch: find the muzzle, aim at the
 * player, create the shot, send it off. The caller chains them and must check NewShot for null
 * before calling Shoot.
 */
#include "play/combat/enemy_shooter.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "play/chara_animation.h"
#include "play/combat/enemy_shot.h"
#include "play/enemy_action.h"
#include "play/player_action.h"

// The offset is written for an enemy facing left, which is also assumed without an animation. At
// (3, 1) an offset of (-0.2, 0.1) gives (2.8, 1.1) facing left and (3.2, 1.1) facing right.
engine::Vector3 EnemyShooter::ShootPosition(EnemyAction& enemy, engine::Transform* shootPosition, engine::Vector2 offset) {
    engine::Vector3 p = shootPosition ? shootPosition->position() : enemy.transform()->position();
    const CharaAnimation* anim = enemy.charaAnim();
    const bool facingRight = anim && anim->IsRight();
    p.x += facingRight ? -offset.x : offset.x;
    p.y += offset.y;
    p.z = 0;
    return p;
}

// Returns a unit direction: from (1, 1) to a player at (4, 5) the difference (3, 4) has length 5
// and gives (0.6, 0.8). Without a player, or when both points coincide, it is (0, 0), which avoids
// dividing by zero.
engine::Vector2 EnemyShooter::AimAtPlayer(EnemyAction& enemy, engine::Vector3 from) {
    PlayerAction* player = enemy.player();
    if (!player) return {0, 0};
    const engine::Vector3 to = player->positionXY();
    const engine::Vector2 d{to.x - from.x, to.y - from.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1e-6f ? engine::Vector2{d.x / len, d.y / len} : engine::Vector2{0, 0};
}

EnemyShot* EnemyShooter::NewShot(engine::Component& owner, const std::string& shotBase) {
    if (shotBase.empty()) return nullptr;
    std::shared_ptr<const engine::Template> t = engine::Template::TryLoad(shotBase);
    if (!t) return nullptr;
    // Made a sibling of the owner, so the shot does not follow the owner's movement.
    engine::GameObject* g = engine::Instantiate(*t, owner.transform()->parent());
    EnemyShot* shot = g->GetComponent<EnemyShot>();
    if (!shot) {
        // A template without an EnemyShot must not leave its instance in the scene.
        engine::DestroyImmediate(g);
        return nullptr;
    }
    if (!g->activeSelf()) g->SetActive(true);
    g->transform()->SetLocalScale({1, 1, 1});
    return shot;
}

EnemyShot* EnemyShooter::Shoot(EnemyAction& enemy, EnemyShot& shot, engine::Vector3 muzzle, engine::Vector2 vec,
                               float spreadAngle) {
    shot.Shot(enemy.attackPow(), {muzzle.x, muzzle.y}, vec, spreadAngle);
    return &shot;
}
