// Layered, tinted pictures built on the CPU; the overlay flash; texture
// arrays; the avatar draw routine's rebuilds; meshes from files and releasing
// one loaded asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/layer_composite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_array.h"
#include "engine/resources/loaded_assets.h"
#include "engine/resources/mesh_loader.h"
#include "engine/resources/resource_store.h"
#include "engine/scene_render/avatar_shader.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/skinned_mesh_renderer.h"

using namespace engine;

namespace {

// Entry order matters: the red, green, blue and alpha channels of a colour map weight entries 0,
// 1, 2 and 3. Entry 0 has red 1.0, so its effect shows only in green and blue.
const TintSet kTints{RColor(1.0f, 0.2f, 0.4f), RColor(0.9f, 0.6f, 0.5f), RColor(0.3f, 0.1f, 0.0f),
                     RColor(0.0f, 0.5f, 0.7f)};

// Fills the CPU pixels only. Callers often pass the result as a temporary, which works because
// CopyFrom takes the pixels over into the array's slice.
std::unique_ptr<Texture> Solid(int w, int h, RGBA8 c) {
    auto t = std::make_unique<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
    return t;
}

// Adding 0.5 before the truncating cast rounds to nearest for the non-negative values used here:
// 180 at tint 0.2 gives 36.5, cut to 36.
int Mul(int picture, float tint) { return static_cast<int>(picture * tint + 0.5f); }

}  // namespace

// A texel fully weighted to one tint is the picture times that tint; weight 0
// keeps the picture; half weight sits half way.
TEST(LayerComposite, TintedTexelIsPictureTimesTintThroughTheColourMap) {
    const RGBA8 pic{200, 180, 160, 255};
    struct Case {
        RGBA8 map;
        int tint;  // -1: untinted
    };
    // Each map puts full weight in one channel, so a swapped channel or tint index shows up as a
    // wrong colour. The last map has no weight at all.
    for (Case c : {Case{{255, 0, 0, 0}, 0}, Case{{0, 255, 0, 0}, 1}, Case{{0, 0, 255, 0}, 2}, Case{{0, 0, 0, 255}, 3},
                   Case{{0, 0, 0, 0}, -1}}) {
        RGBA8 out = TintTexel(pic, c.map, kTints);
        RColor t = c.tint < 0 ? RColor::White() : kTints[static_cast<size_t>(c.tint)];
        EXPECT_NEAR(out.r, Mul(pic.r, t.r), 1) << c.tint;
        EXPECT_NEAR(out.g, Mul(pic.g, t.g), 1) << c.tint;
        EXPECT_NEAR(out.b, Mul(pic.b, t.b), 1) << c.tint;
        // The map's alpha is a fourth tint weight, not an opacity: four of these maps have alpha 0
        // and the result must still be opaque.
        EXPECT_EQ(out.a, 255);
    }
    RGBA8 half = TintTexel(pic, {128, 0, 0, 0}, kTints);
    // Checked in green because tint 0 leaves red unchanged. The factor is 1 + 0.502 * (0.2 - 1),
    // about 0.598, so 180 becomes about 108.
    EXPECT_NEAR(half.g, Mul(pic.g, 1.0f + (128 / 255.0f) * (kTints[0].g - 1.0f)), 1);
}

TEST(LayerComposite, LayersAreLaidInOrderWithAlphaAndTintedPerSlice) {
    // Slices that are not filled stay all zero. In maps that means no tint, so slices 0 and 2 keep
    // their own colours below.
    TextureArray pics(4, 2, 3), maps(4, 2, 3);
    // Slice 0: opaque grey everywhere. Slice 1: white, opaque on the left column only.
    // Slice 2: half-transparent blue on the top row.
    auto grey = Solid(4, 2, {100, 100, 100, 255});
    // Only column 0 is written; the other texels must start transparent for the grey to show
    // through at x 3.
    auto white = std::make_unique<Texture>(4, 2);
    white->SetPixel32(0, 0, {255, 255, 255, 255});
    white->SetPixel32(0, 1, {255, 255, 255, 255});
    auto blue = std::make_unique<Texture>(4, 2);
    // Row 1 is the top row, since y counts upwards from the bottom.
    for (int x = 0; x < 4; ++x) blue->SetPixel32(x, 1, {0, 0, 255, 128});
    ASSERT_TRUE(pics.CopyFrom(0, *grey));
    ASSERT_TRUE(pics.CopyFrom(1, *white));
    ASSERT_TRUE(pics.CopyFrom(2, *blue));
    // Slice 1 is hair-coloured.
    ASSERT_TRUE(maps.CopyFrom(1, *Solid(4, 2, {255, 0, 0, 0})));

    Texture out(4, 2);
    ASSERT_TRUE(CompositeTintedLayers(pics, &maps, {0, 1, 2}, kTints, out));
    EXPECT_EQ(out.GetPixel32(3, 0), (RGBA8{100, 100, 100, 255}));             // grey alone
    // Slice 2 is empty on row 0, so white is the last layer here: 255 * 0.2 = 51 and 255 * 0.4 =
    // 102.
    EXPECT_EQ(out.GetPixel32(0, 0), (RGBA8{255, 51, 102, 255}));              // white x hair tint
    // Alpha 128 is a weight of about 0.502: red is 100 * 0.498, about 50, and blue is 50 + 128,
    // about 178. The opaque grey underneath keeps the result's alpha at 255.
    RGBA8 top = out.GetPixel32(3, 1);                                         // blue half over grey
    EXPECT_NEAR(top.r, 50, 1);
    EXPECT_NEAR(top.b, 178, 1);
    EXPECT_EQ(top.a, 255);
    // Another order puts grey over everything.
    ASSERT_TRUE(CompositeTintedLayers(pics, &maps, {1, 2, 0}, kTints, out));
    EXPECT_EQ(out.GetPixel32(0, 0), (RGBA8{100, 100, 100, 255}));
    // A wrong-sized target is refused.
    Texture wrong(3, 3);
    EXPECT_FALSE(CompositeTintedLayers(pics, &maps, {0}, kTints, wrong));
}

TEST(LayerComposite, TextureArrayRefusesOtherSizesAndVersionsAreUnique) {
    TextureArray a(4, 4, 2);
    EXPECT_FALSE(a.CopyFrom(0, *Solid(4, 3, {1, 2, 3, 4})));
    // Index 2 is one past the last slice of a two-slice array; the copy reports false instead of
    // writing.
    EXPECT_FALSE(a.CopyFrom(2, *Solid(4, 4, {1, 2, 3, 4})));
    EXPECT_EQ(a.GetPixel32(0, 0, 0), RGBA8{});
    EXPECT_TRUE(a.CopyFrom(1, *Solid(4, 4, {1, 2, 3, 4})));
    EXPECT_EQ(a.GetPixel32(1, 3, 3), (RGBA8{1, 2, 3, 4}));
    // The version stands for uploaded content: Upload must change it, which is how a user of the
    // array can notice new pixels without comparing them.
    unsigned v = a.version();
    a.Upload();
    EXPECT_NE(a.version(), v);
    TextureArray b(4, 4, 2);
    // Versions differ between arrays as well, so a cache that compares only the number still
    // notices when one array is swapped for another.
    EXPECT_NE(b.version(), a.version());
}

TEST(LayerComposite, OverlayBlendsTowardTheColourAndKeepsAlpha) {
    auto src = Solid(2, 2, {100, 50, 0, 200});
    Texture out(2, 2);
    ASSERT_TRUE(BlendOverlay(*src, RColor(1, 1, 1), 0.5f, out));
    // Half way to white: 100 gives 177.5, 50 gives 152.5 and 0 gives 127.5, each rounded up. Alpha
    // 200 comes from the source, not from the overlay.
    EXPECT_EQ(out.GetPixel32(1, 1), (RGBA8{178, 153, 128, 200}));
    ASSERT_TRUE(BlendOverlay(*src, RColor(1, 0, 0), 0.0f, out));
    EXPECT_EQ(out.GetPixel32(0, 0), (RGBA8{100, 50, 0, 200}));
    ASSERT_TRUE(BlendOverlay(*src, RColor(1, 0, 0), 7.0f, out));  // clamped
    EXPECT_EQ(out.GetPixel32(0, 0), (RGBA8{255, 0, 0, 200}));
}

// The avatar routine rebuilds the layered picture only when an array or a tint
// changes, and blends the overlay only while its strength is above 0.
TEST(AvatarShaderRoutine, RebuildsOnlyOnChangeAndTheBlinkReturnsToThePlainPicture) {
    TextureArray pics(2, 2, 5), maps(2, 2, 5);
    pics.CopyFrom(0, *Solid(2, 2, {200, 200, 200, 255}));
    maps.CopyFrom(0, *Solid(2, 2, {255, 0, 0, 0}));
    Material m = AvatarShader::CreateMaterial();
    // The material refers to the array rather than copying it: the later edit of pics is seen
    // without setting it again, so both arrays must outlive the Resolve calls.
    m.SetTextureArray(AvatarShader::AvatarTexs, &pics);
    m.SetTextureArray(AvatarShader::ColorMaps, &maps);
    m.SetColor(AvatarShader::ColorHair, RColor(0.5f, 1.0f, 0.25f));
    AvatarShader shader;
    // This pointer is compared again at the end, after two more rebuilds, so the routine has to
    // reuse one output texture for its composites.
    Texture* plain = shader.Resolve(m);
    ASSERT_NE(plain, nullptr);
    // The map gives full weight to the hair tint, so 200 becomes 200 * 0.5, 200 * 1 and 200 *
    // 0.25.
    EXPECT_EQ(plain->GetPixel32(0, 0), (RGBA8{100, 200, 50, 255}));
    shader.Resolve(m);
    EXPECT_EQ(shader.compositeCount(), 1);

    m.SetColor(AvatarShader::ColorHair, RColor(1, 1, 1));
    EXPECT_EQ(shader.Resolve(m)->GetPixel32(0, 0), (RGBA8{200, 200, 200, 255}));
    EXPECT_EQ(shader.compositeCount(), 2);
    // Copying alone does not trigger a rebuild; the new pixels count only once Upload has changed
    // the version.
    pics.CopyFrom(0, *Solid(2, 2, {10, 20, 30, 255}));
    shader.Resolve(m);
    EXPECT_EQ(shader.compositeCount(), 2) << "not uploaded yet";
    pics.Upload();
    EXPECT_EQ(shader.Resolve(m)->GetPixel32(0, 0), (RGBA8{10, 20, 30, 255}));
    EXPECT_EQ(shader.compositeCount(), 3);

    // The damage blink: blend 0.5 towards red, then back to 0.
    m.SetColor(AvatarShader::Overlay, RColor(1, 0, 0));
    m.SetFloat(AvatarShader::Blend, 0.5f);
    // The flash goes into a texture of its own. Blending in place would spoil the plain picture
    // and force a new composite once the blink ends.
    Texture* flashed = shader.Resolve(m);
    EXPECT_NE(flashed, plain);
    // Half way from (10, 20, 30) to red: 10 + 0.5 * 245 = 132.5, rounded to 133, while green and
    // blue halve to 10 and 15.
    EXPECT_EQ(flashed->GetPixel32(0, 0), (RGBA8{133, 10, 15, 255}));
    shader.Resolve(m);
    EXPECT_EQ(shader.overlayCount(), 1);
    m.SetFloat(AvatarShader::Blend, 0.0f);
    EXPECT_EQ(shader.Resolve(m), plain);
    EXPECT_EQ(plain->GetPixel32(0, 0), (RGBA8{10, 20, 30, 255}));
    EXPECT_EQ(shader.compositeCount(), 3);

    // Without a picture array there is nothing to draw with.
    m.SetTextureArray(AvatarShader::AvatarTexs, nullptr);
    EXPECT_EQ(shader.Resolve(m), nullptr);
}

// Drawn through a skinned mesh renderer: the sampled screen colour is the
// picture times the tint, and the flash shows on screen and goes away.
TEST(AvatarShaderRoutine, SkinnedMeshDrawsTheTintedPictureAndTheFlash) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    OffscreenDisplay display{40, 40};
    Renderer& r = display.renderer();
    RenderSettings::Reset();
    RenderSystem::Install();
    // The callback captures locals by reference, so it may run only while this test's display and
    // renderer exist.
    engine.hooks().render.Add([&] {
        r.BeginFrame(RColor::Black());
        FrameRenderers::DrawAll(r);
        r.EndFrame();
    });
    GameObject* cg = GameObject::Create("Camera");
    cg->transform()->SetPosition({0, 0, -10});
    auto* cam = cg->AddComponent<CameraComponent>();
    cam->SetOrthographicSize(2);
    cam->SetBackgroundColor(Color::black());

    TextureArray pics(4, 4, 5), maps(4, 4, 5);
    pics.CopyFrom(0, *Solid(4, 4, {240, 200, 160, 255}));
    maps.CopyFrom(0, *Solid(4, 4, {0, 255, 0, 0}));  // light skin
    GameObject* g = GameObject::Create("Avatar");
    auto* skin = g->AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The triangles share the diagonal from vertex 1 to vertex 2 and have the same winding. The
    // quad is centred on the camera's axis, so the middle pixel of the 40 by 40 display lies
    // inside it.
    mesh->triangles = {0, 1, 2, 1, 3, 2};
    skin->SetSharedMesh(mesh);
    Material m = AvatarShader::CreateMaterial();
    m.SetTextureArray(AvatarShader::AvatarTexs, &pics);
    m.SetTextureArray(AvatarShader::ColorMaps, &maps);
    m.SetColor(AvatarShader::ColorSkinLight, RColor(0.5f, 0.75f, 1.0f));
    skin->SetMaterial(m);
    engine.Frame();
    // Expected is the picture times the light skin tint: 240 * 0.5 = 120, 200 * 0.75 = 150 and 160
    // * 1 = 160.
    RGBA8 c = display.ReadPixel(20, 20);
    EXPECT_NEAR(c.r, 120, 2);
    EXPECT_NEAR(c.g, 150, 2);
    EXPECT_NEAR(c.b, 160, 2);

    // Changed through the renderer's own material, so the next frame picks it up without another
    // SetMaterial.
    skin->material().SetColor(AvatarShader::Overlay, RColor(1, 1, 1));
    skin->material().SetFloat(AvatarShader::Blend, 0.5f);
    engine.Frame();
    // Half way to white from the tinted colour: 120 gives 187.5 and 160 gives 207.5.
    RGBA8 f = display.ReadPixel(20, 20);
    EXPECT_NEAR(f.r, 188, 2);
    EXPECT_NEAR(f.b, 208, 2);
    skin->material().SetFloat(AvatarShader::Blend, 0.0f);
    engine.Frame();
    EXPECT_EQ(display.ReadPixel(20, 20), c);
    engine.Reset();
    RenderSystem::Uninstall();
}

namespace {

struct MeshFiles : ::testing::Test {
    // One folder per process: ctest runs the cases of this fixture side by side.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("blockrun_mesh_test_" + std::to_string(::getpid()));
    // Must stay declared after root: members are initialised in declaration order, and this one
    // reads root.
    ResourceStore store{root.string()};
    void SetUp() override { std::filesystem::create_directories(root / "Meshes"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded straight away. The Meshes folder must exist already, which SetUp sees to.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "Meshes" / (name + ".json")) << text;
    }
};

}  // namespace

TEST_F(MeshFiles, LoadsFlatArraysAndKeepsOneCopyUntilReleased) {
    // Flat layouts: two numbers per vertex and uv, six per bind pose with the y offset last, and
    // eight per bone weight as four pairs of bone index and weight. The last vertex, 1,0.5,0,0.5,
    // is thus shared equally by bones 1 and 0.
    Write("quad", R"({"vertices": [0,0, 1,0, 0,1, 1,1], "uv": [0,0, 1,0, 0,1, 1,1], "triangles": [0,1,2, 1,3,2],
        "boneWeights": [0,1,0,0,0,0,0,0, 0,1,0,0,0,0,0,0, 1,1,0,0,0,0,0,0, 1,0.5,0,0.5,0,0,0,0],
        "bindposes": [1,0,0,1,0,0, 1,0,0,1,0,-1]})");
    auto m = LoadMesh("Meshes/quad", store);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_EQ(m->triangles.size(), 6u);
    EXPECT_EQ(m->boneWeights[3].boneIndex[0], 1);
    EXPECT_FLOAT_EQ(m->boneWeights[3].weight[1], 0.5f);
    EXPECT_FLOAT_EQ(m->bindposes[1].ty, -1.0f);
    EXPECT_EQ(LoadMesh("Meshes/quad", store), m) << "held by path";
    EXPECT_TRUE(LoadedAssets::Shared().IsLoaded(MeshAssetKey("Meshes/quad", store)));

    // Releasing drops only the store's reference and returns whether there was one; m still owns
    // the mesh.
    EXPECT_TRUE(ReleaseMesh("Meshes/quad", store));
    EXPECT_FALSE(LoadedAssets::Shared().IsLoaded(MeshAssetKey("Meshes/quad", store)));
    EXPECT_FALSE(ReleaseMesh("Meshes/quad", store)) << "released once only";
    // Because m is still alive, the new mesh cannot land at the same address, which makes the
    // pointer comparison below reliable.
    auto again = LoadMesh("Meshes/quad", store);
    EXPECT_NE(again, m) << "built afresh";
    EXPECT_EQ(m->vertexCount(), 4) << "a holder keeps its copy";
    // The shared store outlives this test, so the second copy is released too.
    ReleaseMesh("Meshes/quad", store);
    EXPECT_EQ(LoadMesh("Meshes/none", store), nullptr);
}

TEST_F(MeshFiles, MalformedFilesFailNamingThePath) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text breaks one rule. Index 3 is out of range because three vertices allow 0 to 2, one
    // uv pair does not match three vertices, and bone 2 does not exist with a single bind pose.
    for (Case c : {Case{"[1,2]", "not a JSON object"}, Case{R"({"vertices": []})", "no vertices"},
                   Case{R"({"vertices": [0,0,1]})", "multiple of 2"},
                   Case{R"({"vertices": [0,0,1,0,0,1], "triangles": [0,1,3]})", "out of range"},
                   Case{R"({"vertices": [0,0,1,0,0,1], "uv": [0,0]})", "uv count"},
                   Case{R"({"vertices": [0,0], "boneWeights": [2,1,0,0,0,0,0,0], "bindposes": [1,0,0,1,0,0]})",
                        "bone 2"},
                   Case{R"({"vertices": [0,"x"]})", "not a number"}}) {
        // Every case overwrites the same file, so the path expected in the message stays the same.
        Write("bad", c.text);
        try {
            LoadMesh("Meshes/bad", store);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const MeshLoadError& e) {
            EXPECT_NE(std::string(e.what()).find("Meshes/bad"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
        // If a bad file were accepted, its mesh would stay held under this path and the next case
        // would get it back instead of reading the new text.
        ReleaseMesh("Meshes/bad", store);
    }
}

TEST(LoadedAssetStore, ReleasingOneAssetLeavesTheOthers) {
    LoadedAssets assets;
    int builds = 0;
    // Counts real builds, which tells a load served from the store from one that ran the loader.
    auto make = [&](const std::string& p) {
        ++builds;
        return std::make_shared<std::string>(p);
    };
    auto a = assets.Load<std::string>("a", make);
    auto b = assets.Load<std::string>("b", make);
    EXPECT_EQ(assets.Load<std::string>("a", make), a);
    EXPECT_EQ(builds, 2);
    // The key is held as a string, so asking for it as an int gives null rather than a pointer of
    // the wrong type.
    EXPECT_EQ(assets.Find<int>("a"), nullptr) << "another type";
    EXPECT_TRUE(assets.Release("a"));
    EXPECT_FALSE(assets.IsLoaded("a"));
    EXPECT_TRUE(assets.IsLoaded("b"));
    // The old string is still held by a, so a different pointer proves a new build.
    EXPECT_NE(assets.Load<std::string>("a", make), a);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(*a, "a");
    // A loader that gives nothing leaves nothing behind.
    EXPECT_EQ(assets.Load<std::string>("c", [](const std::string&) { return std::shared_ptr<std::string>(); }), nullptr);
    EXPECT_FALSE(assets.IsLoaded("c"));
}
