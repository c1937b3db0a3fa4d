#include "play/spring_bone_2d.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/time.h"

using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(SpringBone2D);

namespace {

constexpr float kRad2Deg = 57.29577951308232f;

Vector3 Translation(const Transform::Affine& m) { return {m.tx, m.ty, m.tz}; }

Transform::Affine ParentWorld(const Transform* t) {
    return t->parent() ? t->parent()->WorldMatrix() : Transform::Affine{};
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void SpringBone2D::Start() {
    if (!m_Initialized) Initialize();
}

void SpringBone2D::Initialize() {
    m_Bones.clear();
    for (const auto& root : m_RootBones)
        if (Transform* t = root.get()) InitializeRecursive(t, nullptr);
    // Roots side by side under one parent (the usual rig) share its world map in a settle.
    std::unordered_set<const Transform*> boneTransforms;
    for (const auto& bone : m_Bones) boneTransforms.insert(bone->transform());
    const Transform* lastRootParent = nullptr;
    for (auto& bone : m_Bones) {
        if (bone->m_Parent) continue;
        const Transform* parent = bone->transform()->parent();
        bone->m_SharesParentWorld = parent && parent == lastRootParent && !boneTransforms.count(parent);
        lastRootParent = parent;
    }
    m_PrevDeltaTime = engine::Time::deltaTime();
    m_PosPrev = transform()->position();
    m_Initialized = true;
}

void SpringBone2D::InitializeRecursive(Transform* current, RefBone* parent) {
    const Vector3 pos = current->position();
    const float magnitude = parent ? (pos - parent->m_Position).Magnitude() : 0.0f;
    m_Bones.push_back(std::make_unique<RefBone>(current, parent, current->localPosition(), pos, magnitude));
    RefBone* self = m_Bones.back().get();
    for (int i = 0; i < current->childCount(); ++i) InitializeRecursive(current->GetChild(i), self);
}

void SpringBone2D::LateUpdate() { Settle(engine::Time::deltaTime()); }

void SpringBone2D::Settle(float dt) {
    if (!m_Initialized) Initialize();
    // With game time stopped nothing moves, and the velocity divisor stays the
    // last real frame time: a zero divisor would blow the chains up on resume.
    if (!(dt > 0.0f)) return;

    const float x = transform()->position().x;
    const float dx = m_PosPrev.x - x;
    float extra = 0.0f;
    if (dx != 0.0f) {
        const bool scalePositive = transform()->localScale().x > 0.0f;
        const bool towardNegX = dx > 0.0f;
        extra = (scalePositive == towardNegX) ? m_DeltaDamping : -m_DeltaDamping;
    }
    if (!(m_PrevDeltaTime > 0.0f)) m_PrevDeltaTime = dt;
    m_InvPrevDeltaTime = 1.0f / m_PrevDeltaTime;
    const RefBone* lastRoot = nullptr;
    for (auto& bone : m_Bones) {
        if (!bone->m_Parent) {
            UpdateRoot(*bone, lastRoot);
            lastRoot = bone.get();
        } else {
            UpdatePosition(*bone, extra, dt);
        }
    }
    m_PrevDeltaTime = dt;
    m_PosPrev = transform()->position();
}

void SpringBone2D::UpdateRoot(RefBone& bone, const RefBone* previousRoot) {
    Transform* t = bone.m_Transform.get();
    if (!t) return;
    // The previous root (if it shares this one's parent) was settled just now, and its
    // parent's map taken then: nothing between can have moved that parent.
    const Transform* previous = previousRoot ? previousRoot->m_Transform.get() : nullptr;
    const bool shared = bone.m_SharesParentWorld && previous && previous->parent() == t->parent();
    bone.m_ParentWorld = shared ? previousRoot->m_ParentWorld : ParentWorld(t);
    bone.m_Local = t->LocalMatrix();
    bone.m_World = bone.m_ParentWorld * bone.m_Local;
    bone.m_PrevPosition = bone.m_Position;
    bone.m_Position = Translation(bone.m_World);
}

void SpringBone2D::UpdatePosition(RefBone& bone, float extraDamp, float dt) {
    Transform* t = bone.m_Transform.get();
    RefBone* p = bone.m_Parent;
    Transform* pt = p->m_Transform.get();
    if (!t || !pt) {
        // A destroyed bone (or parent) is left alone; a live one keeps its local map
        // current for its own children.
        if (t) bone.m_Local = t->LocalMatrix();
        return;
    }

    // The parent's world map as it stands now (its own parent may have turned it).
    bone.m_ParentWorld = p->m_World;

    // 1-3: velocity from the last step, spring toward the rest point, gravity, damping.
    Vector3 v = (bone.m_Position - bone.m_PrevPosition) * m_InvPrevDeltaTime;
    const Vector3 rest = p->m_World.Apply(bone.m_DefLocalPosition);
    v = v + (rest - bone.m_Position) * (m_Spring * dt);
    v = (v + Vector3(0.0f, -m_Gravity, 0.0f) * dt) * (m_Damp + extraDamp);
    // 4: step.
    bone.m_PrevPosition = bone.m_Position;
    Vector3 next = bone.m_Position + v * dt;

    // 5: keep the rest distance. When the point falls onto its parent the
    // direction is undefined: keep the rest direction instead.
    const Vector3 restDir = p->m_World.ApplyVector(bone.m_DefLocalPosition);
    Vector3 offset = next - p->m_Position;
    float len = offset.Magnitude();
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        offset = restDir;
        len = offset.Magnitude();
    }
    bone.m_Position = len > 1e-6f ? p->m_Position + offset * (bone.m_Magnitude / len) : p->m_Position;
    if (!Finite(bone.m_Position)) bone.m_Position = rest;

    // 6: turn the parent so that the child lies along the simulated direction.
    const Vector3 b = bone.m_Position - p->m_Position;
    const Vector3 c = restDir;
    if ((b - c).Magnitude() > std::numeric_limits<float>::min() && b.SqrMagnitude() > 0.0f && c.SqrMagnitude() > 0.0f) {
        const float cross = c.x * b.y - c.y * b.x;
        const float dot = c.x * b.x + c.y * b.y;
        const float degrees = std::atan2(cross, dot) * kRad2Deg;
        if (std::isfinite(degrees) && degrees != 0.0f) {
            // A mirrored parent chain turns the other way for the same local angle.
            const Transform::Affine& pp = p->m_ParentWorld;
            const float det = pp.m00 * pp.m11 - pp.m01 * pp.m10;
            pt->Rotate(det < 0.0f ? -degrees : degrees);
            // The parent's local map is a turn times its scale, so the turned map is the
            // turn by the same angle applied to the old one; its cosine and sine are the
            // two directions' dot and cross over their lengths.
            const float r = std::sqrt(cross * cross + dot * dot);
            if (r > 0.0f && std::isfinite(r)) {
                const float inv = 1.0f / r;
                const float cs = dot * inv;
                const float sn = det < 0.0f ? -cross * inv : cross * inv;
                Transform::Affine& l = p->m_Local;
                const float m00 = cs * l.m00 - sn * l.m10, m01 = cs * l.m01 - sn * l.m11;
                const float m10 = sn * l.m00 + cs * l.m10, m11 = sn * l.m01 + cs * l.m11;
                l.m00 = m00;
                l.m01 = m01;
                l.m10 = m10;
                l.m11 = m11;
            } else {
                p->m_Local = pt->LocalMatrix();
            }
            p->m_World = p->m_ParentWorld * p->m_Local;
            bone.m_ParentWorld = p->m_World;
        }
    }
    bone.m_Local = t->LocalMatrix();
    bone.m_World = bone.m_ParentWorld * bone.m_Local;
}
