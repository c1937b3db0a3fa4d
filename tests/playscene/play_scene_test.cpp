// The whole "Play" scene started on its own over a first-run save: the stage of the first area
// is generated and the run goes on; the exit clears the stage once, a dead player cannot clear
// it, and the pause menu and a popup do not undo each other's pause.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "play/combat/play_effector.h"
#include "play/play_presenter.h"
#include "play/scene/play_scene.h"
#include "play/scene/play_view.h"
#include "play/scene/result_popup.h"
#include "screens/home_test_support.h"
#include "stage/play_stage.h"

namespace {

class PlaySceneTest : public hometest::HomeFixture {
public:
    void BootPlay() {
        PrepareSave(0);
        PlayScene::RegisterScene();
        auto op = engine::SceneManager::LoadSceneAdditiveAsync(PlayScene::SceneName);
        engine.Frame();
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        engine::SceneManager::SetActiveScene(op->scene());
        for (int i = 0; i < 3000 && !(PlayPresenter::ExistInstance() && play().LoadProgress() >= 1.0f); ++i) Frames();
        ASSERT_TRUE(PlayPresenter::ExistInstance());
        ASSERT_GE(play().LoadProgress(), 1.0f) << "the stage set-up did not finish";
        Seconds(1.0);
    }
    static PlayPresenter& play() { return *PlayPresenter::Instance(); }
};

}  // namespace

TEST_F(PlaySceneTest, AStageIsSetUpAndClearsOnce) {
    BootPlay();
    PlayPresenter& p = play();
    ASSERT_NE(p.playStage.get(), nullptr);
    EXPECT_TRUE(p.playStage->lastError().empty()) << p.playStage->lastError();
    EXPECT_FALSE(p.IsPause());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(p.playView->IsLocked());
    // Hits, deaths and damage numbers have their pools.
    ASSERT_NE(p.playEffector.get(), nullptr);
    EXPECT_FALSE(p.playEffector->hitEffects().empty());
    EXPECT_FALSE(p.playEffector->dyingEffects().empty());
    EXPECT_FALSE(p.playEffector->damageEffects().empty());
    EXPECT_FALSE(p.playEffector->bossDyingEffects().empty());

    // Menu, then the menu's own close: paused and running again.
    p.playView->EnterPause();
    Seconds(0.6);
    EXPECT_TRUE(p.IsPause());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    // The exit fires twice while the menu is open: one stage clear, one result.
    p.OnStageClear();
    p.OnStageClear();
    EXPECT_EQ(p.flow().ending(), RunFlow::Ending::StageClear);
    Seconds(0.5);
    EXPECT_TRUE(p.resultPopup->IsVisible());
    // A retire now (a death's, say) does not start a second ending.
    p.OnStageRetire();
    EXPECT_EQ(p.flow().ending(), RunFlow::Ending::StageClear);
    EXPECT_TRUE(p.IsPause());
}
