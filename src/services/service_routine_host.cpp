/*
 * Finds or creates the one component on which services without a scene object run their routines.
 */
#include "services/service_routine_host.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"

namespace {
// Remembers the host between calls; Instance creates a new one when the handle yields none.
engine::Handle<ServiceRoutineHost>& Slot() {
    static engine::Handle<ServiceRoutineHost> slot;
    return slot;
}
}  // namespace

ServiceRoutineHost* ServiceRoutineHost::Instance() {
    if (ServiceRoutineHost* live = Slot().get()) return live;
    ServiceRoutineHost* host = engine::GameObject::Create("ServiceRoutineHost")->AddComponent<ServiceRoutineHost>();
    Slot() = host;
    return host;
}

void ServiceRoutineHost::Awake() { engine::DontDestroyOnLoad(gameObject()); }
