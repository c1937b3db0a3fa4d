/*
 * Shared tools for enemy behaviours: ordering the attached actions, probing the ground layers
 * ahead, measuring the distance to the player and deciding when an attack may start. The probes
 * are stateless, while the attack gate works on a wait owned by its caller.
 */
#include "play/enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/combat/enemy_ai_attack.h"
#include "play/enemy_action.h"
#include "play/enemy_ai/ai_action.h"
#include "play/player_action.h"
#include "shell/phys_layer.h"

void EnemyAI::DeclareFields(engine::FieldList& f) {
    f.Add("m_DistanceToHunting", &EnemyAI::m_DistanceToHunting);
    f.Add("m_DistanceToIdle", &EnemyAI::m_DistanceToIdle);
    f.Add("m_EnemyAIAttack", &EnemyAI::m_EnemyAIAttack);
    f.Add("m_AIActions", &EnemyAI::m_AIActions);
}

void EnemyAI::InitAI(EnemyAction& enemy) {
    std::vector<AIAction*> found = gameObject()->GetComponents<AIAction>();
    if (!found.empty()) {
        // The sort is stable, so priorities 1, 3, 3 become 3, 3, 1 with the two equal ones in
        // component order. If no action is attached, the template's list stays.
        std::stable_sort(found.begin(), found.end(),
                         [](const AIAction* a, const AIAction* b) { return a->PriorityOrder() > b->PriorityOrder(); });
        m_AIActions.assign(found.begin(), found.end());
    }
    OnInit(enemy);
}

namespace {
bool OverlapsGround(engine::Vector2 centre) {
    return engine::Physics2D::OverlapBox(centre, EnemyAI::SizeHitCheck, 0.0f, PhysLayer::BitMaskGround()) != nullptr;
}
float Ahead(EnemyAction& enemy, float dist) {
    const CharaAnimation* anim = enemy.charaAnim();
    // Without an animation the enemy counts as facing left: at x 2 with dist 0.2 the box is
    // centred on 1.8.
    return anim && anim->IsRight() ? dist : -dist;
}
}  // namespace

bool EnemyAI::IsHitCheckGround(EnemyAction& enemy, float dist) {
    const engine::Vector3 p = enemy.positionXY();
    return OverlapsGround({p.x + Ahead(enemy, dist), p.y});
}

bool EnemyAI::IsHitCheckWall(EnemyAction& enemy, float dist) {
    const engine::Vector3 p = enemy.positionXY();
    CharaPhysics* phys = enemy.charaPhysics();
    const float half = phys ? phys->physCollideSize().y * 0.5f : 0.0f;
    return OverlapsGround({p.x + Ahead(enemy, dist), p.y + half});
}

float EnemyAI::DistanceToPlayer(EnemyAction& enemy) {
    PlayerAction* player = enemy.player();
    if (!player) return -1.0f;
    const engine::Vector3 a = enemy.positionXY();
    const engine::Vector3 b = player->positionXY();
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool EnemyAI::AttackGate(EnemyAction& enemy, float dist, float deltaTime, float& waitAttack) {
    EnemyAIAttack* attack = enemyAIAttack();
    if (!attack) return false;
    // A running attack returns before the countdown, so the wait only shrinks between attacks.
    if (attack->IsActionNow) return true;
    if (waitAttack > 0) waitAttack -= deltaTime;
    // With a wait of 0.05 and steps of 0.02, the third step brings it below 0 and goes on.
    if (waitAttack > 0) return false;
    waitAttack = 0;
    const float range = attack->DistanceAttackRange();
    // A range of 0 or less means no limit. Out of range the wait stays 0, so the attack starts on
    // the first step within range.
    if (range > 0 && dist > range) return false;
    waitAttack = attack->Action(enemy, deltaTime);
    return true;
}
