/*
 * Keeps one draw pass on the camera of the same object between enable and disable. m_PassId links
 * the two: zero means no pass is registered.
 */
#include "shell/camera_post_effect.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/shader_library.h"
#include "shell/post_effect_shaders.h"

ENGINE_REGISTER_COMPONENT(CameraPostEffect);

void CameraPostEffect::OnEnable() {
    PostEffectShaders::Register();
    engine::CameraComponent* cam = gameObject()->GetComponent<engine::CameraComponent>();
    if (!cam || m_PassId) return;
    // The pass holds a handle, not `this`: if it runs after the component is gone, the handle
    // gives null and the picture is copied unchanged.
    engine::Handle<CameraPostEffect> self = this;
    m_PassId = cam->AddPass([self](engine::Renderer& r, engine::Texture& source) {
        CameraPostEffect* effect = self.get();
        if (effect && effect->material)
            engine::ShaderLibrary::Draw(r, source, *effect->material);
        else
            r.Blit(source);
    });
}

void CameraPostEffect::OnDisable() {
    if (!m_PassId) return;
    if (auto* cam = gameObject()->GetComponent<engine::CameraComponent>()) cam->RemovePass(m_PassId);
    m_PassId = 0;
}
