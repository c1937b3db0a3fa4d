#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "shell/math_util.h"

namespace {
MVec2 V(float x, float y) { return {x, y}; }
}  // namespace

TEST(MathUtil, AngleConversionAndWrapping) {
    EXPECT_FLOAT_EQ(MathUtil::DegToRad(180.0f), 3.1415927f);
    EXPECT_FLOAT_EQ(MathUtil::RadToDeg(3.1415927f), 180.0f);
    EXPECT_EQ(MathUtil::DegToRad(90.0f), (90.0f * 3.1415927f) * 0.0055555557f);
    EXPECT_EQ(MathUtil::RadToDeg(1.0f), (1.0f * 180.0f) * 0.31830987f);
    EXPECT_EQ(MathUtil::DegToRad(90.0), (90.0 * double{3.1415927f}) * double{0.0055555557f});
    EXPECT_NEAR(MathUtil::RadToDeg(1.0), 57.29578, 1e-4);

    MVec3 w = MathUtil::AngleRange360(MVec3{-90.0f, 360.0f, 720.5f});
    EXPECT_FLOAT_EQ(w.x, 270.0f);
    EXPECT_FLOAT_EQ(w.y, 0.0f);
    EXPECT_FLOAT_EQ(w.z, 0.5f);
    MVec2 w2 = MathUtil::AngleRange360(V(-720.0f, 359.0f));
    EXPECT_FLOAT_EQ(w2.x, 0.0f);
    EXPECT_FLOAT_EQ(w2.y, 359.0f);
    // A tiny negative angle rounds to 360, never above it.
    EXPECT_LE(MathUtil::AngleRange360(V(-1e-6f, 0)).x, 360.0f);
    EXPECT_GE(MathUtil::AngleRange360(V(-1e-6f, 0)).x, 0.0f);
}

TEST(MathUtil, CheckCrossLineTruncatesAndSaturates) {
    // Line along the x axis: side value of (x, y) is -y... times (lp11.x - lp12.x) = -1.
    const MVec2 a = V(0, 0), b = V(1, 0);
    struct Case {
        MVec2 p, q;
        int expected;
    };
    const Case cases[] = {
        {V(0, 1), V(0, -1), -1},       // opposite sides
        {V(0, 1), V(0, 2), 2},         // same side
        {V(0, 0.5f), V(0, -1), 0},     // product -0.5 truncates to 0
        {V(0, 1.5f), V(0, -1), -1},    // product -1.5 truncates to -1
        {V(0, 0), V(0, -5), 0},        // on the line
        {V(0, 1e20f), V(0, -1e20f), INT32_MIN},  // saturates instead of overflowing
        {V(0, 1e20f), V(0, 1e20f), INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtil::CheckCrossLine(a, b, c.p, c.q), c.expected) << c.p.y << " " << c.q.y;
    }
    EXPECT_EQ(MathUtil::SaturatingToInt(NAN), 0);
    EXPECT_EQ(MathUtil::SaturatingToInt(-2.9f), -2);
}

TEST(MathUtil, InsideRect) {
    const MRect r{1, 2, 3, 4};  // x 1..4, y 2..6
    for (auto [p, inside] : {std::pair{V(1, 2), true}, {V(4, 6), true}, {V(2.5f, 3), true}, {V(0.99f, 3), false},
                             {V(4.01f, 3), false}, {V(2, 1.99f), false}, {V(2, 6.01f), false}}) {
        EXPECT_EQ(MathUtil::IsInsideRect(p, r), inside) << p.x << "," << p.y;
    }
    EXPECT_FALSE(MathUtil::IsInsideRect(V(0, 0), MRect{1, 1, -2, 2})) << "negative width contains nothing";
}

TEST(MathUtil, InsideTriangle) {
    const std::vector<MVec2> tri{V(0, 0), V(10, 0), V(0, 10), V(100, 100)};  // the fourth point is ignored
    for (auto [p, inside] : {std::pair{V(2, 2), true}, {V(5, 0), true}, {V(0, 0), true}, {V(5, 5), true},
                             {V(10, 0), true}, {V(-1, 5), false}, {V(8, 8), false}, {V(50, 50), false}}) {
        EXPECT_EQ(MathUtil::IsInsideTriangle(p, tri), inside) << p.x << "," << p.y;
    }
    // Just outside an edge, with a side product between -1 and 0 (here -0.5): counts as inside.
    EXPECT_TRUE(MathUtil::IsInsideTriangle(V(5, -0.0005f), tri));
    EXPECT_FALSE(MathUtil::IsInsideTriangle(V(5, -1.0f), tri));
    // Three corners on one line contain nothing, not even a corner.
    const std::vector<MVec2> flat{V(0, 0), V(1, 1), V(2, 2)};
    EXPECT_FALSE(MathUtil::IsInsideTriangle(V(0, 0), flat));
    EXPECT_FALSE(MathUtil::IsInsideTriangle(V(1, 1), flat));
    EXPECT_THROW(MathUtil::IsInsideTriangle(V(0, 0), std::vector<MVec2>{V(0, 0), V(1, 0)}), std::out_of_range);
}

TEST(MathUtil, SegmentCrossing) {
    MVec2 p{-7, -7};
    EXPECT_EQ(MathUtil::GetCrossPoint(V(0, 0), V(2, 0), V(1, -1), V(1, 1), p), -1);
    EXPECT_EQ(p, V(1, 0));
    EXPECT_EQ(MathUtil::GetCrossPoint(V(0, 0), V(2, 0), V(3, -1), V(3, 1), p), 1);
    EXPECT_EQ(p, V(3, 0)) << "the lines' crossing is written even outside the segments";
    EXPECT_EQ(MathUtil::GetCrossPoint(V(0, 0), V(2, 0), V(2, 0), V(2, 5), p), -1) << "an end counts";
    EXPECT_EQ(p, V(2, 0));

    p = V(-7, -7);
    EXPECT_EQ(MathUtil::GetCrossPoint(V(0, 0), V(2, 0), V(0, 1), V(2, 1), p), 0);  // parallel
    EXPECT_EQ(MathUtil::GetCrossPoint(V(0, 0), V(2, 0), V(1, 0), V(3, 0), p), 0);  // collinear
    EXPECT_EQ(MathUtil::GetCrossPoint(V(0, 0), V(0, 0), V(1, 0), V(3, 1), p), 0);  // degenerate
    EXPECT_EQ(p, V(-7, -7)) << "untouched when there is no crossing";
}

TEST(MathUtil, CircleCrossing) {
    std::vector<MVec2> out(2, V(-9, -9));
    const std::vector<MVec2> untouched = out;
    EXPECT_EQ(MathUtil::GetCrossPointRounds(V(0, 0), 1, V(0, 0), 1, out), 0);     // same centre
    EXPECT_EQ(MathUtil::GetCrossPointRounds(V(0, 0), 0, V(1, 0), 1, out), 0);     // zero radius
    EXPECT_EQ(MathUtil::GetCrossPointRounds(V(0, 0), 1, V(5, 0), 1, out), 0);     // apart
    EXPECT_EQ(MathUtil::GetCrossPointRounds(V(0, 0), 5, V(1, 0), 1, out), 0);     // inside
    EXPECT_EQ(out, untouched);

    // Touching circles meet in one point, written twice.
    ASSERT_EQ(MathUtil::GetCrossPointRounds(V(0, 0), 1, V(2, 0), 1, out), 2);
    EXPECT_NEAR(out[0].x, 1, 1e-6);
    EXPECT_NEAR(out[0].y, 0, 1e-6);
    EXPECT_NEAR(out[1].x, 1, 1e-6);
    EXPECT_NEAR(out[1].y, 0, 1e-6);

    // Radius 5 around the origin and radius 5 around (6, 0) cross at (3, +-4):
    // the first point lies at angle b + a (above the line of centres).
    ASSERT_EQ(MathUtil::GetCrossPointRounds(V(0, 0), 5, V(6, 0), 5, out), 2);
    EXPECT_NEAR(out[0].x, 3, 1e-5);
    EXPECT_NEAR(out[0].y, 4, 1e-5);
    EXPECT_NEAR(out[1].x, 3, 1e-5);
    EXPECT_NEAR(out[1].y, -4, 1e-5);
    // Centre to the left (dx < 0) and straight below (dx = 0, dy < 0).
    ASSERT_EQ(MathUtil::GetCrossPointRounds(V(6, 0), 5, V(0, 0), 5, out), 2);
    EXPECT_NEAR(out[0].x, 3, 1e-5);
    EXPECT_NEAR(out[0].y, -4, 1e-5);
    ASSERT_EQ(MathUtil::GetCrossPointRounds(V(0, 6), 5, V(0, 0), 5, out), 2);
    EXPECT_NEAR(out[0].x, 4, 1e-5);
    EXPECT_NEAR(out[0].y, 3, 1e-5);

    // Rounding that pushes the cosine just past 1 must not lose touching circles.
    ASSERT_EQ(MathUtil::GetCrossPointRounds(V(0.1f, 0.2f), 0.3f, V(0.7f, 0.2f), 0.3f, out), 2);
    EXPECT_FALSE(std::isnan(out[0].x));
    EXPECT_FALSE(std::isnan(out[1].y));

    std::vector<MVec2> one(1, V(-9, -9));
    EXPECT_THROW(MathUtil::GetCrossPointRounds(V(0, 0), 5, V(6, 0), 5, one), std::out_of_range);
    EXPECT_NEAR(one[0].y, 4, 1e-5) << "the first point is written before the list runs out";
}

TEST(MathUtil, InsidePolygon) {
    const std::vector<MVec2> ccw{V(0, 0), V(4, 0), V(4, 4), V(0, 4)};
    const std::vector<MVec2> cw{V(0, 0), V(0, 4), V(4, 4), V(4, 0)};
    // An L shape (concave).
    const std::vector<MVec2> ell{V(0, 0), V(4, 0), V(4, 1), V(1, 1), V(1, 4), V(0, 4)};
    for (auto [p, inside] : {std::pair{V(2, 2), true}, {V(5, 2), false}, {V(-1, 2), false}, {V(2, 5), false}}) {
        EXPECT_EQ(MathUtil::IsInsidePoly(p, ccw), inside) << p.x << "," << p.y;
        EXPECT_EQ(MathUtil::IsInsidePoly(p, cw), inside) << p.x << "," << p.y;
    }
    EXPECT_TRUE(MathUtil::IsInsidePoly(V(0.5f, 3), ell));
    EXPECT_TRUE(MathUtil::IsInsidePoly(V(3, 0.5f), ell));
    EXPECT_FALSE(MathUtil::IsInsidePoly(V(3, 3), ell));

    // Once around clockwise and once counter-clockwise: winding 0.
    std::vector<MVec2> twice = ccw;
    twice.insert(twice.end(), cw.begin(), cw.end());
    EXPECT_FALSE(MathUtil::IsInsidePoly(V(2, 2), twice));
    // A sub-ring of a longer list.
    std::vector<MVec2> padded{V(100, 100), V(0, 0), V(4, 0), V(4, 4), V(0, 4), V(-50, 9)};
    EXPECT_TRUE(MathUtil::IsInsidePoly(V(2, 2), padded, 1, 4));
    EXPECT_FALSE(MathUtil::IsInsidePoly(V(2, 2), padded, 3, 2));

    EXPECT_THROW(MathUtil::IsInsidePoly(V(0, 0), std::vector<MVec2>{}), std::out_of_range);
    EXPECT_THROW(MathUtil::IsInsidePoly(V(0, 0), ccw, 0, 4), std::out_of_range);
    EXPECT_THROW(MathUtil::IsInsidePoly(V(0, 0), ccw, -1, 3), std::out_of_range);
}

TEST(MathUtil, NearPointDividesTheSegmentByDistances) {
    MVec2 c;
    EXPECT_FLOAT_EQ(MathUtil::GetNearPointOnLine2D(V(0, 0), V(2, 0), V(1, 1), c), 1.0f);
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
    // Not the perpendicular foot: at fraction 1 / (1 + sqrt 5) of the segment.
    MathUtil::GetNearPointOnLine2D(V(0, 0), V(2, 0), V(0, 1), c);
    EXPECT_NEAR(c.x, 2.0f / (1.0f + std::sqrt(5.0f)), 1e-6);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
    // On the segment it is pos itself; with all three points equal it is pos at distance 0.
    EXPECT_NEAR(MathUtil::GetNearPointOnLine2D(V(0, 0), V(4, 0), V(1, 0), c), 0.0f, 1e-6);
    EXPECT_NEAR(c.x, 1.0f, 1e-6);
    EXPECT_EQ(MathUtil::GetNearPointOnLine2D(V(3, 3), V(3, 3), V(3, 3), c), 0.0f);
    EXPECT_EQ(c, V(3, 3));

    MVec3 c3;
    const MVec3 a{0, 0, 0}, b{0, 0, 2}, p{1, 0, 1};
    EXPECT_FLOAT_EQ(MathUtil::GetNearPointOnLine(a, b, p, c3), 1.0f);
    EXPECT_EQ(c3, (MVec3{0, 0, 1}));
    EXPECT_EQ(MathUtil::GetPointOnLine(a, b, p), (MVec3{0, 0, 1}));
    EXPECT_FLOAT_EQ(MathUtil::GetDistancePointAndLine(a, b, p), 1.0f);
    EXPECT_EQ(MathUtil::GetPointOnLine(a, a, a), a);
    EXPECT_EQ(MathUtil::GetDistancePointAndLine(a, a, a), 0.0f);
}

TEST(MathUtil, LayerBitWrapsTheLayerNumber) {
    EXPECT_EQ(MathUtil::LayerBit(0), 1);
    EXPECT_EQ(MathUtil::LayerBit(8), 256);
    EXPECT_EQ(MathUtil::LayerBit(31), INT32_MIN);
    EXPECT_EQ(MathUtil::LayerBit(-1), INT32_MIN) << "a missing layer gives bit 31";
    EXPECT_EQ(MathUtil::LayerBit(32), 1);
}
