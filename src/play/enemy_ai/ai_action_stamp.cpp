/*
 * Makes the enemy jump once and ends the action on landing, not on a timer. Action launches the
 * jump and sets m_IsActionNow, which is all IsActive looks at; WatchLanding clears it. The active
 * time therefore has no influence on how long a stamp lasts.
 */
#include "play/enemy_ai/ai_action_stamp.h"

#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/combat/game_timer.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/physics2d_extensions.h"

ENGINE_REGISTER_COMPONENT(AIActionStamp);

void AIActionStamp::DeclareFields(engine::FieldList& f) {
    AIAction::DeclareFields(f);
    f.Add("m_VelocityJump", &AIActionStamp::m_VelocityJump);
}

void AIActionStamp::Refresh(EnemyAction& enemy) {
    AIAction::Refresh(enemy);
    m_IsActionNow = false;
}

bool AIActionStamp::IsMatchTrigger(EnemyAction& enemy) {
    if (!IsAlive(enemy)) return false;
    PlayerAction* player = enemy.player();
    return player && (player->IsHangRope() || player->IsHangWall());
}

bool AIActionStamp::Action(EnemyAction& enemy, float /*deltaTime*/) {
    if (!IsAlive(enemy)) return false;
    if (m_IsActionNow) return true;
    CharaPhysics* phys = enemy.charaPhysics();
    if (engine::Rigidbody2D* rb = phys ? phys->physRigid2D() : nullptr) {
        // Clearing the vertical speed first makes every jump equally strong: falling at -3 with a
        // jump of 5, the body leaves at 5 and not at 2.
        rb->SetVelocity({rb->velocity().x, 0});
        Physics2DExtensions::AddForce(rb, {0, m_VelocityJump}, ForceMode::VelocityChange);
    }
    PlayTrigger(enemy, CharaAnimation::TriggerJump);
    // Set before the return below, which reads it through IsActive.
    m_IsActionNow = true;
    StartRoutine(WatchLanding(&enemy, enemy.player()));
    return IsActive();
}

engine::Routine AIActionStamp::WatchLanding(engine::Handle<EnemyAction> enemy, engine::Handle<PlayerAction> player) {
    // Just after the jump the enemy may still count as grounded, which would end the stamp at
    // once.
    for (GameTimer t{TimeWatchLanding}; t.Running(); t.Tick()) co_await engine::NextFrame{};
    while (true) {
        EnemyAction* e = enemy.get();
        CharaPhysics* phys = e ? e->charaPhysics() : nullptr;
        // A vanished enemy or missing physics counts as landed, so the loop cannot wait forever.
        if (!phys || phys->IsGrounded()) {
            if (PlayerAction* p = player.get()) p->ForcePlayerHangLeave();
            break;
        }
        co_await engine::NextFrame{};
    }
    m_IsActionNow = false;
}
