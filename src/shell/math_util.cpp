/*
 * Converts and wraps angles and answers plane-geometry questions, keeping no state between calls.
 * The triangle test rests on CheckCrossLine, whose result passes through SaturatingToInt, so a
 * product below 1 in magnitude counts as lying on the line. GetPointOnLine serves the 3D
 * near-point and distance functions, while the 2D variant carries its own copy of the same
 * weighting. Functions taking a span report a bad index or too few points through OutOfRange.
 */
#include "shell/math_util.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

float Distance(MVec2 a, MVec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

float Distance(MVec3 a, MVec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Wrap360(float a) {
    // Because floor rounds down, negative angles wrap upward: -90 / 360 floors to -1, giving -90 +
    // 360 = 270. A tiny negative angle can round to exactly 360, so both ends of the range are
    // possible results.
    float r = a - std::floor(a / 360.0f) * 360.0f;
    return std::clamp(r, 0.0f, 360.0f);
}

[[noreturn]] void OutOfRange(const char* what, std::size_t index, std::size_t size) {
    throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) + " outside " +
                            std::to_string(size) + " points");
}

}  // namespace

float MathUtil::DegToRad(float degree) { return (degree * PI) * DIV_180; }
double MathUtil::DegToRad(double degree) {
    return (degree * static_cast<double>(PI)) * static_cast<double>(DIV_180);
}
float MathUtil::RadToDeg(float radian) { return (radian * 180.0f) * DIV_PI; }
double MathUtil::RadToDeg(double radian) { return (radian * 180.0) * static_cast<double>(DIV_PI); }

MVec3 MathUtil::AngleRange360(MVec3 angle) { return {Wrap360(angle.x), Wrap360(angle.y), Wrap360(angle.z)}; }
MVec2 MathUtil::AngleRange360(MVec2 angle) { return {Wrap360(angle.x), Wrap360(angle.y)}; }

int32_t MathUtil::SaturatingToInt(float value) {
    // NaN fails both comparisons below, and casting it or an out-of-range float to an integer is
    // undefined, so it is caught first. The upper limit is compared with 2^31 because 2147483647
    // has no exact float.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

int32_t MathUtil::LayerBit(int layer) {
    // The shift is unsigned because layer -1 becomes 31 and reaches the sign bit.
    return static_cast<int32_t>(uint32_t{1} << (static_cast<uint32_t>(layer) & 31u));
}

int32_t MathUtil::CheckCrossLine(MVec2 lp11, MVec2 lp12, MVec2 lp21, MVec2 lp22) {
    // For the line (0,0)-(2,0) this gives -2 * p.y, so points at y = 1 and y = -1 yield -2 * 2 =
    // -4: opposite sides.
    auto side = [&](MVec2 p) { return (lp11.x - lp12.x) * (p.y - lp11.y) + (lp11.y - lp12.y) * (lp11.x - p.x); };
    float product = side(lp21) * side(lp22);
    return SaturatingToInt(product);
}

bool MathUtil::IsInsideRect(MVec2 pos, const MRect& rect) {
    return rect.xMin() <= pos.x && pos.x <= rect.xMax() && rect.yMin() <= pos.y && pos.y <= rect.yMax();
}

bool MathUtil::IsInsideTriangle(MVec2 pos, std::span<const MVec2> tpos) {
    if (tpos.size() < 3) OutOfRange("IsInsideTriangle", tpos.size(), tpos.size());
    const MVec2 t0 = tpos[0], t1 = tpos[1], t2 = tpos[2];
    // Equal products mean the corners are collinear. Each corner's side value would then be 0, and
    // the checks below would accept points anywhere.
    if ((t0.x - t2.x) * (t0.y - t1.y) == (t0.x - t1.x) * (t0.y - t2.y)) return false;
    // For each edge, pos must not lie across from the remaining corner; 0 passes, which keeps edge
    // points inside.
    if (CheckCrossLine(t0, t1, t2, pos) < 0) return false;
    if (CheckCrossLine(t0, t2, t1, pos) < 0) return false;
    return CheckCrossLine(t1, t2, t0, pos) >= 0;
}

int MathUtil::GetCrossPoint(MVec2 lp11, MVec2 lp12, MVec2 lp21, MVec2 lp22, MVec2& pcross) {
    const MVec2 p{lp12.x - lp11.x, lp12.y - lp11.y};
    const MVec2 q{lp22.x - lp21.x, lp22.y - lp21.y};
    // Solves lp11 + t * p = lp21 + u * q. For (0,0)-(2,2) and (0,2)-(2,0), den is 8 and t and u
    // are both 4 / 8 = 0.5, so the lines cross at (1,1) and the result is -1.
    const float den = p.y * q.x - p.x * q.y;
    if (den == 0.0f) return 0;
    const MVec2 e{lp21.x - lp11.x, lp21.y - lp11.y};
    const float t = (e.y * q.x - e.x * q.y) / den;
    const float u = (p.x * e.y - p.y * e.x) / den;
    pcross = {lp11.x + p.x * t, lp11.y + p.y * t};
    return (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) ? -1 : 1;
}

int MathUtil::GetCrossPointRounds(MVec2 pos1, float radius1, MVec2 pos2, float radius2,
                                  std::span<MVec2> poslist) {
    if (radius1 == 0.0f || radius2 == 0.0f) return 0;
    const float d = Distance(pos1, pos2);
    if (d > radius1 + radius2 || d < std::fabs(radius1 - radius2)) return 0;
    const float dx = pos2.x - pos1.x;
    const float dy = pos2.y - pos1.y;
    float b;
    if (dx != 0.0f) {
        b = std::atan(dy / dx);
        // atan covers only directions with positive dx, so a centre to the left needs half a turn
        // more.
        if (dx < 0.0f) b += PI;
    } else if (dy > 0.0f) {
        b = 1.5707964f;
    } else if (dy < 0.0f) {
        b = 4.712389f;
    } else {
        return 0;  // same centre
    }
    // Rounding can push the cosine of touching circles just past 1; clamp it so
    // they meet in one point instead of none.
    const float c = (radius1 * radius1 + d * d - radius2 * radius2) / ((radius1 + radius1) * d);
    // Law of cosines: a is the angle at pos1 between the line of centres and a crossing. Radii 5
    // and 5 with d = 6 give c = 36 / 60 = 0.6, so the crossings lie 3 along that line and 4 to
    // either side.
    const float a = std::acos(std::clamp(c, -1.0f, 1.0f));
    if (poslist.empty()) OutOfRange("GetCrossPointRounds", 0, 0);
    poslist[0] = {pos1.x + std::cos(b + a) * radius1, pos1.y + std::sin(b + a) * radius1};
    if (poslist.size() < 2) OutOfRange("GetCrossPointRounds", 1, poslist.size());
    poslist[1] = {pos1.x + std::cos(b - a) * radius1, pos1.y + std::sin(b - a) * radius1};
    return 2;
}

bool MathUtil::IsInsidePoly(MVec2 pos, std::span<const MVec2> poly, int start, int end) {
    // Checked before the start > end case, so an empty poly, for which the short overload passes
    // end = -1, throws instead of giving false.
    if (end < 0 || static_cast<std::size_t>(end) >= poly.size()) {
        OutOfRange("IsInsidePoly", static_cast<std::size_t>(end), poly.size());
    }
    if (start > end) return false;
    if (start < 0) OutOfRange("IsInsidePoly", static_cast<std::size_t>(start), poly.size());
    // Starting from the last point closes the ring: the edge from end to start is tested first.
    MVec2 prev = poly[static_cast<std::size_t>(end)];
    bool prevUp = prev.y >= pos.y;
    int winding = 0;
    for (int i = start; i <= end; ++i) {
        const MVec2 cur = poly[static_cast<std::size_t>(i)];
        const bool curUp = cur.y >= pos.y;
        if (prevUp != curUp) {
            bool counts;
            // Only crossings at or to the right of pos count. The crossing's x is computed just
            // when the edge's ends lie on different sides of pos; the division cannot be by zero,
            // since the ends also differ in y here.
            if ((prev.x >= pos.x) != (cur.x >= pos.x)) {
                const float x = cur.x - (prev.x - cur.x) * (cur.y - pos.y) / (prev.y - cur.y);
                counts = x >= pos.x;
            } else {
                counts = prev.x >= pos.x && cur.x >= pos.x;
            }
            // Upward edges add 1 and downward ones subtract 1, so either point order gives a
            // nonzero sum inside.
            if (counts) winding += prevUp ? -1 : 1;
        }
        prev = cur;
        prevUp = curUp;
    }
    return winding != 0;
}

bool MathUtil::IsInsidePoly(MVec2 pos, std::span<const MVec2> poly) {
    return IsInsidePoly(pos, poly, 0, static_cast<int>(poly.size()) - 1);
}

float MathUtil::GetNearPointOnLine(MVec3 linep1, MVec3 linep2, MVec3 pos, MVec3& calcpos) {
    calcpos = GetPointOnLine(linep1, linep2, pos);
    return Distance(pos, calcpos);
}

float MathUtil::GetNearPointOnLine2D(MVec2 linep1, MVec2 linep2, MVec2 pos, MVec2& calcpos) {
    const float dist1 = Distance(linep1, pos);
    const float dist2 = Distance(linep2, pos);
    // A zero sum means pos and both ends coincide; returning here avoids 0 / 0.
    if (dist1 + dist2 <= 0.0f) {
        calcpos = pos;
        return 0.0f;
    }
    const float sum = dist1 + dist2;
    calcpos = {linep1.x + (linep2.x - linep1.x) * dist1 / sum, linep1.y + (linep2.y - linep1.y) * dist1 / sum};
    return Distance(pos, calcpos);
}

MVec3 MathUtil::GetPointOnLine(MVec3 linep1, MVec3 linep2, MVec3 pos) {
    const float dist1 = Distance(linep1, pos);
    const float dist2 = Distance(linep2, pos);
    if (dist1 + dist2 <= 0.0f) return pos;
    const float sum = dist1 + dist2;
    // With ends 10 apart and pos 6 and 8 away from them, the result lies 6 / 14 of the way, about
    // 4.29 from linep1.
    return {linep1.x + (linep2.x - linep1.x) * dist1 / sum, linep1.y + (linep2.y - linep1.y) * dist1 / sum,
            linep1.z + (linep2.z - linep1.z) * dist1 / sum};
}

float MathUtil::GetDistancePointAndLine(MVec3 linep1, MVec3 linep2, MVec3 pos) {
    return Distance(pos, GetPointOnLine(linep1, linep2, pos));
}
