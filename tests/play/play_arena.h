// An in-process arena for the character tests: flat ground, a raised ledge, a wall, a hanging
// rope and a bridge over a gap, with the player template placed in it and taps driven per
// physics step (one frame = one physics step of 1/60 s).
//
//   x: -20 ........ -16 [ledge top 2] -10 ...... 6 [wall to 6] 7 ...... 12 (rope 4..1.6) ...... 18 [bridge] 21 ...... 40
//   ground top at y = 0 from -20 to 18 and from 21 to 40; outer walls at -20 and 40.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/layer_names.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_components.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_system.h"
#include "play/chara_animation.h"
#include "play/chara_health.h"
#include "play/chara_physics.h"
#include "play/player_action.h"
#include "play/player_play_link.h"
#include "shell/app_input.h"
#include "shell/xo_random.h"
#include "stage/rope.h"
#include "stage/rope_node.h"

namespace play_test {

using namespace engine;

// Records what the player asked of its neighbours.
struct FakePlayLink : IPlayerPlayLink {
    int stamps = 0;
    int hides = 0;
    int gates = 0;
    void StampAttack(PlayerAction&) override { ++stamps; }
    void HideStampWaves(PlayerAction&) override { ++hides; }
    void EnterGate(PlayerAction&) override { ++gates; }
};

enum class Side { None, Left, Right };

class Arena : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kGravityStep = 9.81f * kStep;  // what gravity takes off in one step
    static constexpr float kMinX = -20, kMaxX = 40, kMinY = -1, kMaxY = 30;

    Arena() {
        Time::SetFixedDeltaTime(kStep);
        RenderSystem::SetScreenSize(640, 1136);
        AppInput::ResetActions();
        AppInput::SetUIRaycaster(nullptr);
        XORandom::s_Rand().Srand(7);
        Random::InitState(11);
        GameObject* cam = GameObject::Create("UICamera");
        cam->transform()->SetPosition({0, 0, -10});
        uiCamera = cam->AddComponent<CameraComponent>();
        Box("Ground", -20, -1, 18, 0);
        Box("GroundFar", 21, -1, 40, 0);
        Box("Ledge", -16, 1, -10, 2);
        Box("Wall", 6, 0, 7, 6);
        Box("OuterLeft", -21, -1, -20, 30);
        Box("OuterRight", 40, -1, 41, 30);
        rope = Instantiate("Prefabs/Ropes/Rope", nullptr)->GetComponent<Rope>();
        rope->transform()->SetPosition({12, 4, 0});
        rope->SetHangingLength(2.4f);
        bridge = Instantiate("Prefabs/Ropes/Bridge", nullptr)->GetComponent<Rope>();
        bridge->transform()->SetPosition({18, 0, 0});
        bridge->SetBridgeLength(3);
    }
    ~Arena() override {
        AppInput::ResetActions();
        engine.Reset();
    }

    void Box(const std::string& name, float x0, float y0, float x1, float y1) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(LayerNames::NameToLayer("Wall"));
        g->transform()->SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({x1 - x0, y1 - y0});
    }

    // The player template at (x, y), facing right after its first frame, and settled on the
    // ground when it was placed there. Skills as the combat side would set them.
    PlayerAction* Spawn(float x, float y, int maxAirJumps = 0, bool dive = false) {
        GameObject* g = Instantiate("Prefabs/Player/Player", nullptr);
        g->transform()->SetPosition({x, y, 0});
        player = g->GetComponent<PlayerAction>();
        player->SetTouchCamera(uiCamera);
        player->SetPlayLink(&link);
        player->MaxAirJumps(maxAirJumps);
        player->UseAirDive = dive;
        changes = 0;
        subscription = player->onChangeAction().Subscribe([this](PlayerAction* const&) { ++changes; });
        return player;
    }

    // One physics step with the finger on `side` (None: lifted). Going from one side straight
    // to the other is not a tap (lift the finger for a step in between).
    void Step(Side side = Side::None) {
        if (side != held) {
            EXPECT_TRUE(held == Side::None || side == Side::None) << "lift the finger between sides";
            if (held != Side::None) Input::InjectTouch(X(held), 500, TouchPhase::Ended);
            if (side != Side::None) Input::InjectTouch(X(side), 500, TouchPhase::Began);
            held = side;
        }
        engine.Frame();
        ++steps;
    }
    void Steps(int n, Side side = Side::None) {
        for (int i = 0; i < n; ++i) Step(side);
    }
    // A one-step tap, then the finger is lifted for the next step.
    void Tap(Side side) {
        Step(side);
        Step(Side::None);
    }
    static float X(Side s) { return s == Side::Right ? 500.0f : 100.0f; }

    Rigidbody2D* body() { return player->GetComponent<Rigidbody2D>(); }
    Vector2 vel() { return body()->velocity(); }
    Vector3 pos() { return player->transform()->position(); }
    bool right() { return player->GetComponent<CharaAnimation>()->isRight; }
    std::string layer() { return LayerNames::LayerToName(player->gameObject()->layer()); }
    bool grounded() { return player->GetComponent<CharaPhysics>()->IsGrounded(); }
    // Runs until the player stands on the ground (at most n steps).
    bool UntilGrounded(int n = 240) {
        for (int i = 0; i < n && !grounded(); ++i) Step();
        return grounded();
    }

    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    CameraComponent* uiCamera = nullptr;
    Rope* rope = nullptr;
    Rope* bridge = nullptr;
    PlayerAction* player = nullptr;
    FakePlayLink link;
    int changes = 0;
    engine::rx::Disposable subscription;
    Side held = Side::None;
    int steps = 0;
};

}  // namespace play_test
