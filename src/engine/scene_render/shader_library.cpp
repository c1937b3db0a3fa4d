/*
 * Maps shader names to draw functions in one process-wide table. Materials carry only the name and
 * Draw looks it up on each call, so a routine may be added, replaced or removed after its
 * materials were made.
 */
#include "engine/scene_render/shader_library.h"

#include <map>

#include "engine/render/renderer.h"

namespace engine {

namespace {
std::map<std::string, ShaderLibrary::PassFn>& Routines() {
    static std::map<std::string, ShaderLibrary::PassFn> m;
    return m;
}
}  // namespace

void ShaderLibrary::Register(const std::string& name, PassFn fn) { Routines()[name] = std::move(fn); }
void ShaderLibrary::Unregister(const std::string& name) { Routines().erase(name); }
bool ShaderLibrary::Exists(const std::string& name) { return Routines().count(name) != 0; }

Material ShaderLibrary::CreateMaterial(const std::string& name) {
    Material m;
    m.shader = name;
    return m;
}

void ShaderLibrary::Draw(Renderer& renderer, Texture& source, const Material& material) {
    auto& r = Routines();
    auto it = r.find(material.shader);
    // A name registered with an empty function also gets the plain copy, since calling an empty
    // std::function would throw.
    if (it != r.end() && it->second) {
        it->second(renderer, source, material);
        return;
    }
    renderer.Blit(source, material.GetColor("_Color", RColor::White()));
}

}  // namespace engine
