/*
 * Derives the player's effective life, attack and weapon values from base fields, equipment, buffs
 * and skills. Percentages are taken from the base value, not from each other's results, and the
 * start buff comes last, on the finished sum. SetStatus uses LifeMax on both sides of a level
 * change to carry the current life over.
 */
#include "models/player_status.h"

#include <cmath>

#include "models/app_model.h"

namespace {

// Truncation toward zero of a single-precision value into 32 bits; values
// beyond the range keep the nearest end, and NaN gives 0.
int32_t TruncToInt(float v) {
    // The range tests must come before the cast, since converting NaN or an out-of-range float to
    // int is undefined. 2147483647.0f is really 2^31, hence >=.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

// The +20 % start buff: v * 0.2 in single precision, truncated.
int32_t BuffPart(int32_t v) { return TruncToInt(static_cast<float>(v) * 0.2f); }

AppDef::AdBuff CurrentBuff() { return AppModel::Instance().adBuff(); }

}  // namespace

int32_t PlayerStatus::CalcPercent(int32_t val, int32_t percent) {
    return TruncToInt(static_cast<float>(percent) / 100.0f * static_cast<float>(val));
}

int32_t PlayerStatus::RecalcLife(int32_t lval, int32_t oldmax, int32_t newmax) {
    if (oldmax <= 0) return newmax;
    return TruncToInt(static_cast<float>(lval) / static_cast<float>(oldmax) * static_cast<float>(newmax));
}

int32_t PlayerStatus::LifeMax() const {
    const int32_t base = life_max + life_equip;
    // Base 120 with buff_life 10, 25 % and 50 % gives 120 + 10 + 30 + 60 = 220; LifeUp then adds
    // 44.
    int32_t total = base + buff_life + CalcPercent(base, buff_life_percent) + CalcPercent(base, skill_life_percent);
    if (CurrentBuff() == AppDef::AdBuff::LifeUp) total += BuffPart(total);
    return total;
}

int32_t PlayerStatus::Attack() const {
    int32_t a = attack + CalcPercent(attack, skill_player_attack_percent);
    if (CurrentBuff() == AppDef::AdBuff::AttackUp) a += BuffPart(a);
    return a;
}

int32_t PlayerStatus::WeaponAttack(const WeaponStatus& w) const {
    int32_t total = w.attack + buff_attack + CalcPercent(w.attack, buff_attack_percent) +
                    CalcPercent(w.attack, skill_weapon_attack_percent);
    if (CurrentBuff() == AppDef::AdBuff::AttackUp) total += BuffPart(total);
    return total;
}

int32_t PlayerStatus::WeaponSpeed(const WeaponStatus& w) const {
    const int32_t s = w.speed - CalcPercent(w.speed, skill_weapon_speed_percent);
    // The interval never falls below 1, even at a reduction of 100 %.
    return s > 1 ? s : 1;
}

int32_t PlayerStatus::WeaponScaledRange(const WeaponStatus& w) const {
    // Scaling first keeps fractions: range 3 with 50 % gives 300 + 150 = 450.
    const int32_t r = w.range * 100;
    return r + CalcPercent(r, buff_range_percent);
}

PlayerStatus PlayerStatus::SetStatus(const DBMPlayerLv& rec) {
    lv = rec.lv;
    if (life_max == 0) {
        life_max = rec.life;
        life = LifeMax();
    } else {
        // Must be read before life_max changes. Without bonuses, life 50 of 100 becomes 100 when
        // the new base is 200.
        const int32_t oldMax = LifeMax();
        life_max = rec.life;
        life = RecalcLife(life, oldMax, LifeMax());
    }
    attack = rec.attack;
    exp = 0;
    next_exp = rec.next_exp;
    return *this;
}
