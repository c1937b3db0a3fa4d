/*
 * Drives the character's Animator through triggers and speed, mirrors the object to turn it, and
 * puts the rig back into its first pose when the controller is swapped. Awake takes the pose
 * snapshot, so rootBone has to be set before it runs; SetAnimation later relies on that snapshot
 * through RestoreBones. Calls made without an Animator leave the animation alone.
 */
#include "play/chara_animation.h"

#include "engine/core/game_object.h"

ENGINE_REGISTER_COMPONENT(CharaAnimation);

void CharaAnimation::Awake() {
    charaAnimator();
    if (engine::Transform* root = rootBone.get()) {
        m_BackupBone = Capture(root);
        m_HasBackup = true;
    }
}

// Searches again on each call while the handle is empty, so an Animator added after Awake is still
// found.
engine::Animator* CharaAnimation::charaAnimator() {
    if (!m_CharaAnimator) m_CharaAnimator = GetComponent<engine::Animator>();
    return m_CharaAnimator.get();
}

engine::AnimatorStateInfo CharaAnimation::stateInfo() {
    engine::Animator* a = charaAnimator();
    return a ? a->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{};
}

bool CharaAnimation::IsPlayAnimation() {
    engine::Animator* a = charaAnimator();
    return a && a->speed() != 0;
}

void CharaAnimation::StopAnimation() {
    engine::Animator* a = charaAnimator();
    // A second stop must not get past this line, or it would store 0 as the speed to return to.
    // Stopping at speed 1.5 keeps 1.5, and PlayAnimation then sets 1.5 again.
    if (!a || a->speed() == 0) return;
    backupAnimSpeed = a->speed();
    a->SetSpeed(0);
}

void CharaAnimation::PlayAnimation() {
    engine::Animator* a = charaAnimator();
    if (!a || a->speed() != 0) return;
    a->SetSpeed(backupAnimSpeed);
}

void CharaAnimation::PlayState(int hash) {
    if (engine::Animator* a = charaAnimator()) a->Play(hash);
}

void CharaAnimation::ChangeState(int trigger) {
    engine::Animator* a = charaAnimator();
    if (a) {
        a->ResetTrigger(trigger);
        // Clears a trigger that no transition has used yet, which could otherwise fire later.
        // ToJump followed at once by ToFall leaves only ToFall pending.
        a->ResetTrigger(m_LastTrigger);
    }
    // Recorded without an Animator too, so LastTrigger() still tells the latest request.
    m_LastTrigger = trigger;
    if (a) a->SetTrigger(trigger);
}

void CharaAnimation::ChangeRight(bool isDirRight) {
    if (isDirRight == isRight) return;
    engine::Transform* t = transform();
    engine::Vector3 s = t->localScale();
    // Negates whatever sign is there and keeps the size, so 1.2 becomes -1.2. The starting scale
    // must therefore agree with isRight, or the two stay opposed.
    s.x = -s.x;
    t->SetLocalScale(s);
    isRight = !isRight;
}

void CharaAnimation::SetAnimation(std::shared_ptr<const engine::AnimatorController> controller) {
    engine::Animator* a = charaAnimator();
    if (!a) return;
    if (controller) {
        // Kept once only: going from the own controller to A and then to B still leads back to the
        // own one, not to A.
        if (!m_BackupController) m_BackupController = a->runtimeAnimatorController();
        RestoreBones();
        a->SetRuntimeAnimatorController(std::move(controller));
    } else if (m_BackupController) {
        RestoreBones();
        a->SetRuntimeAnimatorController(m_BackupController);
    }
}

// The animator is off while the pose is written and then gets its former state back, so one that
// was disabled stays disabled.
void CharaAnimation::RestoreBones() {
    engine::Animator* a = charaAnimator();
    const bool enabled = a && a->enabled();
    if (a) a->SetEnabled(false);
    if (m_HasBackup) Restore(m_BackupBone);
    if (a) a->SetEnabled(enabled);
}

CharaAnimation::BonePosition CharaAnimation::Capture(engine::Transform* bone) {
    BonePosition b;
    b.refBone = bone;
    b.position = bone->localPosition();
    b.scale = bone->localScale();
    b.rotate = bone->localEulerAngles();
    for (int i = 0; i < bone->childCount(); ++i) b.listBonePos.push_back(Capture(bone->GetChild(i)));
    return b;
}

// A bone that no longer exists is skipped but its recorded children are still restored. Bones
// added since the snapshot are not touched.
void CharaAnimation::Restore(const BonePosition& b) {
    if (engine::Transform* t = b.refBone.get()) {
        t->SetLocalPosition(b.position);
        t->SetLocalScale(b.scale);
        t->SetLocalAngle(b.rotate.z);
    }
    for (const BonePosition& c : b.listBonePos) Restore(c);
}
