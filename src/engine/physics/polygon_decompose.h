// Splits a simple polygon (any winding, convex or concave) into convex pieces that Box2D can
// hold, for polygon colliders baked from spline shapes.
#pragma once

#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

// Signed area: positive for a counter-clockwise ring.
float PolygonSignedArea(const std::vector<PhysVec2>& ring);

// Removes repeated points (closer than `weld`) and points collinear with their neighbours.
std::vector<PhysVec2> CleanRing(const std::vector<PhysVec2>& ring, float weld);

// Convex pieces, each counter-clockwise with at most `maxVertices` points. A convex input with
// few enough points comes back whole. Degenerate input (fewer than 3 usable points, no area)
// yields no piece.
std::vector<std::vector<PhysVec2>> DecomposeConvex(const std::vector<PhysVec2>& ring,
                                                   int maxVertices);

}  // namespace engine
