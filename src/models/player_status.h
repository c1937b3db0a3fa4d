#pragma once
// The player's stat block during a run, and the weapon and damage-over-time
// records it carries. The derived values use single-precision percentages, each
// term truncated toward zero on its own before the terms are added.
#include <cstdint>
#include <map>

#include "datastore/dbm_player_lv.h"
#include "datastore/dbm_skill.h"

// A weapon's values at its level.
struct WeaponStatus {
    int32_t attack = 0;
    int32_t speed = 0;  // interval between attacks; lower is faster
    int32_t range = 0;
    int32_t combo = 0;
    bool operator==(const WeaponStatus&) const = default;
};

// One damage-over-time skill in play.
struct ExtraAttackInfo {
    DBMSkill skill;
    int32_t skill_damage_percent = 0;  // damage of each tick, percent
    float damage_time = 0.0f;          // how long the effect lasts
    float damage_interval = 0.0f;      // time between ticks
};

struct PlayerStatus {
    static constexpr int32_t CriticalRateMin = 10;
    static constexpr int32_t EvasionRateMin = 0;
    static constexpr int32_t MoveSpeedRateMin = 100;
    static constexpr int32_t RollingTimeScaleMin = 100;

    int32_t lv = 0;
    int32_t exp = 0;
    int32_t next_exp = 0;
    int32_t life = 0;
    int32_t life_max = 0;
    int32_t life_equip = 0;
    int32_t attack = 0;
    WeaponStatus weapon1;
    WeaponStatus weapon2;
    int32_t buff_life = 0;
    int32_t buff_life_percent = 0;
    int32_t buff_evasion_percent = 0;
    int32_t buff_speed_percent = 0;
    int32_t buff_attack = 0;
    int32_t buff_attack_percent = 0;
    int32_t buff_range_percent = 0;
    int32_t skill_player_attack_percent = 0;
    int32_t skill_critical_percent = 0;
    int32_t skill_move_speed_percent = 0;
    int32_t skill_rolling_attack_percent = 0;
    bool skill_use_air_jump = false;
    bool skill_use_air_dive = false;
    int32_t skill_stamp_wave = 0;
    int32_t skill_rolling_extend_percent = 0;
    int32_t skill_cure_in_clear_percent = 0;
    int32_t skill_life_percent = 0;
    bool skill_use_ignore_trap = false;
    bool skill_use_guts_life = false;
    int32_t skill_exp_plus_percent = 0;
    int32_t skill_weapon_attack_percent = 0;
    int32_t skill_weapon_combo = 0;
    int32_t skill_weapon_speed_percent = 0;
    int32_t skill_weapon_death_attack_percent = 0;
    int32_t skill_weapon_extend = 0;
    int32_t skill_full_attack_percent = 0;
    int32_t skill_guts_attack_percent = 0;
    int32_t skill_guts_life_percent = 0;
    std::map<int32_t, ExtraAttackInfo> skill_extra_attacks;  // by skill id
    int32_t skill_temp_cure_life = 0;

    // Every field 0 or false and an empty map of extra attacks.
    static PlayerStatus Initialize() { return PlayerStatus{}; }

    // Applies a level record: level, base life (the current life keeps its share
    // of the maximum; a fresh status starts full), attack, next_exp, exp 0.
    // Changes this status and gives a copy of it.
    PlayerStatus SetStatus(const DBMPlayerLv& rec);

    // Experience completes the level. Never true while next_exp is 0 or below:
    // the top level has no next level to reach.
    bool IsLevelUp() const { return exp > 0 && next_exp > 0 && exp >= next_exp; }

    // Derived values; LifeMax, Attack and the weapon attacks follow the current
    // run's start buff (AppModel::adBuff) at each call.
    int32_t LifeMax() const;
    int32_t Attack() const;
    int32_t AttackBase() const { return attack; }
    int32_t Weapon1Attack() const { return WeaponAttack(weapon1); }
    int32_t Weapon2Attack() const { return WeaponAttack(weapon2); }
    int32_t Weapon1Speed() const { return WeaponSpeed(weapon1); }
    int32_t Weapon2Speed() const { return WeaponSpeed(weapon2); }
    // Range in hundredths.
    int32_t Weapon1ScaledRange() const { return WeaponScaledRange(weapon1); }
    int32_t Weapon2ScaledRange() const { return WeaponScaledRange(weapon2); }
    int32_t Weapon1Combo() const { return weapon1.combo + skill_weapon_combo; }
    int32_t Weapon2Combo() const { return weapon2.combo + skill_weapon_combo; }
    int32_t CriticalRate() const { return skill_critical_percent + CriticalRateMin; }
    int32_t RollingTimeScale() const { return skill_rolling_extend_percent + RollingTimeScaleMin; }
    int32_t MoveSpeedRate() const { return MoveSpeedRateMin + buff_speed_percent + skill_move_speed_percent; }
    int32_t EvasionRate() const { return buff_evasion_percent; }
    int32_t DeathAttackRate() const { return skill_weapon_death_attack_percent; }
    int32_t RollingAttackRate() const { return skill_rolling_attack_percent; }

    // `percent` percent of `val`: (percent / 100) * val in single precision,
    // truncated toward zero.
    static int32_t CalcPercent(int32_t val, int32_t percent);
    // lval / oldmax * newmax in single precision, truncated; a maximum of 0 or
    // below has no share to keep, so the life becomes the new maximum.
    static int32_t RecalcLife(int32_t lval, int32_t oldmax, int32_t newmax);

private:
    int32_t WeaponAttack(const WeaponStatus& w) const;
    int32_t WeaponSpeed(const WeaponStatus& w) const;
    int32_t WeaponScaledRange(const WeaponStatus& w) const;
};
