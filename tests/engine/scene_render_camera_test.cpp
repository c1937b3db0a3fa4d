// World cameras and the render system, checked on an offscreen frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/shader_library.h"
#include "engine/scene_render/sprite_renderer.h"

using namespace engine;

namespace {

constexpr RGBA8 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// A 100x200 frame; a camera of orthographic size 10 shows 10 pixels per world unit, so world
// (0, 0) under a camera at the origin is pixel (50, 100).
struct SceneRenderCamera : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    OffscreenDisplay display{100, 200};
    Renderer& r = display.renderer();
    std::unique_ptr<Texture> white = std::make_unique<Texture>(1, 1);
    Sprite unit;  // one world unit square, pivot at its centre

    // Render settings are static and outlast a test, so they are reset before anything is drawn; a
    // light colour left by another test would tint this one. The hook runs on engine.Frame() and
    // lets the registered drawers fill a frame that starts out black, which is why an untouched
    // pixel reads as kBlack.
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
        // A one-pixel texture at 1 pixel per unit gives a side of one world unit, or 10 frame
        // pixels. Being white, it shows the renderer's colour unchanged.
        unit = Sprite::Create(white.get(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f);
    }
    void TearDown() override {
        engine.Reset();
        RenderSystem::Uninstall();
        RenderSettings::Reset();
    }

    CameraComponent* MakeCamera(Vector3 pos, Color bg = Color::black(), float depth = 0) {
        GameObject* g = GameObject::Create("Camera");
        g->transform()->SetPosition(pos);
        auto* c = g->AddComponent<CameraComponent>();
        c->SetOrthographicSize(10);
        c->SetBackgroundColor(bg);
        c->SetDepth(depth);
        return c;
    }
    // The sprite is one unit wide, so scale is also its side in world units: scale 2 covers 20x20
    // pixels.
    SpriteRenderer* MakeSprite(Vector3 pos, Color color, float scale = 1) {
        GameObject* g = GameObject::Create("Sprite");
        g->transform()->SetPosition(pos);
        g->transform()->SetLocalScale({scale, scale, 1});
        auto* s = g->AddComponent<SpriteRenderer>();
        s->SetSprite(unit);
        s->SetColor(color);
        return s;
    }
    // Rows count upwards from the bottom, as world y does: y = 3 is read at row 130.
    RGBA8 At(int x, int y) { return display.ReadPixel(x, y); }
};

// World (2, 3) lands on pixel (50 + 20, 100 + 30), and the unit square covers 65 to 75 by 125 to
// 135. The probe at (66, 126) lies just inside that box and those at 63, 77 and 137 just outside,
// so a wrong scale fails too.
TEST_F(SceneRenderCamera, CameraShowsASpriteAtItsWorldPoint) {
    CameraComponent* cam = MakeCamera({0, 0, -10});
    MakeSprite({2, 3, 0}, Color::red());
    engine.Frame();
    EXPECT_EQ(At(70, 130), kRed);
    EXPECT_EQ(At(66, 126), kRed);
    EXPECT_EQ(At(63, 130), kBlack);
    EXPECT_EQ(At(77, 130), kBlack);
    EXPECT_EQ(At(70, 137), kBlack);

    // Moving the camera's object moves the picture the other way.
    cam->transform()->SetPosition({1, -2, -10});
    engine.Frame();
    EXPECT_EQ(At(60, 150), kRed);
    EXPECT_EQ(At(70, 130), kBlack);
    // A larger orthographic size shows more of the world at a smaller scale.
    cam->SetOrthographicSize(20);
    // Size 20 means 40 units over 200 rows, hence 5 pixels per unit.
    engine.Frame();
    EXPECT_EQ(At(50 + 5, 100 + 25), kRed);  // (2 - 1, 3 + 2) units at 5 px per unit
}

TEST_F(SceneRenderCamera, PointConversionsRoundTrip) {
    CameraComponent* cam = MakeCamera({1, 2, -10});
    // No frame runs in this test, so the screen size the conversions work with is given by hand.
    RenderSystem::SetScreenSize(100, 200);
    // The offset from the camera is (2, 3), so x = 50 + 20 and y = 100 + 30; z is the distance
    // along the view, 0 - (-10) = 10.
    Vector3 s = cam->WorldToScreenPoint({3, 5, 0});
    EXPECT_FLOAT_EQ(s.x, 70);
    EXPECT_FLOAT_EQ(s.y, 130);
    EXPECT_FLOAT_EQ(s.z, 10);  // in front of the camera
    // The way back needs that distance as z: 10 in front of a camera at z = -10 is world z = 0.
    Vector3 w = cam->ScreenToWorldPoint({70, 130, 10});
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.y, 5, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    Vector3 v = cam->WorldToViewportPoint({1, 2, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    Vector3 back = cam->ViewportToWorldPoint({1, 1, 0});
    EXPECT_NEAR(back.x, 1 + 5, 1e-5);  // half width = 10 * 100 / 200
    EXPECT_NEAR(back.y, 2 + 10, 1e-5);
    Vector3 sv = cam->ScreenToViewportPoint({25, 50, 0});
    EXPECT_FLOAT_EQ(sv.x, 0.25f);
    EXPECT_FLOAT_EQ(sv.y, 0.25f);
    Vector3 vs = cam->ViewportToScreenPoint({0.25f, 0.25f, 0});
    EXPECT_FLOAT_EQ(vs.x, 25);
    EXPECT_FLOAT_EQ(vs.y, 50);
    // A viewport on the right half: viewport points run over that half only.
    cam->SetRect({0.5f, 0, 0.5f, 1});
    // The right half spans pixels 50 to 100, so the camera's own position maps to its middle, x =
    // 75.
    Vector3 c = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_FLOAT_EQ(c.x, 75);
    EXPECT_FLOAT_EQ(c.y, 100);
}

// The main camera follows tags, enabling, activation and destruction at once, with no frame in
// between. The tag beats creation order, but only while the tagged camera is enabled and its
// object active.
TEST_F(SceneRenderCamera, MainCameraIsTheTaggedOneElseTheFirst) {
    EXPECT_EQ(CameraComponent::main(), nullptr);
    CameraComponent* a = MakeCamera({0, 0, -10});
    CameraComponent* b = MakeCamera({0, 0, -10});
    EXPECT_EQ(CameraComponent::main(), a);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(CameraComponent::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(CameraComponent::main(), a);
    b->SetEnabled(true);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(CameraComponent::main(), a);
    DestroyImmediate(a->gameObject());
    // The tagged camera's object is still inactive here, so destroying the other one leaves no
    // candidate.
    EXPECT_EQ(CameraComponent::main(), nullptr);
}

// Both sprites are 2 units wide: the red one covers pixels 40 to 60 and the blue one, shifted by
// half a unit, 45 to 65. Pixel 52 lies in both, so its colour names the sprite drawn last.
TEST_F(SceneRenderCamera, SortingLayerThenOrderThenDepthThenEnablingOrder) {
    MakeCamera({0, 0, -10});
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        RGBA8 expected;  // A is red and made first, B blue and made second
    };
    // In the Foreground and Background rows the order values point the other way, which shows that
    // order counts only inside one layer. In the depth row A is 9 units from the camera and B 10,
    // so A covers B although it was made first.
    const Case cases[] = {
        {"later layer wins over higher order", "Foreground", 0, 0, "Default", 50, 0, kRed},
        {"higher order in one layer", "Default", 3, 0, "Default", 2, 0, kRed},
        {"nearer wins at equal order", "Default", 0, -1, "Default", 0, 0, kRed},
        {"enabled later wins when all else is equal", "Default", 0, 0, "Default", 0, 0, kBlue},
        {"unknown layer draws as Default", "NoSuchLayer", 1, 0, "Default", 0, 0, kRed},
        {"background below default", "Background", 9, 0, "Default", 0, 0, kBlue},
    };
    for (const Case& c : cases) {
        SpriteRenderer* a = MakeSprite({0, 0, c.zA}, Color::red(), 2);
        SpriteRenderer* b = MakeSprite({0.5f, 0, c.zB}, Color::blue(), 2);
        a->SetSortingLayerName(c.layerA);
        a->SetSortingOrder(c.orderA);
        b->SetSortingLayerName(c.layerB);
        b->SetSortingOrder(c.orderB);
        engine.Frame();
        EXPECT_EQ(At(52, 100), c.expected) << c.what;
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }
}

// Four sprites are hidden, each for its own reason: inactive object, disabled renderer, inactive
// parent, masked layer. The green one proves that the camera draws at all.
TEST_F(SceneRenderCamera, InactiveDisabledAndCulledRenderersAreNotDrawn) {
    CameraComponent* cam = MakeCamera({0, 0, -10});
    MakeSprite({-3, 0, 0}, Color::green());
    SpriteRenderer* inactive = MakeSprite({-1, 0, 0}, Color::red());
    inactive->gameObject()->SetActive(false);
    SpriteRenderer* disabled = MakeSprite({1, 0, 0}, Color::red());
    disabled->SetEnabled(false);
    GameObject* parent = GameObject::Create("Parent");
    SpriteRenderer* child = MakeSprite({3, 0, 0}, Color::red());
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    SpriteRenderer* culled = MakeSprite({0, 3, 0}, Color::red());
    culled->gameObject()->SetLayer(LayerNames::NameToLayer("Water"));
    cam->SetCullingMask(~(1 << LayerNames::NameToLayer("Water")));
    engine.Frame();
    EXPECT_EQ(At(20, 100), kGreen);
    EXPECT_EQ(At(40, 100), kBlack);
    EXPECT_EQ(At(60, 100), kBlack);
    EXPECT_EQ(At(80, 100), kBlack);
    EXPECT_EQ(At(50, 130), kBlack);
    // The count shows that the hidden sprites were skipped, which black pixels alone cannot tell.
    EXPECT_EQ(RenderSystem::lastDrawCount(), 1);

    // Turning them back on shows them; a camera that sees the layer draws the culled one.
    inactive->gameObject()->SetActive(true);
    disabled->SetEnabled(true);
    parent->SetActive(true);
    cam->SetCullingMask(-1);
    engine.Frame();
    EXPECT_EQ(At(40, 100), kRed);
    EXPECT_EQ(At(60, 100), kRed);
    EXPECT_EQ(At(80, 100), kRed);
    EXPECT_EQ(At(50, 130), kRed);
}

TEST_F(SceneRenderCamera, CamerasDrawInDepthOrderEachInItsViewport) {
    CameraComponent* back = MakeCamera({0, 0, -10}, Color::blue(), 0);
    CameraComponent* left = MakeCamera({0, 0, -10}, Color::green(), 1);
    left->SetRect({0, 0, 0.5f, 1});
    // The masks split the scene, so only the left camera sees the sprite on layer 8. If the back
    // camera drew it too, pixels 40 to 60 would be red and the probe at 55 would fail.
    back->SetCullingMask(1 << 0);
    left->SetCullingMask(1 << 8);
    SpriteRenderer* s = MakeSprite({0, 0, 0}, Color::red(), 2);
    s->gameObject()->SetLayer(8);
    engine.Frame();
    // The left camera (drawn later) clears and draws its half; the back camera keeps the other.
    EXPECT_EQ(At(10, 10), kGreen);
    EXPECT_EQ(At(90, 10), kBlue);
    // The left camera's view squeezes its 50 pixels over the same world height.
    Vector3 p = left->WorldToScreenPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 25);
    EXPECT_EQ(At(25, 100), kRed);
    EXPECT_EQ(At(55, 100), kBlue);  // clipped to the left half

    // Clear flag "Nothing": the front camera draws over what is there.
    left->SetClearFlags(CameraClearFlags::Nothing);
    engine.Frame();
    EXPECT_EQ(At(10, 10), kBlue);
    EXPECT_EQ(At(25, 100), kRed);
}

TEST_F(SceneRenderCamera, FullScreenPassesRunAfterTheirCameraInOrder) {
    CameraComponent* world = MakeCamera({0, 0, -10}, Color::blue(), 0);
    world->SetCullingMask(1 << 0);
    MakeSprite({0, 0, 0}, Color::red(), 2);
    CameraComponent* front = MakeCamera({0, 0, -10}, Color::black(), 1);
    front->SetClearFlags(CameraClearFlags::Depth);
    front->SetCullingMask(1 << 8);
    SpriteRenderer* overlay = MakeSprite({-3, 0, 0}, Color::green());
    overlay->gameObject()->SetLayer(8);

    // The material names its shader before that name is registered; the registration only has to
    // be in place when a frame runs the pass.
    Material halve = ShaderLibrary::CreateMaterial("Test/Tint");
    halve.SetColor("_Tint", RColor(0.5f, 0.5f, 0.5f, 1));
    ShaderLibrary::Register("Test/Tint", [](Renderer& rr, Texture& src, const Material& m) {
        rr.Blit(src, m.GetColor("_Tint"));
    });
    int seenRuns = 0;
    RGBA8 seenCentre{};
    // This pass records the picture it is handed and copies it on, so the tint pass added next
    // still has the full picture to darken.
    world->AddPass([&](Renderer& rr, Texture& src) {
        ++seenRuns;
        rr.ReadTexture(src);
        seenCentre = src.GetPixel32(50, 100);
        rr.Blit(src);
    });
    world->AddMaterialPass(&halve);
    engine.Frame();
    EXPECT_EQ(seenRuns, 1);
    EXPECT_EQ(seenCentre, kRed);  // the pass saw the camera's finished picture
    // Half of 255 is 127.5, stored as 128. The recorded centre is still full red because the
    // recording pass comes before the tint.
    EXPECT_EQ(At(50, 100), (RGBA8{128, 0, 0, 255}));
    EXPECT_EQ(At(5, 5), (RGBA8{0, 0, 128, 255}));
    EXPECT_EQ(At(20, 100), kGreen);  // drawn by the later camera, after the passes

    // Passes on a camera that does not clear see the picture beneath it as well.
    int id = front->AddMaterialPass(&halve);
    engine.Frame();
    // The second tint halves the whole picture: the overlay's green to 128, and the world's red,
    // already at 128, to 64.
    EXPECT_EQ(At(20, 100), (RGBA8{0, 128, 0, 255}));
    EXPECT_EQ(At(50, 100), (RGBA8{64, 0, 0, 255}));
    front->RemovePass(id);
    engine.Frame();
    EXPECT_EQ(At(20, 100), kGreen);
    // The fixture's TearDown does not touch the shader registry, so the name is taken out here.
    ShaderLibrary::Unregister("Test/Tint");
}

TEST_F(SceneRenderCamera, GlobalLightTintsLitRenderersOnly) {
    MakeCamera({0, 0, -10});
    SpriteRenderer* lit = MakeSprite({-2, 0, 0}, Color::white());
    lit->SetLit(true);
    MakeSprite({2, 0, 0}, Color::white());
    engine.Frame();
    EXPECT_EQ(At(30, 100), kWhite);
    EXPECT_EQ(At(70, 100), kWhite);

    RenderSettings::SetLightColor({0.5f, 0.25f, 1.0f, 1});
    engine.Frame();
    // White times the light colour: 127.5 becomes 128, 63.75 becomes 64 and 1.0 stays 255.
    EXPECT_EQ(At(30, 100), (RGBA8{128, 64, 255, 255}));
    EXPECT_EQ(At(70, 100), kWhite);

    // The scene's light component sets the colour while it is enabled.
    auto* light = GameObject::Create("Light")->AddComponent<DirectionalLight>();
    light->SetColor({0, 1, 0, 1});
    engine.Frame();
    EXPECT_EQ(At(30, 100), kGreen);
    EXPECT_EQ(At(70, 100), kWhite);
    light->SetEnabled(false);
    engine.Frame();
    // With the light disabled the colour is plain white, not the tint set through RenderSettings
    // earlier.
    EXPECT_EQ(At(30, 100), kWhite);
}

TEST_F(SceneRenderCamera, NothingIsDrawnWithoutACameraOrOnceUninstalled) {
    MakeSprite({0, 0, 0}, Color::red());
    engine.Frame();
    EXPECT_EQ(At(50, 100), kBlack);
    MakeCamera({0, 0, -10});
    RenderSystem::Uninstall();
    engine.Frame();
    EXPECT_EQ(At(50, 100), kBlack);
    RenderSystem::Install();
    RenderSystem::Install();  // once only
    engine.Frame();
    EXPECT_EQ(At(50, 100), kRed);
}

// A runner's shutdown clears every frame drawer; the next runner in the process installs again.
TEST_F(SceneRenderCamera, InstallingAgainAfterTheDrawersWereClearedDrawsAgain) {
    MakeSprite({0, 0, 0}, Color::red());
    MakeCamera({0, 0, -10});
    // Clear drops the drawer without going through Uninstall. Install therefore cannot rely on
    // having run before: it must register again here, although two calls in a row count once.
    FrameRenderers::Clear();
    engine.Frame();
    EXPECT_EQ(At(50, 100), kBlack);
    RenderSystem::Install();
    engine.Frame();
    EXPECT_EQ(At(50, 100), kRed);
}

}  // namespace
