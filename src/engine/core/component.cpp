/*
 * Connects a component to its owning object and to the current engine: identity queries go to the
 * GameObject, while enabling and routines go through Engine::Current(). Routine starts are refused
 * under the same conditions that RoutinesHalted reports for running ones.
 */
#include "engine/core/component.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

const std::string& Component::name() const { return m_gameObject->name(); }

const std::string& Component::tag() const { return m_gameObject->tag(); }

bool Component::CompareTag(const std::string& t) const { return m_gameObject->CompareTag(t); }

// Setting the same value again returns early, so the engine refreshes the component only on a real
// change.
void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    Engine::Current().RefreshComponent(this);
}

// A refused start returns an empty handle and logs; the routine's first step does not run.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_gameObject->m_destroying || !alive()) {
        std::fprintf(stderr, "[engine] routine not started: object \"%s\" is inactive or destroyed\n",
                     m_gameObject ? m_gameObject->name().c_str() : "?");
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

bool Component::RoutinesHalted() const {
    return m_destroying || !m_gameObject || !m_gameObject->activeInHierarchy() || m_gameObject->m_destroying;
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() {
    // The live count spares components without routines a call into the scheduler.
    if (m_routineCount > 0) Engine::Current().routines().StopAllOf(this);
}

}  // namespace engine
