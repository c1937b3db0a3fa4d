// Segment ropes: how many segments a line gets and where, the bend limits at corners, template
// choice and names, pinned ends, hinges that hold their limits under load, and the templates
// a stage cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "stage/rope.h"
#include "stage/rope_node.h"

using namespace engine;

namespace {

// Serves the test's own segment templates and falls back to the asset files.
class RopeTest : public ::testing::Test {
protected:
    RopeTest() {
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        SetTemplateTextLoader([this](const std::string& path) {
            auto it = texts.find(path);
            if (it != texts.end()) return it->second;
            std::ifstream in(std::string(BLOCKRUN_ASSETS_DIR) + "/" + path + ".json");
            if (!in) throw std::runtime_error("no template " + path);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        });
        Template::ClearCache();
        // 8-pixel white sprites at 100 pixels per unit: scale y 12.5 makes a segment 1 unit long.
        Segment("Test/Seg0", 12.5f, "Rope");
        Segment("Test/Seg1", 12.5f, "Rope");
        Segment("Test/Seg2", 12.5f, "Rope");
        Segment("Test/Seg2u", 25.0f, "Rope");  // 2 units
        texts["Test/NoSprite"] = R"({"name": "NoSprite", "components": [{"type": "RopeNode"}]})";
    }
    ~RopeTest() override {
        engine.Reset();
        SetTemplateTextLoader({});
        Template::ClearCache();
    }
    void Segment(const std::string& path, float scaleY, const char* layer) {
        texts[path] = std::string(R"({"name": "Seg", "layer": ")") + layer + R"(", "scale": [2, )" +
                      std::to_string(scaleY) +
                      R"(], "components": [{"type": "SpriteRenderer", "sprite": "Images/sysImages/white"},
                          {"type": "Rigidbody2D", "mass": 0.2, "angularDrag": 1},
                          {"type": "BoxCollider2D", "size": [0.08, 0.08]}, {"type": "RopeNode"}]})";
    }
    Rope* Make(std::vector<std::string> segs, std::vector<Vector3> nodes, LineOverflowMode mode = LineOverflowMode::Round,
               bool physics = false) {
        Rope* r = Rope::CreateRope({0, 0, 0});
        r->SegmentsPrefabs = std::move(segs);
        r->nodes = std::move(nodes);
        r->OverflowMode = mode;
        r->EnablePhysics = physics;
        Rope::UpdateRope(*r);
        return r;
    }
    static int Children(Rope* r) { return r->transform()->childCount(); }
    static Transform* Child(Rope* r, int i) { return r->transform()->GetChild(i); }

    std::map<std::string, std::string> texts;
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

TEST_F(RopeTest, SegmentsAreLaidEndToEndAlongTheLine) {
    Rope* r = Make({"Test/Seg0"}, {{0, 0, 0}, {6, 0, 0}});
    ASSERT_EQ(Children(r), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(Child(r, i)->localPosition().x, 0.5f + i, 1e-4f);
        EXPECT_NEAR(Child(r, i)->localAngle(), -90.0f, 1e-4f);  // local up along the line
    }
    ASSERT_EQ(r->ropeNodes().size(), 6u);
    RopeNode* first = r->ropeNodes()[0].get();
    EXPECT_EQ(first->prevNode(), nullptr);
    EXPECT_EQ(first->nextNode(), r->ropeNodes()[1].get());
    EXPECT_EQ(r->ropeNodes()[5].get()->nextNode(), nullptr);
    EXPECT_EQ(first->rope(), r);
    EXPECT_NE(first->colli2D(), nullptr);
}

TEST_F(RopeTest, OverflowModesRoundTheCount) {
    struct Row {
        LineOverflowMode mode;
        int count;
    };
    for (Row row : {Row{LineOverflowMode::Round, 2}, Row{LineOverflowMode::Shrink, 2}, Row{LineOverflowMode::Extend, 3}}) {
        Rope* r = Make({"Test/Seg2u"}, {{0, 0, 0}, {5, 0, 0}}, row.mode);
        EXPECT_EQ(Children(r), row.count) << static_cast<int>(row.mode);
    }
    EXPECT_EQ(Rope::SegmentCount(7, 2, LineOverflowMode::Round), 4);  // 3.5 goes to the even 4
    EXPECT_EQ(Rope::SegmentCount(3, 0, LineOverflowMode::Extend), 0);
}

TEST_F(RopeTest, RoundRobinStartsWithTheSecondTemplateAndNamesCountOnAcrossLines) {
    Rope* r = Make({"Test/Seg0", "Test/Seg1", "Test/Seg2"}, {{0, 0, 0}, {4, 0, 0}, {4, -3, 0}});
    ASSERT_EQ(Children(r), 7);
    EXPECT_EQ(Child(r, 4)->gameObject()->name(), "Segment_4");
    EXPECT_EQ(Child(r, 6)->gameObject()->name(), "Segment_6");
    // Template k = 1, 2, 0, 1, ...: the test templates differ only by path, so check the order
    // the rope chose through the random-free round robin by rebuilding with distinct scales.
    texts["Test/Seg1"] = texts["Test/Seg2u"];
    Template::ClearCache();
    Rope* r2 = Make({"Test/Seg0", "Test/Seg1", "Test/Seg2"}, {{0, 0, 0}, {9, 0, 0}});
    ASSERT_EQ(Children(r2), 9);
    for (int i = 0; i < 9; ++i) {
        const bool usesSeg1 = i % 3 == 0;  // 1, 2, 0, 1, 2, 0, ...
        EXPECT_NEAR(Child(r2, i)->localScale().y, usesSeg1 ? 25.0f : 12.5f, 1e-3f) << i;
    }
}

TEST_F(RopeTest, ACornerGivesTheFirstJointOfTheNextLineItsBendAsLimits) {
    struct Row {
        Vector3 corner;
        float lo, hi;
    };
    // Right then up: a left turn of 90; right then down: -90.
    for (Row row : {Row{{3, 3, 0}, 45, 135}, Row{{3, -3, 0}, -135, -45}}) {
        Rope* r = Make({"Test/Seg0"}, {{0, 0, 0}, {3, 0, 0}, row.corner}, LineOverflowMode::Round, true);
        ASSERT_EQ(Children(r), 6);
        auto* j = Child(r, 3)->gameObject()->GetComponent<HingeJoint2D>();
        ASSERT_NE(j, nullptr);
        EXPECT_TRUE(j->useLimits());
        EXPECT_NEAR(j->limits().min, row.lo, 1e-3f);
        EXPECT_NEAR(j->limits().max, row.hi, 1e-3f);
        EXPECT_FALSE(j->autoConfigureReferenceAngle());
        EXPECT_FLOAT_EQ(j->referenceAngle(), 0);
        auto* straight = Child(r, 4)->gameObject()->GetComponent<HingeJoint2D>();
        EXPECT_NEAR(straight->limits().min, -45, 1e-3f);
        EXPECT_NEAR(straight->limits().max, 45, 1e-3f);
        EXPECT_EQ(Child(r, 0)->gameObject()->GetComponent<HingeJoint2D>(), nullptr);  // the first has no neighbour
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(RopeTest, AHangingRopeKeepsEveryHingeWithinItsLimitsUnderLoad) {
    Rope* r = Rope::CreateRope({0, 5, 0});
    r->SegmentsPrefabs = {"Test/Seg0"};
    r->HangFirstSegment = true;
    r->bendLimit = 30;
    r->nodes = {{0, 0, 0}, {4, 0, 0}};  // laid out sideways: it swings down and bends at every hinge
    r->FirstSegmentConnectionAnchor = {0, 0};
    Rope::UpdateRope(*r);
    ASSERT_EQ(Children(r), 4);
    float worst = 0;
    for (int i = 0; i < 240; ++i) {
        engine.Frame();
        for (int k = 1; k < 4; ++k) {
            auto* j = Child(r, k)->gameObject()->GetComponent<HingeJoint2D>();
            worst = std::max(worst, std::fabs(j->jointAngle()));
        }
    }
    EXPECT_LE(worst, 30 + 3.0f);  // the solver's slack
    EXPECT_GT(worst, 10.0f);      // it did bend
    // The pinned end stays at its anchor.
    auto* pin = Child(r, 0)->gameObject()->GetComponent<HingeJoint2D>();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->connectedBody(), nullptr);
    // The pinned end stays at its anchor: the first segment's top end (half a unit from its
    // centre along its up) is where the rope starts.
    Transform* t0 = Child(r, 0);
    const float a = t0->angle() * 0.017453292f;
    const Vector3 c = t0->position();
    const Vector2 back{c.x + 0.5f * std::sin(a), c.y - 0.5f * std::cos(a)};  // the segment's -up end
    EXPECT_NEAR(back.x, 0, 0.03f);
    EXPECT_NEAR(back.y, 5, 0.03f);
    // Neighbours meet end to end.
    for (int k = 1; k < 4; ++k) {
        const Transform* p = Child(r, k - 1);
        const Transform* q = Child(r, k);
        const float pa = p->angle() * 0.017453292f, qa = q->angle() * 0.017453292f;
        const Vector2 pFront{p->position().x - 0.5f * std::sin(pa), p->position().y + 0.5f * std::cos(pa)};
        const Vector2 qBack{q->position().x + 0.5f * std::sin(qa), q->position().y - 0.5f * std::cos(qa)};
        EXPECT_NEAR(pFront.x, qBack.x, 0.03f) << k;
        EXPECT_NEAR(pFront.y, qBack.y, 0.03f) << k;
    }
}

TEST_F(RopeTest, EndsPinToABodyUnderThemAndFreeEndsLoseTheirPins) {
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition({4, 0, 0});
    post->transform()->SetLocalScale({50, 50, 1});  // a 4-unit sprite around the end
    post->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    auto* sprite = post->AddComponent<SpriteRenderer>();
    sprite->SetSpritePath("Images/sysImages/white");
    Rope* r = Rope::CreateRope({0, 0, 0});
    r->SegmentsPrefabs = {"Test/Seg0"};
    r->nodes = {{0, 0, 0}, {4, 0, 0}};
    r->HangFirstSegment = true;
    r->HangLastSegment = true;
    r->FirstSegmentConnectionAnchor = {0, 0};
    r->LastSegmentConnectionAnchor = {4, 0};
    Rope::UpdateRope(*r);
    auto lastJoints = Child(r, 3)->gameObject()->GetComponents<HingeJoint2D>();
    ASSERT_EQ(lastJoints.size(), 2u);
    EXPECT_EQ(lastJoints[1]->connectedBody(), post->GetComponent<Rigidbody2D>());
    EXPECT_EQ(Child(r, 0)->gameObject()->GetComponent<HingeJoint2D>()->connectedBody(), nullptr);
    r->HangFirstSegment = false;
    r->HangLastSegment = false;
    Rope::UpdateEndsJoints(*r);
    EXPECT_EQ(Child(r, 0)->gameObject()->GetComponent<HingeJoint2D>(), nullptr);
    EXPECT_EQ(Child(r, 3)->gameObject()->GetComponents<HingeJoint2D>().size(), 1u);
}

TEST_F(RopeTest, RebuildingReplacesTheSegmentsAndEmptyOrHeightlessTemplatesBuildNothing) {
    Rope* r = Make({"Test/Seg0"}, {{0, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(Children(r), 3);
    r->nodes = {{0, 0, 0}, {2, 0, 0}};
    Rope::UpdateRope(*r);
    EXPECT_EQ(Children(r), 2);
    EXPECT_EQ(r->ropeNodes().size(), 2u);
    r->SegmentsPrefabs.clear();
    Rope::UpdateRope(*r);
    EXPECT_EQ(Children(r), 0);
    // A segment without a sprite has no height: no segments at all (not endlessly many).
    Rope* flat = Make({"Test/NoSprite"}, {{0, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(Children(flat), 0);
    EXPECT_TRUE(flat->ropeNodes().empty());
    // A line of no length, or a point alone, has nothing to pin either.
    Rope* point = Make({"Test/Seg0"}, {{1, 1, 0}});
    EXPECT_EQ(Children(point), 0);
}

TEST_F(RopeTest, StageTemplatesMustCarryExactlyTwoPoints) {
    GameObject* g = Instantiate("Prefabs/Ropes/Rope", nullptr);
    Rope* r = g->GetComponent<Rope>();
    r->SetHangingLength(1.6f);
    EXPECT_EQ(Children(r), 10);  // 0.16-unit segments
    EXPECT_NEAR(r->nodes[1].y, -1.6f, 1e-6f);
    r->nodes.push_back({1, 1, 0});
    try {
        r->SetBridgeLength(3);
        FAIL() << "a three-point template was accepted";
    } catch (const RopeError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Rope\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("3 nodes"), std::string::npos) << e.what();
    }
    // The bridge's planks lie on a ground layer, not on the rope layer.
    Rope* bridge = Instantiate("Prefabs/Ropes/Bridge", nullptr)->GetComponent<Rope>();
    bridge->SetBridgeLength(3);
    ASSERT_GT(Children(bridge), 0);
    EXPECT_EQ(LayerNames::LayerToName(Child(bridge, 0)->gameObject()->layer()), "StepFloor");
}

TEST_F(RopeTest, RandomChoiceReplaysWithTheSameSeed) {
    texts["Test/Seg1"] = texts["Test/Seg2u"];
    Template::ClearCache();
    auto pick = [this] {
        Random::InitState(21);
        Rope* r = Rope::CreateRope({0, 0, 0});
        r->SegmentsPrefabs = {"Test/Seg0", "Test/Seg1"};
        r->SegmentsMode = SegmentSelectionMode::Random;
        r->OverflowMode = LineOverflowMode::Shrink;
        r->EnablePhysics = false;
        r->nodes = {{0, 0, 0}, {20, 0, 0}};
        Rope::UpdateRope(*r);
        std::vector<float> scales;
        for (int i = 0; i < Children(r); ++i) scales.push_back(Child(r, i)->localScale().y);
        DestroyImmediate(r->gameObject());
        return scales;
    };
    EXPECT_EQ(pick(), pick());
}

}  // namespace
