#pragma once
// Transform: an object's place in the hierarchy and its local/world position, rotation and scale.
//
// Rotation is 2D: the z angle in degrees (counter-clockwise). x/y euler angles are kept for
// code that stores them but take no part in the maths. World transforms compose as 2D affine
// maps (so a rotated parent with non-uniform scale skews its children, as matrices do); the z
// coordinate composes as world z = parent z + parent scale z x local z.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector_math.h"

namespace engine {

namespace detail {
// Bumped by every write to any transform (placement, parent). The physics binding compares it
// with the value it last synced at, so an idle world skips its transform sync.
inline std::uint64_t g_transformWrites = 0;
}  // namespace detail

class Transform final : public Component {
public:
    // Hierarchy.
    Transform* parent() const { return m_parent; }
    Transform* root() const;
    // Reparents; a null parent makes the object a root of its current scene. With
    // worldPositionStays the world position, rotation and scale are kept, else the local ones.
    // An object moved under a parent in another scene moves to that scene. Setting a parent
    // that is this transform or one of its descendants is refused (nothing changes), and so is
    // any move of an object whose tree is being destroyed, or under such an object (from a
    // disable or destroy callback): a tree under destruction goes whole.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;  // nullptr when out of range
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Index among the parent's children (or among its scene's root objects).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of child names, "a/b/c"; nullptr when absent.
    Transform* Find(const std::string& path) const;

    // Local space.
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) { m_localPosition = p; ++detail::g_transformWrites; }
    Vector3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 e) { m_localEuler = e; ++detail::g_transformWrites; }
    float localAngle() const { return m_localEuler.z; }  // z rotation in degrees
    void SetLocalAngle(float degrees) { m_localEuler.z = degrees; ++detail::g_transformWrites; }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; ++detail::g_transformWrites; }

    // World space.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    float angle() const;  // world z rotation in degrees (sum of the chain's z angles)
    void SetAngle(float degrees);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    // Product of the chain's local scales.
    Vector3 lossyScale() const;
    void SetLossyScale(Vector3 s);

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Rotation only.
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;
    Vector3 right() const { return TransformDirection(Vector3::right()); }
    Vector3 up() const { return TransformDirection(Vector3::up()); }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(float degrees) { m_localEuler.z += degrees; ++detail::g_transformWrites; }

    // A 2D affine map with a separate z map: x' = m00 x + m01 y + tx, y' = m10 x + m11 y + ty,
    // z' = sz z + tz.
    // The product and the two applications are inline: the hierarchy's matrices are
    // composed and applied in the inner loops (pose sync, spring bones).
    struct Affine {
        float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0, sz = 1, tz = 0;
        Affine operator*(const Affine& o) const {
            Affine r;
            r.m00 = m00 * o.m00 + m01 * o.m10;
            r.m01 = m00 * o.m01 + m01 * o.m11;
            r.m10 = m10 * o.m00 + m11 * o.m10;
            r.m11 = m10 * o.m01 + m11 * o.m11;
            r.tx = m00 * o.tx + m01 * o.ty + tx;
            r.ty = m10 * o.tx + m11 * o.ty + ty;
            r.sz = sz * o.sz;
            r.tz = sz * o.tz + tz;
            return r;
        }
        Vector3 Apply(Vector3 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty, sz * p.z + tz}; }
        Vector3 ApplyVector(Vector3 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y, sz * v.z}; }
        Affine Inverse() const;
    };
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;

    Transform() { }

private:
    friend class GameObject;
    friend class Engine;

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Vector3 m_localEuler;
    Vector3 m_localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
