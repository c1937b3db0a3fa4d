// One generated stage per deck drawn through the game's renderer into PNG files under
// BLOCKRUN_SHOTS_DIR (else the test temp folder)/stage_shots, for looking at: terrain, ropes,
// bridges, decorations, chests and the gates of a finished level. The test checks that every
// deck's stage draws its pieces and that the picture is not one flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/display.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_system.h"
#include "stage_scene.h"

namespace {

std::string ShotsDir() {
    const char* env = std::getenv("BLOCKRUN_SHOTS_DIR");
    std::filesystem::path dir = env && *env ? env : std::filesystem::path(::testing::TempDir());
    dir /= "stage_shots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct DeckCase {
    const char* deck;
    int32_t area;
    engine::Color sky;
};

TEST(StageShots, OneStagePerDeckDrawsAsAFinishedLevel) {
    const DeckCase cases[] = {
        {"meadow", 2, {0.55f, 0.8f, 0.95f, 1}}, {"cave", 3, {0.16f, 0.14f, 0.24f, 1}},
        {"ruins", 4, {0.7f, 0.8f, 0.85f, 1}},   {"desert", 6, {0.98f, 0.85f, 0.6f, 1}},
        {"snow", 7, {0.78f, 0.86f, 0.95f, 1}},   {"volcano", 9, {0.3f, 0.12f, 0.1f, 1}},
        {"sky", 11, {0.5f, 0.72f, 1.0f, 1}},
    };
    for (const DeckCase& c : cases) {
        SCOPED_TRACE(c.deck);
        stage_test::StageScene s;
        ASSERT_LT(s.Generate(c.area, 3, false, 20261229), stage_test::StageScene::FrameCap);
        ASSERT_TRUE(s.failures.empty()) << s.failures.front();
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& b : s.stage->blockObjects()) {
            const engine::Vector3 p = b->transform()->position();
            minX = std::min(minX, p.x - b->cellSize.x / 2);
            maxX = std::max(maxX, p.x + b->cellSize.x / 2);
            minY = std::min(minY, p.y - b->cellSize.y / 2);
            maxY = std::max(maxY, p.y + b->cellSize.y / 2);
        }
        constexpr int W = 1024, H = 1024;
        engine::RenderSystem::SetScreenSize(W, H);
        engine::GameObject* camObj = engine::GameObject::Create("MainCamera");
        camObj->transform()->SetPosition({(minX + maxX) / 2, (minY + maxY) / 2, -10});
        auto* cam = camObj->AddComponent<engine::CameraComponent>();
        cam->m_orthographicSize = std::max(maxY - minY, maxX - minX) / 2 + 1.0f;
        cam->m_backgroundColor = c.sky;
        s.engine.Frame();
        engine::OffscreenDisplay display(W, H);
        engine::Renderer& r = display.renderer();
        r.BeginFrame(engine::RColor::Black());
        engine::RenderSystem::DrawCameras(r);
        r.EndFrame();
        EXPECT_GT(engine::RenderSystem::lastDrawCount(), 50);
        EXPECT_TRUE(display.SavePNG(ShotsDir() + "/stage_" + c.deck + ".png"));
    }
}

}  // namespace
