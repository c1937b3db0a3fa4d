/*
 * Drives the particles of the entrance and exit gates and reports a player who enters the exit
 * trigger. StartGate and ExitGate switch the effects, and on the exit gate the trigger itself
 * calls ExitGate after notifying onExitPlayer.
 */
#include "stage/stage_gate.h"

#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_components.h"
#include "play/player_action.h"

namespace {
// The player object holding the collider's object (its body parts hang under it).
PlayerAction* PlayerOf(engine::Collider2D& other) {
    // Looks exactly one level up, so a collider on the player's root object or nested two levels
    // below it yields null.
    engine::Transform* parent = other.transform()->parent();
    return parent ? parent->gameObject()->GetComponent<PlayerAction>() : nullptr;
}
}  // namespace

void StageEnterGate::DeclareFields(engine::FieldList& f) { f.Add("gateOutParticle", &StageEnterGate::gateOutParticle); }

void StageEnterGate::StartGate() {
    if (gateOutParticle) gateOutParticle->Play();
}
void StageEnterGate::ExitGate() {
    if (gateOutParticle) gateOutParticle->Play();
}

void StageExitGate::DeclareFields(engine::FieldList& f) {
    f.Add("gateParticle", &StageExitGate::gateParticle);
    f.Add("gateOutParticle", &StageExitGate::gateOutParticle);
}

void StageExitGate::StartGate() {
    if (gateParticle) gateParticle->Play();
    if (gateOutParticle) gateOutParticle->Stop();
}

void StageExitGate::ExitGate() {
    if (gateOutParticle) gateOutParticle->Play();
    // The out effect starts at once, while the gate effect keeps playing until the delay has
    // passed.
    StartRoutine(DelayAction(TimeCloseDelay, [this] {
        if (gateParticle) gateParticle->Stop();
    }));
}

// onAction is taken by value so that the coroutine holds its own copy across the wait.
engine::Routine StageExitGate::DelayAction(float wait, std::function<void()> onAction) {
    co_await engine::WaitSeconds{wait};
    onAction();
}

void StageExitGate::OnTriggerEnter2D(engine::Collider2D& other) {
    PlayerAction* player = PlayerOf(other);
    if (!player) return;
    // The callback is optional; the closing effects run with or without it.
    if (onExitPlayer) onExitPlayer(*player);
    ExitGate();
}

ENGINE_REGISTER_COMPONENT(StageEnterGate);
ENGINE_REGISTER_COMPONENT(StageExitGate);
