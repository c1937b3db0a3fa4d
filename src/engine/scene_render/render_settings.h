#pragma once
// Values every world draw shares: the global light colour that tints lit
// renderers, and named global shader values that draw routines may read.
#include <string>

#include "engine/core/vector_math.h"
#include "engine/render/material.h"

namespace engine {

class RenderSettings {
public:
    // The light colour multiplied into renderers marked lit (white: no tint).
    static void SetLightColor(const Color& c);
    static Color lightColor();

    // Global shader values by name (floats and colours / 4-vectors).
    static void SetGlobalFloat(const std::string& name, float v);
    static float GetGlobalFloat(const std::string& name, float fallback = 0.0f);
    static void SetGlobalColor(const std::string& name, const Color& c);
    static Color GetGlobalColor(const std::string& name, const Color& fallback = Color::clear());
    // The bag holding them (colours as RColor).
    static const Material& globals();

    // Back to white light and no global values.
    static void Reset();
};

}  // namespace engine
