#pragma once
// Conversions between the object model's value types and the drawing layer's.
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/render/render_types.h"

namespace engine {

inline RColor ToRColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color ToColor(const RColor& c) { return {c.r, c.g, c.b, c.a}; }
inline RVec2 ToRVec(Vector2 v) { return {v.x, v.y}; }
inline RVec2 ToRVec(Vector3 v) { return {v.x, v.y}; }
inline Vector2 ToVector2(RVec2 v) { return {v.x, v.y}; }
// The 2D part of a transform's affine map (z is dropped).
inline RMat ToRMat(const Transform::Affine& m) { return {m.m00, m.m10, m.m01, m.m11, m.tx, m.ty}; }

}  // namespace engine
