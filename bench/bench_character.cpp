// Character costs: one physics step of a stage's characters. The player (the template, with
// its movement state machine, line checks and animator) and 30 character bodies that each do
// their ground, wall and ceiling checks and set an animation trigger, on a floor with walls,
// a ledge and a rope, then the physics step and the animation pass of that frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/player_action.h"
#include "stage/rope.h"

using namespace engine;

namespace {

// What an enemy body does every step before its behaviour: its checks and a trigger.
class CheckingBody : public Component {
public:
    float vx = 1.0f;
    int hits = 0;
    void FixedUpdate() override {
        auto* phys = GetComponent<CharaPhysics>();
        auto* anim = GetComponent<CharaAnimation>();
        phys->PhysUpdate();
        hits += phys->IsHitGround();
        hits += phys->IsHitOverhead();
        if (phys->IsHitWall(anim->isRight)) {
            anim->ChangeRight(!anim->isRight);
            vx = -vx;
        }
        hits += phys->IsHitWall(!anim->isRight);
        auto* rb = phys->physRigid2D();
        rb->SetVelocity({vx, rb->velocity().y});
        if (phys->IsGrounded()) anim->ToWalk();
        else anim->ToFall();
    }
};

void Box(const char* name, float x0, float y0, float x1, float y1) {
    GameObject* g = GameObject::Create(name);
    g->SetLayer(LayerNames::NameToLayer("Wall"));
    g->transform()->SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
    g->AddComponent<BoxCollider2D>()->SetSize({x1 - x0, y1 - y0});
}

void BM_StepPlayerAnd30Bodies(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    Box("Floor", -30, -1, 30, 0);
    Box("WallL", -31, 0, -30, 10);
    Box("WallR", 30, 0, 31, 10);
    Box("Ledge", -8, 1.2f, -2, 2);
    Box("Ceiling", 4, 0.9f, 10, 1.2f);
    Rope* rope = Instantiate("Prefabs/Ropes/Rope", nullptr)->GetComponent<Rope>();
    rope->transform()->SetPosition({14, 4, 0});
    rope->SetHangingLength(2.4f);
    GameObject* player = Instantiate("Prefabs/Player/Player", nullptr);
    player->transform()->SetPosition({0, 0.02f, 0});
    auto controller = AnimatorController::Load("Animations/chara_player");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("Enemy");
        g->SetLayer(LayerNames::NameToLayer("CharaWalk"));
        g->transform()->SetPosition({-28.0f + 1.8f * static_cast<float>(i), 0.02f, 0});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        auto* cap = g->AddComponent<CapsuleCollider2D>();
        cap->SetSize({0.32f, 0.56f});
        cap->SetOffset({0, 0.28f});
        g->AddComponent<CharaPhysics>();
        GameObject* model = GameObject::Create("Model", g->transform());
        GameObject::Create("Head", model->transform());
        g->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
        g->AddComponent<CharaAnimation>();
        g->AddComponent<CheckingBody>()->vx = i % 2 ? 1.0f : -1.0f;
    }
    for (int i = 0; i < 30; ++i) engine.Frame();  // settle on the floor
    for (auto _ : state) engine.Frame();          // one frame = one physics step
    state.counters["bodies"] = count + 1;
}
BENCHMARK(BM_StepPlayerAnd30Bodies)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
