/*
 * Gives each multi-column table key a value type that works in unordered containers. A lookup
 * first hashes the key through its std::hash specialization, which folds the columns one after
 * another with HashCombine, then settles collisions with the defaulted operator==. The two hash
 * macros exist only to generate those specializations and are undefined again at the end.
 */
#pragma once
// The composite keys of the master tables keyed by more than one column.
// Equal when every field is equal; hashed over every field.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace master_keys_detail {
// Mixes one column into the running hash. The seed is shifted into the sum, so the position of a
// column matters: (1, 2) and (2, 1) take different paths through the mix. From seed 0 the shifts
// add nothing and the result is the hash of v plus the constant. Unsigned overflow simply wraps.
inline size_t HashCombine(size_t seed, int32_t v) {
    return seed ^ (std::hash<int32_t>{}(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}
}  // namespace master_keys_detail

// The keys stay aggregates, so braces fill them in declaration order: {3, 1} is area 3, detail 1.
// Swapping two members would still compile and silently change such keys.
struct KeyDBMAreaDrop {
    int32_t area_id = 0;
    int32_t detail_no = 0;
    bool operator==(const KeyDBMAreaDrop&) const = default;
};
struct KeyDBMAreaEnemy {
    int32_t area_id = 0;
    int32_t enemy_id = 0;
    bool operator==(const KeyDBMAreaEnemy&) const = default;
};
struct KeyDBMCraftMaterial {
    int32_t craft_id = 0;
    int32_t detail_no = 0;
    bool operator==(const KeyDBMCraftMaterial&) const = default;
};
// The level is part of the identity: {7, 1, 1} and {7, 1, 2} are two separate keys.
struct KeyDBMEnemyDrop {
    int32_t enemy_id = 0;
    int32_t detail_no = 0;
    int32_t lv = 0;
    bool operator==(const KeyDBMEnemyDrop&) const = default;
};
struct KeyDBMLoginBonusDetail {
    int32_t login_bonus_id = 0;
    int32_t login_day = 0;
    int32_t detail_no = 0;
    bool operator==(const KeyDBMLoginBonusDetail&) const = default;
};
struct KeyDBMLootBoxDetail {
    int32_t loot_box_id = 0;
    int32_t detail_no = 0;
    bool operator==(const KeyDBMLootBoxDetail&) const = default;
};
struct KeyDBMMaterial {
    int32_t material_id = 0;
    int32_t item_id = 0;
    bool operator==(const KeyDBMMaterial&) const = default;
};
struct KeyDBMPresentDetail {
    int32_t present_id = 0;
    int32_t detail_no = 0;
    bool operator==(const KeyDBMPresentDetail&) const = default;
};
struct KeyDBMTimeBonusReward {
    int32_t time_bonus_id = 0;
    int32_t detail_no = 0;
    bool operator==(const KeyDBMTimeBonusReward&) const = default;
};

// Must be expanded at global scope, after the key struct and before the first use of its hash.
#define BLOCKRUN_KEY_HASH2(Key, a, b)                                              \
    template <>                                                                    \
    struct std::hash<Key> {                                                        \
        size_t operator()(const Key& k) const noexcept {                           \
            using master_keys_detail::HashCombine;                                 \
            return HashCombine(HashCombine(0, k.a), k.b);                          \
        }                                                                          \
    };
#define BLOCKRUN_KEY_HASH3(Key, a, b, c)                                           \
    template <>                                                                    \
    struct std::hash<Key> {                                                        \
        size_t operator()(const Key& k) const noexcept {                           \
            using master_keys_detail::HashCombine;                                 \
            return HashCombine(HashCombine(HashCombine(0, k.a), k.b), k.c);        \
        }                                                                          \
    };

// A new key field has to be added here by hand, while operator== picks it up by itself. Leaving it
// out keeps lookups correct, as equal keys still hash alike, but adds collisions.
BLOCKRUN_KEY_HASH2(KeyDBMAreaDrop, area_id, detail_no)
BLOCKRUN_KEY_HASH2(KeyDBMAreaEnemy, area_id, enemy_id)
BLOCKRUN_KEY_HASH2(KeyDBMCraftMaterial, craft_id, detail_no)
BLOCKRUN_KEY_HASH3(KeyDBMEnemyDrop, enemy_id, detail_no, lv)
BLOCKRUN_KEY_HASH3(KeyDBMLoginBonusDetail, login_bonus_id, login_day, detail_no)
BLOCKRUN_KEY_HASH2(KeyDBMLootBoxDetail, loot_box_id, detail_no)
BLOCKRUN_KEY_HASH2(KeyDBMMaterial, material_id, item_id)
BLOCKRUN_KEY_HASH2(KeyDBMPresentDetail, present_id, detail_no)
BLOCKRUN_KEY_HASH2(KeyDBMTimeBonusReward, time_bonus_id, detail_no)

#undef BLOCKRUN_KEY_HASH2
#undef BLOCKRUN_KEY_HASH3
