/*
 * Computes placement through the parent chain and edits the hierarchy. Only local position,
 * rotation and scale are stored; world values are rebuilt by walking m_parent on every call, so
 * there is no cache to invalidate, but deep trees cost more. World setters convert back through
 * the parent's world values. Parent links and child lists (or a scene's root list) mirror each
 * other, and SetParent updates both before it tells the engine.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Transform::Affine Transform::Affine::Inverse() const {
    Affine r;
    // For a local matrix this is scale x times scale y whatever the angle, so scales 2 and 3 give
    // 6.
    float det = m00 * m11 - m01 * m10;
    if (std::fabs(det) < 1e-12f) {
        // A collapsed (zero-scale) map has no inverse; undo the translation only.
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    float inv = 1.0f / det;
    r.m00 = m11 * inv;
    r.m01 = -m01 * inv;
    r.m10 = -m10 * inv;
    r.m11 = m00 * inv;
    // The inverse translation is the old one, negated and passed through the inverted 2x2 part, so
    // those four entries must be filled in first.
    r.tx = -(r.m00 * tx + r.m01 * ty);
    r.ty = -(r.m10 * tx + r.m11 * ty);
    // Depth is inverted on its own, and a flat z scale counts as 1 so the 2D part still inverts.
    // With sz 2 and tz 6 the result is sz 0.5 and tz -3.
    r.sz = std::fabs(sz) < 1e-12f ? 1.0f : 1.0f / sz;
    r.tz = -r.sz * tz;
    return r;
}

// Applies scale first, then rotation, then translation. At 90 degrees with scale (2, 1) and no
// offset, the point (1, 0) lands on about (0, 2).
Transform::Affine Transform::LocalMatrix() const {
    float rad = m_localEuler.z * kDeg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Affine a;
    a.m00 = c * m_localScale.x;
    a.m01 = -s * m_localScale.y;
    a.m10 = s * m_localScale.x;
    a.m11 = c * m_localScale.y;
    a.tx = m_localPosition.x;
    a.ty = m_localPosition.y;
    a.sz = m_localScale.z;
    a.tz = m_localPosition.z;
    return a;
}

Transform::Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each parent multiplies on the left, so the innermost map is applied to a point first; the
    // product does not commute.
    for (const Transform* p = m_parent; p; p = p->m_parent) m = p->LocalMatrix() * m;
    return m;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? m_children[index] : nullptr;
}

// The walk ends because SetParent refuses cycles. A null ancestor yields false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto& list = m_parent->m_children;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    SceneData* scene = gameObject()->m_scene;
    // A root object that belongs to no scene has no siblings to count.
    if (!scene) return 0;
    auto& roots = scene->roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

namespace {
template <class V, class E>
void MoveWithin(V& list, E item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the item is taken out. In [A, B, C], moving A to 2 gives
    // [B, C, A], and 3 is clamped to the same place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (m_parent) {
        MoveWithin(m_parent->m_children, this, index);
    } else if (SceneData* scene = gameObject()->m_scene) {
        MoveWithin(scene->roots, gameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    int count = m_parent ? m_parent->childCount()
                         : (gameObject()->m_scene ? static_cast<int>(gameObject()->m_scene->roots.size()) : 0);
    SetSiblingIndex(count);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    // The <= admits one last empty part, so an empty path returns this transform and "a/" equals
    // "a". Empty parts are skipped, making "a//b" the same as "a/b".
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            // The first child with the name wins and the search never backs up: if that child
            // lacks the next part, a later sibling of the same name is not tried.
            for (Transform* c : cur->m_children)
                if (c->gameObject()->name() == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 p) {
    ++detail::g_transformWrites;
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
}

float Transform::angle() const {
    float a = m_localEuler.z;
    for (const Transform* p = m_parent; p; p = p->m_parent) a += p->m_localEuler.z;
    return a;
}

void Transform::SetAngle(float degrees) {
    ++detail::g_transformWrites;
    // Angles add along the chain without wrapping: under a parent at 30, asking for 90 stores 60.
    m_localEuler.z = degrees - (m_parent ? m_parent->angle() : 0.0f);
}

Vector3 Transform::eulerAngles() const {
    Vector3 e = m_localEuler;
    for (const Transform* p = m_parent; p; p = p->m_parent) e += p->m_localEuler;
    return e;
}

void Transform::SetEulerAngles(Vector3 e) {
    ++detail::g_transformWrites;
    m_localEuler = m_parent ? e - m_parent->eulerAngles() : e;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    // Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent it
    // differs from the scale inside WorldMatrix.
    for (const Transform* p = m_parent; p; p = p->m_parent) s = Vector3::Scale(s, p->m_localScale);
    return s;
}

void Transform::SetLossyScale(Vector3 s) {
    ++detail::g_transformWrites;
    if (!m_parent) {
        m_localScale = s;
        return;
    }
    Vector3 ps = m_parent->lossyScale();
    // A parent axis of zero cannot be divided out, so the requested value becomes the local one.
    // Otherwise a wanted 6 under a parent scale of 2 stores 3.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    m_localScale = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
}

Vector3 Transform::TransformPoint(Vector3 p) const { return WorldMatrix().Apply(p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return WorldMatrix().Inverse().Apply(p); }

Vector3 Transform::TransformDirection(Vector3 d) const {
    // Built from the summed angle rather than WorldMatrix, so the length is kept and a negative
    // scale does not mirror the direction.
    float rad = angle() * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    return {c * d.x - s * d.y, s * d.x + c * d.y, d.z};
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    float rad = -angle() * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    return {c * d.x - s * d.y, s * d.x + c * d.y, d.z};
}

Vector3 Transform::TransformVector(Vector3 v) const { return WorldMatrix().ApplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return WorldMatrix().Inverse().ApplyVector(v); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    ++detail::g_transformWrites;
    // Setting the current parent again leaves the sibling order and the local values untouched.
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    GameObject* go = gameObject();
    // A tree under destruction stays whole: nothing leaves it (it would live on half destroyed)
    // and nothing joins it (it would be freed without its callbacks).
    if (go->m_destroying || (parent && parent->gameObject()->m_destroying)) {
        std::fprintf(stderr, "[engine] \"%s\" cannot change parent while %s is being destroyed\n", go->name().c_str(),
                     go->m_destroying ? "it" : "the new parent");
        return;
    }
    Engine& engine = Engine::Current();

    Vector3 worldPos, worldScale;
    float worldAngle = 0.0f;
    Vector3 worldEuler;
    if (worldPositionStays) {
        // World values must be read before the links change, since they are derived from the old
        // parent chain.
        worldPos = position();
        worldEuler = eulerAngles();
        worldAngle = angle();
        worldScale = lossyScale();
    }

    // Detach.
    if (m_parent) {
        auto& list = m_parent->m_children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    } else if (go->m_scene) {
        auto& roots = go->m_scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    m_parent = parent;
    // With a null parent the object stays in the scene it already has.
    SceneData* target = parent ? parent->gameObject()->m_scene : go->m_scene;
    if (parent) {
        parent->m_children.push_back(this);
    } else if (target) {
        target->roots.push_back(go);
    }
    if (target != go->m_scene) engine.MoveToScene(go, target);

    if (worldPositionStays) {
        // Local values are now solved against the new parent. An object at world (9, 0) moved
        // under an unrotated parent at (5, 0) with scale 2 gets local position (2, 0).
        SetPosition(worldPos);
        m_localEuler = worldEuler - (m_parent ? m_parent->eulerAngles() : Vector3{});
        (void)worldAngle;
        SetLossyScale(worldScale);
    }
    // Comes last, when links, scene and placement are all final, and runs whether or not the world
    // placement was kept.
    engine.RefreshHierarchy(go);
}

}  // namespace engine
