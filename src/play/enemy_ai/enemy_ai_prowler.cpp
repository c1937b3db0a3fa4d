/*
 * Walks an enemy back and forth without regard to the player. Action goes straight to the idle
 * hook, so no distance is checked, and each step sets the horizontal speed again from the current
 * facing.
 */
#include "play/enemy_ai/enemy_ai_prowler.h"

#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/enemy_action.h"

ENGINE_REGISTER_COMPONENT(EnemyAIProwler);

void EnemyAIProwler::Action(EnemyAction& enemy, float deltaTime) {
    if (enemy.IsDead()) return;
    OnIdleAction(enemy, deltaTime);
}

void EnemyAIProwler::OnIdleAction(EnemyAction& enemy, float /*deltaTime*/) { ActionProwler(enemy); }

void EnemyAIProwler::ActionProwler(EnemyAction& enemy) {
    CharaPhysics* phys = enemy.charaPhysics();
    engine::Rigidbody2D* rb = phys ? phys->physRigid2D() : nullptr;
    const float vy = rb ? rb->velocity().y : 0.0f;
    const float speed = enemy.moveSpeed();
    CharaAnimation* anim = enemy.charaAnim();
    // Turns where the floor ends or a wall begins. IsRight is read again afterwards, so the
    // velocity follows the new side in the same step.
    if (!IsHitCheckGround(enemy, CheckDistanceDefault) || IsHitCheckWall(enemy, CheckDistanceDefault)) {
        if (anim) anim->ChangeRight(!anim->IsRight());
    }
    if (anim) anim->ToWalk();
    const bool right = anim && anim->IsRight();
    if (rb) rb->SetVelocity({right ? speed : -speed, vy});
}
