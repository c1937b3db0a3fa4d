#pragma once
// A character's life and side, and how a hit changes it: the no-damage window that follows a
// hit that counts, guts (a killing hit leaves 1 life), cures and the revival of a continue.
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/core/vector_math.h"

class CharaHealth : public engine::Component {
public:
    enum class HealthState : int32_t { Init = 0, Damage = 1, Cure = 2 };
    enum class Belong : int32_t { Noside = 0, PlayerSide = 1, EnemySide = 2 };

    static constexpr int32_t DefaultLifeMax = 100;
    static constexpr float DefaultNoDamageTime = 1.2f;

    using OnChangeLife = std::function<void(CharaHealth&, HealthState, int32_t)>;
    using OnHitDamage = std::function<void(engine::Vector3, int32_t)>;

    OnChangeLife onChangeLife;
    OnHitDamage onHitDamage;
    int32_t m_Life = DefaultLifeMax;
    int32_t m_LifeMax = DefaultLifeMax;
    Belong m_Belong = Belong::Noside;
    bool IsBoss = false;
    bool IsNoDamage = false;
    float TimeNoDamage = DefaultNoDamageTime;
    bool IsGuts = false;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_Life", &CharaHealth::m_Life);
        f.Add("m_LifeMax", &CharaHealth::m_LifeMax);
        f.Add("m_Belong", &CharaHealth::m_Belong);
        f.Add("IsBoss", &CharaHealth::IsBoss);
        f.Add("TimeNoDamage", &CharaHealth::TimeNoDamage);
        f.Add("IsGuts", &CharaHealth::IsGuts);
    }

    int32_t Life() const { return m_Life; }
    void Life(int32_t v) { m_Life = v; }
    int32_t LifeMax() const { return m_LifeMax; }
    void LifeMax(int32_t v) { m_LifeMax = v; }
    Belong belong() const { return m_Belong; }
    void belong(Belong b) { m_Belong = b; }
    bool IsFullLife() const { return m_Life >= m_LifeMax; }

    // The maximum takes lifeMax only when it is at least life; life is clamped to 0..max.
    void SetLife(int32_t life, int32_t lifeMax);
    // The damage counted: 0 while the no-damage window is open or the character is dead.
    int32_t HitDamage(int32_t damage);
    // The same, then onHitDamage(posHit, counted) when something was counted.
    int32_t HitDamage(int32_t damage, engine::Vector3 posHit);
    // Life + cure clamped; reports the amount asked for.
    void RecoverLife(int32_t cure);
    // Cures only the living.
    void CureLife(int32_t cure);
    // Cures also at life 0, then opens the no-damage window.
    void ReviveLife(int32_t cure);
    // Closes the no-damage window at once.
    void Refresh();

private:
    void OpenNoDamageWindow();
    engine::RoutineHandle m_NoDamageRoutine;
};
