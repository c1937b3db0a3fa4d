// What a generated stage stands in: the sky its deck names (made once, when the scene brought
// none, and showing the area's weather) and the deck's background (made again for every stage,
// the previous one gone), both following the world camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "stage/stage_background.h"
#include "stage/weather.h"
#include "stage_scene.h"

namespace {

using stage_test::StageScene;
using WT = WeatherInfo::WeatherType;

engine::CameraComponent* MakeCamera() {
    engine::GameObject* g = engine::GameObject::Create("MainCamera");
    g->transform()->SetPosition({0, 0, -10});
    return g->AddComponent<engine::CameraComponent>();
}

TEST(StageSurroundings, AGeneratedStageStandsUnderItsDecksSkyAndBeforeItsBackground) {
    struct Case {
        int32_t area;
        const char* deck;
        WT type;
        int dayStep;
        bool changing;  // the area leaves the sky to its day cycle
    };
    const Case cases[] = {
        {1, "meadow", WT::Sunny, 0, false},  {2, "meadow", WT::Sunny, 0, true},   {3, "cave", WT::Sunny, 1, false},
        {4, "ruins", WT::Cloudy, 0, false},  {5, "ruins", WT::Sunny, 2, false},   {6, "desert", WT::Sunny, 0, true},
        {7, "snow", WT::Cloudy, 1, false},   {9, "volcano", WT::Red, 2, false},   {11, "sky", WT::Sunny, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck + std::string(" area ") + std::to_string(c.area));
        StageScene s;
        engine::CameraComponent* cam = MakeCamera();
        ASSERT_LT(s.Generate(c.area, 1, false, 777), StageScene::FrameCap);
        ASSERT_TRUE(s.failures.empty()) << s.failures.front();

        Weather* weather = s.stage->weather();
        ASSERT_NE(weather, nullptr) << "the deck's sky is made for a scene without one";
        EXPECT_EQ(weather->transform()->parent(), s.root->transform());
        EXPECT_EQ(weather->weatherType(), c.type);
        EXPECT_EQ(weather->dayStep(), c.dayStep);
        EXPECT_EQ(weather->IsChangeing, c.changing);
        ASSERT_NE(weather->tfSky.get(), nullptr);
        EXPECT_EQ(weather->tfSky->parent(), cam->transform()) << "the sky follows the camera";
        ASSERT_NE(weather->skyFront.get(), nullptr);
        EXPECT_NE(weather->skyFront->sprite(), nullptr);

        StageBackground* bg = s.stage->background();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->gameObject()->name(), std::string("bg_") + c.deck);
        EXPECT_EQ(bg->backLayers.size(), 3u);
        EXPECT_EQ(cam->backgroundColor(), bg->bgColor) << "the camera clears to the background's colour";

        // The next stage keeps the sky and puts up a fresh background in place of the old one.
        engine::Handle<StageBackground> first = bg;
        ASSERT_LT(s.Generate(c.area, 2, false, 778), StageScene::FrameCap);
        ASSERT_TRUE(s.failures.empty()) << s.failures.front();
        EXPECT_EQ(s.stage->weather(), weather);
        EXPECT_EQ(engine::FindObjectsOfType<Weather>(true).size(), 1u);
        EXPECT_FALSE(first) << "the previous stage's background is gone";
        ASSERT_NE(s.stage->background(), nullptr);
        EXPECT_EQ(engine::FindObjectsOfType<StageBackground>(true).size(), 1u);
        EXPECT_EQ(weather->weatherType(), c.type);
        EXPECT_EQ(weather->dayStep(), c.dayStep);
    }
}

// A scene that brings its own sky keeps it: nothing else is made, and the area's weather is set
// on the scene's sky from the first stage on.
TEST(StageSurroundings, ASceneWithItsOwnSkyKeepsIt) {
    StageScene s;
    MakeCamera();
    Weather* own = engine::Instantiate("Prefabs/Weather/weather", nullptr)->GetComponent<Weather>();
    ASSERT_NE(own, nullptr);
    s.stage->m_Weather = own;
    ASSERT_LT(s.Generate(9, 1, false, 4242), StageScene::FrameCap);
    ASSERT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_EQ(s.stage->weather(), own);
    EXPECT_EQ(engine::FindObjectsOfType<Weather>(true).size(), 1u);
    EXPECT_EQ(own->weatherType(), WT::Red);
    EXPECT_EQ(own->dayStep(), 2);
    EXPECT_FALSE(own->IsChangeing);
    EXPECT_NE(s.stage->background(), nullptr);
}

}  // namespace
