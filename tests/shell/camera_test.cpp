// The camera manager and the follow camera: smoothing, move area, synced
// transforms, snapping and shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/scene_render/camera_component.h"
#include "engine/tween/tween_manager.h"
#include "shell/camera_manager.h"
#include "shell/follower_camera_2d.h"

using engine::Vector3;

namespace {

struct CameraTest : ::testing::Test {
    engine::Engine engine{std::make_unique<engine::VirtualClock>(0.02)};
    engine::CameraComponent* cam = nullptr;
    FollowerCamera2D* follow = nullptr;

    void SetUp() override {
        engine::Time::SetFixedDeltaTime(0.02f);
        engine.hooks().tweens.Add([] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
        engine::GameObject* c = engine::GameObject::Create("WorldCamera");
        c->transform()->SetPosition({0, 0, -10});
        cam = c->AddComponent<engine::CameraComponent>();
        engine::GameObject* player = engine::GameObject::Create("Player");
        follow = player->AddComponent<FollowerCamera2D>();
        follow->m_TargetCamera = cam;
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        engine.Reset();
    }
    Vector3 CamPos() const { return cam->transform()->position(); }
};

TEST_F(CameraTest, EachStepClosesTheSmoothingFractionOfTheDistance) {
    follow->offset({0, 0, -10});
    follow->transform()->SetPosition({10, 0, 0});
    follow->FixedUpdate();  // 10 x 0.02 = one fifth
    EXPECT_NEAR(CamPos().x, 2.0f, 1e-5);
    EXPECT_NEAR(CamPos().z, -10.0f, 1e-5);
    follow->FixedUpdate();
    EXPECT_NEAR(CamPos().x, 3.6f, 1e-5);
    // All three axes follow; z through the offset.
    follow->transform()->SetPosition({3.6f, 5, 1});
    follow->FixedUpdate();
    EXPECT_NEAR(CamPos().y, 1.0f, 1e-5);
    EXPECT_NEAR(CamPos().z, -9.8f, 1e-5);
    // A factor of 1 or more arrives in one step.
    follow->Smoothing(100);
    follow->transform()->SetPosition({-7, 2, 0});
    follow->FixedUpdate();
    EXPECT_NEAR(CamPos().x, -7.0f, 1e-5);
    EXPECT_NEAR(CamPos().y, 2.0f, 1e-5);
    EXPECT_NEAR(CamPos().z, -10.0f, 1e-5);

    // The engine drives it once per physics step.
    follow->Smoothing(10);
    follow->transform()->SetPosition({0, 2, 0});
    cam->transform()->SetPosition({-10, 2, -10});
    engine.Frame();
    const float after = CamPos().x;
    EXPECT_LT(after, -7.9f);
    EXPECT_GT(after, -10.0f);
}

TEST_F(CameraTest, MoveAreaClampsEachAxisWithExtentAboveZero) {
    struct Case {
        engine::Rect area;
        bool adjust;
        Vector3 wanted, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 5}, true, {-3, -4, -10}, {0, 0, -10}},     // below and left: (xMin, yMin)
        {{0, 0, 10, 5}, true, {12, 9, -10}, {10, 5, -10}},     // above and right: (xMax, yMax)
        {{0, 0, 10, 5}, true, {4, 2, -10}, {4, 2, -10}},       // inside
        {{0, 0, 0, 5}, true, {-30, 9, -10}, {-30, 5, -10}},    // width 0: x unclamped
        {{0, 0, 10, 0}, true, {-3, -40, -10}, {0, -40, -10}},  // height 0: y unclamped
        {{0, 0, 10, 5}, false, {-3, -4, -10}, {-3, -4, -10}},  // area ignored
        {{0, 0, 0, 0}, true, {-3, -4, -10}, {-3, -4, -10}},    // cleared
    };
    for (const Case& c : cases) {
        follow->SetMoveArea(c.area);
        follow->m_IsAdjustScrool = c.adjust;
        follow->offset({0, 0, -10});
        follow->transform()->SetPosition({c.wanted.x, c.wanted.y, 0});
        follow->ForceAdjust();
        EXPECT_NEAR(CamPos().x, c.expected.x, 1e-5) << c.wanted.x << "," << c.wanted.y;
        EXPECT_NEAR(CamPos().y, c.expected.y, 1e-5) << c.wanted.x << "," << c.wanted.y;
        EXPECT_NEAR(CamPos().z, c.expected.z, 1e-5);
    }
    follow->m_IsAdjustScrool = true;
    follow->SetMoveArea({0, 0, 10, 5});
    follow->ClearMoveArea();
    follow->transform()->SetPosition({-3, -4, 0});
    follow->ForceAdjust();
    EXPECT_NEAR(CamPos().x, -3.0f, 1e-5);
    EXPECT_NEAR(CamPos().y, -4.0f, 1e-5);
}

TEST_F(CameraTest, SyncedTransformsReceiveExactlyTheCameraPosition) {
    engine::GameObject* bg = engine::GameObject::Create("Background");
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->transform()->SetPosition({9, 9, 9});
    follow->AddSyncObject(bg->transform());
    follow->AddSyncObject(bg->transform());  // once only
    EXPECT_EQ(follow->m_SyncObjects.size(), 1u);
    follow->RemoveSyncObject(other->transform());  // not held: nothing
    EXPECT_EQ(follow->m_SyncObjects.size(), 1u);
    follow->offset({1, 2, -7});
    follow->transform()->SetPosition({3, 4, 0.5f});
    follow->ForceAdjust();
    EXPECT_EQ(bg->transform()->position(), CamPos());
    EXPECT_NEAR(bg->transform()->position().z, -6.5f, 1e-5);
    follow->RemoveSyncObject(bg->transform());
    follow->transform()->SetPosition({0, 0, 0});
    follow->ForceAdjust();
    EXPECT_NEAR(bg->transform()->position().x, 4.0f, 1e-5);
    EXPECT_EQ(other->transform()->position(), (Vector3{9, 9, 9}));
    // A destroyed synced transform is skipped.
    follow->AddSyncObject(bg->transform());
    engine::DestroyImmediate(bg);
    follow->ForceAdjust();
    EXPECT_NEAR(CamPos().x, 1.0f, 1e-5);
}

TEST_F(CameraTest, ShakeEndsOnTheRestPointOverlapsAndDiesWithTheFollowCamera) {
    follow->offset({0, 0, -10});
    follow->ForceAdjust();
    follow->Smoothing(0);  // the follow leaves the camera alone: only the shake moves it
    const size_t before = engine::TweenManager::Instance().ActiveCount();
    follow->Shake();
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), before + 1);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        engine.Frame();
        moved = moved || CamPos().x != 0.0f || CamPos().y != 0.0f;
        EXPECT_LE(std::abs(CamPos().x), 0.5f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    engine.RunFrames(20);  // 0.6 s in all: over
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), before);
    EXPECT_NEAR(CamPos().x, 0.0f, 1e-4);
    EXPECT_NEAR(CamPos().y, 0.0f, 1e-4);
    EXPECT_NEAR(CamPos().z, -10.0f, 1e-4);

    // Two in quick succession run side by side.
    follow->Shake();
    follow->Shake();
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), before + 2);
    engine.Frame();
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), before + 2);
    // Both end with the follow camera's object.
    engine::Destroy(follow->gameObject());
    engine.RunFrames(2);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), before);
}

TEST_F(CameraTest, FollowTakesTheManagersCameraAndOnlyClaimsAFreeSlot) {
    // The manager exists before any follow camera's first step asks it for the world camera.
    engine::GameObject* holder = engine::GameObject::Create("Cameras");
    holder->SetActive(false);
    CameraManager* manager = holder->AddComponent<CameraManager>();
    manager->m_MainCamera = cam;
    holder->SetActive(true);
    EXPECT_EQ(FollowerCamera2D::Instance(), follow);
    // A second follow camera is neither destroyed nor registered, nor kept across loads.
    FollowerCamera2D* second = engine::GameObject::Create("Avatar")->AddComponent<FollowerCamera2D>();
    engine.Frame();
    EXPECT_TRUE(engine::Handle<FollowerCamera2D>(second));
    EXPECT_EQ(FollowerCamera2D::Instance(), follow);
    EXPECT_EQ(second->gameObject()->scene().name(), "Main");
    // Its target camera was taken from the manager.

    EXPECT_EQ(second->targetCamera(), cam);
    second->orthographicSize(6.5f);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 6.5f);
    EXPECT_FLOAT_EQ(follow->orthographicSize(), 6.5f);

    // No camera left: the follow does nothing and the size cannot be read.
    engine::DestroyImmediate(cam->gameObject());
    FollowerCamera2D* third = engine::GameObject::Create("Third")->AddComponent<FollowerCamera2D>();
    EXPECT_EQ(third->targetCamera(), nullptr);
    EXPECT_THROW(third->orthographicSize(), engine::MissingReferenceError);
    EXPECT_THROW(follow->orthographicSize(), engine::MissingReferenceError);
    third->ForceAdjust();
    third->Shake();
    follow->FixedUpdate();
    engine.Frame();
}

TEST_F(CameraTest, ManagerRecordsTheFirstCameraPositionAndPutsItBack) {
    engine::GameObject* holder = engine::GameObject::Create("Cameras");
    holder->SetActive(false);
    CameraManager* manager = holder->AddComponent<CameraManager>();
    manager->m_MainCamera = cam;
    cam->transform()->SetPosition({1, 2, -10});
    holder->SetActive(true);
    EXPECT_EQ(CameraManager::Instance(), manager);
    EXPECT_EQ(manager->m_MainCameraPosition, (Vector3{1, 2, -10}));
    EXPECT_EQ(manager->mainCamera(), cam);
    EXPECT_EQ(manager->uiCamera(), nullptr);

    // A second manager in a later scene destroys its own object.
    cam->transform()->SetPosition({5, 5, -10});
    engine::GameObject* later = engine::GameObject::Create("LaterCameras");
    later->SetActive(false);
    CameraManager* duplicate = later->AddComponent<CameraManager>();
    duplicate->m_MainCamera = cam;
    engine::Handle<engine::GameObject> laterHandle = later;
    later->SetActive(true);
    engine.Frame();
    EXPECT_FALSE(laterHandle);
    EXPECT_EQ(CameraManager::Instance(), manager);
    manager->ResetCamera();
    EXPECT_EQ(CamPos(), (Vector3{1, 2, -10}));

    // Without a main camera nothing is recorded and nothing is reset.
    engine::DestroyImmediate(holder);
    CameraManager* bare = CameraManager::Instance();
    EXPECT_EQ(bare->m_MainCameraPosition, (Vector3{0, 0, 0}));
    bare->ResetCamera();
    EXPECT_EQ(CamPos(), (Vector3{1, 2, -10}));
}

}  // namespace
