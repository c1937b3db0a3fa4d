/*
 * Looks up a character's health, animation, physics and hit collider on demand, and derives aim
 * points and attack power from them. The heights rest on the capsule known to CharaPhysics, so
 * without that component the top and middle points fall back to the feet. Buffs and debuffs share
 * one running sum that attackPow() adds to the base power.
 */
#include "play/chara_core.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "play/chara_animation.h"
#include "play/chara_health.h"
#include "play/chara_physics.h"
#include "shell/phys_layer.h"
#include "shell/time_event.h"

CharaHealth* CharaCore::charaHealth() {
    // The flag is set whatever the search finds, so a missing component is not searched for again,
    // and one added after the first call stays unseen. The next two getters follow the same rule.
    if (!IsCheckCharaHealth) {
        IsCheckCharaHealth = true;
        m_CharaHealth = GetComponent<CharaHealth>();
    }
    return m_CharaHealth.get();
}

CharaAnimation* CharaCore::charaAnim() {
    if (!IsCheckCharaAnimation) {
        IsCheckCharaAnimation = true;
        m_CharaAnim = GetComponent<CharaAnimation>();
    }
    return m_CharaAnim.get();
}

CharaPhysics* CharaCore::charaPhysics() {
    if (!IsCheckCharaPhysics) {
        IsCheckCharaPhysics = true;
        m_CharaPhysics = GetComponent<CharaPhysics>();
    }
    return m_CharaPhysics.get();
}

engine::Collider2D* CharaCore::charaCollider() {
    // Unlike the component getters this one searches again while nothing was found. The filters
    // count only during the search; a collider already kept is returned even if it is disabled
    // later.
    if (!m_CharaCollider2D) {
        const int hitLayer = PhysLayer::CharaHit();
        for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>(false)) {
            if (!c->enabled() || !c->isTrigger() || c->gameObject()->layer() != hitLayer) continue;
            m_CharaCollider2D = c;
            break;
        }
    }
    return m_CharaCollider2D.get();
}

engine::Vector3 CharaCore::positionXY() const {
    engine::Vector3 p = transform()->position();
    p.z = 0;
    return p;
}

float CharaCore::CapsuleHeight() {
    CharaPhysics* phys = charaPhysics();
    if (!phys) return 0;
    // A capsule size of 1.6 with a vertical scale of 1.5 gives 2.4.
    return phys->physCollideSize().y * transform()->localScale().y;
}

engine::Vector3 CharaCore::positionTopXY() {
    engine::Vector3 p = positionXY();
    p.y += CapsuleHeight();
    return p;
}

engine::Vector3 CharaCore::positionMidXY() {
    engine::Vector3 p = positionXY();
    p.y += CapsuleHeight() * 0.5f;
    return p;
}

float CharaCore::colliderTopY() { return transform()->position().y + CapsuleHeight(); }
float CharaCore::colliderMidY() { return transform()->position().y + CapsuleHeight() * 0.5f; }

engine::Vector3 CharaCore::positionHitXY() {
    // Reads the kept handle without searching, so it gives the feet until charaCollider() has
    // found the collider.
    if (engine::Collider2D* c = m_CharaCollider2D.get()) {
        engine::Vector3 p = c->transform()->position();
        p.z = 0;
        return p;
    }
    return positionXY();
}

int32_t CharaCore::attackPow() const {
    // Summed in 64 bits so that a large buff cannot overflow before the clamp. A base of 50 with a
    // debuff of 80 gives -30, which becomes 1.
    const int64_t sum = int64_t{m_AttackPow} + m_AttackBuff;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, AttackPowMin, AttackPowMax));
}

void CharaCore::SetAttackBuff(int32_t buff, float time) {
    m_AttackBuff += buff;
    // Takes back its own amount rather than resetting the sum, so overlapping buffs end
    // independently: 30 for 5 seconds and 20 for 3 seconds give 50, then 30, then 0. A time of 0
    // or less leaves the buff in place.
    if (time > 0) StartRoutine(TimeEvent::DelayAction(time, [this, buff] { m_AttackBuff -= buff; }));
}

void CharaCore::SetAttackDebuff(int32_t debuff, float time) {
    // Works on the same sum as the buffs, so a debuff of 20 cancels a buff of 20.
    m_AttackBuff -= debuff;
    if (time > 0) StartRoutine(TimeEvent::DelayAction(time, [this, debuff] { m_AttackBuff += debuff; }));
}
