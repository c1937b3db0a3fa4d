// One generated stage per deck drawn through the game's renderer into PNG files under
// BLOCKRUN_SHOTS_DIR (else the test temp folder)/stage_shots, for looking at: the whole level
// (terrain, ropes, bridges, decorations, chests and the gates) in stage_<deck>.png, and the
// entrance as the player sees it, under the deck's sky and before its background, in
// view_<deck>.png. The tests check that every deck's stage draws its pieces, and that the sky
// and background fill the screen behind the terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/display.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_system.h"
#include "stage/stage_background.h"
#include "stage/weather.h"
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
        // The sky and the background are made for the play camera's view (view_<deck>.png); the
        // whole level is shown on a plain colour.
        if (Weather* w = s.stage->weather()) w->tfSky->gameObject()->SetActive(false);
        if (StageBackground* bg = s.stage->background()) bg->gameObject()->SetActive(false);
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

// The play camera's view at 640 x 1136 (orthographic size 4.5, the camera 1.5 below the player)
// at the entrance of stage 1 of an area of each deck, under the area's weather.
TEST(StageShots, EachDecksStageStandsUnderItsSkyAndBeforeItsBackground) {
    struct ViewCase {
        const char* deck;
        int32_t area;
    };
    const ViewCase cases[] = {{"meadow", 1}, {"cave", 3}, {"ruins", 5}, {"desert", 6}, {"snow", 7}, {"volcano", 9}, {"sky", 11}};
    constexpr int W = 640, H = 1136;
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.deck);
        stage_test::StageScene s;
        engine::RenderSystem::SetScreenSize(W, H);
        engine::GameObject* camObj = engine::GameObject::Create("MainCamera");
        camObj->SetTag("MainCamera");
        camObj->transform()->SetPosition({0, 0, -5});
        auto* cam = camObj->AddComponent<engine::CameraComponent>();
        cam->m_orthographicSize = 4.5f;
        ASSERT_LT(s.Generate(c.area, 1, false, 20261229), stage_test::StageScene::FrameCap);
        ASSERT_TRUE(s.failures.empty()) << s.failures.front();
        ASSERT_NE(s.stage->weather(), nullptr);
        ASSERT_NE(s.stage->background(), nullptr);
        const engine::Vector3 gate = s.stage->enterGate->transform()->position();
        camObj->transform()->SetPosition({gate.x, gate.y - 1.5f, -5});
        for (int i = 0; i < 8; ++i) s.engine.Frame();  // the strips catch up with the camera

        engine::OffscreenDisplay display(W, H);
        engine::Renderer& r = display.renderer();
        auto draw = [&] {
            r.BeginFrame(engine::RColor::Black());
            engine::RenderSystem::DrawCameras(r);
            r.EndFrame();
        };
        draw();
        EXPECT_TRUE(display.SavePNG(ShotsDir() + "/view_" + c.deck + ".png"));
        // Cleared to magenta, the screen shows none of it where sky or background stand.
        const engine::RGBA8 magenta{255, 0, 255, 255};
        auto cleared = [&] {
            int n = 0;
            for (int y = 0; y < H; y += 8)
                for (int x = 0; x < W; x += 8) n += display.ReadPixel(x, y) == magenta;
            return n;
        };
        cam->SetBackgroundColor({1, 0, 1, 1});
        draw();
        EXPECT_EQ(cleared(), 0) << "every pixel behind the terrain is sky or background";
        // Without them the clear colour shows through wherever the terrain leaves room.
        s.stage->weather()->tfSky->gameObject()->SetActive(false);
        s.stage->background()->gameObject()->SetActive(false);
        draw();
        EXPECT_GT(cleared(), (W / 8) * (H / 8) / 5) << "the terrain leaves room for the sky";
    }
}

}  // namespace
