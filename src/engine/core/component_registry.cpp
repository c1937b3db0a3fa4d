/*
 * Keeps one process-wide list of component types, searched linearly by name or by C++ type.
 */
#include "engine/core/component_registry.h"

#include <deque>

namespace engine {
namespace {
// A function-local static is built on first use, so registrations during static initialisation
// work in whatever order they run.
std::deque<ComponentType>& Types() {
    static std::deque<ComponentType> types;  // deque: found entries keep their address
    return types;
}
}  // namespace

void ComponentRegistry::Add(ComponentType type) {
    auto& types = Types();
    for (auto& t : types)
        if (t.name == type.name) {
            // Overwriting in place means pointers from an earlier Find now see the new
            // registration.
            t = std::move(type);
            return;
        }
    types.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    for (const auto& t : Types())
        if (t.name == name) return &t;
    return nullptr;
}

// A type registered under two names yields the earlier entry.
const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
    std::type_index index(type);
    for (const auto& t : Types())
        if (t.type == index) return &t;
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& t : Types()) out.push_back(t.name);
    return out;
}

}  // namespace engine
