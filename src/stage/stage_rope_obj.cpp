/*
 * Lays out a hanging rope or a bridge by passing a length on to the Rope in the component's
 * handle; RopeOf turns an empty handle into a RopeError that names the owning object, so neither
 * SetLength goes on without a rope.
 */
#include "stage/stage_rope_obj.h"

#include "engine/core/component_registry.h"

namespace {
Rope& RopeOf(const engine::Handle<Rope>& rope, const engine::GameObject* owner) {
    if (!rope) throw RopeError(owner->name() + ": the stage object has no rope");
    return *rope;
}
}  // namespace

void StageRope::DeclareFields(engine::FieldList& f) {
    f.Add("m_Rope", &StageRope::m_Rope);
    f.Add("m_RopeLength", &StageRope::m_RopeLength);
}
void StageRope::SetLength(float length) { RopeOf(m_Rope, gameObject()).SetHangingLength(length); }

void StageBridge::DeclareFields(engine::FieldList& f) {
    f.Add("m_Rope", &StageBridge::m_Rope);
    f.Add("m_BridgeLength", &StageBridge::m_BridgeLength);
}
void StageBridge::SetLength(float length) { RopeOf(m_Rope, gameObject()).SetBridgeLength(length); }

ENGINE_REGISTER_COMPONENT(StageRope);
ENGINE_REGISTER_COMPONENT(StageBridge);
