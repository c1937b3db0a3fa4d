/*
 * Keeps one process-wide light colour and one bag of named values behind static methods. Colours
 * are converted to RColor on their way into the bag and back on their way out, while the light
 * stays a Color until RenderSystem::DrawCameras converts it.
 */
#include "engine/scene_render/render_settings.h"

#include "engine/scene_render/convert.h"

namespace engine {

namespace {
struct State {
    Color light = Color::white();
    Material globals;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void RenderSettings::SetLightColor(const Color& c) { S().light = c; }
Color RenderSettings::lightColor() { return S().light; }

void RenderSettings::SetGlobalFloat(const std::string& name, float v) { S().globals.SetFloat(name, v); }
float RenderSettings::GetGlobalFloat(const std::string& name, float fallback) {
    return S().globals.GetFloat(name, fallback);
}
void RenderSettings::SetGlobalColor(const std::string& name, const Color& c) {
    S().globals.SetColor(name, ToRColor(c));
}
Color RenderSettings::GetGlobalColor(const std::string& name, const Color& fallback) {
    return ToColor(S().globals.GetColor(name, ToRColor(fallback)));
}
const Material& RenderSettings::globals() { return S().globals; }

// Assigns over the existing object, so a reference taken earlier from globals() stays valid and
// then shows the emptied bag.
void RenderSettings::Reset() { S() = State{}; }

}  // namespace engine
