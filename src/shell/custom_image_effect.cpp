/*
 * Prepares a private material in Awake, then keeps a camera pass registered from enable to
 * disable. Whenever the pass runs with a material, the subclass refreshes its values first and the
 * picture is drawn through it.
 */
#include "shell/custom_image_effect.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/shader_library.h"
#include "shell/post_effect_shaders.h"

void CustomImageEffect::Awake() {
    PostEffectShaders::Register();
    if (!refMaterial)
        makedMaterial = std::make_shared<engine::Material>(engine::ShaderLibrary::CreateMaterial(shaderName()));
    else
        makedMaterial = std::make_shared<engine::Material>(*refMaterial);
    // Both members now share the copy, so changes made through refMaterial don't reach the preset
    // material.
    refMaterial = makedMaterial;
}

void CustomImageEffect::OnEnable() {
    engine::CameraComponent* cam = gameObject()->GetComponent<engine::CameraComponent>();
    if (!cam || m_PassId) return;
    // The handle lets the pass notice a destroyed component and fall back to a plain copy.
    engine::Handle<CustomImageEffect> self = this;
    m_PassId = cam->AddPass([self](engine::Renderer& r, engine::Texture& source) {
        CustomImageEffect* effect = self.get();
        if (!effect || !effect->refMaterial) {
            r.Blit(source);
            return;
        }
        effect->UpdateMaterial();
        engine::ShaderLibrary::Draw(r, source, *effect->refMaterial);
    });
}

void CustomImageEffect::OnDisable() {
    if (!m_PassId) return;
    if (auto* cam = gameObject()->GetComponent<engine::CameraComponent>()) cam->RemovePass(m_PassId);
    m_PassId = 0;
}

void CustomImageEffect::OnDestroy() {
    if (makedMaterial) {
        // A different material assigned to refMaterial after Awake is left in place.
        if (refMaterial == makedMaterial) refMaterial.reset();
        makedMaterial.reset();
    }
}
