#pragma once
// One number the player reports for display: a damage dealt or taken, a miss, or a cure.
#include <cstdint>

#include "engine/core/vector_math.h"

// How a number is drawn (DamageEffect::State).
enum class DamageState : int32_t { None = 0, PlayerDamage = 1, Critical = 2, Miss = 3, Death = 4 };

struct HitInfo {
    engine::Vector3 pos;
    DamageState state = DamageState::None;
    int32_t cure = 0;
    int32_t damage = 0;
    bool isBoss = false;

    static HitInfo InitDamage(engine::Vector3 pos, int32_t damage, DamageState state, bool isBoss) {
        return HitInfo{pos, state, 0, damage, isBoss};
    }
    static HitInfo InitCure(engine::Vector3 pos, int32_t cure, bool isBoss) {
        return HitInfo{pos, DamageState::None, cure, 0, isBoss};
    }
    // The presenter shows a record with a cure above 0 as a cure, any other as a damage.
    bool IsCure() const { return cure > 0; }
};
