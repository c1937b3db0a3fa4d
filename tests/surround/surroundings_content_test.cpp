// The shipped surroundings: the weather config, every deck's background, the plant and floor
// templates; and a sky with a background per deck drawn headlessly, checked for gaps (and written
// as PNGs into $BLOCKRUN_SURROUND_PNG_DIR when that is set, for looking at).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "engine/scene_render/sprite_renderer.h"
#include "shell/xo_random.h"
#include "stage/moving_floor.h"
#include "stage/plant.h"
#include "stage/stage_background.h"
#include "stage/weather.h"

using namespace engine;
using WT = WeatherInfo::WeatherType;

namespace {

const char* kDecks[] = {"meadow", "cave", "ruins", "desert", "snow", "volcano", "sky"};

}  // namespace

TEST(SurroundingsContent, TheWeatherConfigShowsEveryWeatherWithPicturesThatExist) {
    auto config = WeatherConfig::Load("Prefabs/Weather/weather_config");
    ASSERT_TRUE(config);
    std::set<WT> types;
    for (const WeatherInfo& w : config->weathers) {
        types.insert(w.weatherType);
        for (const std::string* p : {&w.spiteNoon, &w.spriteEvening, &w.spriteNight})
            EXPECT_NE(LoadSprite(*p), nullptr) << *p;
        // Noon is the brightest light of a weather, night the darkest.
        auto lum = [](Color c) { return c.r + c.g + c.b; };
        EXPECT_GT(lum(w.colorNoon), lum(w.colorNight)) << static_cast<int>(w.weatherType);
        EXPECT_GE(lum(w.colorNoon), lum(w.colorEvening)) << static_cast<int>(w.weatherType);
    }
    EXPECT_EQ(types, (std::set<WT>{WT::Sunny, WT::Cloudy, WT::Red}));
}

TEST(SurroundingsContent, EveryDeckHasABackgroundWhoseStripsMeetEdgeToEdge) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    for (const char* deck : kDecks) {
        const std::string path = std::string("Prefabs/Backgrounds/bg_") + deck;
        GameObject* g = Instantiate(path);
        auto* bg = g->GetComponent<StageBackground>();
        ASSERT_NE(bg, nullptr) << path;
        ASSERT_EQ(bg->backParts.size(), 3u) << path;
        float lastScroll = -1;
        for (size_t i = 0; i < bg->backParts.size(); ++i) {
            StageBackParts* part = bg->backParts[i].get();
            // The template strip is hidden before it wakes; its shown copies carry the picture.
            ASSERT_EQ(bg->backLayers[i]->partsList.size(), 4u) << path;
            auto* sr = bg->backLayers[i]->partsList[0]->gameObject()->GetComponent<SpriteRenderer>();
            ASSERT_NE(sr, nullptr) << path;
            ASSERT_NE(sr->sprite(), nullptr) << path << ": " << sr->m_spritePath;
            // The copies are laid one strip width apart: the picture must be exactly that wide.
            EXPECT_NEAR(sr->sprite()->size().x, part->layerWidth, 1e-4) << path;
            EXPECT_GT(part->valueScrollX, lastScroll) << path << ": nearer strips scroll faster";
            lastScroll = part->valueScrollX;
            EXPECT_LT(part->valueScrollX, 1) << path;
            EXPECT_TRUE(sr->lit()) << path << ": the background takes the light colour";
        }
        DestroyImmediate(g);
    }
    engine.Reset();
}

TEST(SurroundingsContent, PlantTemplatesGrowWithPicturesAndTipsFarEnoughFromTheRoot) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    XORandom::s_Rand().Srand(3u);
    for (const char* name : {"fern", "flower", "vine"}) {
        const std::string path = std::string("Prefabs/Plants/plant_") + name;
        for (int seed = 1; seed <= 12; ++seed) {
            GameObject* g = Instantiate(path);
            auto* plant = g->GetComponent<Plant>();
            ASSERT_NE(plant, nullptr) << path;
            plant->randomSeed = seed;
            engine.Frame();
            ASSERT_NE(plant->config(), nullptr) << path;
            for (const auto* s : plant->config()->nodeSprites()) EXPECT_NE(s, nullptr) << path;
            for (const auto* s : plant->config()->leafSprites()) EXPECT_NE(s, nullptr) << path;
            ASSERT_TRUE(plant->plantMesh) << path;
            EXPECT_GT(plant->plantMesh->vertexCount(), 40) << path;
            for (const auto& n : plant->nodes())
                if (n->nodeType == PlantNode::NodeType::Terminal) {
                    EXPECT_GE(n->depth, 3) << path << " seed " << seed << ": a cap needs two segments below it";
                }
            // A plant stands about a block cell or two tall.
            float top = 0;
            for (const RVec2& v : plant->plantMesh->vertices) top = std::max(top, v.y);
            EXPECT_GT(top, 0.5f) << path;
            EXPECT_LT(top, 3.0f) << path;
            auto* r = g->GetComponent<SkinnedMeshRenderer>();
            EXPECT_EQ(r->sharedMesh(), plant->plantMesh) << path;
            EXPECT_NE(r->texture(), nullptr) << path;
            DestroyImmediate(g);
        }
    }
    engine.Reset();
}

TEST(SurroundingsContent, FloorTemplatesAreKinematicLoopsThatMove) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    for (const char* name : {"floor_move_h", "floor_move_v", "floor_move_loop"}) {
        const std::string path = std::string("Prefabs/Floors/") + name;
        GameObject* g = Instantiate(path);
        auto* floor = g->GetComponent<MoveFloor>();
        ASSERT_NE(floor, nullptr) << path;
        ASSERT_NE(floor->targetRigid2D(), nullptr) << path;
        EXPECT_EQ(floor->targetRigid2D()->bodyType(), RigidbodyType2D::Kinematic) << path;
        ASSERT_GE(floor->points.size(), 2u) << path;
        EXPECT_NE(g->GetComponent<SpriteRenderer>()->sprite(), nullptr) << path;
        const Vector3 start = g->transform()->position();
        engine.RunFrames(90);
        EXPECT_GT(Vector3::Distance(g->transform()->position(), start), 0.5f) << path;
        DestroyImmediate(g);
    }
    engine.Reset();
}

// ------------------------------------------------------------------ drawn

namespace {

constexpr RGBA8 kMagenta{255, 0, 255, 255};

// Drawn at a quarter of the screen's pixels to keep the test quick; at full size when PNGs are
// asked for.
const char* PngDir() { return std::getenv("BLOCKRUN_SURROUND_PNG_DIR"); }

struct Drawn : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    const int scale = PngDir() ? 1 : 2;
    const int W = 640 / scale, H = 1136 / scale;
    OffscreenDisplay display{W, H};
    CameraComponent* cam = nullptr;

    void SetUp() override {
        RenderSettings::Reset();
        RenderSystem::Install();
        Renderer& r = display.renderer();
        engine.hooks().render.Add([&r] {
            r.BeginFrame(RColor::Black());
            FrameRenderers::DrawAll(r);
            r.EndFrame();
        });
        GameObject* g = GameObject::Create("Main Camera");
        g->SetTag("MainCamera");
        g->transform()->SetPosition({0, 0, -5});
        cam = g->AddComponent<CameraComponent>();
        cam->SetOrthographicSize(4.5f);  // the play camera's size at 640 x 1136
    }
    void TearDown() override {
        engine.Reset();
        RenderSystem::Uninstall();
        RenderSettings::Reset();
    }
    // Pixels of the given colour in the rows [y0, y1) of the full-size screen (rows counted from
    // the bottom), one in three each way.
    int Count(RGBA8 colour, int y0, int y1) {
        int n = 0;
        for (int y = y0 / scale; y < y1 / scale; y += 3)
            for (int x = 0; x < W; x += 3)
                if (display.ReadPixel(x, y) == colour) ++n;
        return n * scale * scale;
    }
};

struct Look {
    const char* deck;
    WT type;
    int step;
};

}  // namespace

TEST_F(Drawn, EveryDecksSkyAndBackgroundCoverTheScreenWhereverTheCameraGoes) {
    // Each deck under the weather of an area that uses it.
    const Look looks[] = {{"meadow", WT::Sunny, 0},  {"cave", WT::Sunny, 1},   {"ruins", WT::Cloudy, 0},
                          {"desert", WT::Sunny, 1},  {"snow", WT::Cloudy, 1},  {"volcano", WT::Red, 2},
                          {"sky", WT::Sunny, 0},     {"ruins", WT::Sunny, 2}};
    const char* outDir = PngDir();
    Weather* weather = Instantiate("Prefabs/Weather/weather")->GetComponent<Weather>();
    engine.Frame();
    ASSERT_EQ(weather->tfSky->parent(), cam->transform());
    int shot = 0;
    for (const Look& look : looks) {
        GameObject* bg = Instantiate(std::string("Prefabs/Backgrounds/bg_") + look.deck);
        weather->SetWeather(look.type, look.step, false);
        engine.Frame();
        const std::string what = std::string(look.deck) + " " + std::to_string(static_cast<int>(look.type)) + "/" +
                                 std::to_string(look.step);
        // Hops of up to 60 units: each copy jumps at most four widths a frame, so after a hop the
        // strips catch up within a few frames (a running camera never moves that far at once).
        for (float x : {0.0f, 3.7f, 41.3f, 97.9f, 60.2f, 12.5f, -25.5f}) {
            cam->transform()->SetPosition({x, 12.0f, -5});
            engine.RunFrames(6);
            cam->SetBackgroundColor(Color{1, 0, 1, 1});
            engine.Frame();
            EXPECT_EQ(Count(kMagenta, 0, 1136), 0) << what << " at x " << x << ": the sky covers the screen";
            weather->tfSky->gameObject()->SetActive(false);
            engine.Frame();
            // Every deck's ground comes up to at least 2.4 units above the screen's bottom edge: the
            // lowest sixth of the screen is all backdrop, with no gap between copies.
            EXPECT_EQ(Count(kMagenta, 0, 190), 0) << what << " at x " << x << ": a gap between strips";
            EXPECT_GT(Count(kMagenta, 1000, 1136), 1000) << what << " at x " << x << ": the sky is hidden";
            weather->tfSky->gameObject()->SetActive(true);
        }
        if (outDir) {
            cam->transform()->SetPosition({1.5f, 12.0f, -5});
            GameObject* fern = Instantiate("Prefabs/Plants/plant_fern");
            fern->transform()->SetPosition({0.4f, 8.6f, 0});
            GameObject* flower = Instantiate("Prefabs/Plants/plant_flower");
            flower->transform()->SetPosition({2.6f, 8.7f, 0});
            GameObject* floor = Instantiate("Prefabs/Floors/floor_move_h");
            floor->transform()->SetPosition({0.0f, 11.0f, 0});
            engine.RunFrames(10);
            const std::string file = std::string(outDir) + "/" + std::to_string(shot++) + "_" + look.deck + ".png";
            EXPECT_TRUE(display.SavePNG(file)) << file;
            DestroyImmediate(fern);
            DestroyImmediate(flower);
            DestroyImmediate(floor);
        }
        DestroyImmediate(bg);
    }
}
