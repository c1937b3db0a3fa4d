#pragma once
// Draw routines by shader name. A material names its routine in `shader`; a
// full-screen pass through a material runs the routine registered under that
// name, which reads the material's values. Unknown names copy the picture
// unchanged (tinted by the material's "_Color" when it has one).
#include <functional>
#include <string>

#include "engine/render/material.h"

namespace engine {

class Renderer;
class Texture;

class ShaderLibrary {
public:
    // Draws the next picture from `source` into the renderer's current target.
    using PassFn = std::function<void(Renderer&, Texture& source, const Material&)>;

    // Registers (or replaces) a routine.
    static void Register(const std::string& name, PassFn fn);
    static void Unregister(const std::string& name);
    static bool Exists(const std::string& name);
    // A fresh material naming the shader (the routine may be registered later).
    static Material CreateMaterial(const std::string& name);
    // Runs the material's routine (or the plain copy) from `source` into the current target.
    static void Draw(Renderer& renderer, Texture& source, const Material& material);
};

}  // namespace engine
