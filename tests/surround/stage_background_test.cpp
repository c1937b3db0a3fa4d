// The parallax background: layers of four copies per strip, placed after the camera and wrapped
// when they fall more than two widths behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene_render/camera_component.h"
#include "stage/stage_background.h"

using namespace engine;

namespace {

// Each test gets a fresh engine and a tagged main camera at x 0, y 0. Scroll results depend on the
// camera's position, so a test moves the camera first, then runs frames, then reads the layers.
// Objects a test leaves behind go with the engine reset in TearDown.
struct Background : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    CameraComponent* cam = nullptr;

    void SetUp() override {
        GameObject* g = GameObject::Create("Main Camera");
        g->SetTag("MainCamera");
        g->transform()->SetPosition({0, 0, -10});
        cam = g->AddComponent<CameraComponent>();
    }
    void TearDown() override { engine.Reset(); }

    // One strip "hills" of the given width and scroll factors at (x, y, z).
    StageBackground* Make(float width, float sx, float sy, float x = 0, float y = 0, float z = 5) {
        // The numbers are spliced in with std::to_string, which writes six decimals, so factors
        // such as 0.5 and 0.25 reach the template exactly and the positions can be compared
        // without a tolerance.
        const std::string text = R"({"name": "bg", "components": [{"type": "StageBackground",
            "bgColor": [0.2, 0.4, 0.6, 1], "backParts": ["hills"]}],
            "children": [{"name": "hills", "position": [)" +
                                 std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) +
                                 R"(], "components": [{"type": "StageBackParts", "layerWidth": )" +
                                 std::to_string(width) + R"(, "valueScrollX": )" + std::to_string(sx) +
                                 R"(, "valueScrollY": )" + std::to_string(sy) + "}]}]}";
        // The layers and their copies exist as soon as this returns; the first test reads them
        // without running a frame.
        GameObject* bg = Instantiate(*Template::Parse("test/bg", text));
        return bg->GetComponent<StageBackground>();
    }
    // World x of a layer's copies in list order, not in screen order. A copy that has wrapped
    // keeps its place in the list, so a result such as 110, 80, 90, 100 shows which copy jumped.
    static std::vector<float> CopyXs(StageBackground* bg, size_t layer = 0) {
        std::vector<float> xs;
        for (auto& p : bg->backLayers[layer]->partsList) xs.push_back(p->transform()->position().x);
        return xs;
    }
    static std::vector<float> Sorted(std::vector<float> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

}  // namespace

TEST_F(Background, AStripBecomesALayerOfFourCopiesSideBySide) {
    StageBackground* bg = Make(10, 0.5f, 1, 0, 3, 5);
    ASSERT_EQ(bg->backLayers.size(), 1u);
    StageBackLayer* layer = bg->backLayers[0].get();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->gameObject()->name(), "hillsLayer");
    EXPECT_EQ(layer->transform()->parent(), bg->transform()) << "beside the strip, under its parent";
    EXPECT_FALSE(bg->backParts[0]->gameObject()->activeSelf()) << "the template strip is hidden";
    EXPECT_EQ(layer->refBaseParts.get(), bg->backParts[0].get());
    // Copy k stands at the strip's x plus (k - 1) widths, so with width 10 one copy lies to the
    // left of the strip and two to its right.
    EXPECT_EQ(CopyXs(bg), (std::vector<float>{-10, 0, 10, 20}));
    for (int k = 0; k < 4; ++k) {
        StageBackParts* copy = layer->partsList[static_cast<size_t>(k)].get();
        EXPECT_EQ(copy->gameObject()->name(), "hills" + std::to_string(k));
        // The copies must be active although the strip they come from is switched off, or nothing
        // would be shown.
        EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
        EXPECT_FLOAT_EQ(copy->transform()->position().y, 3);
        EXPECT_FLOAT_EQ(copy->transform()->position().z, 5);
    }
}

TEST_F(Background, LayersFollowTheCameraAtTheirRateAndWrap) {
    // A copy more than two widths from the camera jumps four widths towards it, at most once a
    // frame. With the camera at 100 and factor 1 the layer stays at 0: the copies go from -10, 0,
    // 10, 20 to 30, 40, 50, 60, then to 70, 80, 90, 100. In the third frame the one at 70 is 30
    // behind and jumps to 110, while the one at 80 is exactly 20 behind and stays.
    struct Case {
        const char* what;
        float stripX, sx, camX;
        int frames;
        std::vector<float> copies;  // world x after the frames, in list order
    } cases[] = {
        {"camera at rest", 0, 0.5f, 0, 1, {-10, 0, 10, 20}},
        {"half speed, all behind", 0, 0.5f, 100, 1, {80, 90, 100, 110}},
        {"75 is 25 behind: to 115", 5, 0.5f, 100, 1, {85, 95, 105, 115}},
        {"fixed on the screen", 0, 0, 100, 1, {90, 100, 110, 120}},
        {"fixed in the world: one jump a frame", 0, 1, 100, 1, {30, 40, 50, 60}},
        {"fixed in the world: caught up", 0, 1, 100, 3, {110, 80, 90, 100}},
        {"to the left", 0, 0.5f, -100, 1, {-100, -90, -80, -70}},
        {"exactly two widths ahead stays", 0, 1, 0, 1, {-10, 0, 10, 20}},
    };
    for (const Case& c : cases) {
        // The camera is placed before the background is built, so the first frame already sees the
        // whole distance as one hop.
        cam->transform()->SetPosition({c.camX, 0, -10});
        StageBackground* bg = Make(10, c.sx, 1, c.stripX);
        engine.RunFrames(c.frames);
        EXPECT_EQ(CopyXs(bg), c.copies) << c.what;
        // The layer itself never wraps: it sits at camera x times (1 - factor), for example 100 -
        // 100 * 0.5 = 50. The jumps are made by the copies alone.
        EXPECT_FLOAT_EQ(bg->backLayers[0]->transform()->position().x, c.camX - c.camX * c.sx) << c.what;
        // Removes this case's background at once, so that each case runs with a single one in the
        // engine.
        DestroyImmediate(bg->gameObject());
    }
}

TEST_F(Background, VerticalScrollAndTheLayersOwnDepth) {
    StageBackground* bg = Make(8, 0.5f, 0.25f, 0, -2, 7);
    // Both axes use the same formula with their own factor: x is 4 - 4 * 0.5 = 2 and y is 40 - 40
    // * 0.25 = 30. The copies add the strip's own y of -2, which gives 28.
    cam->transform()->SetPosition({4, 40, -10});
    engine.Frame();
    const Vector3 layer = bg->backLayers[0]->transform()->position();
    EXPECT_FLOAT_EQ(layer.x, 2);
    EXPECT_FLOAT_EQ(layer.y, 30);
    EXPECT_FLOAT_EQ(layer.z, 0) << "the layer keeps its own z";
    for (auto& p : bg->backLayers[0]->partsList) {
        EXPECT_FLOAT_EQ(p->transform()->position().y, 28);
        EXPECT_FLOAT_EQ(p->transform()->position().z, 7);
    }
    // Screen-fixed vertically: the strip keeps its height on the screen wherever the camera goes.
    StageBackground* fixed = Make(8, 0.1f, 0, 0, -2, 7);
    // With a vertical factor of 0 the layer takes the camera's y unchanged, so subtracting it
    // leaves the strip's own -2 at every height. There is no vertical wrap to disturb this.
    for (float y : {0.0f, 55.0f, -30.0f}) {
        cam->transform()->SetPosition({0, y, -10});
        engine.Frame();
        EXPECT_FLOAT_EQ(fixed->backLayers[0]->partsList[0]->transform()->position().y - y, -2);
    }
}

TEST_F(Background, StartSetsTheCameraColourAndABackgroundWithoutStripsDoesOnlyThat) {
    GameObject* bg = Instantiate(*Template::Parse(
        "test/empty", R"({"name": "bg", "components": [{"type": "StageBackground", "bgColor": "#336699"}]})"));
    auto* back = bg->GetComponent<StageBackground>();
    EXPECT_TRUE(back->backLayers.empty());
    // The colour is read after a frame, once the background has had its start.
    engine.Frame();
    const Color c = cam->backgroundColor();
    EXPECT_NEAR(c.r, 0x33 / 255.0f, 1e-4);
    EXPECT_NEAR(c.g, 0x66 / 255.0f, 1e-4);
    EXPECT_NEAR(c.b, 0x99 / 255.0f, 1e-4);
    EXPECT_EQ(bg->transform()->childCount(), 0);
    // Built without a game object, just to read the default of the field.
    StageBackground plain;
    EXPECT_FLOAT_EQ(plain.bgColor.r, 0.5f) << "grey by default";
}

TEST_F(Background, SeveralStripsKeepTheirOrderAndNoCameraMeansNoScroll) {
    GameObject* bg = Instantiate(*Template::Parse("test/three", R"({"name": "bg",
        "components": [{"type": "StageBackground", "backParts": ["far", "mid", "near"]}],
        "children": [
          {"name": "far", "components": [{"type": "StageBackParts", "layerWidth": 4, "valueScrollX": 0.1}]},
          {"name": "mid", "components": [{"type": "StageBackParts", "layerWidth": 6, "valueScrollX": 0.3}]},
          {"name": "near", "components": [{"type": "StageBackParts", "layerWidth": 8, "valueScrollX": 0.6}]}]})"));
    auto* back = bg->GetComponent<StageBackground>();
    ASSERT_EQ(back->backLayers.size(), 3u);
    const char* names[] = {"farLayer", "midLayer", "nearLayer"};
    // The layer list keeps the order of backParts, whatever order the layer objects were created
    // in.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back->backLayers[i]->gameObject()->name(), names[i]);
    // Built from the last strip to the first.
    EXPECT_EQ(bg->transform()->GetChild(3)->gameObject()->name(), "nearLayer");
    // Children 0 to 2 are the strips themselves. The layers are appended behind them starting with
    // the last strip, so the nearest layer is child 3 and the farthest child 5.
    EXPECT_EQ(bg->transform()->GetChild(5)->gameObject()->name(), "farLayer");

    // With the camera's object inactive, a frame must still run through and leave the copies of
    // the 8 wide strip where they were laid out.
    cam->gameObject()->SetActive(false);
    engine.Frame();
    EXPECT_EQ(CopyXs(back, 2), (std::vector<float>{-8, 0, 8, 16}));
}
