/*
 * Draws the index for GetRandom, capping the length at INT_MAX because the generator is given an
 * int.
 */
#include "shell/ilist_extensions.h"

#include <climits>

#include "engine/crypto/secure_random.h"

std::size_t IListExtensions::RandomIndex(std::size_t count) {
    const int n = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    return static_cast<std::size_t>(engine::SecureRandom::UniformInt(n));
}
