/*
 * Moves the player character one fixed step at a time and keeps its ground, air and idle state.
 * FixedUpdate refreshes the physics contacts, checks for falling, reads the touch input and then
 * runs one of the remote, rope, wall, air or ground steps. Those steps share the remaining jumps,
 * several countdown timers and the object's physics layer, which also records whether the player
 * walks, jumps or falls. Contact callbacks registered in Awake feed landings back through
 * OnChangeGrounded, which restores the jumps. SetEnterGate prepares the same player object for
 * another stage by ending hangs and resetting this state.
 */
#include "play/player_action.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "engine/scene_render/camera_component.h"
#include "play/chara_animation.h"
#include "play/chara_health.h"
#include "play/player_play_link.h"
#include "play/combat/stamp_wave.h"
#include "shell/app_input.h"
#include "shell/app_res.h"
#include "shell/camera_manager.h"
#include "shell/follower_camera_2d.h"
#include "shell/phys_layer.h"
#include "shell/physics2d_extensions.h"
#include "shell/time_event.h"
#include "shell/xo_random.h"
#include "stage/rope_node.h"

ENGINE_REGISTER_COMPONENT(PlayerAction);

using engine::Vector2;
using engine::Vector3;

namespace {
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

// The base fields are declared first. Each string is given separately from its member, so renaming
// a member leaves the declared name unchanged until the string is edited too.
void PlayerAction::DeclareFields(engine::FieldList& f) {
    CharaCore::DeclareFields(f);
    f.Add("m_followerCamera2D", &PlayerAction::m_followerCamera2D);
    f.Add("PlayerAttackPercent", &PlayerAction::PlayerAttackPercent);
    f.Add("m_SmokeGround", &PlayerAction::m_SmokeGround);
    f.Add("m_SmokeSide", &PlayerAction::m_SmokeSide);
    f.Add("m_VelocityWalkMove", &PlayerAction::m_VelocityWalkMove);
    f.Add("m_VelocityAirMove", &PlayerAction::m_VelocityAirMove);
    f.Add("m_VelocityJump", &PlayerAction::m_VelocityJump);
    f.Add("m_JumpExtendScale", &PlayerAction::m_JumpExtendScale);
    f.Add("m_MaxAirJumps", &PlayerAction::m_MaxAirJumps);
    f.Add("m_VelocityDive", &PlayerAction::m_VelocityDive);
    f.Add("RollingTimeScale", &PlayerAction::RollingTimeScale);
    f.Add("MoveSpeedRate", &PlayerAction::MoveSpeedRate);
    f.Add("m_WaveL", &PlayerAction::m_WaveL);
    f.Add("m_WaveR", &PlayerAction::m_WaveR);
}

FollowerCamera2D* PlayerAction::followerCamera3D() const { return m_followerCamera2D.get(); }
RopeNode* PlayerAction::ropeNode() const { return m_RopeNode.get(); }

// Without an animation component this reports left, so false alone does not prove that the player
// faces left.
bool PlayerAction::IsFacingRight() {
    CharaAnimation* anim = charaAnim();
    return anim && anim->isRight;
}

void PlayerAction::SetTouchCamera(engine::CameraComponent* camera) { m_TouchCamera = camera; }

// Null when the physics component is absent. FixedUpdate tests this before it runs a step, which
// is why the step methods use the body unchecked.
engine::Rigidbody2D* PlayerAction::body() {
    CharaPhysics* phys = charaPhysics();
    return phys ? phys->physRigid2D() : nullptr;
}

void PlayerAction::Face(bool right) {
    if (CharaAnimation* anim = charaAnim()) anim->ChangeRight(right);
}

// A negative layer is ignored, and setting the current layer again does nothing.
void PlayerAction::SetLayer(int layer) {
    if (layer >= 0 && gameObject()->layer() != layer) gameObject()->SetLayer(layer);
}
int PlayerAction::layer() const { return gameObject()->layer(); }

// Subscribers receive the player itself and read its state from there, so callers raise this after
// they have changed the state.
void PlayerAction::RaiseChangeAction() { m_SubjectChangeAction.OnNext(this); }

// ---------------------------------------------------------------------------------------------
// Life cycle

void PlayerAction::Awake() {
    // The callbacks capture this object and are registered with it as their owner. OnDestroy
    // replaces each of them with null, so a callback added here needs its counterpart there.
    if (CharaPhysics* phys = charaPhysics()) {
        phys->onChangeGrounded(this, [this](bool g) { OnChangeGrounded(g); });
        phys->onTouchEnterWall(this, [this](CharaPhysics::TouchWall side, Vector2 point, const engine::Collision2D& c) {
            OnTouchEnterWall(side, point, c);
        });
        phys->onTouchExitWall(this, [this] { OnTouchExitWall(); });
    }
    // The count holds one ground jump plus the air jumps: with m_MaxAirJumps at 1 it starts at 2.
    // A count above m_MaxAirJumps therefore means the ground jump is still unspent, which
    // CheckFall and AirJump rely on.
    m_RestJumps = m_MaxAirJumps + 1;
    AwakeCombat();
}

void PlayerAction::Start() {
    // A repeated call is ignored, so it cannot reset a player already in motion.
    if (m_Started) return;
    m_Started = true;
    Face(true);
    RefreshState();
    RaiseChangeAction();
}

void PlayerAction::OnDestroy() {
    if (CharaPhysics* phys = charaPhysics()) {
        phys->onChangeGrounded(this, nullptr);
        phys->onTouchEnterWall(this, nullptr);
        phys->onTouchExitWall(this, nullptr);
    }
    m_SubjectChangeAction.OnCompleted();
    OnDestroyCombat();
}

// Clears effects, health, layer, physics contacts and hang timers. The remaining jumps, the move
// action and the hang flags are not touched here, which is why SetEnterGate ends hangs itself
// beforehand.
void PlayerAction::RefreshState() {
    StopGroundSmoke();
    StopSideSmoke();
    if (CharaAnimation* anim = charaAnim())
        if (engine::Animator* a = anim->charaAnimator()) a->SetUpdateMode(engine::Animator::UpdateMode::Normal);
    if (CharaHealth* health = charaHealth()) health->Refresh();
    SetLayer(PhysLayer::CharaWalk());
    if (CharaPhysics* phys = charaPhysics()) phys->Refresh();
    if (m_PlayLink) m_PlayLink->HideStampWaves(*this);
    RunningDistance = 0;
    // Distance is measured from where the player stands now. Moving the player after this call,
    // before a landing sets the point again, would count the displacement as running.
    m_PrevRuningPosision = positionXY();
    m_WaitHangReady = 0;
    m_WaitHangRopeReady = 0;
    m_WaitFallJumpable = 0;
}

// Switches FixedUpdate to RemoteStep, which outranks hanging, air and ground movement. The player
// walks to the given x and, once settled there, faces the given direction.
void PlayerAction::SetRemoteMove(float posTargetX, bool stopDirRight) {
    TargetPositonX = posTargetX;
    IsTargetDirRight = stopDirRight;
    IsRemoteAction = true;
}

// Readies the player for a stage: hangs end, speed drops to zero, the state is refreshed and a
// period of invulnerability begins.
void PlayerAction::SetEnterGate() {
    // A hang belongs to the stage it was caught on: end it before the new stage starts, so the
    // player never climbs a node of a destroyed rope or presses against a wall that is gone.
    if (m_IsHangRope) EndRopeHanging(false, 0);
    if (m_IsHangWall) EndWallHanging(0);
    m_RopeNode.reset();
    // A rope timer left over from the last stage must not fire in the new one.
    if (m_CoroutineRopeReady) StopRoutine(m_CoroutineRopeReady);
    m_CoroutineRopeReady = {};
    gameObject()->SetActive(true);
    if (engine::Rigidbody2D* rb = body()) rb->SetVelocity({0, 0});
    RefreshState();
    if (FollowerCamera2D* cam = m_followerCamera2D.get()) cam->ForceAdjust();
    IsUnbeatable = true;
    // The earlier timer is stopped first. Otherwise, entering a second stage before it ran out
    // would let the old timer end the new protection early.
    if (m_CoroutineUnbeatable) StopRoutine(m_CoroutineUnbeatable);
    m_CoroutineUnbeatable = StartRoutine(TimeEvent::DelayAction(TimeUnbeatable, [this] { IsUnbeatable = false; }));
    if (m_PlayLink) m_PlayLink->EnterGate(*this);
}

// ---------------------------------------------------------------------------------------------
// The per-step update

void PlayerAction::ReadTouch() {
    // The camera set through SetTouchCamera wins, and the manager's UI camera is only the
    // fallback. With neither present, the input check receives null.
    engine::CameraComponent* cam = m_TouchCamera.get();
    if (!cam && CameraManager::ExistInstance()) cam = CameraManager::Instance()->uiCamera();
    AppInput::Check(cam);
}

void PlayerAction::FixedUpdate() {
    if (IsPause) return;
    CharaPhysics* phys = charaPhysics();
    engine::Rigidbody2D* rb = body();
    if (!phys || !rb || !charaAnim()) return;
    // Contacts are refreshed before anything reads them, because CheckFall and the choice of step
    // below depend on the grounded state.
    phys->PhysUpdate();
    const float dt = engine::Time::fixedDeltaTime();
    CheckFall(dt);
    if (m_WaitHangReady > 0) m_WaitHangReady = std::max(0.0f, m_WaitHangReady - dt);
    // Clamping at exactly zero matters: OnChangeGrounded compares this timer with 0 before it
    // starts a new ledge grace.
    if (m_WaitFallJumpable > 0) m_WaitFallJumpable = std::max(0.0f, m_WaitFallJumpable - dt);
    ReadTouch();
    if (IsRemoteAction) {
        RemoteStep(dt);
    } else if (m_IsHangRope) {
        RopeStep(dt);
    } else if (m_IsHangWall) {
        WallStep(dt);
    } else if (!phys->IsGrounded()) {
        AirStep(dt);
    } else {
        GroundStep(dt);
        // Asked again because GroundStep may just have started a jump. Only grounded movement adds
        // distance, and a landing resets the reference point: walking 3 units, jumping across 4
        // and walking 2 more gives 5.
        if (phys->IsGrounded()) {
            const Vector3 p = positionXY();
            const Vector3 d = p - m_PrevRuningPosision;
            RunningDistance += std::sqrt(d.x * d.x + d.y * d.y);
            m_PrevRuningPosision = p;
        }
    }
}

// Turns a jump into a fall. While the jump layer is set, each step without a gain in height uses
// up m_WaitCheckFall, and at zero the layer becomes the fall layer. Level movement counts as not
// rising, so the timer also runs during a turn roll on flat ground.
void PlayerAction::CheckFall(float dt) {
    const float y = transform()->position().y;
    if (layer() == PhysLayer::CharaJump() && !(m_PrevPositionY < y)) {
        m_WaitCheckFall -= dt;
        if (m_WaitCheckFall <= 0) {
            SetLayer(PhysLayer::CharaFall());
            m_PrevPositionY = y;
            return;
        }
    }
    m_PrevPositionY = y;
    CharaPhysics* phys = charaPhysics();
    // Repeats the landing when the player stands on ground although a jump is still marked as
    // spent. Without it, a landing that OnChangeGrounded turned down because the player was still
    // rising would never restore the jumps.
    if (m_RestJumps <= m_MaxAirJumps && phys->IsGrounded() && phys->IsHitGround()) OnChangeGrounded(true);
}

// Handles one grounded step. A tap on the side faced jumps, while a tap on the other side starts a
// drift that ends in a turn. The numbered parts depend on their order: timers may change the
// action, the action decides the speed, and the jump comes last, once the facing is final.
void PlayerAction::GroundStep(float dt) {
    engine::Rigidbody2D* rb = body();
    CharaAnimation* anim = charaAnim();
    CharaPhysics* phys = charaPhysics();
    const Vector2 v = rb->velocity();
    float vx = v.x;
    const float vy = v.y;
    bool turned = false;
    bool rolled = false;

    // 1. The end of a timed action.
    if (m_WaitMoveAction > 0) {
        m_WaitMoveAction = std::max(0.0f, m_WaitMoveAction - dt);
        if (m_WaitMoveAction == 0) {
            // A drift ends by completing the turn it announced, or by standing still when the
            // player is idle. Other timed actions simply return to walking.
            if (m_MoveAction != MoveAction::Drift) {
                m_MoveAction = MoveAction::Walk;
                SetLayer(PhysLayer::CharaWalk());
            } else if (m_IsIdle) {
                StartIdle();
            } else {
                Face(!anim->isRight);
                vx = -vx;
                m_MoveAction = MoveAction::Walk;
                SetLayer(PhysLayer::CharaWalk());
            }
            RaiseChangeAction();
        }
    }
    // 2. The roll window: a tap back on the side faced when the drift started.
    if (m_WaitRollable > 0) {
        m_WaitRollable -= dt;
        const int32_t side = m_IsDriftRight ? AppInput::ActionRight : AppInput::ActionLeft;
        if (AppInput::IsInputNow(side)) {
            // Once the drift is over the player has already turned round, so the roll must first
            // turn it back. During the drift the facing is left as it is. In both cases the step
            // counts as rolled, so part 4 cannot overwrite the speed and part 6 cannot jump.
            if (m_MoveAction != MoveAction::Drift) {
                Face(!anim->isRight);
                vx = -vx;
                turned = true;
            }
            StartRolling(true);
            rolled = true;
        }
    }
    // 3. Idle, 4. walking and taps.
    if (m_IsIdle) {
        if (m_MoveAction != MoveAction::Drift && m_MoveAction != MoveAction::Idle) StartDrift();
    } else if (!rolled) {
        const float speed = m_VelocityWalkMove * MoveSpeedRate;
        if (!anim->isRight) {
            if (AppInput::IsInputNow(AppInput::ActionRight)) {
                if (m_MoveAction == MoveAction::Drift && !m_IsDriftRight) {
                    // Turning a running drift is this tap's one action: it does not jump too.
                    Face(true);
                    vx = speed;
                    turned = true;
                } else {
                    // The speed keeps its old direction here, so the player slides on while
                    // drifting. Marking the step as turned stops the same tap from also jumping in
                    // part 6.
                    StartDrift();
                    turned = true;
                    vx = -speed;
                }
            } else {
                vx = -speed;
            }
        } else {
            if (AppInput::IsInputNow(AppInput::ActionLeft)) {
                if (m_MoveAction == MoveAction::Drift && m_IsDriftRight) {
                    Face(false);
                    vx = -speed;
                    turned = true;
                } else {
                    StartDrift();
                    turned = true;
                    vx = speed;
                }
            } else {
                vx = speed;
            }
        }
    }
    // 5. Apply.
    if (m_MoveAction == MoveAction::Idle) {
        vx = 0;
    } else if (m_MoveAction == MoveAction::Drift) {
        // While walking, part 4 sets the full speed again in each step, so the slowdown stays
        // constant. When idle, the speed comes from the body, so the factor is applied again each
        // step and the player slows to a stop.
        vx *= ScaleDriftMove;
    } else if (phys->IsHitWall(anim->isRight)) {
        // Walking or rolling into a wall ahead reverses the player at the same speed.
        Face(!anim->isRight);
        RaiseChangeAction();
        vx = -vx;
    }
    if (!m_IsIdle) Face(vx > 0);
    rb->SetVelocity({vx, vy});
    switch (m_MoveAction) {
        case MoveAction::Rolling: anim->ToRolling(); break;
        case MoveAction::Drift: anim->ToDrift(); break;
        case MoveAction::Walk: anim->ToWalk(); break;
        default: break;
    }
    // 6. Jump.
    m_WaitJumpExtend -= dt;
    if (m_IsIdle || turned || rolled) return;
    const int32_t facing = anim->isRight ? AppInput::ActionRight : AppInput::ActionLeft;
    if (!AppInput::IsInput(facing)) return;
    // Holding the button inside the extension window adds lift and returns, so no second jump is
    // spent.
    if (m_WaitJumpExtend > 0) {
        Physics2DExtensions::AddForce(rb, Vector2{0, m_VelocityJump}, ForceMode::Acceleration);
        return;
    }
    if (AppInput::IsInputNow(facing) && m_RestJumps > 0) JumpGround();
}

void PlayerAction::StartDrift() {
    m_WaitMoveAction = TimeDrift;
    m_WaitRollable = TimeRollable;
    // Records the side faced before the turn. The roll window later compares taps with this side,
    // not with the current facing.
    m_IsDriftRight = IsFacingRight();
    StartGroundSmoke(TimeDrift);
    AppRes::Play(AppRes::Sound::Drift);
    m_MoveAction = MoveAction::Drift;
    RaiseChangeAction();
}

// A landing roll lasts TimeRolling on the current layer. A turn roll lasts half of
// RollingTimeScale, so 0.6 would give 0.3 seconds, and moves to the jump layer, where CheckFall's
// timer limits the stay. Either kind closes the roll window.
void PlayerAction::StartRolling(bool isTurnRoll) {
    m_MoveAction = MoveAction::Rolling;
    m_WaitMoveAction = TimeRolling;
    m_WaitRollable = 0;
    if (isTurnRoll) {
        m_WaitMoveAction = RollingTimeScale * 0.5f;
        SetLayer(PhysLayer::CharaJump());
        m_WaitCheckFall = TimeWaitCheckFall;
    }
    RaiseChangeAction();
}

void PlayerAction::StartGroundSmoke(float wait) {
    engine::ParticleSystem* smoke = m_SmokeGround.get();
    if (smoke) smoke->Play();
    // The pending stop belongs to the earlier smoke and would cut this one short.
    if (m_CoroutineSmoke) StopRoutine(m_CoroutineSmoke);
    m_CoroutineSmoke = {};
    if (!smoke) return;
    m_CoroutineSmoke = StartRoutine(TimeEvent::DelayAction(wait, [this] {
        if (engine::ParticleSystem* s = m_SmokeGround.get()) s->Stop();
    }));
}

void PlayerAction::StopGroundSmoke() {
    if (m_CoroutineSmoke) StopRoutine(m_CoroutineSmoke);
    m_CoroutineSmoke = {};
    if (engine::ParticleSystem* s = m_SmokeGround.get()) s->Stop();
}

void PlayerAction::PlaySideSmoke() {
    if (engine::ParticleSystem* s = m_SmokeSide.get()) s->Play();
}

void PlayerAction::StopSideSmoke() {
    if (engine::ParticleSystem* s = m_SmokeSide.get())
        if (s->isPlaying()) s->Stop();
}

void PlayerAction::JumpGround() {
    engine::Rigidbody2D* rb = body();
    // Clearing the vertical speed first makes each jump start equally fast, whatever the body was
    // doing before.
    rb->SetVelocity({rb->velocity().x, 0});
    Physics2DExtensions::AddForce(rb, Vector2{0, m_VelocityJump}, ForceMode::VelocityChange);
    StartJump(0);
    charaAnim()->ToJump();
    m_JumpFrame = engine::Time::frameCount();
}

// Shared bookkeeping for ground and air jumps; the caller applies the force. It spends one jump,
// cancels drift and roll timers, opens the extension window and marks the player airborne. With
// waitFall at 0, the first step that gains no height switches to the fall layer.
void PlayerAction::StartJump(float waitFall) {
    if (m_RestJumps > 0) --m_RestJumps;
    // Set to one rather than added to, so unused dives do not pile up over several jumps.
    if (UseAirDive) AirDiveRest = 1;
    StopGroundSmoke();
    m_WaitMoveAction = 0;
    m_WaitRollable = 0;
    m_FallSpeed = 0;
    m_WaitJumpExtend = TimeJumpPlus;
    AppRes::Play(AppRes::Sound::Jump);
    m_WaitCheckFall = waitFall;
    m_PrevPositionY = transform()->position().y;
    SetLayer(PhysLayer::CharaJump());
    charaPhysics()->IsGrounded(false);
}

void PlayerAction::AirStep(float dt) {
    engine::Rigidbody2D* rb = body();
    CharaAnimation* anim = charaAnim();
    const float speed = m_VelocityAirMove * MoveSpeedRate;
    const float vx = anim->isRight ? speed : -speed;
    const float vy = rb->velocity().y;
    if (vy > 0) {
        anim->ToJump();
    } else if (vy < 0) {
        // Keeps the fastest speed of the fall, sideways movement included: 3 across and 4 down
        // counts as 5. Landing compares it with the rolling threshold, since contact may already
        // have slowed the body by then.
        m_FallSpeed = std::max(m_FallSpeed, Length({vx, vy}));
        anim->ToFall();
    }
    rb->SetVelocity({vx, vy});
    AirJump(dt, vx);
}

// A fresh tap dives or jumps, and holding the button extends a jump. A dive takes precedence once
// the ledge grace is over. With one air jump and two jumps left, walking off a ledge and tapping
// within the grace leaves one jump; tapping later first forfeits the ground jump and leaves none.
void PlayerAction::AirJump(float dt, float vx) {
    engine::Rigidbody2D* rb = body();
    m_WaitJumpExtend -= dt;
    if (!AppInput::IsInput(AppInput::ActionDone)) return;
    if (AppInput::IsInputNow(AppInput::ActionDone)) {
        if (m_WaitFallJumpable <= 0 && UseAirDive && AirDiveRest > 0) {
            --AirDiveRest;
            rb->SetVelocity({vx, 0});
            Physics2DExtensions::AddForce(rb, Vector2{0, -m_VelocityDive}, ForceMode::VelocityChange);
            charaAnim()->ToFall();
            return;
        }
        // The ground jump is lost once the ledge grace has run out.
        if (m_WaitFallJumpable <= 0 && m_RestJumps > m_MaxAirJumps) --m_RestJumps;
        if (m_RestJumps > 0) {
            rb->SetVelocity({vx, 0});
            Physics2DExtensions::AddForce(rb, Vector2{0, m_VelocityJump}, ForceMode::VelocityChange);
            StartJump(0);
            charaAnim()->ToJump();
        }
        return;
    }
    if (m_WaitJumpExtend > 0)
        Physics2DExtensions::AddForce(rb, Vector2{0, m_VelocityJump * m_JumpExtendScale}, ForceMode::Acceleration);
}

// Leaving the ground starts the ledge grace if a jump remains and none is running. Touching it
// restores all jumps and returns to walking, unless the player is still rising in its jump, when
// the contact is ignored so the new jump is not cancelled.
void PlayerAction::OnChangeGrounded(bool grounded) {
    if (!grounded) {
        if (layer() == PhysLayer::CharaWalk()) SetLayer(PhysLayer::CharaFall());
        if (m_RestJumps > 0 && m_WaitFallJumpable == 0) m_WaitFallJumpable = TimeFallJumpable;
        return;
    }
    engine::Rigidbody2D* rb = body();
    CharaAnimation* anim = charaAnim();
    if (!rb || !anim) return;
    const Vector2 v = rb->velocity();
    if (v.y >= 0 && anim->IsState(CharaAnimation::StateJump)) return;  // still rising in its jump
    AppRes::Play(AppRes::Sound::Landing);
    m_WaitJumpExtend = 0;
    m_RestJumps = m_MaxAirJumps + 1;
    SetLayer(PhysLayer::CharaWalk());
    m_MoveAction = MoveAction::Walk;
    m_PrevRuningPosision = positionXY();
    // Landing out of a hang only ends the hang and sets its delay before the next one. The landing
    // roll, smoke and stamp attack belong to real falls.
    if (m_IsHangWall) {
        EndWallHanging(TimeHangReady);
    } else if (m_IsHangRope) {
        EndRopeHanging(false, TimeHangRopeReady);
    } else {
        m_FallSpeed = std::max(m_FallSpeed, Length(v));
        // Must come after m_MoveAction was set to walking above, because StartRolling replaces
        // that value.
        if (m_FallSpeed > GroundRollingSpeed) {
            StartRolling(false);
            StartGroundSmoke(TimeGroundedRolling);
        } else {
            StartGroundSmoke(TimeGroundedSmoke);
        }
        if (m_PlayLink) m_PlayLink->StampAttack(*this);
        m_FallSpeed = 0;
    }
    RaiseChangeAction();
}

// ---------------------------------------------------------------------------------------------
// Remote walk and idling (the home screen)

void PlayerAction::RemoteStep(float dt) {
    engine::Rigidbody2D* rb = body();
    CharaAnimation* anim = charaAnim();
    const float vy = rb->velocity().y;
    float vx = 0;
    if (m_WaitMoveAction > 0) {
        m_WaitMoveAction = std::max(0.0f, m_WaitMoveAction - dt);
        if (m_WaitMoveAction == 0) StartIdle();
    }
    const float dx = TargetPositonX - transform()->position().x;
    if (std::fabs(dx) < NearTarget) {
        if (m_IsIdle) {
            if (m_WaitMoveAction > 0) anim->ToDrift();
            else Face(IsTargetDirRight);
        } else {
            StartDrift();
            m_MoveAction = MoveAction::Walk;
            m_IsIdle = true;
        }
        vx = 0;
    } else {
        m_IsIdle = false;
        m_MoveAction = MoveAction::Walk;
        Face(dx > 0);
        vx = 0;
        if (m_WaitMoveAction <= 0) {
            anim->ToWalk();
            const float speed = m_VelocityWalkMove * MoveSpeedRate;
            vx = anim->isRight ? speed : -speed;
        }
    }
    rb->SetVelocity({vx, vy});
}

void PlayerAction::StartIdle() {
    m_MoveAction = MoveAction::Idle;
    // Stops the previous loop so that two of them never drive the animation together.
    if (m_CoroutineIdle) StopRoutine(m_CoroutineIdle);
    m_CoroutineIdle = StartRoutine(IdleAction(TimeIdleActionCycle));
}

// Runs once per frame until the player is no longer idle. Each time the wait ends it picks the
// plain or the extra animation, and the extra one holds twice as long: with a cycle of 5 seconds
// it would stay for 10.
engine::Routine PlayerAction::IdleAction(float cycle) {
    CharaAnimation* anim = charaAnim();
    if (anim) anim->ToIdle();
    float wait = cycle;
    for (;;) {
        if (!m_IsIdle) co_return;
        wait -= engine::Time::deltaTime();
        if (wait <= 0) {
            const int32_t r = XORandom::RandRange(0, 2);
            if (r == 1) {
                if (anim) anim->ToExtra();
                wait = cycle * 2;
            } else {
                if (anim) anim->ToIdle();
                wait = cycle;
            }
        }
        co_await engine::NextFrame{};
    }
}
