// The drawing components: skinned meshes, shapes, text, particles, trails and templates.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/convert.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/scene_render/sprite_shape_renderer.h"
#include "engine/scene_render/text_mesh.h"
#include "engine/scene_render/trail_renderer.h"

using namespace engine;

namespace {

constexpr RGBA8 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// 100x200 frame, camera of size 10 at the origin: 10 pixels per unit, world (0, 0) at (50, 100).
struct SceneRenderParts : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    OffscreenDisplay display{100, 200};
    Renderer& r = display.renderer();
    CameraComponent* cam = nullptr;

    void SetUp() override {
        RenderSettings::Reset();
        RenderSystem::Install();
        // Drawing happens only inside engine.Frame(), so a pixel check needs a frame after the
        // change it looks at.
        engine.hooks().render.Add([this] {
            r.BeginFrame(RColor::Black());
            FrameRenderers::DrawAll(r);
            r.EndFrame();
        });
        GameObject* g = GameObject::Create("Camera");
        g->transform()->SetPosition({0, 0, -10});
        cam = g->AddComponent<CameraComponent>();
        cam->SetOrthographicSize(10);
        cam->SetBackgroundColor(Color::black());
    }
    void TearDown() override {
        engine.Reset();
        RenderSystem::Uninstall();
    }
    RGBA8 At(int x, int y) { return display.ReadPixel(x, y); }
    // Pixel of a world point under the fixture's camera.
    RGBA8 AtWorld(float x, float y) { return At(static_cast<int>(50 + x * 10), static_cast<int>(100 + y * 10)); }
};

void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
}

// A 2x2 quad from (-1, -1) to (1, 1): its lower edge weighted to bone 0, its upper edge to bone 1.
std::shared_ptr<Mesh> TwoBoneQuad(const std::vector<Transform*>& bones, Transform* meshSpace) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    m->triangles = {0, 1, 2, 1, 3, 2};
    m->boneWeights.resize(4);
    for (int i = 0; i < 4; ++i) {
        // The first slot carries the full weight; the other three have weight 0, so their index 0
        // adds nothing.
        m->boneWeights[i].boneIndex = {i < 2 ? 0 : 1, 0, 0, 0};
        m->boneWeights[i].weight = {1, 0, 0, 0};
    }
    // Bind pose: mesh space -> bone space at bind time.
    for (Transform* b : bones) {
        // The transforms are read as they stand now, so the bones must be at rest when this is
        // called. In the test below the upper bone rests one unit above the mesh origin, so its
        // bind pose shifts by (0, -1) and corner (1, 1) becomes (1, 0) in bone space.
        Transform::Affine bind = b->WorldMatrix().Inverse() * meshSpace->WorldMatrix();
        m->bindposes.push_back({bind.m00, bind.m10, bind.m01, bind.m11, bind.tx, bind.ty});
    }
    return m;
}

TEST_F(SceneRenderParts, SkinnedMeshFollowsItsBones) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({2, 0, 0});
    GameObject* lower = GameObject::Create("Lower", body->transform());
    lower->transform()->SetLocalPosition({0, -1, 0});
    GameObject* upper = GameObject::Create("Upper", body->transform());
    upper->transform()->SetLocalPosition({0, 1, 0});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    // The mesh refers to bones by number, so SetBones must list them in the same order as this
    // call.
    skin->SetSharedMesh(TwoBoneQuad({lower->transform(), upper->transform()}, body->transform()));
    skin->SetBones({lower->transform(), upper->transform()});
    skin->SetColor(Color::red());

    // Skinned vertices are in the body's own space: corner 3 reads (1, 1) although the body stands
    // at x = 2.
    skin->Skin();
    ExpectNear(ToVector2(skin->skinnedVertices()[3]), {1, 1}, "at rest the mesh keeps its shape");

    // Raising the upper bone stretches the quad upwards; the lower edge stays.
    upper->transform()->SetLocalPosition({0, 3, 0});
    // The frame skins the mesh by itself. Corner 3 is (1, 0) to the upper bone, so a bone at (0,
    // 3) brings it to (1, 3). In the world the quad then reaches from y = -1 to 3, which puts 2.5
    // inside and 3.5 outside.
    engine.Frame();
    ExpectNear(ToVector2(skin->skinnedVertices()[0]), {-1, -1}, "lower edge");
    ExpectNear(ToVector2(skin->skinnedVertices()[3]), {1, 3}, "upper edge");
    EXPECT_EQ(AtWorld(2, 2.5f), kRed);
    EXPECT_EQ(AtWorld(2, 3.5f), kBlack);

    // Turning a bone turns its vertices about it.
    upper->transform()->SetLocalAngle(90);
    // A 90 degree turn makes (1, 0) into (0, 1), and the bone's place (0, 3) brings that to (0,
    // 4).
    skin->Skin();
    ExpectNear(ToVector2(skin->skinnedVertices()[3]), {0, 4}, "turned by the upper bone");

    // A destroyed bone leaves its vertices at their bind place.
    DestroyImmediate(upper);
    // SetBones is not called again, so the renderer must cope with a list entry whose bone is
    // gone.
    skin->Skin();
    ExpectNear(ToVector2(skin->skinnedVertices()[3]), {1, 1}, "bone gone");
}

// The quad starts at the mesh origin instead of being centred on it, so an object at (-2, 3)
// covers x from -2 to -1 and y from 3 to 4.
TEST_F(SceneRenderParts, MeshRendererDrawsItsFiltersMeshInLocalSpace) {
    GameObject* g = GameObject::Create("Mesh");
    g->transform()->SetPosition({-2, 3, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh->triangles = {0, 1, 2, 1, 3, 2};
    g->AddComponent<MeshFilter>()->SetMesh(mesh);
    g->AddComponent<MeshRenderer>()->SetColor(Color::blue());
    engine.Frame();
    EXPECT_EQ(AtWorld(-1.5f, 3.5f), kBlue);
    EXPECT_EQ(AtWorld(-2.5f, 3.5f), kBlack);

    auto bad = std::make_shared<Mesh>();
    bad->vertices = {{0, 0}};
    bad->triangles = {0, 1, 2};
    // Indices 1 and 2 have no vertex in a one-vertex mesh. SetMesh refuses it on the spot, so the
    // mistake does not wait for a frame to show.
    EXPECT_THROW(g->GetComponent<MeshFilter>()->SetMesh(bad), std::invalid_argument);
}

TEST_F(SceneRenderParts, SpriteShapeOutlineAndFill) {
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition({10, 0, 0});
    auto* shape = g->AddComponent<SpriteShapeRenderer>();
    shape->SetPoints({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    // With no stroke, the pixels checked at the end come from the fill alone.
    shape->SetStrokeWidth(0);
    shape->Refresh();
    std::vector<Vector2> closed = shape->GetOutlinePoints();
    // Four points give five because the first is repeated at the end. The fill of four corners is
    // two triangles, hence six indices.
    ASSERT_EQ(closed.size(), 5u);
    ExpectNear(closed.front(), closed.back(), "a closed outline ends where it starts");
    ExpectNear(closed[2], {4, 2}, "points in order");
    ExpectNear(shape->GetWorldOutlinePoints()[1], {14, 0}, "world outline");
    EXPECT_EQ(shape->shape().fillTriangles().size(), 6u);

    shape->SetClosed(false);
    shape->SetPoints({{0, 0}, {2, 1}, {4, 0}});
    shape->Refresh();
    // An open shape repeats no point and has no inside, so three points stay three and nothing is
    // filled.
    EXPECT_EQ(shape->GetOutlinePoints().size(), 3u);
    EXPECT_TRUE(shape->shape().fillTriangles().empty());

    // Drawn fill: an L-shaped outline near the camera fills its inside only.
    g->transform()->SetPosition({0, 0, 0});
    shape->SetClosed(true);
    shape->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    shape->SetFillColor(Color::red());
    shape->Refresh();
    engine.Frame();
    // The upright arm spans x from 0 to 1 and the foot y from 0 to 1. Point (2, 2) is within the
    // bounding box but outside the outline, so a fill that ignored the concave corner would be
    // caught.
    EXPECT_EQ(AtWorld(0.5f, 2.5f), kRed);
    EXPECT_EQ(AtWorld(2.5f, 0.5f), kRed);
    EXPECT_EQ(AtWorld(2.0f, 2.0f), kBlack);  // the notch
}

TEST_F(SceneRenderParts, TextMeshSitsOnItsAnchor) {
    GameObject* g = GameObject::Create("Label");
    auto* text = g->AddComponent<TextMesh>();
    text->SetText("HHHH");
    text->SetFontSize(40);
    text->SetCharacterSize(0.05f);  // 2 world units per 40-pixel line
    text->SetColor(Color::red());
    Vector2 size = text->size();
    EXPECT_GT(size.x, 2.0f);
    EXPECT_GT(size.y, 1.5f);

    // Samples are 0.1 units apart, which is one pixel in this view. The threshold at half red
    // keeps faint edge pixels out of the count.
    auto inkIn = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (float y = y0; y < y1; y += 0.1f)
            for (float x = x0; x < x1; x += 0.1f)
                if (AtWorld(x, y).r > 128) ++n;
        return n;
    };
    text->SetAnchor(TextAnchor::MiddleCenter);
    engine.Frame();
    int left = inkIn(-size.x / 2, -size.y / 2, 0, size.y / 2), right = inkIn(0, -size.y / 2, size.x / 2, size.y / 2);
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    // The strip starts at x = -4.5 because the frame shows only -5 to 5; the 0.3 margin allows for
    // ink right at the edge of the measured box.
    EXPECT_EQ(inkIn(-4.5f, -6, -size.x / 2 - 0.3f, 6), 0);

    // Lower-left: the text lies up and to the right of the object's position.
    text->SetAnchor(TextAnchor::LowerLeft);
    engine.Frame();
    EXPECT_GT(inkIn(0, 0, size.x, size.y), 20);
    EXPECT_EQ(inkIn(-4.5f, -6, -0.2f, 6), 0);
    EXPECT_EQ(inkIn(-4.5f, -6, 4.5f, -0.2f), 0);
}

TEST_F(SceneRenderParts, ParticlesRunOnScaledOrUnscaledTime) {
    auto* scaled = GameObject::Create("Scaled")->AddComponent<ParticleSystem>();
    auto* unscaled = GameObject::Create("Unscaled")->AddComponent<ParticleSystem>();
    // With rate 0 the count can only fall, as particles reach the end of their life. With speed 0
    // they stay at the origin and show as a red unit square there.
    for (ParticleSystem* ps : {scaled, unscaled}) {
        ps->m_rate = 0;
        ps->m_lifetime = 0.5f;
        ps->m_sizeStart = ps->m_sizeEnd = 1;
        ps->m_colorStart = ps->m_colorEnd = Color::red();
        ps->m_speedMin = ps->m_speedMax = 0;
        ps->Emit(5);
    }
    unscaled->m_useUnscaledTime = true;
    EXPECT_EQ(scaled->particleCount(), 5);
    engine.Frame();
    EXPECT_EQ(AtWorld(0, 0), kRed);

    Time::SetTimeScale(0);
    // A life of 0.5 seconds is 30 frames of 1/60 second, so 40 frames outlast it. At time scale 0
    // only the system on unscaled time gets older.
    engine.RunFrames(40);
    EXPECT_EQ(scaled->particleCount(), 5);  // paused with the game
    EXPECT_EQ(unscaled->particleCount(), 0);
    Time::SetTimeScale(1);
    engine.RunFrames(40);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(AtWorld(0, 0), kBlack);

    // Play emits at the rate while playing; Stop ends the emission.
    scaled->m_rate = 60;
    scaled->Play();
    // A rate of 60 is one particle per frame, about ten here, and none lives long enough to die.
    // The bound of 3 is loose so that the exact start of emission does not matter.
    engine.RunFrames(10);
    EXPECT_TRUE(scaled->isPlaying());
    EXPECT_GT(scaled->particleCount(), 3);
    // Passing true also drops the living particles, so the count is 0 without waiting for them to
    // age.
    scaled->Stop(true);
    EXPECT_FALSE(scaled->isPlaying());
    EXPECT_EQ(scaled->particleCount(), 0);
}

TEST_F(SceneRenderParts, TrailRecordsTheObjectsPathWhileEmitting) {
    GameObject* g = GameObject::Create("Blade");
    auto* trail = g->AddComponent<TrailRenderer>();
    // Ten seconds is far longer than the test runs, so no point expires and the count equals the
    // frames recorded while emitting.
    trail->SetTime(10);
    trail->SetStartWidth(1);
    trail->SetEndWidth(1);
    trail->m_startColor = trail->m_endColor = Color::blue();
    for (int i = 0; i < 5; ++i) {
        g->transform()->SetPosition({-2.0f + i, 0, 0});
        engine.Frame();
    }
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_EQ(AtWorld(-1.5f, 0), kBlue);
    // The path ends at x = 2. If emission went on, the move to 4 would add a sixth point and paint
    // x = 3.5 blue.
    trail->SetEmitting(false);
    g->transform()->SetPosition({4, 0, 0});
    engine.Frame();
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_EQ(AtWorld(3.5f, 0), kBlack);
}

TEST_F(SceneRenderParts, TemplatesDescribeRenderersByName) {
    // The template's light is white, so the lit sprite keeps its pure red. The template's camera
    // has cullingMask 0 and sees no layer, which leaves the sprite to the fixture's camera.
    auto t = Template::Parse("Prefabs/Test/marker", R"({
        "name": "Marker", "position": [1, 1], "scale": 20,
        "components": [
            {"type": "SpriteRenderer", "sprite": "Images/sysImages/white", "color": "#FF0000",
             "sortingLayerName": "Foreground", "sortingOrder": 4, "lit": true},
            {"type": "Light", "color": [1, 1, 1, 1]}
        ],
        "children": [
            {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 3, "depth": 5,
                                             "cullingMask": 0, "clearFlags": 4}]}
        ]})");
    GameObject* g = Instantiate(*t, nullptr);
    auto* s = g->GetComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->sprite(), nullptr);
    EXPECT_EQ(s->sprite()->name, "white");
    EXPECT_EQ(s->sortingLayerName(), "Foreground");
    EXPECT_EQ(s->sortingOrder(), 4);
    EXPECT_TRUE(s->lit());
    auto* c = g->GetComponentInChildren<CameraComponent>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->orthographicSize(), 3);
    EXPECT_EQ(c->cullingMask(), 0);
    engine.Frame();
    // The 8-pixel sprite at 100 pixels per unit, scaled 20 times, covers 1.6 units.
    EXPECT_EQ(AtWorld(1, 1), kRed);
}

}  // namespace
