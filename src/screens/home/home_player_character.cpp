/*
 * Adapts the PlayerAction on the same object to the home screen's character interface, looking it
 * up on demand and tolerating its absence.
 */
#include "screens/home/home_player_character.h"

#include "engine/physics/physics_components.h"
#include "play/player_action.h"
#include "shell/follower_camera_2d.h"

ENGINE_REGISTER_COMPONENT(HomePlayerCharacter);

PlayerAction* HomePlayerCharacter::player() const { return GetComponent<PlayerAction>(); }

// Fills only an empty camera slot, so a camera that is already assigned stays.
void HomePlayerCharacter::Awake() {
    // The player snaps this camera when it is placed.
    if (PlayerAction* p = player())
        if (!p->m_followerCamera2D) p->m_followerCamera2D = GetComponent<FollowerCamera2D>();
}

void HomePlayerCharacter::SetRemoteMove(float posTargetX, bool stopDirRight) {
    if (PlayerAction* p = player()) p->SetRemoteMove(posTargetX, stopDirRight);
}

bool HomePlayerCharacter::IsPause() const {
    PlayerAction* p = player();
    return p && p->IsPause;
}

void HomePlayerCharacter::IsPause(bool pause) {
    PlayerAction* p = player();
    if (!p) return;
    p->IsPause = pause;
    // Only the sideways speed is cleared: a velocity of (3, -2) becomes (0, -2). Unpausing does
    // not bring the old speed back.
    if (pause)
        if (auto* rb = GetComponent<engine::Rigidbody2D>()) rb->SetVelocity({0, rb->velocity().y});
}

IPlayerAction* HomePlayerCharacter::avatarCharacter() { return player(); }

FollowerCamera2D* HomePlayerCharacter::followCamera() { return GetComponent<FollowerCamera2D>(); }
