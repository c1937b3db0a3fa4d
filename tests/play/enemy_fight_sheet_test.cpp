// Renders the room headlessly while enemies fight the player, at three moments (a shooter's
// volley in flight, a melee strike live with its trail, and a warp), into enemy_fight_<n>.png in
// the system's temp folder (or $BLOCKRUN_SHEET_DIR), and checks that the shots and the strike's
// trail were drawn where they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "arena_picture.h"
#include "enemy_ai_arena.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"
#include "play/combat/enemy_ai_attack_weapon.h"
#include "play/combat/enemy_weapon.h"
#include "play/enemy_ai.h"

namespace enemy_test {
namespace {

constexpr int kW = 900, kH = 400;      // 100 pixels per unit: 9 x 4 units
constexpr float kCamX = 0, kCamY = 1.5f;  // the view: x from -4.5 to 4.5, y from -0.5 to 3.5

class EnemyFightSheetTest : public EnemyAIArena {
protected:
    // Pixels around a world point that differ from the sky.
    int DrawnAround(Vector3 p, float r) {
        int n = 0;
        const int cx = static_cast<int>((p.x - kCamX) * 100 + kW / 2.0f), cy = static_cast<int>(kH / 2.0f + (p.y - kCamY) * 100);  // rows count up from the bottom
        const int rp = static_cast<int>(r * 100);
        for (int y = std::max(0, cy - rp); y < std::min(kH, cy + rp); ++y)
            for (int x = std::max(0, cx - rp); x < std::min(kW, cx + rp); ++x) n += picture.Drawn(x, y);
        return n;
    }
    // Frames until `done` holds (at most n); true when it did.
    bool Until(const std::function<bool()>& done, int n = 600) {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    void Save(int n) {
        const char* dir = std::getenv("BLOCKRUN_SHEET_DIR");
        const std::filesystem::path out = std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
                                          ("enemy_fight_" + std::to_string(n) + ".png");
        ASSERT_TRUE(display.SavePNG(out.string()));
    }
    ArenaPicture picture{engine, kW, kH, kCamX, kCamY};
    OffscreenDisplay& display = picture.display;
};

TEST_F(EnemyFightSheetTest, ShotsStrikesAndWarpsAreDrawn) {
    PlayingPlayer(-1);
    player->IsIdle(true);  // it stands in the middle of the view
    EnemyAction* cannon = Spawn("enemy_cannon", 3.5f);
    EnemyAction* skeleton = Spawn("enemy_skeleton", 0.5f);
    Spawn("enemy_bat", -3, 1.5f);
    EnemyAction* ghost = Spawn("enemy_ghost", -3.5f);
    Spawn("enemy_slime", 6, kShelfTop);

    // 1. A volley in flight.
    ASSERT_TRUE(Until([] { return CountShots() >= 2; }));
    Frames(12);
    Save(1);
    int drawn = 0;
    for (EnemyShot* s : Shots()) drawn += DrawnAround(s->transform()->position(), 0.08f) > 10;
    EXPECT_GE(drawn, 1) << "the shots are drawn";

    // 2. A strike live: the trail follows the dashing hitbox.
    EnemyWeapon* weapon = dynamic_cast<EnemyAIAttackWeapon*>(skeleton->enemyAI()->enemyAIAttack())->weapon();
    ASSERT_TRUE(Until([&] { return weapon->IsAttackNow(); }));
    Frames(8);
    Save(2);
    EXPECT_GT(DrawnAround(weapon->transform()->position(), 0.25f), 50) << "the strike and its trail";

    // 3. A warp.
    const Vector3 before = ghost->positionXY();
    ASSERT_TRUE(Until([&] {
        const Vector3 p = ghost->positionXY();
        return std::hypot(p.x - before.x, p.y - before.y) > 0.3f;
    }));
    Frames(2);
    Save(3);
    EXPECT_GT(DrawnAround(ghost->positionMidXY(), 0.2f), 50) << "the ghost where it landed";
    (void)cannon;
}

}  // namespace
}  // namespace enemy_test
