// The canvas controller hands the interface camera to the scene's canvases before the first frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/canvas.h"
#include "shell/camera_manager.h"
#include "shell/canvas_controller.h"

namespace {

struct CanvasControllerTest : ::testing::Test {
    // A virtual clock steps time by 1/60 s per frame, so the tests do not depend on real time.
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
};

TEST_F(CanvasControllerTest, EachCanvasGetsTheInterfaceCameraBeforeTheFirstFrame) {
    auto* uiCamera = engine::GameObject::Create("UICamera")->AddComponent<engine::CameraComponent>();
    CameraManager* manager = CameraManager::Instance();
    // Set before the frame runs, because the controller reads the camera from the manager during
    // it.
    manager->m_UICamera = uiCamera;

    auto* a = engine::GameObject::Create("CanvasA")->AddComponent<engine::ui::Canvas>();
    auto* b = engine::GameObject::Create("CanvasB")->AddComponent<engine::ui::Canvas>();
    auto* controller = engine::GameObject::Create("Controller")->AddComponent<CanvasController>();
    controller->m_Canvases = {a, nullptr, b};  // an empty slot is passed over
    // Adding the controller hands out nothing yet; the assignment happens inside the first Frame()
    // call.
    EXPECT_EQ(a->worldCamera(), nullptr);
    engine.Frame();
    EXPECT_EQ(a->worldCamera(), uiCamera);
    EXPECT_EQ(b->worldCamera(), uiCamera);
}

TEST_F(CanvasControllerTest, NoCanvasArrayDoesNothing) {
    auto* controller = engine::GameObject::Create("Controller")->AddComponent<CanvasController>();
    (void)controller;
    engine.Frame();
    // ExistInstance() only asks, whereas Instance() would create a manager and defeat the check.
    EXPECT_FALSE(CameraManager::ExistInstance()) << "the manager is not even looked up";
}

}  // namespace
