// Full-screen effects drawn offscreen: the hole, the plain material copy and
// the round horizon, and the bend's point conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/shader_library.h"
#include "engine/scene_render/sprite_renderer.h"
#include "shell/camera_post_effect.h"
#include "shell/hole_effect.h"
#include "shell/post_effect_round_horizon.h"
#include "shell/post_effect_shaders.h"

using namespace engine;

namespace {

constexpr RGBA8 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// A 100x200 frame; the camera (orthographic size 10) shows 10 pixels per world unit, world
// (0, 0) at pixel (50, 100). The background is blue; a red block fills the left half.
struct ScreenEffectTest : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    OffscreenDisplay display{100, 200};
    Renderer& r = display.renderer();
    std::unique_ptr<Texture> white = std::make_unique<Texture>(1, 1);
    Sprite unit;
    CameraComponent* cam = nullptr;

    void SetUp() override {
        RenderSettings::Reset();
        RenderSystem::Install();
        engine.hooks().render.Add([this] {
            r.BeginFrame(RColor::Black());
            FrameRenderers::DrawAll(r);
            r.EndFrame();
        });
        white->Fill(RColor::White());
        white->Upload();
        unit = Sprite::Create(white.get(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f);
        GameObject* g = GameObject::Create("Camera");
        g->transform()->SetPosition({0, 0, -10});
        cam = g->AddComponent<CameraComponent>();
        cam->SetOrthographicSize(10);
        cam->SetBackgroundColor(Color::blue());
        GameObject* block = GameObject::Create("Block");
        block->transform()->SetPosition({-2.5f, 0, 0});
        block->transform()->SetLocalScale({5, 20, 1});
        auto* s = block->AddComponent<SpriteRenderer>();
        s->SetSprite(unit);
        s->SetColor(Color::red());
    }
    void TearDown() override {
        engine.Reset();
        RenderSystem::Uninstall();
        RenderSettings::Reset();
    }
    RGBA8 At(int x, int y) { return display.ReadPixel(x, y); }

    // Adds T to the camera's object with its fields set before it wakes.
    template <class T, class F>
    T* AddEffect(F&& setUp) {
        GameObject* g = cam->gameObject();
        g->SetActive(false);
        T* effect = g->AddComponent<T>();
        setUp(*effect);
        g->SetActive(true);
        return effect;
    }
};

TEST_F(ScreenEffectTest, HoleShowsThePictureInsideItsRadiusAndCoversTheRest) {
    HoleEffect* hole = AddEffect<HoleEffect>([](HoleEffect& h) {
        h.holeCenter({0.5f, 0.5f});
        h.holeSize(0.1f);  // radius 20 pixels on a 200-pixel-high screen
    });
    engine.Frame();
    EXPECT_EQ(At(45, 100), kRed);
    EXPECT_EQ(At(55, 100), kBlue);
    EXPECT_EQ(At(48, 117), kRed);
    EXPECT_EQ(At(48, 124), kBlack);
    EXPECT_EQ(At(5, 5), kBlack);
    EXPECT_EQ(At(95, 195), kBlack);
    const Material* m = hole->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, PostEffectShaders::Hole);
    EXPECT_FLOAT_EQ(m->GetColor("_Center").r, 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Size"), 0.1f);

    // The animation time closes the hole; the values are read again every frame.
    hole->animationTime(0.5f);  // radius 10
    engine.Frame();
    EXPECT_EQ(At(55, 100), kBlue);
    EXPECT_EQ(At(65, 100), kBlack);
    EXPECT_FLOAT_EQ(hole->material()->GetFloat("_AnimTime"), 0.5f);

    // A target moves the centre to its viewport point every frame; without one the last
    // centre stays.
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({2, 3, 0});
    hole->animationTime(0);
    hole->target(target->transform());
    engine.Frame();
    EXPECT_NEAR(hole->holeCenter().x, 0.7f, 1e-5);
    EXPECT_NEAR(hole->holeCenter().y, 0.65f, 1e-5);
    EXPECT_EQ(At(70, 130), kBlue);
    EXPECT_EQ(At(50, 100), kBlack);
    target->transform()->SetPosition({-2, -3, 0});
    engine.Frame();
    EXPECT_EQ(At(30, 70), kRed);
    EXPECT_EQ(At(70, 130), kBlack);
    hole->target(nullptr);
    target->transform()->SetPosition({2, 3, 0});
    engine.Frame();
    EXPECT_NEAR(hole->holeCenter().x, 0.3f, 1e-5);
    EXPECT_EQ(At(30, 70), kRed);

    // Disabled, the effect draws nothing.
    hole->SetEnabled(false);
    engine.Frame();
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(cam->passCount(), 0);
}

TEST_F(ScreenEffectTest, ImageEffectWorksOnItsOwnCopyOfAPresetMaterial) {
    auto preset = std::make_shared<Material>(ShaderLibrary::CreateMaterial(PostEffectShaders::Hole));
    preset->SetColor("_Color", RColor(0, 1, 0, 1));
    preset->SetFloat("_Size", 0.05f);
    std::weak_ptr<Material> made;
    HoleEffect* hole = AddEffect<HoleEffect>([&](HoleEffect& h) {
        h.refMaterial = preset;
        h.holeSize(0.1f);
    });
    made = hole->makedMaterial;
    EXPECT_NE(hole->material(), preset.get());
    EXPECT_EQ(hole->material(), made.lock().get());
    engine.Frame();
    EXPECT_EQ(At(5, 5), kGreen);  // the copy keeps the preset's cover colour
    EXPECT_EQ(At(55, 100), kBlue);
    EXPECT_FLOAT_EQ(preset->GetFloat("_Size"), 0.05f);  // the preset itself never changes
    EXPECT_FALSE(preset->HasColor("_Center"));
    DestroyImmediate(hole);
    EXPECT_TRUE(made.expired());
    engine.Frame();
    EXPECT_EQ(At(5, 5), kRed);
}

TEST_F(ScreenEffectTest, CameraPostEffectDrawsThroughItsAssignedMaterialAsItIs) {
    auto tint = std::make_shared<Material>(ShaderLibrary::CreateMaterial("Test/UnknownRoutine"));
    tint->SetColor("_Color", RColor(0.5f, 0.5f, 0.5f, 1));
    CameraPostEffect* effect = AddEffect<CameraPostEffect>([&](CameraPostEffect& e) { e.material = tint; });
    engine.Frame();
    EXPECT_EQ(At(5, 5), (RGBA8{128, 0, 0, 255}));
    tint->SetColor("_Color", RColor(1, 1, 1, 1));  // used directly: a change shows at once
    engine.Frame();
    EXPECT_EQ(At(5, 5), kRed);
    effect->material.reset();
    engine.Frame();
    EXPECT_EQ(At(95, 5), kBlue);
}

TEST(RoundHorizonMap, FlatWhenWeightIsZeroAndBentPartsInvertEachOther) {
    const float aspect = 100.0f / 200.0f;
    RoundHorizonMap flat;
    flat.weight = 0;
    for (Vector2 vp : {Vector2{0, 0}, Vector2{0.25f, 0.8f}, Vector2{1, 1}, Vector2{0.5f, 0.1f}}) {
        EXPECT_NEAR(flat.SrcUV(vp, aspect).x, vp.x, 1e-6);
        EXPECT_NEAR(flat.SrcUV(vp, aspect).y, vp.y, 1e-6);
        EXPECT_NEAR(flat.DestUV(vp, aspect).x, vp.x, 1e-6);
        EXPECT_NEAR(flat.DestUV(vp, aspect).y, vp.y, 1e-6);
    }
    RoundHorizonMap bent;
    bent.weight = 1;
    bent.originY = 2;
    bent.scaleX = 1.5f;
    bent.scale = 1.2f;
    bent.offset = {0.05f, -0.1f};
    for (Vector2 vp : {Vector2{0.1f, 0.2f}, Vector2{0.5f, 0.5f}, Vector2{0.9f, 0.7f}, Vector2{0.3f, 0.95f}}) {
        const Vector2 back = bent.DestUV(bent.SrcUV(vp, aspect), aspect);
        EXPECT_NEAR(back.x, vp.x, 1e-4) << vp.x << "," << vp.y;
        EXPECT_NEAR(back.y, vp.y, 1e-4) << vp.x << "," << vp.y;
    }
    // The centre column stays put when nothing is offset; the sides bend down.
    RoundHorizonMap plain;
    EXPECT_NEAR(plain.SrcUV({0.5f, 0.5f}, aspect).x, 0.5f, 1e-6);
    EXPECT_NEAR(plain.SrcUV({0.5f, 0.5f}, aspect).y, 0.5f, 1e-6);
    EXPECT_GT(plain.SrcUV({0.0f, 0.5f}, aspect).y, 0.5f);
}

TEST_F(ScreenEffectTest, RoundHorizonShowsTheUnbentPictureWhereTheBendSays) {
    auto material = std::make_shared<Material>(ShaderLibrary::CreateMaterial(PostEffectShaders::RoundHorizon));
    material->SetColor("_Offset", RColor(0, 0, 0, 0));
    material->SetFloat("_Scale", 1);
    material->SetFloat("_Weight", 0);
    material->SetFloat("_OriginY", 1);
    material->SetFloat("_ScaleX", 1);
    PostEffectRoundHorizon* bend = AddEffect<PostEffectRoundHorizon>([&](PostEffectRoundHorizon& b) { b.m_Material = material; });
    ASSERT_EQ(PostEffectRoundHorizon::Instance(), bend);
    EXPECT_FLOAT_EQ(bend->m_Weight, 0.0f);  // read from the material at creation
    engine.Frame();
    // Weight 0: the picture is unchanged.
    EXPECT_EQ(At(10, 100), kRed);
    EXPECT_EQ(At(44, 20), kRed);
    EXPECT_EQ(At(56, 180), kBlue);
    EXPECT_EQ(At(90, 100), kBlue);
    const Vector3 w = bend->ScreenToWorldPoint({70, 130}, *cam);
    EXPECT_NEAR(w.x, 2.0f, 1e-4);
    EXPECT_NEAR(w.y, 3.0f, 1e-4);
    EXPECT_EQ(w.z, 0.0f);

    // Bent: the colour at each screen point is the unbent picture's at SrcUV of it. The
    // fields keep their creation values; the pass reads the material.
    material->SetFloat("_Weight", 1);
    material->SetColor("_Offset", RColor(0.1f, 0, 0, 0));
    engine.Frame();
    EXPECT_FLOAT_EQ(bend->m_Weight, 0.0f);
    const RoundHorizonMap map = RoundHorizonMap::FromMaterial(*material);
    int checked = 0;
    for (int y = 10; y < 200; y += 20) {
        for (int x = 5; x < 100; x += 10) {
            const Vector2 s = map.SrcUV({(x + 0.5f) / 100.0f, (y + 0.5f) / 200.0f}, 0.5f);
            const float sx = std::clamp(s.x, 0.0f, 1.0f) * 100.0f;
            if (std::abs(sx - 50.0f) < 3.0f) continue;  // too near the red/blue edge to call
            EXPECT_EQ(At(x, y), sx < 50.0f ? kRed : kBlue) << x << "," << y << " samples " << s.x << "," << s.y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
    // The bend is not the identity there: some screen points changed colour.
    int changed = 0;
    for (int x = 5; x < 100; x += 10) changed += (At(x, 100) == kRed) != (x < 50);
    EXPECT_GT(changed, 0);

    // A second bend destroys its own object; the first stays.
    GameObject* other = GameObject::Create("OtherCamera");
    Handle<GameObject> otherHandle = other;
    other->AddComponent<PostEffectRoundHorizon>();
    engine.Frame();
    EXPECT_FALSE(otherHandle);
    EXPECT_EQ(PostEffectRoundHorizon::Instance(), bend);
}

}  // namespace
