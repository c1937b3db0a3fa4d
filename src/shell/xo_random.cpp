/*
 * A xorshift generator with four 32-bit words of state; every constructor and Srand form ends in
 * the four-word Srand, and every draw goes through NextUInt.
 */
#include "shell/xo_random.h"

#include "shell/time_util.h"

XORandom::XORandom() { Srand(); }

XORandom::XORandom(uint32_t seed) { Srand(seed); }

XORandom::XORandom(uint32_t x, uint32_t y, uint32_t z, uint32_t w) { Srand(x, y, z, w); }

XORandom& XORandom::Srand() { return Srand(static_cast<uint32_t>(static_cast<uint64_t>(TimeUtil::UnixTimeMs()))); }

XORandom& XORandom::Srand(uint32_t seed) { return Srand(DefSeedX, DefSeedY, DefSeedZ, seed); }

// The words must not all be zero, or NextUInt returns 0 forever.
XORandom& XORandom::Srand(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
    seedX = x;
    seedY = y;
    seedZ = z;
    seedW = w;
    return *this;
}

uint32_t XORandom::NextUInt() {
    const uint32_t t = seedX ^ (seedX << 11);
    seedX = seedY;
    seedY = seedZ;
    seedZ = seedW;
    seedW = seedW ^ (seedW >> 19) ^ t ^ (t >> 8);
    return seedW;
}

int32_t XORandom::NextInt() { return static_cast<int32_t>(NextUInt()); }

int32_t XORandom::Range(int32_t min, int32_t max) {
    // The span is taken in 64 bits so that ranges wider than 2^31 - 1 still draw
    // inside [min, max) rather than wrapping.
    const int64_t span = int64_t{max} - int64_t{min};
    // An empty or reversed range returns min without advancing the sequence.
    if (span < 1) return min;
    const int64_t v = NextInt();
    const int64_t m = v < 0 ? -v : v;  // 2147483648 for the lowest value
    // For Range(10, 15) a draw of -7 becomes 7, and 7 % 5 = 2 gives 12.
    return static_cast<int32_t>(int64_t{min} + m % span);
}

float XORandom::Range(float min, float max) {
    const int32_t r = Range(0, 2147483647);
    // The factor is 2^-31. The largest draws round up to 2^31 as floats, so max itself can be
    // returned.
    return (max - min) * (static_cast<float>(r) * 4.656612873077393e-10f) + min;
}

XORandom& XORandom::s_Rand() {
    // Built and seeded from the clock on first use; all callers advance the same sequence.
    static XORandom shared;
    return shared;
}
