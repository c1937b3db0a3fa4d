#pragma once
// Finding a scene's parts in the layouts it instantiates.
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"

namespace scene_layout {

// The first `T` at or under `root`, active or not; a layout without one is an error that names it.
template <class T>
T* Require(engine::GameObject* root, const char* layout) {
    T* found = root ? root->GetComponentInChildren<T>(true) : nullptr;
    if (!found) throw std::runtime_error(std::string(layout) + ": the layout holds no " + typeid(T).name());
    return found;
}

}  // namespace scene_layout
