#pragma once
// The placement rates of one stage handed to the block builders.
#include <cstdint>

struct StageBlockInfo {
    int32_t enemyRate = 0;     // percent chance of an enemy spawn point per eligible place
    int32_t treasureRate = 0;  // percent chance of a chest per dead end
    int32_t trapRate = 0;      // always 0
};
