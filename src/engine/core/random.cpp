/*
 * Expands a 64-bit seed into two words of xorshift state and turns its 32-bit draws into floats
 * and bounded integers. Every draw advances the state, so a replay needs the same seed and the
 * same order of calls.
 */
#include "engine/core/random.h"

#include <chrono>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    m_state[0] = SplitMix(x);
    m_state[1] = SplitMix(x);
    // An all-zero state would stay zero through every step of NextUInt, so one word is forced to
    // 1.
    if (m_state[0] == 0 && m_state[1] == 0) m_state[1] = 1;
}

// xorshift128+, upper 32 bits.
uint32_t RandomStream::NextUInt() {
    uint64_t s1 = m_state[0];
    const uint64_t s0 = m_state[1];
    m_state[0] = s0;
    s1 ^= s1 << 23;
    m_state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((m_state[1] + s0) >> 32);
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.
float RandomStream::Value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since -2000000000 to 2000000000 spans 4000000000, which
    // overflows int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

RandomStream& Random::stream() {
    static RandomStream s(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return s;
}
void Random::InitState(uint64_t seed) { stream().Seed(seed); }
float Random::value() { return stream().Value(); }
float Random::Range(float min, float max) { return stream().Range(min, max); }
int Random::Range(int min, int max) { return stream().Range(min, max); }

}  // namespace engine
