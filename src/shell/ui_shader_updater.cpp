/*
 * Reads the engine clock on each call, keeps the resulting vector in m_Time so that time() returns
 * what was sent, and publishes it with the time scale as global render values.
 */
#include "shell/ui_shader_updater.h"

#include "engine/core/time.h"
#include "engine/scene_render/render_settings.h"

const std::string UIShaderUpdater::PropertyId_UnscaledTime = "_UnscaledTime";
const std::string UIShaderUpdater::PropertyId_NowTimeScale = "_NowTimeScale";

void UIShaderUpdater::UpdateUIShader() {
    const float t = engine::Time::unscaledTime();
    m_Time = engine::Color{t * TimeScale_X, t, TimeScale_Z, TimeScale_W};
    engine::RenderSettings::SetGlobalColor(PropertyId_UnscaledTime, m_Time);
    engine::RenderSettings::SetGlobalFloat(PropertyId_NowTimeScale, engine::Time::timeScale());
}
