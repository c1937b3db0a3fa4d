// A whole switch between two drawn scenes through the fade scene, run in-process on the engine
// with offscreen rendering: the screen shows the first scene, closes to the fade's colour with
// the progress bar while the second one starts, then opens on the second scene alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"
#include "shell/fade_scene.h"
#include "shell/fade_view.h"
#include "shell/scene_loader.h"
#include "shell/scene_presenter.h"

using namespace engine;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 284;

// A presenter whose scene paints the whole screen in one colour and whose start-up takes a few
// frames.
template <int Id>
class PaintPresenter : public ScenePresenter<PaintPresenter<Id>> {
public:
    RColor paint;
    int framesToReady = 0;

    void OnStart() override { m_started = true; }
    void Update() override {
        if (!m_started || this->LoadProgress() >= 1.0f) return;
        ++m_frames;
        this->SetLoadProgress(framesToReady <= 0 ? 1.0f : static_cast<float>(m_frames) / framesToReady);
    }
    void OnEnable() override {
        m_drawer = FrameRenderers::Add(FrameRenderers::WorldOrder, [this](Renderer& r) {
            Camera saved = r.camera();
            r.SetCamera(r.ScreenCamera());
            DrawParams p;
            p.color = paint;
            r.DrawRect(RRect{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, p);
            r.SetCamera(saved);
        });
    }
    void OnDisable() override { FrameRenderers::Remove(m_drawer); }

private:
    bool m_started = false;
    int m_frames = 0;
    int m_drawer = 0;
};

using RedPresenter = PaintPresenter<0>;
using BluePresenter = PaintPresenter<1>;

class SceneSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("Red", [](Scene&) {
            auto* p = GameObject::Create("Red")->AddComponent<RedPresenter>();
            p->paint = RColor(1, 0, 0, 1);
        });
        SceneManager::RegisterScene("Blue", [](Scene&) {
            auto* p = GameObject::Create("Blue")->AddComponent<BluePresenter>();
            p->paint = RColor(0, 0, 1, 1);
            p->framesToReady = 8;
        });
        engine.hooks().render.Add([this] {
            Renderer& r = display.renderer();
            r.BeginFrame(RColor(0.2f, 0.6f, 0.2f, 1));
            FrameRenderers::DrawAll(r);
            r.EndFrame();
        });
    }
    void TearDown() override { engine.Reset(); }

    RGBA8 Centre() { return display.ReadPixel(kWidth / 2, kHeight / 2); }
    // A point on the fade's progress bar, near its left end (always within the filled part once
    // any progress has been reported).
    RGBA8 BarStart() { return display.ReadPixel(static_cast<int>(kWidth * 0.22f), static_cast<int>(kHeight * 0.08f) + 1); }

    OffscreenDisplay display{kWidth, kHeight};
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

}  // namespace

TEST_F(SceneSwitchTest, SwitchFadesOverTheFirstSceneAndOpensOnTheSecond) {
    auto op = SceneManager::LoadSceneAdditiveAsync("Red");
    engine.Frame();
    SceneManager::SetActiveScene(op->scene());
    engine.RunFrames(3);
    ASSERT_TRUE(RedPresenter::ExistInstance());
    EXPECT_TRUE(RedPresenter::Instance()->IsStartStandAlone());
    EXPECT_EQ(Centre(), (RGBA8{255, 0, 0, 255}));

    int failures = 0;
    ASSERT_TRUE(SceneLoader::Load<BluePresenter>("Blue", [&] { ++failures; }));

    bool sawCovered = false, sawBar = false, sawRedWhileCovered = false, sawBlueUnderFade = false;
    int frames = 0;
    for (; frames < 300 && SceneLoader::Instance()->IsLoading(); ++frames) {
        engine.Frame();
        const RGBA8 c = Centre();
        if (c == RGBA8{0, 0, 0, 255}) {
            sawCovered = true;
            const RGBA8 bar = BarStart();
            if (bar.r > 150 && bar.g > 150 && bar.b > 150) sawBar = true;
        }
        if (FadePresenter::ExistInstance() && FadePresenter::Instance()->fadeView->fade() >= 1.0f && c.r > 0)
            sawRedWhileCovered = true;
        // While the fade lifts, the second scene shows through it (blue, darkened).
        if (FadePresenter::ExistInstance() && c.b > 0 && c.b < 255 && c.r == 0) sawBlueUnderFade = true;
    }
    ASSERT_FALSE(SceneLoader::Instance()->IsLoading()) << "switch did not end";
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(sawCovered) << "the fade closes the screen completely";
    EXPECT_TRUE(sawBar) << "the progress bar is drawn over the closed screen";
    EXPECT_FALSE(sawRedWhileCovered) << "the overlay is drawn above the scenes";
    EXPECT_TRUE(sawBlueUnderFade);
    // Two fades of 0.2 s plus the loads, the wait for the presenter and its 8 frames of start-up.
    EXPECT_GT(frames, 24);
    EXPECT_LT(frames, 60);

    engine.Frame();
    EXPECT_EQ(Centre(), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(BarStart(), (RGBA8{0, 0, 255, 255})) << "nothing of the fade is left on screen";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Blue");
    EXPECT_FALSE(SceneManager::GetSceneByName("Red").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName(FadePresenter::SceneName).isLoaded());
    EXPECT_EQ(SceneLoader::Instance()->activePresenter(), BluePresenter::Instance());
}

TEST_F(SceneSwitchTest, UndoneSwitchLiftsTheFadeOverTheFirstScene) {
    auto op = SceneManager::LoadSceneAdditiveAsync("Red");
    engine.Frame();
    SceneManager::SetActiveScene(op->scene());
    engine.RunFrames(3);
    int failures = 0;
    ASSERT_TRUE(SceneLoader::Load<BluePresenter>("Green", [&] { ++failures; }));
    for (int i = 0; i < 300 && SceneLoader::Instance()->IsLoading(); ++i) engine.Frame();
    ASSERT_FALSE(SceneLoader::Instance()->IsLoading());
    EXPECT_EQ(failures, 1);
    engine.Frame();
    EXPECT_EQ(Centre(), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(BarStart(), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Red");
    EXPECT_EQ(SceneLoader::Instance()->activePresenter(), RedPresenter::Instance());
}
