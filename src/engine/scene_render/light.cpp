/*
 * Copies the light's colour into the global render settings while enabled; a disabled light only
 * stores it for the next OnEnable.
 */
#include "engine/scene_render/light.h"

#include "engine/scene_render/render_settings.h"

namespace engine {

void DirectionalLight::SetColor(const Color& c) {
    m_color = c;
    if (isActiveAndEnabled()) RenderSettings::SetLightColor(c);
}

void DirectionalLight::OnEnable() { RenderSettings::SetLightColor(m_color); }
void DirectionalLight::OnDisable() { RenderSettings::SetLightColor(Color::white()); }

}  // namespace engine
