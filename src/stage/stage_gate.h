#pragma once
// The stage's two gates: the entrance the player starts at and the exit that ends the stage.
// Both are scene objects reused for every stage; generation parents them to the first and the
// last block. The exit raises onExitPlayer whenever the player's body enters its trigger.
#include <functional>

#include "engine/core/object.h"
#include "engine/scene_render/particle_system.h"
#include "stage/stage_obj_base.h"

class PlayerAction;

class StageEnterGate : public StageObjBase {
public:
    engine::Handle<engine::ParticleSystem> gateOutParticle;  // may be absent

    StageObjType objType() const override { return StageObjType::Enter; }
    static void DeclareFields(engine::FieldList& f);

    void Start() override { StartGate(); }
    void StartGate();
    void ExitGate();
};

class StageExitGate : public StageObjBase {
public:
    static constexpr float TimeCloseDelay = 1.0f;

    engine::Handle<engine::ParticleSystem> gateParticle;     // may be absent
    engine::Handle<engine::ParticleSystem> gateOutParticle;  // may be absent
    std::function<void(PlayerAction&)> onExitPlayer;

    StageObjType objType() const override { return StageObjType::Exit; }
    static void DeclareFields(engine::FieldList& f);

    void Start() override { StartGate(); }
    void StartGate();
    // Plays the leaving particles and stops the gate's own particles TimeCloseDelay later.
    void ExitGate();
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine DelayAction(float wait, std::function<void()> onAction);
};
