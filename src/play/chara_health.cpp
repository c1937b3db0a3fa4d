#include "play/chara_health.h"

#include <algorithm>

#include "shell/time_event.h"

ENGINE_REGISTER_COMPONENT(CharaHealth);

void CharaHealth::SetLife(int32_t life, int32_t lifeMax) {
    if (lifeMax >= life) m_LifeMax = lifeMax;
    m_Life = std::clamp(life, 0, std::max(0, m_LifeMax));
}

int32_t CharaHealth::HitDamage(int32_t damage) {
    if (IsNoDamage) return 0;
    if (m_Life <= 0) return 0;
    if (m_Life > 1 && IsGuts && damage >= m_Life) damage = m_Life - 1;
    IsNoDamage = true;
    m_Life = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_Life} - damage, 0, std::max(0, m_LifeMax)));
    if (onChangeLife) onChangeLife(*this, HealthState::Damage, damage);
    OpenNoDamageWindow();
    return damage;
}

int32_t CharaHealth::HitDamage(int32_t damage, engine::Vector3 posHit) {
    const int32_t counted = HitDamage(damage);
    if (counted > 0 && onHitDamage) onHitDamage(posHit, counted);
    return counted;
}

void CharaHealth::RecoverLife(int32_t cure) {
    m_Life = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_Life} + cure, 0, std::max(0, m_LifeMax)));
    if (onChangeLife) onChangeLife(*this, HealthState::Cure, cure);
}

void CharaHealth::CureLife(int32_t cure) {
    if (m_Life > 0) RecoverLife(cure);
}

void CharaHealth::ReviveLife(int32_t cure) {
    RecoverLife(cure);
    if (TimeNoDamage > 0) {
        IsNoDamage = true;
        OpenNoDamageWindow();
    }
}

void CharaHealth::Refresh() {
    IsNoDamage = false;
    if (m_NoDamageRoutine) StopRoutine(m_NoDamageRoutine);
    m_NoDamageRoutine = {};
}

// A wait of 0 or less closes the window inside this call (the delayed action acts at once), so a
// character without a window takes every hit of a step. Without an active object to run the
// routine on, the window closes at once as well rather than staying open for ever.
void CharaHealth::OpenNoDamageWindow() {
    if (m_NoDamageRoutine) StopRoutine(m_NoDamageRoutine);
    m_NoDamageRoutine = {};
    if (TimeNoDamage <= 0 || !gameObject() || !gameObject()->activeInHierarchy()) {
        IsNoDamage = false;
        return;
    }
    m_NoDamageRoutine = StartRoutine(TimeEvent::DelayAction(TimeNoDamage, [this] { IsNoDamage = false; }));
}
