// The shell's wiring: notices reach the active presenter, and the touch reader sees widgets.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "../engine/ui_test_support.h"
#include "shell/app_input.h"
#include "shell/app_manager.h"
#include "shell/i_scene_presenter.h"
#include "shell/scene_loader.h"
#include "shell/shell_setup.h"

namespace {

// Records only suspend and resume, in call order, so a test can compare the whole sequence; the
// other callbacks leave no trace. The load queries report a finished load with no failure.
struct NoticePresenter : engine::Component, IScenePresenter {
    std::vector<std::string> log;
    float LoadProgress() const override { return 1.0f; }
    bool IsLoadFailure() const override { return false; }
    void OnPrepare(const std::any&) override {}
    void OnPrepare() override {}
    void OnStart() override {}
    void OnReady() override {}
    void OnSuspend() override { log.push_back("suspend"); }
    void OnResume() override { log.push_back("resume"); }
};

struct ShellSetupTest : uitest::UIFixture {
    void SetUp() override {
        UIFixture::SetUp();
        InstallShell();
    }
    // These are static calls, so what they clear does not belong to the fixture object and could
    // otherwise carry over into the next test.
    void TearDown() override {
        AppManager::ClearPresenterNotices();
        AppInput::SetUIRaycaster(nullptr);
        AppInput::ResetActions();
    }
};

TEST_F(ShellSetupTest, PauseAndFocusNoticesReachTheActivePresenter) {
    auto* presenter = engine::GameObject::Create("Presenter")->AddComponent<NoticePresenter>();
    SceneLoader::Instance()->SetActivePresenter(presenter);
    AppManager* app = AppManager::Instance();
    // Keeps anything the notices print to stderr out of the test output; the captured text is
    // dropped unchecked.
    testing::internal::CaptureStderr();
    app->OnApplicationPause(true);
    app->OnApplicationPause(false);  // resuming from pause calls nothing
    app->OnApplicationFocus(false);  // losing focus calls nothing
    app->OnApplicationFocus(true);
    testing::internal::GetCapturedStderr();
    // Four notices must leave exactly two entries, so an extra call from either of the silent ones
    // fails here too.
    EXPECT_EQ(presenter->log, (std::vector<std::string>{"suspend", "resume"}));
}

TEST_F(ShellSetupTest, TouchOverAWidgetCountsOnlyWithAnEventSystem) {
    Box("Button", nullptr, {320, 568}, {200, 100});
    engine::Input::InjectTouch(320, 568, engine::TouchPhase::Began, 0);
    engine.Frame();
    EXPECT_FALSE(AppInput::IsPointerOverUI()) << "no event system yet";
    AddEventSystem();
    // The touch is not injected again: the event system is the only thing added between the two
    // checks.
    engine.Frame();
    EXPECT_TRUE(AppInput::IsPointerOverUI());
    // 300 units left of the box's position, more than its full width of 200.
    engine::Input::InjectTouch(20, 20, engine::TouchPhase::Began, 0);
    engine.Frame();
    EXPECT_FALSE(AppInput::IsPointerOverUI()) << "a touch beside the widget";
}

}  // namespace
