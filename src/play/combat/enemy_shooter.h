#pragma once
// What the enemies' shooting driver and shooting action share: the muzzle, the aim at the
// player and the making and launching of one enemy shot.
#include <string>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"

class EnemyAction;
class EnemyShot;

class EnemyShooter {
public:
    // The world position of `shootPosition` when given, else the enemy's feet, moved by the
    // offset as the picture sees it (pictures face left, so a negative x is ahead of the enemy
    // and the x is mirrored when it faces right); z 0.
    static engine::Vector3 ShootPosition(EnemyAction& enemy, engine::Transform* shootPosition, engine::Vector2 offset);
    // The unit vector from `from` to the player's feet; zero without a player (or on top of it).
    static engine::Vector2 AimAtPlayer(EnemyAction& enemy, engine::Vector3 from);
    // Makes one shot of the template at `shotBase` beside `owner` (a child of the owner object's
    // parent, the template's own depth, scale one). Null when the path is empty, the template is
    // missing or its root is not an EnemyShot: the shooter then fires nothing.
    static EnemyShot* NewShot(engine::Component& owner, const std::string& shotBase);
    // Launches the shot from `muzzle` along `vec` with the enemy's attack power.
    static EnemyShot* Shoot(EnemyAction& enemy, EnemyShot& shot, engine::Vector3 muzzle, engine::Vector2 vec,
                            float spreadAngle);
};
