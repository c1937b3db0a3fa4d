#pragma once
// A hole around a point: the camera's picture shows through a round hole and
// the rest is covered (see the "Custom/PostEffect/Hole" routine). The centre
// follows a target's viewport position when a target is set.
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "shell/custom_image_effect.h"

class HoleEffect : public CustomImageEffect {
public:
    engine::Vector2 m_Center{0.5f, 0.5f};
    float m_Size = 0;
    float m_Time = 0;
    engine::Handle<engine::Transform> refTarget;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_Center", &HoleEffect::m_Center);
        f.Add("m_Size", &HoleEffect::m_Size);
        f.Add("m_Time", &HoleEffect::m_Time);
        f.Add("refTarget", &HoleEffect::refTarget);
    }

    std::string shaderName() const override;

    engine::Vector2 holeCenter() const { return m_Center; }
    void holeCenter(engine::Vector2 c) { m_Center = c; }
    float holeSize() const { return m_Size; }
    void holeSize(float s) { m_Size = s; }
    float animationTime() const { return m_Time; }
    void animationTime(float t) { m_Time = t; }
    engine::Transform* target() const { return refTarget.get(); }
    void target(engine::Transform* t) { refTarget = t; }

    void UpdateMaterial() override;
};
