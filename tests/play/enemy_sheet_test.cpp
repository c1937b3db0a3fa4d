// Renders every enemy template and every pick-up headlessly into one sheet
// (enemy_sheet.png in the system's temp folder, or $BLOCKRUN_SHEET_DIR) at the art's own 100 pixels per
// unit, and checks that each was drawn where it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "arena_picture.h"
#include "enemy_arena.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"

namespace enemy_test {
namespace {

constexpr int kCols = 7;
constexpr float kCell = 1.6f;
constexpr int kW = 1120, kH = 800;  // 100 pixels per unit

class EnemySheetTest : public EnemyArena {
protected:
    // Pixels in the cell that differ from the background.
    int Drawn(float x0, float y0) {
        int n = 0;
        for (int py = static_cast<int>(y0 * 100) + 4; py < static_cast<int>((y0 + kCell) * 100) - 4; py += 2)
            for (int px = static_cast<int>(x0 * 100) + 4; px < static_cast<int>((x0 + kCell) * 100) - 4; px += 2)
                n += picture.Drawn(px, py);
        return n;
    }
    ArenaPicture picture{engine, kW, kH, kW / 200.0f, kH / 200.0f};
    OffscreenDisplay& display = picture.display;
};

TEST_F(EnemySheetTest, EveryEnemyAndPickUpIsDrawn) {
    // The ground: a strip at the foot of each row.
    const std::vector<DBMEnemy> records = Records();
    ASSERT_EQ(records.size(), 27u);
    std::vector<std::pair<std::string, Vector2>> placed;
    for (size_t i = 0; i < records.size(); ++i) {
        const float x = kCell * (static_cast<float>(i % kCols) + 0.5f);
        const float y = kH / 100.0f - kCell * (static_cast<float>(i / kCols) + 1) + 0.2f;
        GameObject* g = Instantiate("Prefabs/Enemies/" + *records[i].asset_name, nullptr);
        g->transform()->SetPosition({x, y, 0});
        g->GetComponent<Rigidbody2D>()->SetSimulated(false);
        for (SpriteRenderer* s : g->GetComponentsInChildren<SpriteRenderer>())
            EXPECT_TRUE(s->sprite()) << *records[i].asset_name << " " << s->gameObject()->name();
        placed.emplace_back(*records[i].asset_name, Vector2{x - kCell / 2, y - 0.2f});
    }
    const char* items[] = {"drop_coin_s", "drop_coin_l", "drop_sack", "drop_potion_s", "drop_potion_l"};
    for (int i = 0; i < 5; ++i) {
        GameObject* g = Instantiate(std::string("Prefabs/Items/") + items[i], nullptr);
        const float x = kCell * (static_cast<float>(i) + 0.5f);
        g->transform()->SetPosition({x, 0.3f, 0});
        g->GetComponent<Rigidbody2D>()->SetSimulated(false);
        placed.emplace_back(items[i], Vector2{x - kCell / 2, 0.1f});
    }
    Frames(2);
    const char* dir = std::getenv("BLOCKRUN_SHEET_DIR");
    const std::filesystem::path out =
        std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / "enemy_sheet.png";
    ASSERT_TRUE(display.SavePNG(out.string()));
    for (const auto& [name, at] : placed) EXPECT_GT(Drawn(at.x, at.y), 20) << name;
}

}  // namespace
}  // namespace enemy_test
