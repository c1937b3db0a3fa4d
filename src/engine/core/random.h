#pragma once
// The platform's uniform random numbers: one process-wide stream for effects that need no
// reproducibility in play (the scatter of broken pieces, random segment picks). It starts from
// the clock; InitState seeds it so that a test can replay the same draws. RandomStream is the
// same generator as a value, for code that wants a stream of its own.
#include <cstdint>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // Uniform in [0, 1].
    float Value();
    // Uniform in [min, max] (either order).
    float Range(float min, float max);
    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);

private:
    uint64_t m_state[2];
};

class Random {
public:
    // Re-seeds the shared stream: the same seed gives the same draws after it.
    static void InitState(uint64_t seed);
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static RandomStream& stream();
};

}  // namespace engine
