// Procedural plants: the rewriting rules, the bone tree read from the instruction string, the
// skinned mesh over it, seeding, and plants whose rules or tips leave something out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "shell/xo_random.h"
#include "stage/plant.h"

using namespace engine;
using NT = PlantNode::NodeType;

namespace {

// Builds a config with one stem picture and two leaf pictures. Only the F rules are taken here; a
// test that needs G rules sets ruleGs on the result. The leaf scale is 1 instead of the config's
// default of 5.
std::shared_ptr<PlantConfig> Config(const std::string& initiator, std::vector<PlantConfig::Rule> fs, int generations = 1) {
    auto c = std::make_shared<PlantConfig>();
    c->imgNodes = {"Images/itemIcons/wood"};
    c->imgLeaves = {"Images/itemIcons/herb", "Images/itemIcons/feather"};
    c->initiator = initiator;
    c->ruleFs = std::move(fs);
    c->generations = generations;
    c->leafScale = 1;
    return c;
}

PlantConfig::Rule R(float rate, const std::string& rule) {
    PlantConfig::Rule r;
    r.rate = rate;
    r.rule = rule;
    return r;
}

// Seeds the shared random generator alike before each test, so that draws from it do not depend on
// which tests ran earlier, and resets the engine afterwards, which is why tests may leave their
// plants standing.
struct Plants : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    void SetUp() override { XORandom::s_Rand().Srand(77u); }
    void TearDown() override { engine.Reset(); }

    // Makes a plant and runs one frame, in which it grows. The renderer, seed and config must be
    // in place before that frame, since growth reads them. With zero generations the returned
    // plant has neither bones nor mesh.
    Plant* Grow(std::shared_ptr<PlantConfig> config, int seed = 5, Vector3 at = {0, 0, 0}) {
        GameObject* g = GameObject::Create("plant");
        g->transform()->SetPosition(at);
        auto* renderer = g->AddComponent<SkinnedMeshRenderer>();
        auto* plant = g->AddComponent<Plant>();
        plant->refMeshRenderer = renderer;
        plant->randomSeed = seed;
        plant->SetConfig(std::move(config));
        engine.Frame();  // grows at its start
        return plant;
    }

    // Writes the node list as text, one entry per node in index order: type letter, depth, then
    // the parent's index after '<'. "T3<2" is a cap at depth 3 whose parent is node 2, and "-"
    // marks the root, which has no parent.
    static std::string Layout(const Plant* p) {
        std::string s;
        for (const auto& n : p->nodes()) {
            // Indexed by the enum's numeric value, so the letters must stay in the order of
            // NodeType.
            static const char* t[] = {"N", "O", "T", "L"};
            s += std::string(t[static_cast<int>(n->nodeType)]) + std::to_string(n->depth) + "<" +
                 (n->parent ? std::to_string(n->parent->index) : "-") + " ";
        }
        return s;
    }

    // Checks the mesh is whole: arrays of one length, indices and bones in range, weights of 1,
    // every number finite.
    static void ExpectSound(const Plant* p, const std::string& what) {
        // A failed ASSERT leaves only this helper; the calling test carries on, so it must not
        // count on a mesh merely because this was called.
        ASSERT_TRUE(p->plantMesh) << what;
        const Mesh& m = *p->plantMesh;
        EXPECT_NO_THROW(m.Validate()) << what;
        EXPECT_EQ(m.uv.size(), m.vertices.size()) << what;
        EXPECT_EQ(m.boneWeights.size(), m.vertices.size()) << what;
        // Bone indices are node indices, so there has to be exactly one bind pose for each node.
        EXPECT_EQ(m.bindposes.size(), p->nodes().size()) << what;
        for (const RVec2& v : m.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        for (const RVec2& v : m.uv) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        for (const BoneWeight& w : m.boneWeights) {
            float sum = 0;
            for (int i = 0; i < 4; ++i) {
                sum += w.weight[i];
                // All four slots are checked, including those of weight 0, so an unused slot must
                // still name an existing bone.
                EXPECT_GE(w.boneIndex[i], 0) << what;
                EXPECT_LT(w.boneIndex[i], static_cast<int>(p->nodes().size())) << what;
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5) << what;
        }
        for (const RMat& b : m.bindposes)
            EXPECT_TRUE(std::isfinite(b.a) && std::isfinite(b.d) && std::isfinite(b.tx) && std::isfinite(b.ty)) << what;
    }
};

// Full width of the stem at a node's joint, from its left edge to its right edge.
float Width(const PlantNode& n) { return Vector3::Distance(n.jointP.right, n.jointP.left); }

}  // namespace

TEST_F(Plants, OneGenerationOfFBranchesIntoTheExpectedTree) {
    // One rewrite turns "F" into "F[+F]F". The first F is node 1; the bracketed F is node 2 with
    // cap 3 and leaf 4. The closing bracket returns to node 1, so the last F becomes node 5, again
    // a child of 1, with cap 6 and leaf 7.
    Plant* p = Grow(Config("F", {R(1, "F[+F]F")}));
    EXPECT_EQ(p->dna(), "F[+F]F");
    EXPECT_EQ(Layout(p), "O0<- N1<0 N2<1 T3<2 L4<3 N2<1 T3<5 L4<6 ");
    EXPECT_EQ(p->maxDepth, 3);
    const auto& n = p->nodes();
    // Bones: named by type and index under the origin, the turned segment at 20 degrees.
    EXPECT_EQ(p->boneOrigin()->gameObject()->name(), "origin");
    EXPECT_EQ(p->boneOrigin()->parent(), p->transform());
    EXPECT_EQ(n[1]->transform()->gameObject()->name(), "Node_1");
    EXPECT_EQ(n[3]->transform()->gameObject()->name(), "Terminal_3");
    EXPECT_EQ(n[7]->transform()->gameObject()->name(), "Leaf_7");
    EXPECT_EQ(n[2]->transform()->parent(), n[1]->transform());
    EXPECT_FLOAT_EQ(n[2]->transform()->localAngle(), 20);
    EXPECT_FLOAT_EQ(n[5]->transform()->localAngle(), 0);
    // Segments are 0.5 long here, so the straight stem reaches 0.5 at node 1 and 1.0 at node 5.
    EXPECT_NEAR(n[1]->posCurrent.y, 0.5, 1e-5);
    EXPECT_NEAR(n[5]->posCurrent.y, 1.0, 1e-5);
    // A positive angle turns counterclockwise, toward negative x: node 2 ends near (-0.171,
    // 0.970).
    EXPECT_NEAR(n[2]->posCurrent.x, -0.5 * std::sin(20 * M_PI / 180), 1e-5);
    EXPECT_NEAR(n[2]->posCurrent.y, 0.5 + 0.5 * std::cos(20 * M_PI / 180), 1e-5);
    EXPECT_FLOAT_EQ(n[3]->posCurrent.x, n[2]->posCurrent.x) << "a cap sits on its tip";
    // Widths narrow from 1 at the root to tipScale at the deepest cap.
    const float t = 0.05f;
    EXPECT_NEAR(Width(*n[0]), 2 * t * 1.0f, 1e-5);
    // The scale falls linearly with depth, by 0.5 over the 3 levels: the widths are 0.1 at the
    // root, then about 0.0833 and 0.0667, and 0.05 at the cap.
    EXPECT_NEAR(Width(*n[1]), 2 * t * (1 - 0.5f / 3), 1e-5);
    EXPECT_NEAR(Width(*n[2]), 2 * t * (1 - 1.0f / 3), 1e-5);
    EXPECT_NEAR(Width(*n[3]), 2 * t * 0.5f, 1e-5);
    // Mesh: 3 segments of 10 vertices, 2 caps and 2 leaves of 4.
    ExpectSound(p, "F[+F]F");
    // That makes 46 vertices. Below, a segment has 6 triangles and a cap or leaf has 2, so 26
    // triangles and 78 indices.
    EXPECT_EQ(p->plantMesh->vertexCount(), 3 * 10 + 2 * 4 + 2 * 4);
    EXPECT_EQ(p->plantMesh->triangles.size(), size_t{(3 * 6 + 2 * 2 + 2 * 2) * 3});
    // A segment's weights: its parent, then parent and grandparent, then the grandparent.
    const BoneWeight& mid = p->plantMesh->boneWeights[10 + 6];  // node 2, vertex 6
    // Node 1 fills the first 10 vertices, so node 2's block starts at 10. Its parent is node 1 and
    // its grandparent is the root, node 0.
    EXPECT_EQ(mid.boneIndex[0], 1);
    EXPECT_FLOAT_EQ(mid.weight[0], 0.25f);
    EXPECT_EQ(mid.boneIndex[1], 0);
    EXPECT_FLOAT_EQ(mid.weight[1], 0.75f);
    // The renderer draws it on the bones, which stand where they were bound.
    auto* r = p->refMeshRenderer.get();
    EXPECT_EQ(r->sharedMesh(), p->plantMesh);
    EXPECT_EQ(r->rootBone(), p->boneOrigin());
    ASSERT_EQ(r->bones().size(), n.size());
    // The renderer's bones must be in node order, because the mesh weights refer to them by node
    // index.
    for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(r->bones()[i].get(), n[i]->transform());
    EXPECT_NE(r->texture(), nullptr) << "the stems' texture";
    r->Skin();
    ASSERT_EQ(r->skinnedVertices().size(), p->plantMesh->vertices.size());
    // With the bones still in their bind pose, skinning has to give back the mesh's own vertices.
    for (size_t i = 0; i < r->skinnedVertices().size(); ++i) {
        EXPECT_NEAR(r->skinnedVertices()[i].x, p->plantMesh->vertices[i].x, 1e-4);
        EXPECT_NEAR(r->skinnedVertices()[i].y, p->plantMesh->vertices[i].y, 1e-4);
    }
    // A bone that moves carries its part of the mesh.
    n[5]->transform()->SetLocalPosition({0, 1.5f, 0});
    r->Skin();
    // Vertices are laid out as segments, then caps, then leaves: 30 + 8 + 4 skips the first leaf
    // and gives 42.
    const size_t leaf7 = 3 * 10 + 2 * 4 + 4;  // the last leaf's first vertex
    EXPECT_NEAR(r->skinnedVertices()[leaf7].y - p->plantMesh->vertices[leaf7].y, 1.0, 1e-4);
}

TEST_F(Plants, RuleSharesAndChoice) {
    std::vector<PlantConfig::Rule> rules = {R(3, "A"), R(1, "B")};
    PlantConfig::NormalizeRule(rules);
    EXPECT_FLOAT_EQ(rules[0].rate, 0.75f);
    EXPECT_FLOAT_EQ(rules[1].rate, 0.25f);
    struct Pick {
        float r;
        const char* rule;
    } picks[] = {{0.0f, "A"}, {0.5f, "A"}, {0.75f, "A"}, {0.8f, "B"}, {0.99f, "B"}, {1.5f, "B"}};
    // The shares add up along the list and each upper bound is inclusive: a draw of 0.75 still
    // takes A, 0.8 takes B. A draw beyond the total falls to the last rule.
    for (const Pick& k : picks) EXPECT_EQ(PlantConfig::GetRule(rules, k.r)->rule, k.rule) << k.r;
    PlantConfig::NormalizeRule(rules);
    EXPECT_FLOAT_EQ(rules[0].rate, 0.75f) << "normalising again changes nothing";

    // When all rates are 0 the first rule gets the whole share. A negative rate ends up as 0,
    // which leaves the 1 beside it in full.
    struct Norm {
        std::vector<float> in, out;
    } norms[] = {
        {{0, 0}, {1, 0}},            // a sum of 0 counts as 1
        {{-2, 1}, {0, 1}},           // so does a negative one
        {{2}, {1}},
        {{1, 1, 2}, {0.25f, 0.25f, 0.5f}},
    };
    for (const Norm& c : norms) {
        std::vector<PlantConfig::Rule> list;
        for (float r : c.in) list.push_back(R(r, "F"));
        PlantConfig::NormalizeRule(list);
        for (size_t i = 0; i < list.size(); ++i) EXPECT_FLOAT_EQ(list[i].rate, c.out[i]) << i;
    }
    std::vector<PlantConfig::Rule> empty;
    PlantConfig::NormalizeRule(empty);
    // With no rules there is nothing to pick, so a caller has to be ready for null.
    EXPECT_EQ(PlantConfig::GetRule(empty, 0.5f), nullptr);

    PlantConfig::Rule lower = R(1, "f[+g]-F");
    // The two iterators come from separate calls, so ToCharArrayRule must return a reference to
    // one stored container; returning a copy would pair iterators of different objects.
    EXPECT_EQ(std::string(lower.ToCharArrayRule().begin(), lower.ToCharArrayRule().end()), "F[+G]-F");
}

// Calls GenerateDNA directly, without running a frame, so only the rewriting is tested and no
// bones or mesh are needed. Every letter of a generation is rewritten from the previous string:
// "F" with "F+F" gives "F+F", then "F+F+F+F". Brackets and signs are carried over as they are.
TEST_F(Plants, CaseGenerationsAndRuleChoiceInTheString) {
    struct Case {
        const char* what;
        std::string initiator;
        std::vector<PlantConfig::Rule> fs, gs;
        int generations;
        std::string dna;  // "-" for no string
    } cases[] = {
        {"lower case in a rule acts as upper case", "F", {R(1, "f[+f]f")}, {}, 1, "F[+F]F"},
        {"lower case in the initiator is plain", "f", {R(1, "FF")}, {}, 2, "f"},
        {"two generations", "F", {R(1, "F+F")}, {}, 2, "F+F+F+F"},
        {"G has its own rules", "FG", {R(1, "F")}, {R(1, "G[-F]")}, 1, "FG[-F]"},
        {"no generations, no string", "F", {R(1, "FF")}, {}, 0, "-"},
        {"an F without rules stays", "F[G]", {}, {R(1, "GG")}, 2, "F[GGGG]"},
    };
    for (const Case& c : cases) {
        auto cfg = Config(c.initiator, c.fs, c.generations);
        cfg->ruleGs = c.gs;
        GameObject* g = GameObject::Create("p");
        auto* plant = g->AddComponent<Plant>();
        plant->SetConfig(cfg);
        // No growth has run to prepare the plant's generator, so it is set by hand.
        plant->random = XORandom(1u);
        auto dna = plant->GenerateDNA();
        EXPECT_EQ(dna ? *dna : "-", c.dna) << c.what;
        DestroyImmediate(g);
    }
    // A share picked by the draw: with rates 3 and 1 about a quarter of the letters take the second.
    auto cfg = Config("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                      {R(3, "a"), R(1, "b")});
    // The same setup for the long run of F, with its own fixed seed so that the count below is the
    // same on every run.
    GameObject* g = GameObject::Create("p");
    auto* plant = g->AddComponent<Plant>();
    plant->SetConfig(cfg);
    plant->random = XORandom(9u);
    const std::string dna = *plant->GenerateDNA();
    // The rules are written in lower case but are applied in upper case, so the letter to count is
    // 'B'.
    const auto bs = std::count(dna.begin(), dna.end(), 'B');
    // Each rule is a single letter, so the rewriting must keep the length.
    EXPECT_EQ(dna.size(), cfg->initiator.size());
    EXPECT_GT(bs, 25);
    EXPECT_LT(bs, 75);
}

TEST_F(Plants, NoGenerationsGrowNothing) {
    Plant* p = Grow(Config("F", {R(1, "FF")}, 0));
    // Without an instruction string, growth stops before it makes even the origin bone.
    EXPECT_EQ(p->boneOrigin(), nullptr);
    EXPECT_FALSE(p->plantMesh);
    EXPECT_FALSE(p->refMeshRenderer->sharedMesh());
    // And without a config nothing happens either.
    GameObject* g = GameObject::Create("bare");
    auto* bare = g->AddComponent<Plant>();
    // Called by hand on a plant that has no config and no renderer; it must return without
    // touching either.
    bare->GeneratePlant();
    EXPECT_FALSE(bare->plantMesh);
}

TEST_F(Plants, AFixedSeedGrowsTheSamePlantAndSeedZeroANewOne) {
    // The rates 2, 1 and 1 become shares of 0.5, 0.25 and 0.25. Together with the angle and length
    // ranges below, they let the random draws show in both the shape and the vertex positions.
    auto cfg = Config("F", {R(2, "F[+F]F[-F]F"), R(1, "F[-F]F"), R(1, "F[+F]")}, 3);
    cfg->angleMin = {0, 0, 10};
    cfg->angleMax = {0, 0, 35};
    cfg->distMin = 0.2f;
    cfg->distMax = 0.6f;
    // Returns a copy of the vertices, so the comparisons hold whatever happens to the plants
    // later.
    auto verts = [](const Plant* p) { return p->plantMesh->vertices; };
    const auto a = verts(Grow(cfg, 1234));
    const auto b = verts(Grow(cfg, 1234));
    const auto c = verts(Grow(cfg, 4321));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Seed 0 means no fixed seed: the same config grown twice has to come out different.
    const auto d = verts(Grow(cfg, 0));
    const auto e = verts(Grow(cfg, 0));
    EXPECT_NE(d, e);
    // A plant placed elsewhere grows the same shape around its own place.
    const auto f = verts(Grow(cfg, 1234, {5, -3, 0}));
    ASSERT_EQ(a.size(), f.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Mesh vertices are relative to the plant, so the offset of (5, -3) must not appear in
        // them.
        EXPECT_NEAR(a[i].x, f[i].x, 1e-5);
        EXPECT_NEAR(a[i].y, f[i].y, 1e-5);
    }
}

TEST_F(Plants, GrowingAgainReplacesTheBonesAndTheMesh) {
    Plant* p = Grow(Config("F", {R(1, "F[+F]F")}));
    const int bones = p->boneOrigin()->childCount();
    Handle<GameObject> oldBone = p->nodes()[1]->transform()->gameObject();
    const auto oldMesh = p->plantMesh;
    p->GeneratePlant();
    // No frame runs in between, so the old bones must be gone as soon as GeneratePlant returns;
    // leftovers would raise the child count.
    EXPECT_EQ(p->boneOrigin()->childCount(), bones);
    // The handle turns false once its object has been destroyed.
    EXPECT_FALSE(oldBone);
    EXPECT_NE(p->plantMesh, oldMesh);
    EXPECT_EQ(p->refMeshRenderer->sharedMesh(), p->plantMesh);
    ExpectSound(p, "regrown");
}

// Covers strings with missing or unbalanced parts. Turns and empty brackets add no nodes, so "+-"
// and "[][[]]" give just a cap and a leaf on the root. An unclosed branch is capped at its own tip
// and the stem below it gets no cap. After a stray ']' the rest is not read, so the second F of
// "F]F" never grows.
TEST_F(Plants, PlantsThatLeaveSomethingOutStillGrowWhatTheyCan) {
    struct Case {
        const char* what;
        std::string initiator;
        std::vector<PlantConfig::Rule> fs;
        int generations;
        std::string layout;
    } cases[] = {
        {"empty rule list: the F stays", "FF", {}, 3, "O0<- N1<0 N2<1 T3<2 L4<3 "},
        {"a cap right on the root", "+-", {R(1, "F")}, 1, "O0<- T1<0 L2<1 "},
        {"a cap on the first segment", "F", {R(1, "F")}, 1, "O0<- N1<0 T2<1 L3<2 "},
        {"nothing but brackets", "[][[]]", {}, 1, "O0<- T1<0 L2<1 "},
        {"an unclosed branch", "F[+F", {}, 1, "O0<- N1<0 N2<1 T3<2 L4<3 "},
        {"a stray closing bracket ends the string", "F]F", {}, 1, "O0<- N1<0 T2<1 L3<2 "},
    };
    for (const Case& c : cases) {
        Plant* p = Grow(Config(c.initiator, c.fs, c.generations));
        EXPECT_EQ(Layout(p), c.layout) << c.what;
        ExpectSound(p, c.what);
        DestroyImmediate(p->gameObject());
    }
    // Without pictures the stems still have geometry; leaves without pictures are left out.
    auto bare = Config("F", {R(1, "F[+F]F")});
    bare->imgNodes.clear();
    bare->imgLeaves.clear();
    Plant* p = Grow(bare);
    ExpectSound(p, "no pictures");
    // 38 vertices instead of 46: the two leaves with their 4 vertices each are missing, the caps
    // remain.
    EXPECT_EQ(p->plantMesh->vertexCount(), 3 * 10 + 2 * 4);
}

TEST(PlantConfigFile, ReadsEveryKeyAndRefusesMalformedOnes) {
    auto c = PlantConfig::Parse("test/plant", R"({"imgNodes": ["Images/a/b"], "imgLeaves": ["Images/a/c", "Images/a/d"],
        "initiator": "G", "ruleFs": [{"rate": 2, "rule": "F"}], "ruleGs": [{"rule": "F[+G]"}],
        "angleMin": [0, 0, -15], "angleMax": [0, 0, 30], "distMin": 0.25, "distMax": 0.75,
        "generations": 4, "thickness": 0.08, "tipScale": 0.3, "leafScale": 1.5, "leafZOffset": -0.1})");
    EXPECT_EQ(c->imgLeaves.size(), 2u);
    EXPECT_EQ(c->initiator, "G");
    EXPECT_FLOAT_EQ(c->ruleFs[0].rate, 2);
    EXPECT_FLOAT_EQ(c->ruleGs[0].rate, 1) << "a rule's rate is 1 by default";
    EXPECT_FLOAT_EQ(c->angleMin.z, -15);
    EXPECT_FLOAT_EQ(c->angleMax.z, 30);
    EXPECT_EQ(c->generations, 4);
    EXPECT_FLOAT_EQ(c->leafZOffset, -0.1f);
    // An empty object is valid and leaves each default in place. The growth tests rely on several
    // of them, such as the 20 degree turn and the widths worked out from thickness and tipScale.
    auto d = PlantConfig::Parse("test/defaults", "{}");
    EXPECT_FLOAT_EQ(d->angleMin.z, 20);
    EXPECT_FLOAT_EQ(d->distMax, 0.5f);
    EXPECT_EQ(d->generations, 1);
    EXPECT_FLOAT_EQ(d->thickness, 0.05f);
    EXPECT_FLOAT_EQ(d->tipScale, 0.5f);
    EXPECT_FLOAT_EQ(d->leafScale, 5);
    EXPECT_TRUE(d->nodeSprites().empty());

    // In order: a list at the top level, an unknown key, a fractional count, a misspelt key inside
    // a rule, a vector that is too short, a string in place of a list and a string in place of a
    // number.
    const char* bad[] = {"[1]", R"({"seed": 1})", R"({"generations": 1.5})", R"({"ruleFs": [{"rate": 1, "rul": "F"}]})",
                         R"({"angleMin": [1]})", R"({"imgNodes": "Images/a/b"})", R"({"distMin": "far"})"};
    for (const char* text : bad) EXPECT_THROW(PlantConfig::Parse("test/bad", text), std::runtime_error) << text;
    // A config that does not exist gives null, unlike malformed text, which throws.
    EXPECT_EQ(PlantConfig::Load("Prefabs/Plants/no_such_plant"), nullptr);
}
