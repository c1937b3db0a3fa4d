#pragma once
// The player character standing on the home screen: sits beside the `PlayerAction` of the player
// template and gives the home screen what it asks of its character. The walk is the player's
// remote walk, the pause its own pause, and the player itself is what the avatar model dresses
// (it forwards the dressing to the avatar renderer of its body).
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "screens/home/home_character.h"

class PlayerAction;

class HomePlayerCharacter : public engine::Component, public IHomeCharacter {
public:
    static void DeclareFields(engine::FieldList&) {}

    void SetRemoteMove(float posTargetX, bool stopDirRight) override;
    bool IsPause() const override;
    // Pausing also stops the walk where it is: a paused player takes no physics steps, so a
    // velocity left on its frictionless body would carry it on across the floor.
    void IsPause(bool pause) override;
    IPlayerAction* avatarCharacter() override;
    FollowerCamera2D* followCamera() override;

    // The player this adapts; null when the object carries none.
    PlayerAction* player() const;

    void Awake() override;
};
