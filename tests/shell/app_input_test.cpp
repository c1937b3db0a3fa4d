// The run's steering touch: left and right actions with edge detection, and
// touches over the user interface.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_system.h"
#include "shell/app_input.h"

using engine::Input;
using engine::TouchPhase;

namespace {

struct AppInputTest : ::testing::Test {
    // Virtual time moves 1/60 s per frame, so results do not depend on the speed of the machine.
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    engine::CameraComponent* cam = nullptr;
    bool overUI = false;

    void SetUp() override {
        engine::RenderSystem::SetScreenSize(640, 1136);
        engine::GameObject* g = engine::GameObject::Create("Camera");
        g->transform()->SetPosition({0, 0, -10});
        cam = g->AddComponent<engine::CameraComponent>();
        // Actions and the raycaster are static in AppInput, so they are cleared on both sides of a
        // test to keep a held action from leaking into the next one.
        AppInput::ResetActions();
        AppInput::SetUIRaycaster(nullptr);
    }
    void TearDown() override {
        // An installed raycaster may capture the test's locals by reference and must not be called
        // once the body has returned.
        AppInput::SetUIRaycaster(nullptr);
        AppInput::ResetActions();
        engine.Reset();
    }
    void Touch(float x, TouchPhase phase) {
        // The touch is only queued here; the frame that follows makes it readable.
        Input::InjectTouch(x, 500, phase, 0);
        engine.Frame();
    }
};

TEST_F(AppInputTest, NoTouchReadsAsCanceledAtZero) {
    engine.Frame();
    EXPECT_FALSE(AppInput::IsTouch());
    EXPECT_EQ(AppInput::GetTouch(), AppInput::PhaseCanceled);
    EXPECT_EQ(AppInput::GetTouchPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(AppInput::Check(cam), 0);
    EXPECT_FALSE(AppInput::IsPointerOverUI());
}

TEST_F(AppInputTest, HeldTouchReportsItsActionEveryCheckButStartsItOnce) {
    Touch(500, TouchPhase::Began);  // right of the centre line
    EXPECT_EQ(AppInput::Check(cam), AppInput::ActionDone + AppInput::ActionRight);
    EXPECT_TRUE(AppInput::IsInputNow(AppInput::ActionRight));
    // Edges are measured between calls of Check, not between frames. A second call in the same
    // frame still reports the action as held, but it is no longer new.
    EXPECT_EQ(AppInput::Check(cam), 3);  // a second step in the same frame
    EXPECT_TRUE(AppInput::IsInput(AppInput::ActionRight));
    EXPECT_FALSE(AppInput::IsInputNow(AppInput::ActionRight));
    Touch(520, TouchPhase::Moved);
    EXPECT_EQ(AppInput::Check(cam), 3);
    EXPECT_FALSE(AppInput::IsInputNow(AppInput::ActionDone));
    // Moving across to the left starts the left action (Done stays held).
    Touch(100, TouchPhase::Moved);
    EXPECT_EQ(AppInput::Check(cam), AppInput::ActionDone + AppInput::ActionLeft);
    EXPECT_TRUE(AppInput::IsInputNow(AppInput::ActionLeft));
    EXPECT_FALSE(AppInput::IsInputNow(AppInput::ActionDone));
    Touch(100, TouchPhase::Ended);
    EXPECT_EQ(AppInput::GetTouch(), AppInput::PhaseEnded);
    // An ended touch still reports its phase, but Check gives no action and releases what was
    // held. That is why the next touch starts Done again.
    EXPECT_EQ(AppInput::Check(cam), 0);
    Touch(100, TouchPhase::Began);
    EXPECT_EQ(AppInput::Check(cam), 5);
    EXPECT_TRUE(AppInput::IsInputNow(AppInput::ActionDone));
}

TEST_F(AppInputTest, TouchAtWorldZeroCountsAsLeft) {
    // 320 is half of the 640 wide screen. The right action therefore needs a world x above 0, and
    // the centre line itself belongs to the left.
    Touch(320, TouchPhase::Began);  // the screen's centre is world x 0
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint(AppInput::GetTouchPosition()).x, 0.0f);
    EXPECT_EQ(AppInput::Check(cam), AppInput::ActionDone + AppInput::ActionLeft);
}

TEST_F(AppInputTest, TouchOverTheUserInterfaceGivesNothingAndTheNextTouchIsNew) {
    engine::GameObject* button = engine::GameObject::Create("Button");
    engine::Handle<engine::GameObject> hit = button;
    int casts = 0;
    AppInput::SetUIRaycaster([&](engine::Vector2 p, std::vector<engine::Handle<engine::GameObject>>& out) {
        ++casts;
        EXPECT_TRUE(out.empty());  // the shared list is cleared before every cast
        // Treats everything right of x = 400 as covered by the button, so 500 and 450 hit it and
        // 300 does not.
        if (p.x > 400) out.push_back(hit);
    });
    Touch(500, TouchPhase::Began);
    EXPECT_TRUE(AppInput::IsPointerOverUI());
    EXPECT_EQ(AppInput::Check(cam), 0);
    Touch(500, TouchPhase::Ended);
    // Check has to run in the frame of the release as well, as the game would do on each step.
    AppInput::Check(cam);
    Touch(300, TouchPhase::Began);
    EXPECT_EQ(AppInput::Check(cam), 5);
    EXPECT_TRUE(AppInput::IsInputNow(AppInput::ActionLeft));
    // Every touch counts, not only the first.
    Input::InjectTouch(450, 100, TouchPhase::Began, 1);
    engine.Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    casts = 0;
    EXPECT_TRUE(AppInput::IsPointerOverUI());
    // The first touch at 300 misses and the second at 450 hits, so both must be cast. Looking at
    // the first alone would give one cast and the answer false.
    EXPECT_EQ(casts, 2);
}

}  // namespace
