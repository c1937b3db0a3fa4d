#pragma once
// Angle conversion and wrapping, and plane geometry on single-precision points.
#include <cstdint>
#include <span>

#include "engine/core/vector_math.h"

// The routines work on the engine's own points and rectangles; the short names stay for
// callers that spell them so.
using MVec2 = engine::Vector2;
using MVec3 = engine::Vector3;
using MRect = engine::Rect;  // (x, y) is the minimum corner

class MathUtil {
public:
    static constexpr float DIV_180 = 0.0055555557f;  // 1/180
    static constexpr float DIV_PI = 0.31830987f;     // 1/pi
    static constexpr float PI = 3.1415927f;

    MathUtil() = default;

    static float DegToRad(float degree);
    static double DegToRad(double degree);
    static float RadToDeg(float radian);
    static double RadToDeg(double radian);

    // Every component wrapped into 0..360 (-90 -> 270, 360 -> 0).
    static MVec3 AngleRange360(MVec3 angle);
    static MVec2 AngleRange360(MVec2 angle);

    // The product of the side values of lp21 and lp22 against the line
    // lp11-lp12, truncated to an integer (saturating): negative when the two lie
    // on opposite sides, positive on the same side, 0 on the line or when the
    // product's magnitude is below 1.
    static int32_t CheckCrossLine(MVec2 lp11, MVec2 lp12, MVec2 lp21, MVec2 lp22);

    // Bounds inclusive.
    static bool IsInsideRect(MVec2 pos, const MRect& rect);

    // The first three points are the corners; a point on an edge is inside; three
    // corners on one line contain nothing. Throws std::out_of_range for fewer
    // than three points.
    static bool IsInsideTriangle(MVec2 pos, std::span<const MVec2> tpos);

    // Crossing of the segments lp11-lp12 and lp21-lp22: 0 for parallel or
    // degenerate segments (pcross untouched); otherwise pcross is the crossing
    // of the two lines and the result is -1 when it lies on both segments (ends
    // included), else 1.
    static int GetCrossPoint(MVec2 lp11, MVec2 lp12, MVec2 lp21, MVec2 lp22, MVec2& pcross);

    // Crossing points of two circles, written to poslist[0] (at angle b + a
    // around pos1) and poslist[1] (at b - a); gives 2, or 0 (nothing written)
    // for a zero radius, circles apart, one inside the other or equal centres.
    // Throws std::out_of_range when poslist is shorter than 2 (after writing
    // poslist[0] when it has one entry).
    static int GetCrossPointRounds(MVec2 pos1, float radius1, MVec2 pos2, float radius2,
                                   std::span<MVec2> poslist);

    // Winding-number test over the closed ring poly[start..end] (inclusive).
    // False when start > end. Throws std::out_of_range when end (or, with
    // start <= end, start) is outside poly.
    static bool IsInsidePoly(MVec2 pos, std::span<const MVec2> poly, int start, int end);
    static bool IsInsidePoly(MVec2 pos, std::span<const MVec2> poly);

    // The point of the segment that divides it in the ratio of pos's distances
    // from its ends (pos itself when pos lies on the segment), and pos's
    // distance to it.
    static float GetNearPointOnLine(MVec3 linep1, MVec3 linep2, MVec3 pos, MVec3& calcpos);
    static float GetNearPointOnLine2D(MVec2 linep1, MVec2 linep2, MVec2 pos, MVec2& calcpos);
    static MVec3 GetPointOnLine(MVec3 linep1, MVec3 linep2, MVec3 pos);
    static float GetDistancePointAndLine(MVec3 linep1, MVec3 linep2, MVec3 pos);

    // The bit of a physics layer in a 32-bit mask, the layer taken modulo 32, so
    // that a missing layer (-1) gives bit 31 instead of an undefined shift.
    static int32_t LayerBit(int layer);

    // A float truncated toward zero to a 32-bit integer, saturating at the
    // integer's limits; NaN gives 0.
    static int32_t SaturatingToInt(float value);
};
