// Camera conversions, skinning, triangulation, spline shapes, particles and trails.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/spline_shape.h"

using namespace engine;

namespace {

float TrianglesArea(const std::vector<RVec2>& pts, const std::vector<int>& tri) {
    float a = 0;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) a += SignedArea({pts[tri[i]], pts[tri[i + 1]], pts[tri[i + 2]]});
    return a;
}

bool AllCounterClockwise(const std::vector<RVec2>& pts, const std::vector<int>& tri) {
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        if (SignedArea({pts[tri[i]], pts[tri[i + 1]], pts[tri[i + 2]]}) <= 0) return false;
    return true;
}

}  // namespace

TEST(Camera, ConversionsRoundTripAndKnownPoints) {
    struct Case {
        float w, h, size;
        RVec2 pos;
        RRect vp;
    } cases[] = {
        {640, 1136, 5.0f, {0, 0}, {0, 0, 1, 1}},
        {640, 1386, 5.0625f, {3.5f, -2.0f}, {0, 0, 1, 1}},
        {320, 240, 2.0f, {-10, 4}, {0.25f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        Camera cam(c.w, c.h, c.size);
        cam.setPosition(c.pos);
        cam.setViewport(c.vp);
        // The camera position is the viewport centre; the top edge is size units above it.
        RVec2 centre = cam.WorldToScreen(c.pos);
        EXPECT_NEAR(centre.x, (c.vp.x + c.vp.w / 2) * c.w, 1e-3);
        EXPECT_NEAR(centre.y, (c.vp.y + c.vp.h / 2) * c.h, 1e-3);
        RVec2 top = cam.WorldToViewport({c.pos.x, c.pos.y + c.size});
        EXPECT_NEAR(top.y, 1.0f, 1e-5);
        EXPECT_NEAR(top.x, 0.5f, 1e-5);
        for (RVec2 w : {RVec2{0, 0}, RVec2{1.25f, -3.5f}, RVec2{-7, 9}}) {
            RVec2 back = cam.ScreenToWorld(cam.WorldToScreen(w));
            EXPECT_NEAR(back.x, w.x, 1e-3);
            EXPECT_NEAR(back.y, w.y, 1e-3);
            RVec2 v = cam.ViewportToWorld(cam.WorldToViewport(w));
            EXPECT_NEAR(v.x, w.x, 1e-4);
            EXPECT_NEAR(v.y, w.y, 1e-4);
        }
        // Pixel matrix agrees with screen space (y flipped).
        RVec2 w{1.5f, 2.5f};
        RVec2 px = cam.WorldToPixelMatrix().Apply(w);
        RVec2 sc = cam.WorldToScreen(w);
        EXPECT_NEAR(px.x, sc.x, 1e-3);
        EXPECT_NEAR(px.y, c.h - sc.y, 1e-3);
    }
    // Square pixels: horizontal extent follows the aspect ratio.
    Camera cam(640, 1280, 4.0f);
    EXPECT_NEAR(cam.halfWidth(), 2.0f, 1e-6);
    EXPECT_NEAR(cam.WorldToScreen({2.0f, 0}).x, 640.0f, 1e-3);
}

TEST(Skinning, VertexFollowsItsBonesByWeight) {
    Mesh m;
    m.vertices = {{1, 0}, {1, 0}, {1, 0}, {2, 2}};
    BoneWeight onlyA, onlyB, half, none;
    onlyA.boneIndex = {0, 0, 0, 0};
    onlyA.weight = {1, 0, 0, 0};
    onlyB.boneIndex = {1, 0, 0, 0};
    onlyB.weight = {1, 0, 0, 0};
    half.boneIndex = {0, 1, 0, 0};
    half.weight = {0.5f, 0.5f, 0, 0};
    m.boneWeights = {onlyA, onlyB, half, none};
    // Bone B sits at (1, 0) at bind time: its bind pose takes mesh space into its own.
    m.bindposes = {RMat::Identity(), RMat::Translate(-1, 0)};
    std::vector<RVec2> out;

    // Bones in bind position: nothing moves.
    SkinVertices(m, {RMat::Identity(), RMat::Translate(1, 0)}, out);
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].x, m.vertices[i].x, 1e-5);
        EXPECT_NEAR(out[i].y, m.vertices[i].y, 1e-5);
    }
    // Bone B moves up by 2 and turns 90 degrees about its own origin.
    SkinVertices(m, {RMat::Identity(), RMat::Translate(1, 2) * RMat::Rotate(90)}, out);
    EXPECT_NEAR(out[0].x, 1, 1e-5);  // bone A only
    EXPECT_NEAR(out[0].y, 0, 1e-5);
    EXPECT_NEAR(out[1].x, 1, 1e-5);  // on B's origin: moves with it
    EXPECT_NEAR(out[1].y, 2, 1e-5);
    EXPECT_NEAR(out[2].x, 1, 1e-5);  // halfway
    EXPECT_NEAR(out[2].y, 1, 1e-5);
    EXPECT_NEAR(out[3].x, 2, 1e-5);  // no weights: stays
    EXPECT_NEAR(out[3].y, 2, 1e-5);

    // Weights that don't sum to one are normalised; unknown bones are ignored.
    BoneWeight odd;
    odd.boneIndex = {1, 7, 0, 0};
    odd.weight = {2, 5, 0, 0};
    m.boneWeights = {odd, odd, odd, odd};
    SkinVertices(m, {RMat::Identity(), RMat::Translate(1, 3)}, out);
    EXPECT_NEAR(out[0].y, 3, 1e-5);
}

TEST(Skinning, DrawnMeshFollowsTheMovedBone) {
    // A quad whose right half hangs on bone 1; moving that bone up 10 pixels
    // lifts only the right side.
    Mesh m;
    m.vertices = {{4, 4}, {16, 4}, {28, 4}, {28, 12}, {16, 12}, {4, 12}};
    m.triangles = {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4};
    BoneWeight a, b;
    a.weight = {1, 0, 0, 0};
    b.boneIndex = {1, 0, 0, 0};
    b.weight = {1, 0, 0, 0};
    m.boneWeights = {a, a, b, b, a, a};
    m.bindposes = {RMat::Identity(), RMat::Identity()};
    OffscreenDisplay d(32, 32);
    d.renderer().BeginFrame(RColor::Black());
    DrawParams p;
    p.color = RColor(0, 1, 0);
    d.renderer().DrawSkinnedMesh(m, {RMat::Identity(), RMat::Translate(0, 10)}, nullptr, p);
    d.renderer().EndFrame();
    EXPECT_EQ(d.ReadPixel(6, 8).g, 255);    // left half in place
    EXPECT_EQ(d.ReadPixel(6, 18).g, 0);
    EXPECT_EQ(d.ReadPixel(27, 18).g, 255);  // right edge lifted
    EXPECT_EQ(d.ReadPixel(27, 6).g, 0);
}

TEST(Mesh, ValidateRejectsMismatchedArrays) {
    Mesh m;
    m.vertices = {{0, 0}, {1, 0}, {0, 1}};
    m.triangles = {0, 1, 2};
    EXPECT_NO_THROW(m.Validate());
    m.uv = {{0, 0}};
    EXPECT_THROW(m.Validate(), std::invalid_argument);
    m.uv.clear();
    m.triangles = {0, 1, 3};
    EXPECT_THROW(m.Validate(), std::invalid_argument);
}

TEST(Triangulate, CoversSimplePolygonsOfEitherWinding) {
    struct Case {
        const char* name;
        std::vector<RVec2> pts;
        float area;
    } cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11},
        {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 6},
        {"with collinear and duplicate points", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 4},
        {"staircase wall", {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {0, 4}}, 10},
    };
    for (auto& c : cases) {
        for (int flip = 0; flip < 2; ++flip) {
            std::vector<RVec2> pts = c.pts;
            if (flip) std::reverse(pts.begin(), pts.end());
            std::vector<int> tri = Triangulate(pts);
            SCOPED_TRACE(std::string(c.name) + (flip ? " clockwise" : ""));
            EXPECT_EQ(tri.size() % 3, 0u);
            EXPECT_NEAR(TrianglesArea(pts, tri), c.area, 1e-4);
            EXPECT_TRUE(AllCounterClockwise(pts, tri));
        }
    }
}

TEST(Triangulate, DegenerateInputsGiveNothingAndNeverHang) {
    EXPECT_TRUE(Triangulate({}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(Triangulate({{1, 1}, {1, 1}, {1, 1}, {1, 1}}).empty());
    // A bow tie is not simple: we only ask for termination and sane indices.
    std::vector<RVec2> bow{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    for (int i : Triangulate(bow)) EXPECT_TRUE(i >= 0 && i < 4);
}

TEST(SplineShape, ClosedShapeFillsAndStrokesOpenShapeOnlyStrokes) {
    SplineShape wall;
    for (RVec2 p : {RVec2{0, 0}, RVec2{3, 0}, RVec2{3, 1}, RVec2{1, 1}, RVec2{1, 3}, RVec2{0, 3}}) wall.AddPoint(p);
    wall.setStrokeWidth(0.2f);
    wall.Refresh();
    EXPECT_NEAR(TrianglesArea(wall.points(), wall.fillTriangles()), 5, 1e-4);
    // The outline runs outside the points by half the stroke width.
    ASSERT_EQ(wall.strokeOutline().size(), 6u);
    EXPECT_NEAR(wall.strokeOutline()[0].x, -0.1f, 1e-4);
    EXPECT_NEAR(wall.strokeOutline()[0].y, -0.1f, 1e-4);
    EXPECT_NEAR(SignedArea(wall.strokeOutline()), 5 + 0.1f * (3 + 1 + 2 + 2 + 1 + 3) + 0.01f * (4 + 2) - 0.02f, 0.05f);

    SplineShape floor;
    floor.setClosed(false);
    floor.AddPoint({-0.5f, 0});
    floor.AddPoint({0.5f, 0});
    floor.setStrokeWidth(0.5f);
    floor.Refresh();
    EXPECT_TRUE(floor.fillTriangles().empty());
    ASSERT_EQ(floor.strokeOutline().size(), 4u);
    EXPECT_NEAR(std::fabs(SignedArea(floor.strokeOutline())), 0.5f, 1e-4);
    EXPECT_EQ(floor.strokeMesh().triangles.size(), 6u);

    // Editing marks the shape for a rebuild.
    EXPECT_FALSE(floor.needsRefresh());
    floor.InsertPoint(1, {0, 1});
    EXPECT_TRUE(floor.needsRefresh());
    EXPECT_THROW(floor.InsertPoint(9, {0, 0}), std::out_of_range);
}

TEST(SplineShape, DrawsFillAndStrokeColours) {
    OffscreenDisplay d(32, 32);
    Renderer& r = d.renderer();
    r.BeginFrame(RColor::Black());
    SplineShape s;
    for (RVec2 p : {RVec2{4, 4}, RVec2{28, 4}, RVec2{28, 28}, RVec2{4, 28}}) s.AddPoint(p);
    s.setStrokeWidth(4);
    s.fillColor = RColor(0, 1, 0);
    s.strokeColor = RColor(1, 0, 0);
    s.Draw(r, {});
    r.EndFrame();
    EXPECT_EQ(d.ReadPixel(16, 16), (RGBA8{0, 255, 0, 255}));
    EXPECT_EQ(d.ReadPixel(16, 3), (RGBA8{255, 0, 0, 255}));  // stroke outside the edge
    EXPECT_EQ(d.ReadPixel(16, 5), (RGBA8{255, 0, 0, 255}));  // and inside, drawn over the fill
    EXPECT_EQ(d.ReadPixel(1, 1), (RGBA8{0, 0, 0, 255}));
}

TEST(Particles, RateLifetimeGravityAndColourOverLife) {
    ParticleSettings s;
    s.rate = 100;
    s.lifetime = 0.5f;
    s.speedMin = s.speedMax = 0;
    s.gravity = {0, -10};
    s.colorStart = RColor(1, 1, 1, 1);
    s.colorEnd = RColor(1, 1, 1, 0);
    ParticleEmitter e(s, 7);
    e.Play();
    for (int i = 0; i < 10; ++i) e.Update(0.01f);
    EXPECT_EQ(e.particles().size(), 10u);
    // The first particle has fallen under gravity and faded a little.
    const Particle& first = e.particles().front();
    EXPECT_LT(first.position.y, 0);
    EXPECT_LT(e.ColorAt(first).a, 1.0f);
    // Steady state: rate x lifetime particles alive.
    for (int i = 0; i < 100; ++i) e.Update(0.01f);
    EXPECT_NEAR(static_cast<float>(e.particles().size()), 50, 2);
    e.Stop();
    e.Update(0.6f);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isAlive());

    // A burst respects the cap; a one-shot emitter stops after its duration.
    s.maxParticles = 5;
    s.loop = false;
    s.duration = 0.05f;
    ParticleEmitter b(s);
    b.Emit(20);
    EXPECT_EQ(b.particles().size(), 5u);
    ParticleEmitter once(ParticleSettings{.rate = 100, .lifetime = 10, .loop = false, .duration = 0.05f});
    once.Play();
    for (int i = 0; i < 20; ++i) once.Update(0.01f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.particles().size(), 5u);
}

TEST(Trail, PointsExpireAndTheBandIsDrawn) {
    Trail t;
    t.time = 0.5f;
    t.widthStart = t.widthEnd = 6;
    t.colorStart = t.colorEnd = RColor(0, 0, 1);
    t.minVertexDistance = 1;
    t.AddPoint({2, 16}, 0.0f);
    t.AddPoint({2.5f, 16}, 0.05f);  // too close: moves the head
    EXPECT_EQ(t.points().size(), 2u);
    t.AddPoint({30, 16}, 0.1f);
    EXPECT_EQ(t.points().size(), 3u);
    t.Update(0.3f);
    EXPECT_EQ(t.points().size(), 3u);

    OffscreenDisplay d(32, 32);
    d.renderer().BeginFrame(RColor::Black());
    t.Draw(d.renderer(), {});
    d.renderer().EndFrame();
    EXPECT_EQ(d.ReadPixel(16, 16), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(d.ReadPixel(16, 24), (RGBA8{0, 0, 0, 255}));

    t.Update(0.58f);  // the first two are older than 0.5 s
    EXPECT_EQ(t.points().size(), 1u);
}
