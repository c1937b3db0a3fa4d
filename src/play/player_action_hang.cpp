// Wall and rope hanging of the player: catching on a wall or rope with the facing side while
// airborne, sliding, climbing, swinging round a rope, and jumping or dropping off.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/player_action.h"
#include "shell/app_input.h"
#include "shell/app_res.h"
#include "shell/follower_camera_2d.h"
#include "shell/phys_layer.h"
#include "shell/physics2d_extensions.h"
#include "shell/time_event.h"
#include "stage/rope_node.h"

using engine::Vector2;
using engine::Vector3;

// A hang starts only in the air and only when the touched side is the one the player faces. Ropes
// and walls have separate flags and cool times, so letting go of a rope does not delay catching a
// wall.
void PlayerAction::OnTouchEnterWall(CharaPhysics::TouchWall side, Vector2 /*point*/, const engine::Collision2D& collision) {
    CharaPhysics* phys = charaPhysics();
    if (!phys || phys->IsGrounded()) return;
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    const bool right = IsFacingRight();
    if (other->layer() == PhysLayer::Rope()) {
        RopeNode* node = other->GetComponent<RopeNode>();
        if (!node || m_IsHangRope || m_WaitHangRopeReady > 0) return;
        // Set before the hang starts because RopeStep finds its place on the rope from this node.
        m_RopeNode = node;
        if (side == CharaPhysics::TouchWall::Right && right) StartRopeHanging({1, 0});
        else if (side == CharaPhysics::TouchWall::Left && !right) StartRopeHanging({-1, 0});
        return;
    }
    if (m_IsHangWall || m_WaitHangReady > 0) return;
    if (side == CharaPhysics::TouchWall::Right && right) StartWallHanging({1, 0});
    else if (side == CharaPhysics::TouchWall::Left && !right) StartWallHanging({-1, 0});
}

void PlayerAction::OnTouchExitWall() { EndWallHanging(TimeHangReady); }

void PlayerAction::StartWallHanging(Vector2 dir) {
    m_FallSpeed = 0;
    m_VecWall = dir;
    m_MoveAction = MoveAction::Hang;
    Face(dir.x >= 0);
    charaAnim()->ToHang();
    // Catching hold refills the jumps to one more than the air jumps: with 1 air jump, 2 are left.
    m_RestJumps = m_MaxAirJumps + 1;
    SetLayer(PhysLayer::CharaFall());
    m_IsHangWall = true;
    PlaySideSmoke();
    RaiseChangeAction();
}

void PlayerAction::StartRopeHanging(Vector2 dir) {
    // Only one hang at a time: a rope caught while sliding down a wall takes over.
    if (m_IsHangWall) EndWallHanging(0);
    m_FallSpeed = 0;
    // Has to follow EndWallHanging, which zeroes this vector.
    m_VecWall = dir;
    m_MoveAction = MoveAction::Hang;
    Face(dir.x >= 0);
    charaAnim()->ToClimb();
    m_RestJumps = m_MaxAirJumps + 1;
    // RopeStep places the player by position, so the body must not be moved by gravity and forces
    // meanwhile; EndRopeHanging turns this back on.
    charaPhysics()->IsDynamic(false);
    SetLayer(PhysLayer::CharaRopeHang());
    m_IsHangRope = true;
    // A value left over from an earlier slide would make the first RopeStep swing the player round
    // the rope.
    m_IsRopeFallPrev = false;
    PlaySideSmoke();
    RaiseChangeAction();
}

void PlayerAction::WallStep(float /*dt*/) {
    // The hang has just been ended in this case, so nothing below may steer the body any more.
    if (CheckLeaveWall()) return;
    engine::Rigidbody2D* rb = body();
    CharaAnimation* anim = charaAnim();
    const int32_t facing = anim->isRight ? AppInput::ActionRight : AppInput::ActionLeft;
    const int32_t far = anim->isRight ? AppInput::ActionLeft : AppInput::ActionRight;
    if (AppInput::IsInputNow(far)) {
        Face(!anim->isRight);
        rb->SetVelocity(m_VecWall);
        // Points up and away from the wall: with the wall on the right, m_VecWall is (1, 0) and
        // the push is (-0.5, 1) times the jump speed. It must be worked out before EndWallHanging
        // clears the vector.
        const Vector2 push = (Vector2{0, 1} - m_VecWall * 0.5f) * m_VelocityJump;
        Physics2DExtensions::AddForce(rb, push, ForceMode::VelocityChange);
        StartJump(0);
        anim->ToJump();
        EndWallHanging(TimeHangReady);
        return;
    }
    const float scale = AppInput::IsInput(facing) ? ScaleHangDown : 1.0f;
    // The sideways part keeps pressing the player against the wall, so that contact holds while it
    // slides; holding the facing side scales the whole movement by ScaleHangDown.
    rb->SetVelocity((m_VecWall + VecDown) * scale);
    anim->ToHang();
}

// Serves walls and ropes alike. True means that the hang has been ended here, and the caller must
// stop its step.
bool PlayerAction::CheckLeaveWall() {
    if (charaPhysics()->IsHitWall(IsFacingRight())) return false;
    if (m_IsHangRope) EndRopeHanging(false, TimeHangRopeReady);
    else EndWallHanging(TimeHangReady);
    return true;
}

void PlayerAction::EndWallHanging(float coolTime) {
    StopSideSmoke();
    m_VecWall = {0, 0};
    // A time of 0, as passed when a rope takes over, lets the player catch a wall again at once.
    m_WaitHangReady = coolTime;
    m_IsHangWall = false;
}

void PlayerAction::EndRopeHanging(bool isJump, float coolTime) {
    charaPhysics()->IsDynamic(true);
    StopSideSmoke();
    m_VecWall = {0, 0};
    m_WaitHangRopeReady = coolTime;
    m_IsHangRope = false;
    m_IsRopeFallPrev = false;
    SetLayer(isJump ? PhysLayer::CharaRopeJump() : PhysLayer::CharaWalk());
    // A timer still running from the last rope would otherwise clear the new cool time too early.
    if (m_CoroutineRopeReady) StopRoutine(m_CoroutineRopeReady);
    m_CoroutineRopeReady = StartRoutine(TimeEvent::DelayAction(coolTime, [this, isJump] {
        m_WaitHangRopeReady = 0;
        // The rope-jump layer lasts until the cool time ends; a player that has landed or
        // caught something meanwhile keeps the layer it has now.
        if (isJump && layer() == PhysLayer::CharaRopeJump()) SetLayer(PhysLayer::CharaJump());
    }));
}

void PlayerAction::ForcePlayerHangLeave() {
    // The rope case ends as a jump, so the player passes through ropes for the full second. The
    // sound and the camera shake come even if there was no hang to end.
    if (m_IsHangRope) EndRopeHanging(true, 1.0f);
    else if (m_IsHangWall) EndWallHanging(1.0f);
    AppRes::Play(AppRes::Sound::Hit);
    if (FollowerCamera2D* cam = m_followerCamera2D.get()) cam->Shake();
}

void PlayerAction::RopeStep(float /*dt*/) {
    engine::Rigidbody2D* rb = body();
    CharaAnimation* anim = charaAnim();
    CharaPhysics* phys = charaPhysics();
    const int32_t far = anim->isRight ? AppInput::ActionLeft : AppInput::ActionRight;
    // 1. A tap on the far side jumps off, straight up (vecWall is cleared first).
    if (AppInput::IsInputNow(far)) {
        EndRopeHanging(true, TimeHangRopeReady);
        Face(!anim->isRight);
        rb->SetVelocity(m_VecWall);
        const Vector2 push = (Vector2{0, 1} - m_VecWall * 0.5f) * m_VelocityJump;
        Physics2DExtensions::AddForce(rb, push, ForceMode::VelocityChange);
        StartJump(0);
        // Off a rope the player keeps passing through ropes until the rope cool time ends.
        SetLayer(PhysLayer::CharaRopeJump());
        anim->ToJump();
        return;
    }
    // The position is set directly below, so any speed left would add to it.
    rb->SetVelocity({0, 0});
    RopeNode* node = m_RopeNode.get();
    if (!node) {
        // The rope went away under the player: let go.
        EndRopeHanging(false, TimeHangRopeReady);
        return;
    }
    const float w = phys->physCollideSize().x;
    Vector3 pos = transform()->position();
    float y = pos.y;
    const int32_t facing = anim->isRight ? AppInput::ActionRight : AppInput::ActionLeft;
    const bool held = AppInput::IsInput(facing);
    // 3. Let go after sliding: swing round to the rope's other side.
    if (!held && m_IsRopeFallPrev) {
        // Turning has to come before hx is worked out, as the facing picks the side of the rope.
        Face(!anim->isRight);
        RaiseChangeAction();
    }
    const Vector3 n = node->transform()->position();
    // The player hangs 0.6 of its width from the rope, on the side behind its face: with a width
    // of 0.5 and facing right, 0.3 to the left of the node.
    const float hx = anim->isRight ? n.x - 0.6f * w : n.x + 0.6f * w;
    // The sideways part is fixed at 0.6 w, so the distance stays below w while the height differs
    // by less than 0.8 w.
    const float dist = std::hypot(n.x - hx, n.y - y);
    if (held) {
        if (!m_IsRopeFallPrev) PlaySideSmoke();
        // Slides on while near the node or above it. Further below, the next node takes over
        // without moving in this step, and at the rope's end the hang lasts only as long as the
        // contact does.
        if (dist < w || y > n.y) {
            y -= RopeSlideStep;
        } else if (RopeNode* next = node->nextNode()) {
            m_RopeNode = next;
        } else if (CheckLeaveWall()) {
            return;
        }
    } else {
        StopSideSmoke();
        // Without input the player climbs, unless this is the top node or something blocks it
        // overhead; then it hangs still at its present height.
        if (node->prevNode() && !phys->IsHitOverhead()) {
            if (dist < w || y < n.y) y += RopeClimbStep;
            else m_RopeNode = node->prevNode();
            anim->ToClimb();
            transform()->SetPosition({hx, y, pos.z});
            m_IsRopeFallPrev = false;
            return;
        }
    }
    anim->ToHang();
    transform()->SetPosition({hx, y, pos.z});
    m_IsRopeFallPrev = held;
}
