/*
 * Builds the log line of a reward from all its fields, zeros included, whichever kind applies.
 */
#include "datastore/reward_info.h"

std::string RewardInfo::LogText() const {
    return "item " + std::to_string(item_id) + " x " + std::to_string(item_count) + ", equipment " +
           std::to_string(equip_id) + " rarity " + std::to_string(equip_rarity) + ", " + std::to_string(coin) +
           " coins, " + std::to_string(vmoney) + " gems";
}
