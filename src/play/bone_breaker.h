#pragma once
// Breaks a dead character's rig into loose physics pieces: every bone under the root (but the
// subtrees of the hold bones) gets a body, a random spin and a push away from the centre. The
// random numbers come from the platform's stream (engine::Random), which tests seed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"

class BoneBreaker : public engine::Component {
public:
    static constexpr float PhysBreakTorqueDefault = 20.0f;
    static constexpr float DefaultMass = 1.0f;

    engine::Handle<engine::Transform> m_RootBone;
    std::vector<engine::Handle<engine::Transform>> m_HoldBones;
    float m_BreakTorque = PhysBreakTorqueDefault;
    float m_Mass = DefaultMass;
    float m_BreakPiecesSpeed = 10.0f;
    float m_GravityBaseScale = 5.0f;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_RootBone", &BoneBreaker::m_RootBone);
        f.Add("m_HoldBones", &BoneBreaker::m_HoldBones);
        f.Add("m_BreakTorque", &BoneBreaker::m_BreakTorque);
        f.Add("m_Mass", &BoneBreaker::m_Mass);
        f.Add("m_BreakPiecesSpeed", &BoneBreaker::m_BreakPiecesSpeed);
        f.Add("m_GravityBaseScale", &BoneBreaker::m_GravityBaseScale);
    }

    engine::Transform* rootBone() const { return m_RootBone.get(); }
    void DoneBreak(engine::Vector3 posCenter) { DoneBreak(posCenter, m_BreakPiecesSpeed, m_GravityBaseScale); }
    // Returns the bones set loose.
    std::vector<engine::Transform*> DoneBreak(engine::Vector3 posCenter, float speed, float gravityScale);

    // The push direction for a bone at offset d from the centre: d normalised, and no push at
    // all for a bone at the centre itself.
    static engine::Vector2 PushDirection(engine::Vector2 d);
};
