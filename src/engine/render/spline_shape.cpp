/*
 * Turns a list of control points into two meshes, a triangulated fill and a mitred stroke band,
 * and submits them to a renderer. Edits only change the points and set dirty_; Draw calls Refresh
 * when that flag is set, so a run of edits costs one rebuild. Refresh passes the points to
 * Triangulate for the fill and uses the sign from SignedArea to decide which side of a closed loop
 * is outwards. Meshes and outlines read after an edit but before Refresh still describe the old
 * points.
 */
#include "engine/render/spline_shape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/renderer.h"

namespace engine {

// Shoelace sum, taken in double to limit cancellation. The modulo closes the loop, so the first
// point must not be repeated. The unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; an
// empty list gives 0.
float SignedArea(const std::vector<RVec2>& poly) {
    double a = 0;
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const RVec2& p = poly[i];
        const RVec2& q = poly[(i + 1) % n];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

namespace {

// Twice the signed area of a, b, c: positive when c lies left of the line from a to b, zero when
// the three are collinear.
double Orient(RVec2 a, RVec2 b, RVec2 c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

bool InTriangle(RVec2 p, RVec2 a, RVec2 b, RVec2 c) {
    // Counter-clockwise triangle; points on the edges count as inside.
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

}  // namespace

std::vector<int> Triangulate(const std::vector<RVec2>& polygon) {
    std::vector<int> out;
    // Distinct consecutive points only (also between the last and the first).
    std::vector<int> idx;
    // idx holds positions in the caller's polygon, so the triples returned stay valid for it even
    // after points are skipped or the order is reversed.
    for (int i = 0; i < static_cast<int>(polygon.size()); ++i)
        if (idx.empty() || !(polygon[idx.back()] == polygon[i])) idx.push_back(i);
    while (idx.size() > 1 && polygon[idx.front()] == polygon[idx.back()]) idx.pop_back();
    if (idx.size() < 3) return out;
    double area = 0;
    for (size_t i = 0; i < idx.size(); ++i) {
        const RVec2& p = polygon[idx[i]];
        const RVec2& q = polygon[idx[(i + 1) % idx.size()]];
        area += double(p.x) * q.y - double(q.x) * p.y;
    }
    if (area == 0) return out;
    if (area < 0) std::reverse(idx.begin(), idx.end());  // work counter-clockwise

    // Each pass either removes one index or breaks out, so the list shrinks towards the last
    // triangle.
    size_t guard = 0;
    while (idx.size() > 3 && guard < 4 * polygon.size() * polygon.size() + 16) {
        ++guard;
        size_t n = idx.size();
        bool clipped = false;
        // Drop straight-through and spike vertices first: they make no triangle.
        for (size_t i = 0; i < n && !clipped; ++i) {
            RVec2 a = polygon[idx[(i + n - 1) % n]], b = polygon[idx[i]], c = polygon[idx[(i + 1) % n]];
            if (Orient(a, b, c) == 0) {
                idx.erase(idx.begin() + static_cast<long>(i));
                clipped = true;
            }
        }
        // n and the neighbours are stale after an erase, so start a new pass before looking for
        // ears.
        if (clipped) continue;
        for (size_t i = 0; i < n && !clipped; ++i) {
            int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            RVec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Orient(a, b, c) <= 0) continue;  // reflex
            bool ear = true;
            for (size_t k = 0; k < n && ear; ++k) {
                int ik = idx[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                RVec2 p = polygon[ik];
                // A keyhole bridge visits the same position under two indices. InTriangle counts
                // edges as inside, so without this test the twin of a corner would block a valid
                // ear.
                if (p == a || p == b || p == c) continue;  // touching vertex of a keyhole
                if (InTriangle(p, a, b, c)) ear = false;
            }
            if (ear) {
                out.insert(out.end(), {ia, ib, ic});
                idx.erase(idx.begin() + static_cast<long>(i));
                clipped = true;
            }
        }
        if (!clipped) {
            // Not a simple polygon: cut the first convex corner anyway so the
            // fill still covers the shape and the loop ends.
            for (size_t i = 0; i < n && !clipped; ++i) {
                int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
                if (Orient(polygon[ia], polygon[ib], polygon[ic]) > 0) {
                    out.insert(out.end(), {ia, ib, ic});
                    idx.erase(idx.begin() + static_cast<long>(i));
                    clipped = true;
                }
            }
            if (!clipped) break;
        }
    }
    // The last three points get the same test as any ear: a flat or clockwise remainder is left
    // out.
    if (idx.size() == 3 && Orient(polygon[idx[0]], polygon[idx[1]], polygon[idx[2]]) > 0)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// An index equal to the size appends, which is how AddPoint uses it. The range test comes first,
// so a failed call leaves the shape untouched.
void SplineShape::InsertPoint(int index, RVec2 p) {
    if (index < 0 || index > static_cast<int>(points_.size())) throw std::out_of_range("spline point index");
    points_.insert(points_.begin() + index, p);
    dirty_ = true;
}

void SplineShape::SetPoint(int index, RVec2 p) {
    points_.at(index) = p;
    dirty_ = true;
}

void SplineShape::RemovePoint(int index) {
    if (index < 0 || index >= static_cast<int>(points_.size())) throw std::out_of_range("spline point index");
    points_.erase(points_.begin() + index);
    dirty_ = true;
}

namespace {

// Unit normal pointing left of the direction a to b; zero when the points coincide, which avoids
// dividing by zero.
RVec2 Normal(RVec2 a, RVec2 b) {
    RVec2 d = b - a;
    float len = d.Length();
    if (len <= 0) return {0, 0};
    return {-d.y / len, d.x / len};
}

}  // namespace

void SplineShape::Refresh() {
    dirty_ = false;
    fill_.Clear();
    stroke_.Clear();
    fillTriangles_.clear();
    strokeOutline_.clear();
    size_t n = points_.size();
    if (closed_ && n >= 3) {
        fillTriangles_ = Triangulate(points_);
        // The fill takes the points unchanged because the triangles index into that very list.
        fill_.vertices = points_;
        fill_.triangles = fillTriangles_;
        fill_.uv.reserve(n);
        // Texture coordinates come from position, not from the shape's bounds: with a scale of 2
        // the point (3, 1) gets (1.5, 0.5).
        for (const RVec2& p : points_) fill_.uv.push_back({p.x / fillScale_, p.y / fillScale_});
    }
    if (n < 2) return;
    // Stroke: offset each point along the mitred normal of its two segments.
    // For closed shapes, "left" of a counter-clockwise loop is inwards.
    bool loop = closed_ && n >= 3;
    // Flipping the offset for a clockwise loop keeps "left" inwards and "right" outwards for
    // either winding.
    float sign = loop && SignedArea(points_) < 0 ? -1.0f : 1.0f;
    float half = strokeWidth_ * 0.5f;
    std::vector<RVec2> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = loop || i > 0, hasNext = loop || i + 1 < n;
        RVec2 p = points_[i];
        RVec2 nPrev = hasPrev ? Normal(points_[(i + n - 1) % n], p) : RVec2{};
        RVec2 nNext = hasNext ? Normal(p, points_[(i + 1) % n]) : RVec2{};
        RVec2 m;
        if (hasPrev && hasNext) {
            RVec2 sum = nPrev + nNext;
            float len = sum.Length();
            // Opposite normals cancel where the line doubles back on itself; the next segment's
            // normal then stands in for the mitre.
            m = len > 1e-6f ? sum * (1.0f / len) : nNext;
            float cosHalf = Dot(m, nNext);
            // Dividing by the cosine keeps the band's full width through a corner: at a right
            // angle the cosine is about 0.707, so a half width of 0.1 is offset by 0.141. The cap
            // of 4 stops sharp corners from shooting far out.
            float scale = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;  // mitre limit
            m = m * scale;
        } else {
            m = hasPrev ? nPrev : nNext;
        }
        m = m * sign;
        left[i] = p + m * half;
        right[i] = p - m * half;
    }
    size_t segs = loop ? n : n - 1;
    float dist = 0;
    // A loop emits its first point a second time at the end, so the texture runs on to the full
    // length there instead of jumping back to 0. Three points give four pairs of vertices and six
    // triangles.
    for (size_t i = 0; i <= segs; ++i) {
        size_t k = i % n;
        if (i > 0) dist += (points_[k] - points_[(i - 1) % n]).Length();
        stroke_.vertices.push_back(left[k]);
        stroke_.vertices.push_back(right[k]);
        stroke_.uv.push_back({dist / strokeScale_, 1});
        stroke_.uv.push_back({dist / strokeScale_, 0});
        if (i > 0) {
            // b is the left vertex of the previous pair; b + 1 is its right, b + 2 and b + 3 the
            // current left and right.
            int b = static_cast<int>(stroke_.vertices.size()) - 4;
            stroke_.triangles.insert(stroke_.triangles.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    if (loop) {
        strokeOutline_ = right;  // with the sign above, "right" is always outwards
    } else {
        strokeOutline_ = left;
        // Going out along the left side and back along the right makes one closed polygon of 2n
        // points.
        strokeOutline_.insert(strokeOutline_.end(), right.rbegin(), right.rend());
    }
}

void SplineShape::Draw(Renderer& r, const DrawParams& params) {
    if (dirty_) Refresh();
    DrawParams p = params;
    if (!fill_.triangles.empty()) {
        p.color = params.color * fillColor;
        r.DrawMesh(fill_, fillTexture, p);
    }
    // A zero width still leaves triangles in the mesh, all flat, so the width is tested too.
    // Colours are applied here and need no rebuild.
    if (!stroke_.triangles.empty() && strokeWidth_ > 0) {
        p.color = params.color * strokeColor;
        p.orderInLayer = params.orderInLayer + 1;
        r.DrawMesh(stroke_, strokeTexture, p);
    }
}

}  // namespace engine
