#pragma once
// A shot of the player's rod: hurts the first enemy it touches with the weapon's attack power,
// after the instant-kill and critical rolls and the player's life bonuses. A hit that counts
// spends it; an enemy in its no-damage window or already dead lets it fly on.
#include "play/combat/shot_base.h"

class PlayerAction;
class Weapon;

class PlayerShot : public ShotBase {
public:
    engine::Handle<PlayerAction> m_Player;

    PlayerAction* player() const;
    // Takes the attack power and the owner from the firing weapon, then launches.
    void Shot(Weapon& weapon, engine::Vector2 xy, engine::Vector2 vec, float spreadAngle);
    using ShotBase::Shot;
    void SetVanishAction();

protected:
    void OnHit(engine::Collider2D& other) override;
};
