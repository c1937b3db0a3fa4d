/*
 * Draws the camera's picture through a material as a camera pass and converts points to and from
 * the picture so drawn. Awake registers the shaders and copies the material's values into the
 * fields, which Map packs for the conversions. OnEnable and OnDisable add and remove the pass,
 * with m_PassId marking that one is installed.
 */
#include "shell/post_effect_round_horizon.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/shader_library.h"

ENGINE_REGISTER_COMPONENT(PostEffectRoundHorizon);

namespace {

// Width over height: a 640 by 1136 picture gives about 0.563.
float ScreenAspect(const engine::CameraComponent& camera) { return camera.pixelWidth() / camera.pixelHeight(); }

}  // namespace

void PostEffectRoundHorizon::Awake() {
    PostEffectShaders::Register();
    SingletonBehaviour<PostEffectRoundHorizon>::Awake();
    // A duplicate, or an effect without a material, keeps the field values it already has.
    if (Instance() != this || !m_Material) return;
    const engine::RColor off = m_Material->GetColor("_Offset", engine::RColor(m_Offset.x, m_Offset.y, 0, 0));
    // The material holds the offset as a colour, with x in r and y in g.
    m_Offset = {off.r, off.g};
    m_Scale = m_Material->GetFloat("_Scale", m_Scale);
    m_Weight = m_Material->GetFloat("_Weight", m_Weight);
    m_OriginY = m_Material->GetFloat("_OriginY", m_OriginY);
    m_ScaleX = m_Material->GetFloat("_ScaleX", m_ScaleX);
}

void PostEffectRoundHorizon::OnEnable() {
    engine::CameraComponent* cam = gameObject()->GetComponent<engine::CameraComponent>();
    // A nonzero id means the pass is already installed, so enabling again does not add a second
    // one.
    if (!cam || m_PassId) return;
    // The pass captures a handle rather than the raw pointer because the camera may hold the pass
    // longer than this component lives. When the handle or the material is empty, the source is
    // copied through unchanged so the picture does not vanish.
    engine::Handle<PostEffectRoundHorizon> self = this;
    m_PassId = cam->AddPass([self](engine::Renderer& r, engine::Texture& source) {
        PostEffectRoundHorizon* effect = self.get();
        if (effect && effect->m_Material)
            engine::ShaderLibrary::Draw(r, source, *effect->m_Material);
        else
            r.Blit(source);
    });
}

void PostEffectRoundHorizon::OnDisable() {
    if (!m_PassId) return;
    if (auto* cam = gameObject()->GetComponent<engine::CameraComponent>()) cam->RemovePass(m_PassId);
    // Cleared even when the camera is gone, so that a later OnEnable can install a pass again.
    m_PassId = 0;
}

RoundHorizonMap PostEffectRoundHorizon::Map() const {
    RoundHorizonMap map;
    map.offset = m_Offset;
    map.scale = m_Scale;
    map.weight = m_Weight;
    map.originY = m_OriginY;
    map.scaleX = m_ScaleX;
    return map;
}

engine::Vector2 PostEffectRoundHorizon::ViewportToSrcUV(engine::Vector2 vp) const {
    // Without a main camera the aspect falls back to a fixed portrait ratio, so the conversion
    // still gives a result.
    const float aspect = static_cast<float>(engine::CameraComponent::main() ? ScreenAspect(*engine::CameraComponent::main())
                                                                            : 640.0f / 1136.0f);
    return Map().SrcUV(vp, aspect);
}

engine::Vector2 PostEffectRoundHorizon::ViewportToDestUV(engine::Vector2 uv) const {
    const float aspect = static_cast<float>(engine::CameraComponent::main() ? ScreenAspect(*engine::CameraComponent::main())
                                                                            : 640.0f / 1136.0f);
    return Map().DestUV(uv, aspect);
}

engine::Vector3 PostEffectRoundHorizon::ScreenToWorldPoint(engine::Vector2 screenPosition,
                                                           const engine::CameraComponent& camera) const {
    const engine::Vector3 vp = camera.ScreenToViewportPoint({screenPosition.x, screenPosition.y, 0});
    // The screen shows the mapped picture, so the viewport point is first taken back to the source
    // point drawn there; only then does the camera's own projection apply.
    const engine::Vector2 s = Map().SrcUV({vp.x, vp.y}, ScreenAspect(camera));
    const engine::Vector3 w = camera.ViewportToWorldPoint({s.x, s.y, 0});
    return {w.x, w.y, 0};
}

engine::Vector3 PostEffectRoundHorizon::WorldToScreenSpaceCameraPoint(engine::Vector3 worldPosition,
                                                                      const engine::CameraComponent& camera,
                                                                      const engine::CameraComponent& uiCamera,
                                                                      const engine::Transform& canvas) const {
    const engine::Vector3 vp = camera.WorldToViewportPoint(worldPosition);
    // The opposite direction to ScreenToWorldPoint: finds where the world point appears in the
    // drawn picture. The trip back through world space then turns that viewport position into the
    // pixel position the UI camera needs.
    const engine::Vector2 d = Map().DestUV({vp.x, vp.y}, ScreenAspect(camera));
    const engine::Vector3 w = camera.ViewportToWorldPoint({d.x, d.y, 0});
    const engine::Vector3 sp = camera.WorldToScreenPoint({w.x, w.y, 0});
    // The screen point seen by the UI camera, then into the canvas's local rectangle.
    const engine::Vector3 uiWorld = uiCamera.ScreenToWorldPoint({sp.x, sp.y, 0});
    const engine::Vector3 local = canvas.InverseTransformPoint(uiWorld);
    return {local.x, local.y, 0};
}
