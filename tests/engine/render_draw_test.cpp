// Offscreen drawing checked pixel by pixel.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

#include "engine/platform/display.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// A 32x32 offscreen screen with a pixel camera: world units are pixels, origin bottom-left.
struct Screen : ::testing::Test {
    OffscreenDisplay display{32, 32};
    Renderer& r = display.renderer();
    void SetUp() override { r.BeginFrame(RColor::Black()); }
    RGBA8 At(int x, int y) {
        r.Flush();
        return display.ReadPixel(x, y);
    }
    static DrawParams Col(RColor c, int layer = 0, int order = 0) {
        DrawParams p;
        p.color = c;
        p.sortingLayer = layer;
        p.orderInLayer = order;
        return p;
    }
};

constexpr RGBA8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

std::unique_ptr<Texture> TwoColour(RGBA8 left, RGBA8 right) {
    auto t = std::make_unique<Texture>(2, 1);
    t->SetPixel32(0, 0, left);
    t->SetPixel32(1, 0, right);
    t->Upload();
    t->setFilterMode(FilterMode::Point);
    return t;
}

}  // namespace

TEST_F(Screen, RectCoversItsPixelsOnly) {
    r.DrawRect({8, 4, 8, 8}, Col(RColor(1, 0, 0)));
    EXPECT_EQ(At(8, 4), kRed);
    EXPECT_EQ(At(15, 11), kRed);
    EXPECT_EQ(At(7, 4), kBlack);
    EXPECT_EQ(At(16, 4), kBlack);
    EXPECT_EQ(At(8, 12), kBlack);
    EXPECT_EQ(At(8, 3), kBlack);
}

TEST_F(Screen, SpritePivotPixelsPerUnitAndFlip) {
    auto tex = TwoColour(kRed, kBlue);
    // 2x1 texture pixels at 0.125 px/unit -> 16x8 world units, pivot at the centre.
    Sprite s = Sprite::Create(tex.get(), {0, 0, 2, 1}, {0.5f, 0.5f}, 0.125f);
    DrawParams p;
    p.transform = RMat::Translate(16, 16);
    r.DrawSprite(s, p);
    EXPECT_EQ(At(9, 13), kRed);    // left half
    EXPECT_EQ(At(22, 18), kBlue);  // right half
    EXPECT_EQ(At(16, 21), kBlack); // above the sprite
    r.BeginFrame(RColor::Black());
    r.DrawSprite(s, p, /*flipX=*/true);
    EXPECT_EQ(At(9, 13), kBlue);
    EXPECT_EQ(At(22, 18), kRed);
}

TEST_F(Screen, RotationAndScaleOfSprite) {
    auto tex = TwoColour(kRed, kBlue);
    Sprite s = Sprite::Create(tex.get(), {0, 0, 2, 1}, {0.5f, 0.5f}, 0.25f);  // 8x4 units
    DrawParams p;
    p.transform = RMat::TRS({16, 16}, 90.0f, {2, 2});  // 16x8 turned upright: red below, blue above
    r.DrawSprite(s, p);
    EXPECT_EQ(At(16, 10), kRed);
    EXPECT_EQ(At(16, 22), kBlue);
    EXPECT_EQ(At(10, 16), kBlack);
}

TEST_F(Screen, SortByLayerThenOrderThenSubmission) {
    struct Case {
        int layerA, orderA, layerB, orderB;
        RGBA8 expect;  // A is red and submitted first, B green second
    } cases[] = {
        {0, 0, 0, 0, kGreen},   // equal keys: later submission on top
        {1, 0, 0, 0, kRed},     // higher layer wins over submission order
        {0, 5, 0, 1, kRed},     // higher order in layer wins
        {0, 5, 1, -3, kGreen},  // layer before order
        {-2, 0, -3, 9, kRed},
    };
    for (const Case& c : cases) {
        r.BeginFrame(RColor::Black());
        r.DrawRect({0, 0, 20, 20}, Col(RColor(1, 0, 0), c.layerA, c.orderA));
        r.DrawRect({10, 10, 20, 20}, Col(RColor(0, 1, 0), c.layerB, c.orderB));
        EXPECT_EQ(At(15, 15), c.expect) << c.layerA << "/" << c.orderA << " vs " << c.layerB << "/" << c.orderB;
        EXPECT_EQ(At(5, 5), kRed);
        EXPECT_EQ(At(25, 25), kGreen);
    }
}

TEST_F(Screen, StableSortKeepsSubmissionOrderAmongManyEqualKeys) {
    // Interleave layers so the sort has to move things, then check the top colour per layer.
    for (int i = 0; i < 10; ++i) {
        r.DrawRect({0, 0, 32, 32}, Col(i % 2 ? RColor(0, 1, 0) : RColor(1, 0, 0), i % 2));
        r.DrawRect({0, 0, 16, 32}, Col(RColor(0, 0, 1), i % 2 ? 1 : 0));
    }
    r.DrawRect({0, 0, 32, 32}, Col(RColor(1, 0, 0), 0));  // last of layer 0, but layer 1 is above
    EXPECT_EQ(At(4, 4), kBlue);
    EXPECT_EQ(At(24, 4), kGreen);
}

TEST_F(Screen, ClipRectsIntersectAndPop) {
    r.PushClipRect({0, 0, 16, 32});
    r.PushClipRect({8, 0, 24, 16});
    r.DrawRect({0, 0, 32, 32}, Col(RColor(1, 0, 0)));  // only x 8..15, y 0..15
    r.PopClipRect();
    r.DrawRect({0, 24, 32, 8}, Col(RColor(0, 1, 0)));   // only x 0..15
    r.PopClipRect();
    r.DrawRect({0, 20, 32, 2}, Col(RColor(0, 0, 1)));   // no clip
    EXPECT_EQ(At(8, 0), kRed);
    EXPECT_EQ(At(15, 15), kRed);
    EXPECT_EQ(At(7, 8), kBlack);
    EXPECT_EQ(At(16, 8), kBlack);
    EXPECT_EQ(At(10, 16), kBlack);
    EXPECT_EQ(At(15, 28), kGreen);
    EXPECT_EQ(At(16, 28), kBlack);
    EXPECT_EQ(At(31, 20), kBlue);
}

TEST_F(Screen, EmptyClipDrawsNothing) {
    r.PushClipRect({40, 40, 5, 5});
    r.DrawRect({0, 0, 32, 32}, Col(RColor(1, 0, 0)));
    r.PopClipRect();
    EXPECT_EQ(At(16, 16), kBlack);
}

TEST_F(Screen, GroupOpacityMultipliesAndRestores) {
    r.BeginFrame(RColor(0, 0, 0, 1));
    r.PushOpacity(0.5f);
    r.PushOpacity(0.5f);
    r.DrawRect({0, 0, 8, 8}, Col(RColor(1, 1, 1)));  // 25% white
    r.PopOpacity();
    r.DrawRect({8, 0, 8, 8}, Col(RColor(1, 1, 1)));  // 50% white
    r.PopOpacity();
    r.DrawRect({16, 0, 8, 8}, Col(RColor(1, 1, 1)));
    EXPECT_NEAR(At(2, 2).r, 64, 3);
    EXPECT_NEAR(At(10, 2).r, 128, 3);
    EXPECT_EQ(At(18, 2).r, 255);
}

TEST_F(Screen, GlobalLightTintsOnlyLitDraws) {
    r.SetGlobalLight(RColor(0.5f, 0.25f, 1.0f));
    DrawParams lit = Col(RColor(1, 1, 1));
    lit.lit = true;
    r.DrawRect({0, 0, 8, 8}, lit);
    r.DrawRect({8, 0, 8, 8}, Col(RColor(1, 1, 1)));
    RGBA8 a = At(2, 2);
    EXPECT_NEAR(a.r, 128, 2);
    EXPECT_NEAR(a.g, 64, 2);
    EXPECT_EQ(a.b, 255);
    EXPECT_EQ(At(10, 2), (RGBA8{255, 255, 255, 255}));
}

TEST_F(Screen, WritableTextureShowsChangesOnlyAfterUpload) {
    Texture tex(4, 4);
    tex.setFilterMode(FilterMode::Point);
    tex.Fill(RColor(1, 0, 0));
    tex.Upload();
    Sprite s = Sprite::Create(&tex, {0, 0, 4, 4}, {0, 0}, 0.25f);  // 16x16 units at the origin
    r.DrawSprite(s, {});
    EXPECT_EQ(At(1, 1), kRed);
    tex.SetPixel(0, 0, RColor(0, 0, 1));  // bottom-left texel
    EXPECT_EQ(tex.GetPixel32(0, 0), kBlue);
    r.BeginFrame(RColor::Black());
    r.DrawSprite(s, {});
    EXPECT_EQ(At(1, 1), kRed) << "not uploaded yet";
    tex.Upload();
    r.BeginFrame(RColor::Black());
    r.DrawSprite(s, {});
    EXPECT_EQ(At(1, 1), kBlue);
    EXPECT_EQ(At(1, 14), kRed);
    EXPECT_EQ(tex.GetPixel32(9, 9), (RGBA8{})) << "outside reads transparent";
}

TEST_F(Screen, MeshWithVertexColoursAndRepeatingTexture) {
    auto tex = TwoColour(kRed, kBlue);
    tex->setWrapMode(WrapMode::Repeat);
    Mesh m;
    m.vertices = {{0, 0}, {32, 0}, {32, 8}, {0, 8}};
    m.uv = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};  // texture twice across
    m.triangles = {0, 1, 2, 0, 2, 3};
    r.DrawMesh(m, tex.get(), {});
    EXPECT_EQ(At(3, 4), kRed);
    EXPECT_EQ(At(12, 4), kBlue);
    EXPECT_EQ(At(19, 4), kRed);
    EXPECT_EQ(At(28, 4), kBlue);

    Mesh tri;
    tri.vertices = {{0, 10}, {30, 10}, {0, 30}};
    tri.colors = {RColor(0, 1, 0), RColor(0, 1, 0), RColor(0, 1, 0)};
    tri.triangles = {0, 1, 2, 0, 1, 99};  // the bad triangle is dropped
    r.DrawMesh(tri, nullptr, {});
    EXPECT_EQ(At(4, 14), kGreen);
    EXPECT_EQ(At(28, 28), kBlack);
}

TEST_F(Screen, CameraMapsWorldUnitsToPixels) {
    Camera cam(32, 32, 2.0f);  // 4x4 world units visible, 8 px per unit
    cam.setPosition({10, 10});
    r.SetCamera(cam);
    r.DrawRect({10, 10, 1, 1}, Col(RColor(1, 0, 0)));  // pixels 16..23
    EXPECT_EQ(At(16, 16), kRed);
    EXPECT_EQ(At(23, 23), kRed);
    EXPECT_EQ(At(15, 16), kBlack);
    EXPECT_EQ(At(24, 24), kBlack);
}

TEST_F(Screen, RenderTargetAndFullScreenPass) {
    auto rt = Texture::CreateRenderTarget(8, 8);
    r.SetTarget(rt.get());
    r.Clear(RColor(0, 1, 0));
    r.SetTarget(nullptr);
    r.ReadTexture(*rt);
    EXPECT_EQ(rt->GetPixel32(3, 3), kGreen);

    // A pass that keeps only the red channel of the frame, driven by its material.
    PostPass pass;
    pass.material.shader = "test/tint";
    pass.material.SetColor("_Tint", RColor(1, 0, 0));
    int seen = 0;
    pass.draw = [&seen](Renderer& rr, Texture& src, const Material& m) {
        ++seen;
        rr.Blit(src, m.GetColor("_Tint"));
    };
    int id = r.AddPostPass(pass);
    r.BeginFrame(RColor::Black());
    r.DrawRect({0, 0, 16, 32}, Col(RColor(1, 1, 0)));
    r.DrawTexture(rt.get(), {16, 0, 16, 32}, {0, 0, 1, 1}, {});
    r.EndFrame();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(display.ReadPixel(4, 4), kRed);
    EXPECT_EQ(display.ReadPixel(20, 4), kBlack);

    r.RemovePostPass(id);
    r.BeginFrame(RColor::Black());
    r.DrawRect({0, 0, 16, 32}, Col(RColor(1, 1, 0)));
    r.EndFrame();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(display.ReadPixel(4, 4), (RGBA8{255, 255, 0, 255}));
}

TEST_F(Screen, SavePngRoundTrip) {
    r.DrawRect({0, 0, 16, 32}, Col(RColor(0, 0, 1)));
    r.EndFrame();
    auto path = std::filesystem::temp_directory_path() / "blockrun_render_test.png";
    ASSERT_TRUE(display.SavePNG(path.string()));
    auto tex = Texture::Load(path.string());
    EXPECT_EQ(tex->width(), 32);
    EXPECT_EQ(tex->GetPixel32(2, 2), kBlue);
    EXPECT_EQ(tex->GetPixel32(20, 2), kBlack);
    std::filesystem::remove(path);
    EXPECT_THROW(Texture::Load("/nonexistent/none.png"), std::runtime_error);
    EXPECT_FALSE(display.SavePNG("/nonexistent/dir/x.png"));
}

TEST_F(Screen, SharedEdgesBlendOnceAndBlendModesFollowSdl) {
    // A half-transparent quad made of two triangles, rotated so the shared edge
    // runs diagonally through pixel centres: every covered pixel gets one blend.
    Mesh m;
    m.vertices = {{4, 4}, {28, 4}, {28, 28}, {4, 28}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    DrawParams half = Col(RColor(1, 1, 1, 0.5f));
    half.transform = RMat::Translate(16, 16) * RMat::Rotate(30) * RMat::Translate(-16, -16);
    r.DrawMesh(m, nullptr, half);
    int covered = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            RGBA8 p = At(x, y);
            if (p.r == 0) continue;
            ++covered;
            EXPECT_NEAR(p.r, 128, 2) << x << "," << y;
        }
    EXPECT_NEAR(covered, 24 * 24, 40);

    // Additive adds, none replaces (alpha included).
    r.BeginFrame(RColor(0.25f, 0, 0, 1));
    DrawParams add = Col(RColor(0.5f, 0, 0, 1));
    add.blend = BlendMode::Additive;
    r.DrawRect({0, 0, 8, 8}, add);
    DrawParams none = Col(RColor(0, 1, 0, 0.5f));
    none.blend = BlendMode::None;
    r.DrawRect({8, 0, 8, 8}, none);
    EXPECT_NEAR(At(2, 2).r, 191, 2);
    EXPECT_EQ(At(10, 2), (RGBA8{0, 255, 0, 128}));
}

TEST_F(Screen, TintedAndRotatedTexturedDrawsKeepTheirTexels) {
    // A 4x4 texture with one colour per quadrant, drawn tinted and turned 45 degrees.
    Texture tex(4, 4);
    tex.setFilterMode(FilterMode::Point);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex.SetPixel32(x, y, x < 2 ? (y < 2 ? RGBA8{255, 0, 0, 255} : RGBA8{0, 255, 0, 255})
                                       : (y < 2 ? RGBA8{0, 0, 255, 255} : RGBA8{255, 255, 255, 255}));
    tex.Upload();
    Sprite s = Sprite::Create(&tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 0.25f);  // 16x16 units
    DrawParams p;
    p.color = RColor(0.5f, 1, 1);
    p.transform = RMat::TRS({16, 16}, 45, {1, 1});
    r.DrawSprite(s, p);
    // After a 45 degree turn the quadrants sit below, right, above and left of the centre.
    EXPECT_EQ(At(16, 9), (RGBA8{128, 0, 0, 255}));     // bottom-left texels (red)
    EXPECT_EQ(At(23, 16), (RGBA8{0, 0, 255, 255}));    // bottom-right (blue)
    EXPECT_EQ(At(16, 23), (RGBA8{128, 255, 255, 255}));  // top-right (white, tinted)
    EXPECT_EQ(At(9, 16), (RGBA8{0, 255, 0, 255}));     // top-left (green)
    EXPECT_EQ(At(2, 2), kBlack);
}
