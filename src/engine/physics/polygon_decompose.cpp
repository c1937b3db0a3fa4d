/*
 * Turns an outline into convex, counter-clockwise pieces. The ring is cleaned and wound
 * counter-clockwise, then returned whole if it is already convex and small enough; otherwise it is
 * cut into triangles that are greedily joined again. Triangles and joined pieces are rings of
 * indices into one cleaned point array, so shared edges are found by comparing integers and
 * coordinates are fetched only for geometry and output. The winding has to be settled first,
 * because ear clipping and the convexity test both read a positive cross product as a convex
 * corner.
 */
#include "engine/physics/polygon_decompose.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Twice the signed area of triangle abc, positive when c lies to the left of the line from a to b.
// For (0,0), (1,0), (1,1) it is 1*1 - 0*1 = 1.
float Cross(PhysVec2 a, PhysVec2 b, PhysVec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Tolerance for "turns the other way" tests, scaled to the lengths involved.
float TurnTolerance(PhysVec2 a, PhysVec2 b, PhysVec2 c) {
  return 1e-6f * std::max(1.0f, (b - a).LengthSquared() + (c - b).LengthSquared());
}

// Straight corners pass within the tolerance. A clockwise ring with real area fails, so callers
// must pass counter-clockwise points.
bool IsConvexRing(const std::vector<PhysVec2>& pts) {
  const std::size_t n = pts.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    PhysVec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
    if (Cross(a, b, c) < -TurnTolerance(a, b, c)) return false;
  }
  return true;
}

bool InsideTriangle(PhysVec2 p, PhysVec2 a, PhysVec2 b, PhysVec2 c) {
  // Counter-clockwise triangle; points on an edge count as inside so ears never swallow them.
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Each pass removes one index and starts over, or ends the loop, so it always terminates. A square
// 0,1,2,3 first gives the ear {3,0,1} and then the remainder {1,2,3}.
std::vector<std::vector<int>> EarClip(const std::vector<PhysVec2>& pts) {
  std::vector<std::vector<int>> tris;
  std::vector<int> idx(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) idx[i] = static_cast<int>(i);
  while (idx.size() > 3) {
    const std::size_t n = idx.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n; ++i) {
      int ip = idx[(i + n - 1) % n], ic = idx[i], in = idx[(i + 1) % n];
      PhysVec2 a = pts[ip], b = pts[ic], c = pts[in];
      float cr = Cross(a, b, c);
      if (std::fabs(cr) <= TurnTolerance(a, b, c)) {
        // A spike or straight run: drop the middle point, no triangle.
        idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
        break;
      }
      if (cr < 0.0f) continue;  // reflex corner
      bool blocked = false;
      for (std::size_t k = 0; k < n && !blocked; ++k) {
        int iv = idx[k];
        if (iv == ip || iv == ic || iv == in) continue;
        PhysVec2 p = pts[iv];
        // Welding compares only neighbours, so a ring that touches itself can hold one position
        // under two indices. Such a twin of a corner would count as inside and block a valid ear.
        if (p == a || p == b || p == c) continue;
        blocked = InsideTriangle(p, a, b, c);
      }
      if (blocked) continue;
      tris.push_back({ip, ic, in});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting ring: keep what was found
  }
  // More than three indices are left when the loop gave up early, and those yield no closing
  // triangle.
  if (idx.size() == 3) {
    PhysVec2 a = pts[idx[0]], b = pts[idx[1]], c = pts[idx[2]];
    if (Cross(a, b, c) > TurnTolerance(a, b, c)) tris.push_back(idx);
  }
  return tris;
}

std::vector<PhysVec2> ToPoints(const std::vector<PhysVec2>& pts, const std::vector<int>& ring) {
  std::vector<PhysVec2> out;
  out.reserve(ring.size());
  for (int i : ring) out.push_back(pts[static_cast<std::size_t>(i)]);
  return out;
}

// Joins two counter-clockwise index rings that share the edge (a, b) / (b, a).
bool TryMerge(const std::vector<PhysVec2>& pts, const std::vector<int>& p,
              const std::vector<int>& q, int maxVertices, std::vector<int>& merged) {
  const std::size_t np = p.size(), nq = q.size();
  // Both rings contain the two ends of the shared edge, hence the minus 2: two triangles make 3 +
  // 3 - 2 = 4 vertices.
  if (static_cast<int>(np + nq) - 2 > maxVertices) return false;
  for (std::size_t i = 0; i < np; ++i) {
    int a = p[i], b = p[(i + 1) % np];
    for (std::size_t k = 0; k < nq; ++k) {
      if (q[k] != b || q[(k + 1) % nq] != a) continue;
      merged.clear();
      // With p = {3,0,1} and q = {1,2,3} the shared edge is a = 1, b = 3. The first loop appends
      // 3,0,1, and the second skips q's own 3 and 1 and appends 2, giving {3,0,1,2}.
      for (std::size_t s = 0; s < np; ++s) merged.push_back(p[(i + 1 + s) % np]);  // b .. a
      for (std::size_t s = 2; s < nq; ++s) merged.push_back(q[(k + s) % nq]);
      // The result may be false with `merged` already overwritten, so callers may use it only
      // after true.
      return IsConvexRing(ToPoints(pts, merged));
    }
  }
  return false;
}

}  // namespace

float PolygonSignedArea(const std::vector<PhysVec2>& ring) {
  // Far from the origin the products are large and nearly cancel, so they are summed in double.
  double area = 0.0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    PhysVec2 a = ring[i], b = ring[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(area * 0.5);
}

std::vector<PhysVec2> CleanRing(const std::vector<PhysVec2>& ring, float weld) {
  std::vector<PhysVec2> out;
  const float weld2 = weld * weld;
  for (PhysVec2 p : ring) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!out.empty() && (p - out.back()).LengthSquared() <= weld2) continue;
    out.push_back(p);
  }
  while (out.size() > 1 && (out.front() - out.back()).LengthSquared() <= weld2) out.pop_back();
  // Drop straight-through points until none is left.
  bool changed = true;
  // Removing a point changes the corners at both its neighbours, so the scan restarts after each
  // removal. Three points on one line can end up as two, which DecomposeConvex rejects.
  while (changed && out.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      const std::size_t n = out.size();
      PhysVec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
      float cr = Cross(a, b, c);
      // A spike that doubles back also has a cross product near zero, but its dot product is
      // negative, so it stays here and is left to EarClip.
      bool straight = std::fabs(cr) <= TurnTolerance(a, b, c) && (b - a).Dot(c - b) > 0.0f;
      if (straight) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  return out;
}

std::vector<std::vector<PhysVec2>> DecomposeConvex(const std::vector<PhysVec2>& ring,
                                                   int maxVertices) {
  std::vector<std::vector<PhysVec2>> pieces;
  std::vector<PhysVec2> pts = CleanRing(ring, 0.005f);
  if (pts.size() < 3) return pieces;
  float area = PolygonSignedArea(pts);
  if (std::fabs(area) < 1e-6f) return pieces;
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());
  if (IsConvexRing(pts) && static_cast<int>(pts.size()) <= maxVertices) {
    pieces.push_back(pts);
    return pieces;
  }

  std::vector<std::vector<int>> polys = EarClip(pts);
  // Greedily merge neighbouring pieces while the union stays convex and small enough.
  bool merged = true;
  std::vector<int> joined;
  // Every merge shortens the list by one, which bounds the loop. Since j > i, erasing j leaves
  // slot i in place, and the search restarts because the grown piece may now fit neighbours it
  // could not join before.
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < polys.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < polys.size() && !merged; ++j) {
        if (TryMerge(pts, polys[i], polys[j], maxVertices, joined)) {
          polys[i] = joined;
          polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
  for (const auto& poly : polys) {
    std::vector<PhysVec2> piece = ToPoints(pts, poly);
    if (PolygonSignedArea(piece) > 1e-5f) pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace engine
