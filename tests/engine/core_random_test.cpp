// The platform's uniform random stream: seeded replay, ranges.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

using engine::Random;
using engine::RandomStream;

TEST(EngineRandom, SameSeedReplaysTheSameDrawsAndAnotherSeedDiffers) {
    // Reseeds the shared generator before drawing, so each call starts its sequence afresh and
    // does not depend on earlier draws.
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 16; ++i) v.push_back(Random::Range(-1.0f, 1.0f));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(EngineRandom, DrawsStayInTheirRanges) {
    RandomStream s(7);
    bool low = false, high = false;
    for (int i = 0; i < 10000; ++i) {
        const float f = s.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        const float v = s.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The integer range leaves out its upper bound, so the draws are 0, 1 or 2. The float
        // ranges are allowed to reach both ends.
        const int k = s.Range(0, 3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        low |= k == 0;
        high |= k == 2;
    }
    // Guards against a range that stays within bounds but never reaches its ends.
    EXPECT_TRUE(low && high);
    EXPECT_EQ(s.Range(5, 5), 5);
    // An empty or reversed integer range yields its first argument.
    EXPECT_EQ(s.Range(5, 2), 5);
    EXPECT_FLOAT_EQ(s.Range(2.0f, 2.0f), 2.0f);
}
