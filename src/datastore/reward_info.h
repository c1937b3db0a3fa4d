#pragma once
// One gain of the game: an item, a piece of equipment, coins or gems.
#include <cstdint>
#include <string>

struct RewardInfo {
    enum class Kind : int32_t { None = 0, Item = 1, Equip = 2, Coin = 3, Vmoney = 4 };

    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;  // negative: the master's base rarity
    int32_t coin = 0;
    int32_t vmoney = 0;

    // The one kind of gain, by priority: gems, item, equipment, coins.
    Kind kind() const {
        if (vmoney > 0) return Kind::Vmoney;
        if (item_id > 0) return Kind::Item;
        if (equip_id > 0) return Kind::Equip;
        if (coin > 0) return Kind::Coin;
        return Kind::None;
    }
    // Tells rewards of the same thing apart (item 12 -> 1201, equipment 12 -> 1202).
    int32_t KeyKind() const {
        if (vmoney > 0) return 4;
        if (item_id > 0) return static_cast<int32_t>(static_cast<uint32_t>(item_id) * 100u + 1u);
        if (equip_id > 0) return static_cast<int32_t>(static_cast<uint32_t>(equip_id) * 100u + 2u);
        if (coin > 0) return 3;
        return 0;
    }
    // Every field, for the debug log: "item 118 x 3, equipment 0 rarity 0, 0 coins, 0 gems".
    std::string LogText() const;
    static RewardInfo CreteCoinReward(int32_t coin) {
        RewardInfo r;
        r.coin = coin;
        return r;
    }
    bool operator==(const RewardInfo&) const = default;
};
