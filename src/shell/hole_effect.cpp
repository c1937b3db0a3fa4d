/*
 * Feeds the hole material its centre, size and time on each update. While both a target and a main
 * camera exist, the centre is recomputed from the target's position; otherwise the last centre set
 * stays in use.
 */
#include "shell/hole_effect.h"

#include "engine/core/component_registry.h"
#include "engine/scene_render/camera_component.h"
#include "shell/post_effect_shaders.h"

ENGINE_REGISTER_COMPONENT(HoleEffect);

std::string HoleEffect::shaderName() const { return PostEffectShaders::Hole; }

void HoleEffect::UpdateMaterial() {
    if (engine::Transform* t = refTarget.get()) {
        if (engine::CameraComponent* cam = engine::CameraComponent::main()) {
            const engine::Vector3 vp = cam->WorldToViewportPoint(t->position());
            m_Center = {vp.x, vp.y};
        }
    }
    if (!refMaterial) return;
    refMaterial->SetColor("_Center", engine::RColor(m_Center.x, m_Center.y, 0, 0));
    refMaterial->SetFloat("_Size", m_Size);
    refMaterial->SetFloat("_AnimTime", m_Time);
}
