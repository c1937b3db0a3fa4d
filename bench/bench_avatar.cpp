// The avatar's own costs: laying the five tinted parts again after a part or a
// colour changes (the shipped parts, 256x352), the damage flash, and settling
// five spring chains of eight bones.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "play/avatar_material.h"
#include "play/spring_bone_2d.h"

using namespace engine;

namespace {

struct DressedAvatar {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    AvatarMaterial* mat = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    DressedAvatar() {
        RenderSystem::Install();
        GameObject* g = Instantiate("Avatars/avatar_rig");
        mat = g->GetComponent<AvatarMaterial>();
        skin = g->GetComponent<SkinnedMeshRenderer>();
        mat->SetAvatarPart(mat->HeadLoadFromAsset(4));
        mat->SetAvatarPart(mat->CloakLoadFromAsset("equip_c001"));
        mat->SetAvatarPart(mat->MufflerLoadFromAsset("equip_m003"));
        skin->ResolveTexture();
    }
    ~DressedAvatar() {
        engine.Reset();
        RenderSystem::Uninstall();
    }
};

// Equipping a body piece: the slice is rewritten and the picture laid again at the next draw.
void BM_AvatarRecompositeAfterPartChange(benchmark::State& state) {
    DressedAvatar a;
    auto b1 = AvatarMaterial::LoadFromAsset(AvatarPartType::Body, "equip_b001");
    auto b2 = AvatarMaterial::LoadFromAsset(AvatarPartType::Body, "equip_b004");
    bool flip = false;
    for (auto _ : state) {
        a.mat->SetAvatarPart(flip ? b1 : b2);
        flip = !flip;
        benchmark::DoNotOptimize(a.skin->ResolveTexture());
    }
}
BENCHMARK(BM_AvatarRecompositeAfterPartChange)->Unit(benchmark::kMicrosecond);

// A slider of the avatar popup moving the hair colour.
void BM_AvatarRecompositeAfterColourChange(benchmark::State& state) {
    DressedAvatar a;
    float v = 0.0f;
    for (auto _ : state) {
        v = v > 0.99f ? 0.0f : v + 0.01f;
        a.mat->colorHair(DataColor{v, 0.5f, 1.0f - v, 1.0f});
        benchmark::DoNotOptimize(a.skin->ResolveTexture());
    }
}
BENCHMARK(BM_AvatarRecompositeAfterColourChange)->Unit(benchmark::kMicrosecond);

// One step of the damage blink (blend 0.5 on, then off): the flash over the laid picture.
void BM_AvatarBlinkStep(benchmark::State& state) {
    DressedAvatar a;
    a.mat->colorOverlay(Color(1, 0.2f, 0.2f, 1));
    bool on = false;
    for (auto _ : state) {
        on = !on;
        a.mat->blendOverlay(on ? 0.5f : 0.0f);
        benchmark::DoNotOptimize(a.skin->ResolveTexture());
    }
}
BENCHMARK(BM_AvatarBlinkStep)->Unit(benchmark::kMicrosecond);

// Five chains of eight bones under one moving, turning character; one settle per iteration.
void BM_SpringBones5Chains8Bones(benchmark::State& state) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    GameObject* chara = GameObject::Create("Chara");
    std::vector<Handle<Transform>> roots;
    for (int c = 0; c < 5; ++c) {
        Transform* parent = GameObject::Create("chain", chara->transform())->transform();
        parent->SetLocalPosition({0.1f * c, 1.0f, 0});
        roots.push_back(parent);
        for (int b = 1; b < 8; ++b) {
            Transform* t = GameObject::Create("bone", parent)->transform();
            t->SetLocalPosition({0.02f, -0.08f, 0});
            parent = t;
        }
    }
    auto* spring = chara->AddComponent<SpringBone2D>();
    spring->rootBones(roots);
    spring->deltaDamping(0.05f);
    spring->Initialize();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        chara->transform()->SetPosition({0.05f * static_cast<float>(frame % 200), 0.0f, 0});
        if (frame % 120 == 0) chara->transform()->SetLocalScale({-chara->transform()->localScale().x, 1, 1});
        spring->Settle(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(spring->bones().back()->position());
}
BENCHMARK(BM_SpringBones5Chains8Bones)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
