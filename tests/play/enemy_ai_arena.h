// The enemy arena closed into a room for the behaviour tests: walls at x = -12..-11 and 11..12
// (up to y = 12), the ground's top at y = 0, a shelf (floor from x = 4 to 8, top at y = 1.8) that
// a walker can fall from, and a stage block (cell area 25 x 13 centred at (0, 5.5), so x from
// -12.5 to 12.5 and y from -1 to 12) under which the enemies are made, so that warping enemies
// find their floor points. The player runs to and fro between the walls unless paused.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "enemy_arena.h"
#include "engine/core/transform.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/combat/enemy_shot.h"
#include "stage/stage_block_object.h"

namespace enemy_test {

class EnemyAIArena : public EnemyArena {
protected:
    static constexpr float kWallLeft = -11, kWallRight = 11, kCeiling = 12;
    static constexpr float kShelfLeft = 4, kShelfRight = 8, kShelfTop = 1.8f;
    static constexpr int32_t kTough = 1000000;

    EnemyAIArena() {
        Box("WallLeft", -12, -1, kWallLeft, kCeiling);
        Box("WallRight", kWallRight, -1, 12, kCeiling);
        Box("Shelf", kShelfLeft, 1.5f, kShelfRight, kShelfTop);
        room = GameObject::Create("Room");
        room->transform()->SetPosition({0, 5.5f, 0});
        room->AddComponent<StageBlockObject>()->cellSize = {25, 13};
        GameObject* inner = GameObject::Create("inner", room->transform());
        inner->transform()->SetLocalPosition({0, -5.5f, 0});
        block = inner->transform();
    }

    // A level-1 enemy from its template, set up against the player (when there is one); with
    // `tough` its life is raised so that nothing kills it.
    EnemyAction* Spawn(const std::string& asset, float x, float y = 0, bool tough = true) {
        EnemyAction* e = MakeEnemy(asset, x, y);
        e->SetupEnemy(player, Record(asset), 1, std::nullopt);
        if (tough) e->charaHealth()->SetLife(kTough, kTough);
        return e;
    }
    // The player standing at x, playing (so that the enemies act), with life to spare.
    PlayerAction* PlayingPlayer(float x, bool tough = true) {
        SpawnPlayer(x, /*pause=*/false);
        if (tough) player->charaHealth()->SetLife(kTough, kTough);
        return player;
    }

    float Distance(EnemyAction* e) const {
        const Vector3 a = e->positionXY(), b = player->positionXY();
        return std::hypot(a.x - b.x, a.y - b.y);
    }
    static bool FacingRight(EnemyAction* e) { return e->charaAnim()->IsRight(); }
    static Vector2 Velocity(EnemyAction* e) { return e->charaPhysics()->physRigid2D()->velocity(); }
    static int CountShots() { return static_cast<int>(FindObjectsOfType<EnemyShot>().size()); }
    static std::vector<EnemyShot*> Shots() { return FindObjectsOfType<EnemyShot>(); }

    GameObject* room = nullptr;
};

}  // namespace enemy_test
