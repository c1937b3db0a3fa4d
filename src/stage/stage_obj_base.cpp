/*
 * Puts a template's object under a parent at a given x and y, and discards it again when
 * CreateStageObj does not find the wanted component on it.
 */
#include "stage/stage_obj_base.h"

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "stage/stage_error.h"

engine::GameObject* StageObjBase::Instantiate(engine::Transform* parent, const engine::Template& objBase,
                                              engine::Vector2 pos) {
    engine::GameObject* g = engine::Instantiate(objBase, parent);
    const float z = g->transform()->localPosition().z;
    g->transform()->SetLocalPosition({pos.x, pos.y, z});
    g->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    return g;
}

void StageObjBase::Refuse(engine::GameObject* made, const std::string& path) {
    // Destroyed before the throw, because the object already hangs under the parent and would
    // otherwise stay there.
    engine::DestroyImmediate(made);
    throw StageError(path + ": the template is not a stage object of the kind asked for");
}

ENGINE_REGISTER_COMPONENT(StageDecoration);

#include "stage/stage_spawn_point.h"
ENGINE_REGISTER_COMPONENT(StageSpawnMarker);
