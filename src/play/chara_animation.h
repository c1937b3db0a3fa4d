/*
 * Declares the component through which other code asks for an animation, a facing or a pose reset.
 * Requests by name go through ChangeState and those for a facing through ChangeRight, so the
 * pending trigger and the mirrored scale are each handled in one place. Queries read layer 0 of
 * the Animator at the moment of the call and keep nothing.
 */
#pragma once
// A character's look: its animation state machine driven by named triggers (at most one of this
// component's triggers is pending at a time), its facing (a mirror of the whole object along x:
// a negative horizontal scale faces right) and a snapshot of its rig's pose that a controller
// swap restores.
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"

class CharaAnimation : public engine::Component {
public:
    // One node of the pose snapshot: a bone's local transform and, nested in it, the nodes of its
    // children. Local values let a node be restored without regard to where its parent stands.
    struct BonePosition {
        engine::Handle<engine::Transform> refBone;
        engine::Vector3 position;
        engine::Vector3 scale;
        engine::Vector3 rotate;  // local Euler angles (the engine turns about z only)
        std::vector<BonePosition> listBonePos;
    };

    // Hashes of state names, to be compared with stateHash() or given to PlayState. The
    // controller's states must carry exactly these names to match.
    static constexpr int StateIdle = engine::Animator::StringToHash("Idle");
    static constexpr int StateWalk = engine::Animator::StringToHash("Walk");
    static constexpr int StateJump = engine::Animator::StringToHash("Jump");
    static constexpr int StateFall = engine::Animator::StringToHash("Fall");
    static constexpr int StateClimb = engine::Animator::StringToHash("Climb");
    static constexpr int StateBack = engine::Animator::StringToHash("Back");
    static constexpr int StateAttack = engine::Animator::StringToHash("Attack");
    static constexpr int StateHang = engine::Animator::StringToHash("Hang");
    static constexpr int StateDown = engine::Animator::StringToHash("Down");
    static constexpr int StateRecover = engine::Animator::StringToHash("Recover");
    static constexpr int StateDying = engine::Animator::StringToHash("Dying");
    static constexpr int StateDrift = engine::Animator::StringToHash("Drift");
    static constexpr int StateRolling = engine::Animator::StringToHash("Rolling");

    // Hashes of trigger parameters, meant for ChangeState. They are not interchangeable with the
    // state hashes: "ToIdle" and "Idle" hash different text.
    static constexpr int TriggerIdle = engine::Animator::StringToHash("ToIdle");
    static constexpr int TriggerWalk = engine::Animator::StringToHash("ToWalk");
    static constexpr int TriggerJump = engine::Animator::StringToHash("ToJump");
    static constexpr int TriggerFall = engine::Animator::StringToHash("ToFall");
    static constexpr int TriggerClimb = engine::Animator::StringToHash("ToClimb");
    static constexpr int TriggerBack = engine::Animator::StringToHash("ToBackWalk");
    static constexpr int TriggerAttack = engine::Animator::StringToHash("ToAttack");
    static constexpr int TriggerHang = engine::Animator::StringToHash("ToHang");
    static constexpr int TriggerDown = engine::Animator::StringToHash("ToDown");
    static constexpr int TriggerRecover = engine::Animator::StringToHash("ToRecover");
    static constexpr int TriggerDying = engine::Animator::StringToHash("ToDying");
    static constexpr int TriggerDrift = engine::Animator::StringToHash("ToDrift");
    static constexpr int TriggerRolling = engine::Animator::StringToHash("ToRolling");
    static constexpr int TriggerExtra = engine::Animator::StringToHash("ToExtra");

    // Must match the sign of the object's horizontal scale from the start, because ChangeRight
    // only flips the scale when this value changes.
    bool isRight = false;
    // The speed PlayAnimation returns to. It stays at 1 until StopAnimation has stored a running
    // speed.
    float backupAnimSpeed = 1.0f;
    // Top of the rig to be recorded in Awake; when it is empty no snapshot exists and RestoreBones
    // moves no bone.
    engine::Handle<engine::Transform> rootBone;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("isRight", &CharaAnimation::isRight);
        f.Add("rootBone", &CharaAnimation::rootBone);
    }

    // Null when the object has no Animator.
    engine::Animator* charaAnimator();
    // A default-constructed info when there is no Animator, so callers need no null check.
    engine::AnimatorStateInfo stateInfo();
    int stateHash() { return stateInfo().shortNameHash; }
    bool IsState(int hash) { return stateHash() == hash; }
    float timeAnimationTotal() { return stateInfo().length; }
    // The state is read once, so both factors belong to the same moment. A state of length 0.8 at
    // normalized time 0.5 gives 0.4.
    float timeAnimationNow() {
        const engine::AnimatorStateInfo s = stateInfo();
        return s.length * s.normalizedTime;
    }

    // Tells whether the Animator's speed is other than 0; it does not look at which state is
    // playing or whether the Animator is enabled.
    bool IsPlayAnimation();
    void StopAnimation();
    void PlayAnimation();
    // Jumps to the state directly. It neither clears a pending trigger nor changes LastTrigger(),
    // unlike ChangeState.
    void PlayState(int hash);
    void ChangeState(int trigger);
    int LastTrigger() const { return m_LastTrigger; }

    void ToIdle() { ChangeState(TriggerIdle); }
    void ToWalk() { ChangeState(TriggerWalk); }
    void ToBackWalk() { ChangeState(TriggerBack); }
    void ToJump() { ChangeState(TriggerJump); }
    void ToFall() { ChangeState(TriggerFall); }
    void ToClimb() { ChangeState(TriggerClimb); }
    void ToAttack() { ChangeState(TriggerAttack); }
    void ToHang() { ChangeState(TriggerHang); }
    void ToDown() { ChangeState(TriggerDown); }
    void ToRecover() { ChangeState(TriggerRecover); }
    void ToDying() { ChangeState(TriggerDying); }
    void ToDrift() { ChangeState(TriggerDrift); }
    void ToRolling() { ChangeState(TriggerRolling); }
    void ToExtra() { ChangeState(TriggerExtra); }

    bool IsRight() const { return isRight; }
    // The setters take the wanted facing, not a request to turn, so repeating one has no effect;
    // IsLeft(true) equals IsRight(false).
    void IsRight(bool right) { ChangeRight(right); }
    bool IsLeft() const { return !isRight; }
    void IsLeft(bool left) { ChangeRight(!left); }
    void SetRight() { ChangeRight(true); }
    void SetLeft() { ChangeRight(false); }
    void ChangeRight(bool isDirRight);

    // With a controller: keep the machine's own one (first time only), restore the pose, put the
    // new one on. With none: put the kept one back.
    void SetAnimation(std::shared_ptr<const engine::AnimatorController> controller);
    // Writes the pose recorded in Awake, not the pose from just before the controller swap.
    void RestoreBones();
    // Null until Awake has run with a root bone; the pointer refers to this component's own member
    // and must not outlive it.
    const BonePosition* backupBone() const { return m_HasBackup ? &m_BackupBone : nullptr; }

    void Awake() override;

private:
    static BonePosition Capture(engine::Transform* bone);
    static void Restore(const BonePosition& b);

    engine::Handle<engine::Animator> m_CharaAnimator;
    // The controller in place before the first swap. It remains stored after being put back, so
    // later swaps return to the same one.
    std::shared_ptr<const engine::AnimatorController> m_BackupController;
    // Starts as the idle trigger, so the first ChangeState has a valid trigger to clear.
    int m_LastTrigger = TriggerIdle;
    BonePosition m_BackupBone;
    bool m_HasBackup = false;
};
