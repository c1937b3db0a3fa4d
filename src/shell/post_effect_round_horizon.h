#pragma once
// Bends the world camera's picture onto a round horizon, and converts points
// through the same bend (a touch on the bent screen to the world point shown
// there, a world point to where it shows on a canvas). One for the process.
// The material is used as assigned; its values are read once, at creation, into
// the fields the conversions use.
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/render/material.h"
#include "shell/post_effect_shaders.h"
#include "shell/singleton_behaviour.h"

namespace engine {
class CameraComponent;
class Transform;
}  // namespace engine

class PostEffectRoundHorizon : public SingletonBehaviour<PostEffectRoundHorizon> {
public:
    std::shared_ptr<engine::Material> m_Material;
    engine::Vector2 m_Offset{0, 0};
    float m_Scale = 1;
    float m_Weight = 1;
    float m_OriginY = 1;
    float m_ScaleX = 1;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_Offset", &PostEffectRoundHorizon::m_Offset);
        f.Add("m_Scale", &PostEffectRoundHorizon::m_Scale);
        f.Add("m_Weight", &PostEffectRoundHorizon::m_Weight);
        f.Add("m_OriginY", &PostEffectRoundHorizon::m_OriginY);
        f.Add("m_ScaleX", &PostEffectRoundHorizon::m_ScaleX);
    }

    // A screen point (pixels) to the world point shown there, z 0.
    engine::Vector3 ScreenToWorldPoint(engine::Vector2 screenPosition, const engine::CameraComponent& camera) const;
    // A world point to where it shows, in the local rectangle coordinates of `canvas`
    // (a transform whose local origin is the rectangle's pivot, one unit per UI pixel)
    // as seen by `uiCamera`; z 0.
    engine::Vector3 WorldToScreenSpaceCameraPoint(engine::Vector3 worldPosition, const engine::CameraComponent& camera,
                                                  const engine::CameraComponent& uiCamera,
                                                  const engine::Transform& canvas) const;
    engine::Vector2 ViewportToSrcUV(engine::Vector2 vp) const;
    engine::Vector2 ViewportToDestUV(engine::Vector2 uv) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RoundHorizonMap Map() const;
    int m_PassId = 0;
};
