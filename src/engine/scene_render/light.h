#pragma once
// The scene's directional light: while enabled its colour is the global light
// colour that tints lit renderers (RenderSettings::SetLightColor). Registered
// in templates as "Light". Disabling it puts the light back to white.
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"

namespace engine {

class DirectionalLight : public Component {
public:
    Color m_color = Color::white();

    static void DeclareFields(FieldList& f) { f.Add("color", &DirectionalLight::m_color); }

    Color color() const { return m_color; }
    void SetColor(const Color& c);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
