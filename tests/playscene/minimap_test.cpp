// The fog-of-war minimap over a small fake stage: the collider probe answers from a cell
// picture, so the classification, the reveal window and the border handling are checked
// pixel by pixel without a physics world.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "play/scene/minimap.h"
#include "shell/phys_layer.h"
#include "shell/ui_test_driver.h"

namespace {

class MinimapTest : public ::testing::Test {
public:
    uidriver::UITestDriver ui;
    Minimap* map = nullptr;
    // World boxes per layer mask that the fake probe reports.
    struct Box {
        float x0, y0, x1, y1;
        int32_t mask;
    };
    std::vector<Box> boxes;

    void SetUp() override {
        ui.MakeCanvas();
        engine::GameObject* g = engine::GameObject::Create("Minimap", ui.canvas->transform());
        g->AddComponent<engine::ui::RectTransform>();
        g->AddComponent<engine::ui::Image>();
        map = g->AddComponent<Minimap>();
        map->hitCheck = [this](engine::Vector2 p, engine::Vector2 size, int32_t mask) {
            for (const Box& b : boxes)
                if ((b.mask & mask) && p.x + size.x / 2 > b.x0 && p.x - size.x / 2 < b.x1 && p.y + size.y / 2 > b.y0 &&
                    p.y - size.y / 2 < b.y1)
                    return true;
            return false;
        };
    }
    void TearDown() override { ui.engine.Reset(); }

    // A block at cell (ox, oy) of the map, placed where the minimap's follow mapping expects it.
    static Minimap::Block BlockAt(CellPos origin, CellPos size, CellPos mapCells) {
        return {size, origin,
                {origin.x + size.x / 2.0f - mapCells.x / 2.0f, mapCells.y - origin.y - size.y / 2.0f}};
    }
    int CountShown() const {
        engine::Texture* t = map->texture();
        int n = 0;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) n += t->GetPixel32(x, y).a != 0;
        return n;
    }
    static int Wall() { return 1 << PhysLayer::Wall(); }
    static int Rope() { return 1 << PhysLayer::Rope(); }
};

}  // namespace

TEST_F(MinimapTest, StartsHiddenAndRevealsAClampedWindowOnce) {
    const CellPos cells{8, 8};
    map->CreateMiniMap({BlockAt({0, 0}, {8, 8}, cells)}, cells);
    ASSERT_TRUE(map->IsCreated());
    EXPECT_EQ(map->mapSize()[0], 32);
    EXPECT_EQ(map->mapSize()[1], 32);
    EXPECT_EQ(CountShown(), 0) << "a new stage begins fully hidden";
    EXPECT_EQ(map->PixelType(3, 3), Minimap::MapPixType::Space);

    // A window in the middle: 13 x 21 pixels, all inside the block.
    EXPECT_TRUE(map->PaintMap(16, 16));
    EXPECT_EQ(CountShown(), 13 * 21);
    EXPECT_FALSE(map->PaintMap(16, 16)) << "the same pixel reveals nothing again";
    // One pixel to the right: only the new column.
    EXPECT_TRUE(map->PaintMap(16, 17));
    EXPECT_EQ(CountShown(), 14 * 21);
    // In the corner the window is clamped to the grid.
    map->CreateMiniMap({BlockAt({0, 0}, {8, 8}, cells)}, cells);
    EXPECT_TRUE(map->PaintMap(0, 0));
    EXPECT_EQ(CountShown(), 7 * 11);
}

TEST_F(MinimapTest, BlocksOnTheBorderNeverWriteOutsideTheGrid) {
    // Blocks that touch every border: their edge samples fall beyond the grid and are skipped.
    const CellPos cells{12, 12};
    boxes.push_back({-100, -100, 100, 100, Wall()});
    map->CreateMiniMap({BlockAt({0, 0}, {6, 6}, cells), BlockAt({6, 0}, {6, 6}, cells),
                        BlockAt({0, 6}, {6, 6}, cells), BlockAt({6, 6}, {6, 6}, cells)},
                       cells);
    ASSERT_TRUE(map->IsCreated());
    int walls = 0;
    for (int r = 0; r < 48; ++r)
        for (int c = 0; c < 48; ++c) walls += map->PixelType(c, r) == Minimap::MapPixType::Wall;
    EXPECT_EQ(walls, 48 * 48) << "the four blocks cover the map exactly";
    EXPECT_EQ(map->PixelType(48, 0), Minimap::MapPixType::None);
    EXPECT_EQ(map->PixelType(-1, 5), Minimap::MapPixType::None);
    // Revealing at and past the borders stays inside too.
    EXPECT_TRUE(map->PaintMap(47, 47));
    map->PaintMap(-5, 60);
    EXPECT_EQ(map->mapSize()[0], 48);
}

TEST_F(MinimapTest, ARopeShowsOnePixelWide) {
    const CellPos cells{8, 8};
    const Minimap::Block block = BlockAt({0, 0}, {8, 8}, cells);
    // A vertical rope two samples wide (0.3 units) through the block's middle.
    boxes.push_back({-0.15f, -100, 0.15f, 100, Rope()});
    map->CreateMiniMap({block}, cells);
    const int row = 10;
    std::string line;
    for (int c = 12; c < 20; ++c) line += std::to_string(static_cast<int>(map->PixelType(c, row)));
    EXPECT_EQ(line.find("44"), std::string::npos) << line;
    EXPECT_NE(line.find("41"), std::string::npos) << line;
}

TEST_F(MinimapTest, WithoutAnImageNoMapIsMade) {
    engine::GameObject* g = engine::GameObject::Create("Bare", ui.canvas->transform());
    auto* bare = g->AddComponent<Minimap>();
    bare->CreateMiniMap({}, {128, 128});
    EXPECT_FALSE(bare->IsCreated());
    EXPECT_FALSE(bare->PaintMap(5, 5));
}
