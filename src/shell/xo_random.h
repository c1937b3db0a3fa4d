#pragma once
// The game's seeded xorshift128 generator. A stream built from a seed repeats
// exactly, which makes stage layouts reproducible; the shared stream s_Rand,
// seeded from the clock, serves draws that need no reproducibility.
#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

class XORandom {
public:
    // Default state words (the xorshift paper's example state); fixed in every build.
    static constexpr uint32_t DefSeedX = 123456789u;
    static constexpr uint32_t DefSeedY = 362436069u;
    static constexpr uint32_t DefSeedZ = 521288629u;
    static constexpr uint32_t DefSeedW = 88675123u;  // declared for completeness; nothing uses it

    // X, Y, Z from the defaults, W = the low 32 bits of the clock in milliseconds.
    XORandom();
    // X, Y, Z from the defaults, W = seed.
    explicit XORandom(uint32_t seed);
    XORandom(uint32_t x, uint32_t y, uint32_t z, uint32_t w);

    // Reset the state as the constructors do; give the stream back. Signed words
    // are taken bit for bit.
    XORandom& Srand();
    XORandom& Srand(uint32_t seed);
    XORandom& Srand(uint32_t x, uint32_t y, uint32_t z, uint32_t w);

    uint32_t SeedW() const { return seedW; }

    // One step: the new W, unsigned or read as signed.
    uint32_t NextUInt();
    int32_t NextInt();

    // An integer in [min, max); min itself, without a step, when max <= min.
    int32_t Range(int32_t min, int32_t max);
    // A float in [min, max] (max is reached when the draw rounds up).
    float Range(float min, float max);

    // The shared stream, created from the clock on first use.
    static XORandom& s_Rand();
    static int32_t RandRange(int32_t min, int32_t max) { return s_Rand().Range(min, max); }
    static float RandRange(float min, float max) { return s_Rand().Range(min, max); }

    // Shuffles array[index, index + length) with this stream (length <= 0: up to
    // the end; the stretch stops at the end). Each slot in turn is swapped with
    // one drawn from the whole stretch. An index outside the array does nothing.
    // Works on any container with size() and operator[] (vector, array, span,
    // deque) and on built-in arrays.
    template <typename Container>
    void SuffleArray(Container& array, int index = 0, int length = 0);

    // SuffleArray with the shared stream.
    template <typename Container>
    static void Suffle(Container& array, int index = 0, int length = 0) {
        s_Rand().SuffleArray(array, index, length);
    }

private:
    uint32_t seedX;
    uint32_t seedY;
    uint32_t seedZ;
    uint32_t seedW;
};

template <typename Container>
void XORandom::SuffleArray(Container& array, int index, int length) {
    const int64_t size = static_cast<int64_t>(std::size(array));
    if (index < 0 || index > size) return;
    if (length <= 0) length = static_cast<int>(size < 2147483647 ? size : 2147483647);
    const int64_t end64 = std::min<int64_t>(int64_t{index} + length, size);
    const int32_t end = static_cast<int32_t>(end64);
    for (int32_t i = index; i < end; ++i) {
        const int32_t j = Range(index, end);
        using std::swap;
        swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
    }
}
