#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include "shell/time_util.h"
#include "shell/xo_random.h"

namespace {

// A stream whose next draw gives exactly `value`: with X = 0 the step reduces to
// W ^ (W >> 19), which W = value ^ (value >> 19) inverts.
XORandom NextDrawIs(uint32_t value) { return XORandom(0, 0, 0, value ^ (value >> 19)); }

}  // namespace

TEST(XORandom, FixedSequencesFromSeeds) {
    // The default state words with W = 88675123 are the generator's textbook state.
    XORandom r(88675123u);
    const uint32_t expected[] = {3701687786u, 458299110u, 2500872618u, 3633119408u, 516391518u};
    for (uint32_t e : expected) EXPECT_EQ(r.NextUInt(), e);
    EXPECT_EQ(r.SeedW(), 516391518u);

    XORandom a(42u), b(42u);
    EXPECT_EQ(a.NextUInt(), 3656013402u);
    EXPECT_EQ(a.NextUInt(), 504890879u);
    EXPECT_EQ(a.NextInt(), static_cast<int32_t>(2421774874u));
    for (int i = 0; i < 3; ++i) b.NextUInt();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());

    XORandom c(7u);
    const int32_t ranges[] = {65, 34, 93, 13, 9, 61, 66, 17};
    for (int32_t e : ranges) EXPECT_EQ(c.Range(0, 100), e);
    for (int32_t e : {13, 15, 6, -5}) EXPECT_EQ(c.Range(-50, 50), e);
}

TEST(XORandom, SrandResetsAndSignedWordsAreTakenBitForBit) {
    XORandom r(1u);
    uint32_t first = r.NextUInt();
    r.NextUInt();
    EXPECT_EQ(r.Srand(1u).NextUInt(), first);
    XORandom s(0, 0, 0, 0);
    s.Srand(-1, -2, -3, -4);
    XORandom u(0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFDu, 0xFFFFFFFCu);
    EXPECT_EQ(s.NextUInt(), u.NextUInt());
}

TEST(XORandom, AllZeroStateGivesZeroForever) {
    XORandom r(0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.NextUInt(), 0u);
    EXPECT_EQ(r.Range(3, 10), 3);
}

TEST(XORandom, ClockStreamsCreatedInTheSameMillisecondMatch) {
    TimeUtil::SetClock([] { return int64_t{0x123456789AB}; });
    XORandom a, b;
    EXPECT_EQ(a.SeedW(), 0x456789ABu) << "W is the low 32 bits of the clock";
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
    TimeUtil::SetClock(nullptr);
}

TEST(XORandom, IntegerRangeEdgeCases) {
    // Empty and reversed ranges give min and do not advance the stream.
    for (auto [min, max] : {std::pair{5, 5}, {5, 3}, {INT_MAX, INT_MIN}, {2000000000, -2000000000}, {0, -1}}) {
        XORandom r(99u), ref(99u);
        EXPECT_EQ(r.Range(min, max), min) << min << ".." << max;
        EXPECT_EQ(r.NextUInt(), ref.NextUInt()) << "state unchanged for " << min << ".." << max;
    }
    // A one-value range still takes a step.
    {
        XORandom r(99u), ref(99u);
        EXPECT_EQ(r.Range(0, 1), 0);
        ref.NextUInt();
        EXPECT_EQ(r.NextUInt(), ref.NextUInt());
    }
    // The lowest draw, -2^31, counts as 2^31 (2^31 mod 7 = 2, mod 10 = 8).
    EXPECT_EQ(NextDrawIs(0x80000000u).NextInt(), INT_MIN);
    EXPECT_EQ(NextDrawIs(0x80000000u).Range(0, 7), 2);
    EXPECT_EQ(NextDrawIs(0x80000000u).Range(-5, 5), 3);
    EXPECT_EQ(NextDrawIs(0x80000000u).Range(INT_MIN, INT_MAX), 0);
    // Negative draws use their magnitude.
    EXPECT_EQ(NextDrawIs(static_cast<uint32_t>(-13)).Range(0, 10), 3);
    // Ranges wider than 2^31 - 1 stay inside their bounds.
    XORandom wide(5u);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = wide.Range(-2000000000, 2000000000);
        ASSERT_GE(v, -2000000000);
        ASSERT_LT(v, 2000000000);
    }
    XORandom full(6u);
    for (int i = 0; i < 1000; ++i) ASSERT_LT(full.Range(INT_MIN, INT_MAX), INT_MAX);
    // Values stay in [min, max) and reach both ends.
    XORandom r(11u);
    std::array<int, 4> hits{};
    for (int i = 0; i < 400; ++i) {
        int v = r.Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        ++hits[static_cast<std::size_t>(v + 2)];
    }
    for (int h : hits) EXPECT_GT(h, 0);
}

TEST(XORandom, FloatRange) {
    XORandom r(3u);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
    // A draw that rounds up to 2^31 as a float returns max itself.
    EXPECT_EQ(NextDrawIs(2147483646u).Range(10.0f, 20.0f), 20.0f);
    EXPECT_EQ(NextDrawIs(0u).Range(10.0f, 20.0f), 10.0f);
    EXPECT_EQ(NextDrawIs(1073741824u).Range(0.0f, 4.0f), 2.0f);
    EXPECT_EQ(XORandom(1u).Range(3.0f, 3.0f), 3.0f);
}

TEST(XORandom, ShuffleIsReproducibleAndDrawsOverTheWholeStretch) {
    std::vector<int> a(10);
    std::iota(a.begin(), a.end(), 0);
    XORandom r(2024u);
    r.SuffleArray(a, 0, 0);
    EXPECT_EQ(a, (std::vector<int>{0, 3, 4, 6, 8, 9, 7, 5, 1, 2}));

    std::vector<int> b(10);
    std::iota(b.begin(), b.end(), 0);
    XORandom r2(2024u);
    r2.SuffleArray(b, 3, 4);
    EXPECT_EQ(b, (std::vector<int>{0, 1, 2, 6, 4, 3, 5, 7, 8, 9}));

    // Length 0 from an index shuffles up to the end; a length past the end stops there.
    std::vector<int> c(10), d(10);
    std::iota(c.begin(), c.end(), 0);
    std::iota(d.begin(), d.end(), 0);
    XORandom(8u).SuffleArray(c, 4, 0);
    XORandom e(8u);
    e.SuffleArray(d, 4, 1000);
    EXPECT_EQ(c, d);
    EXPECT_TRUE(std::equal(c.begin(), c.begin() + 4, std::vector<int>{0, 1, 2, 3}.begin()));
    std::vector<int> sorted = c;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Any element type and container; records are swapped whole.
    struct Drop {
        int id;
        std::string name;
    };
    std::deque<Drop> drops{{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}};
    XORandom(2024u).SuffleArray(drops);
    for (const auto& dr : drops) EXPECT_EQ(dr.name, (std::array<const char*, 4>{"one", "two", "three", "four"}[dr.id - 1]));
    int raw[5] = {1, 2, 3, 4, 5};
    XORandom(1u).SuffleArray(raw);
    EXPECT_EQ(std::accumulate(raw, raw + 5, 0), 15);

    // An index outside the array leaves it alone.
    std::vector<int> f{1, 2, 3};
    XORandom(1u).SuffleArray(f, 4, 1);
    XORandom(1u).SuffleArray(f, -1, 2);
    EXPECT_EQ(f, (std::vector<int>{1, 2, 3}));
    std::vector<int> empty;
    XORandom(1u).SuffleArray(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(XORandom, SharedStreamServesStaticDraws) {
    XORandom& s = XORandom::s_Rand();
    EXPECT_EQ(&s, &XORandom::s_Rand());
    s.Srand(2024u);
    std::vector<int> a(10);
    std::iota(a.begin(), a.end(), 0);
    XORandom::Suffle(a);
    EXPECT_EQ(a, (std::vector<int>{0, 3, 4, 6, 8, 9, 7, 5, 1, 2}));
    s.Srand(7u);
    EXPECT_EQ(XORandom::RandRange(0, 100), 65);
    EXPECT_EQ(XORandom::RandRange(5, 5), 5);
}
