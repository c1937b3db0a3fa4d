// Moving floors on their waypoint loops and follower chains trailing their leaders.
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
#include "engine/physics/physics_components.h"
#include "stage/follower_chain.h"
#include "stage/moving_floor.h"

using namespace engine;

namespace {

struct Floors : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    void SetUp() override { Time::SetFixedDeltaTime(1.0f / 60.0f); }
    void TearDown() override { engine.Reset(); }

    // A kinematic floor standing at `at` whose loop starts from `origin`.
    MoveFloor* Floor(Vector3 at, std::vector<Vector3> points, float speed = 2, Vector3 origin = {0, 0, 0},
                     bool body = true) {
        GameObject* g = GameObject::Create("Floor");
        g->transform()->SetPosition(at);
        if (body) g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* f = g->AddComponent<MoveFloor>();
        f->points = std::move(points);
        f->moveSpeed = speed;
        f->posOrigin = origin;
        return f;
    }
};

}  // namespace

TEST_F(Floors, SteeringTowardTheWaypoints) {
    const std::vector<Vector3> there_and_back = {{0, 0, 0}, {4, 0, 0}};
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        Vector3 at;
        int index;
        int indexAfter;
        Vector2 velocity;
    } cases[] = {
        {"at the first waypoint: turn, half speed", there_and_back, {0, 0, 0}, 0, 1, {1, 0}},
        {"on the way", there_and_back, {2, 0, 0}, 1, 1, {2, 0}},
        {"within 0.2: half speed", there_and_back, {3.85f, 0, 0}, 1, 1, {1, 0}},
        {"within 0.05: turn back", there_and_back, {3.97f, 0, 0}, 1, 0, {-1, 0}},
        {"on the way back", there_and_back, {2, 0, 0}, 0, 0, {-2, 0}},
        {"diagonal", {{0, 0, 0}, {3, 4, 0}}, {0, 0, 0}, 1, 1, {1.2f, 1.6f}},
        {"index beyond the list wraps", there_and_back, {2, 0, 0}, 3, 3, {2, 0}},
        // A single waypoint: go there, then stand still.
        {"one waypoint, away", {{1, 0, 0}}, {-1, 0, 0}, 0, 0, {2, 0}},
        {"one waypoint, arrived", {{1, 0, 0}}, {1, 0, 0}, 0, 0, {0, 0}},
        {"one waypoint, nearly there", {{1, 0, 0}}, {1.03f, 0, 0}, 0, 0, {0, 0}},
        // Two equal waypoints in a row: stand for the frame, then go on.
        {"equal waypoints", {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}}, {2, 0, 0}, 0, 1, {0, 0}},
        {"equal waypoints, next frame", {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}}, {2, 0, 0}, 1, 2, {-1, 0}},
        {"no waypoints", {}, {2, 0, 0}, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        MoveFloor* f = Floor(c.at, c.points);
        f->indexMove = c.index;
        f->Move();
        const Vector2 v = f->targetRigid2D()->velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.what;
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4) << c.what;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4) << c.what;
        EXPECT_EQ(f->indexMove, c.indexAfter) << c.what;
        DestroyImmediate(f->gameObject());
    }
}

TEST_F(Floors, AFloorLoopsBetweenItsWaypoints) {
    GameObject* g = Instantiate(*Template::Parse("test/floor", R"({"name": "floor", "position": [10, 5],
        "components": [{"type": "Rigidbody2D", "bodyType": 1},
                       {"type": "BoxCollider2D", "size": [2, 0.5]},
                       {"type": "MoveFloor", "moveSpeed": 2, "points": [[0, 0, 0], [4, 0, 0]]}]})"));
    auto* f = g->GetComponent<MoveFloor>();
    EXPECT_FLOAT_EQ(f->posOrigin.x, 10);
    EXPECT_FLOAT_EQ(f->posOrigin.y, 5);
    struct Sample {
        double at;
        float x;
    } samples[] = {
        {0.5, 10.98f}, {1.0, 11.98f}, {1.8, 13.58f},  // 2 units a second after the first frame's half step
        {2.0, 13.9f},                                  // 1 unit a second in the last 0.2
        {2.2, 13.7f},                                  // turned back within 0.05 of the end
        {4.0, 10.15f},                                 // slowing toward the start
        {5.0, 11.8f},                                  // round the loop once more
    };
    for (const Sample& s : samples) {
        while (Time::time() < s.at - 1e-6) engine.Frame();
        EXPECT_NEAR(g->transform()->position().x, s.x, 0.05) << "at " << s.at << " s";
        EXPECT_NEAR(g->transform()->position().y, 5, 1e-4) << "at " << s.at << " s";
    }
    // It never leaves its track.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 600; ++i) {
        engine.Frame();
        lo = std::min(lo, g->transform()->position().x);
        hi = std::max(hi, g->transform()->position().x);
    }
    EXPECT_GT(lo, 9.9f);
    EXPECT_LT(hi, 14.1f);
    EXPECT_LT(lo, 10.1f);
    EXPECT_GT(hi, 13.9f);
}

TEST_F(Floors, AFloorWithoutBodyOrWaypointsStaysAndOneWithOneWaypointStopsThere) {
    MoveFloor* bodiless = Floor({1, 1, 0}, {{0, 0, 0}, {3, 0, 0}}, 2, {1, 1, 0}, false);
    EXPECT_EQ(bodiless->targetRigid2D(), nullptr);
    EXPECT_FLOAT_EQ(bodiless->targetPosition().x, 1) << "the start position stands in for the body";
    MoveFloor* idle = Floor({2, 2, 0}, {}, 2, {2, 2, 0});
    MoveFloor* single = Floor({0, 0, 0}, {{1, 0, 0}}, 2, {0, 0, 0});
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(bodiless->transform()->position().x, 1);
    EXPECT_FLOAT_EQ(idle->transform()->position().x, 2);
    const Vector3 p = single->transform()->position();
    EXPECT_NEAR(p.x, 1, 0.05);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const float settled = p.x;
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(single->transform()->position().x, settled) << "it stands still at its waypoint";
    EXPECT_FLOAT_EQ(single->nextPosition().x, 1);
}

// ------------------------------------------------------------------ follower chains

namespace {

// Moves its object one unit to the right every physics step, before the chain records.
class StepMover : public Component {
public:
    void FixedUpdate() override { transform()->SetPosition(transform()->position() + Vector3{1, 0, 0}); }
};

struct Chains : Floors {
    std::vector<ParentChaser*> links;

    // A head and `followers` links, each naming the one before it, rings of `ring` entries.
    void Build(int followers, int ring = 60, bool moving = true) {
        GameObject* head = GameObject::Create("head");
        head->transform()->SetPosition({0, 3, 0});
        if (moving) head->AddComponent<StepMover>();
        links.push_back(head->AddComponent<ParentChaser>());
        for (int i = 0; i < followers; ++i) {
            GameObject* g = GameObject::Create("link" + std::to_string(i + 1));
            g->transform()->SetPosition({-5.0f * static_cast<float>(i + 1), 3, 0});
            auto* c = g->AddComponent<ParentChaser>();
            c->parent = links.back();
            links.push_back(c);
        }
        for (ParentChaser* c : links) c->m_CountFrame = ring;
    }
    float X(size_t i) { return links[i]->transform()->position().x; }
};

}  // namespace

TEST_F(Chains, FollowersTrailTheHeadByTheirDelays) {
    Build(3);
    // First frame: every follower stands where its leader started.
    engine.Frame();
    EXPECT_EQ(links[1]->m_Chaser.get(), links[2]);
    EXPECT_EQ(links[0]->m_Chaser.get(), links[1]);
    EXPECT_FLOAT_EQ(X(1), 0);
    EXPECT_FLOAT_EQ(X(2), -5);
    EXPECT_FLOAT_EQ(X(3), -10);
    EXPECT_FLOAT_EQ(links[1]->transform()->position().y, 3);
    // Once the head's motion has come through the rings: 58, 117 and 176 steps behind.
    engine.RunFrames(400);
    const float head = X(0);
    EXPECT_FLOAT_EQ(X(1), head - 58);
    EXPECT_FLOAT_EQ(X(2), head - 117);
    EXPECT_FLOAT_EQ(X(3), head - 176);
    for (ParentChaser* c : links) {
        EXPECT_GE(c->IndexFrame(), 0);
        EXPECT_LT(c->IndexFrame(), c->CountFrames());
    }
}

TEST_F(Chains, FollowersStartMovingOnlyWhenTheMotionComesThrough) {
    Build(1);
    std::vector<float> trail;
    for (int i = 0; i < 64; ++i) {
        engine.Frame();
        trail.push_back(X(1));
    }
    // Still at the head's start for the first 58 steps, then a unit a step.
    EXPECT_FLOAT_EQ(trail[57], 0);
    EXPECT_FLOAT_EQ(trail[58], 1);
    EXPECT_FLOAT_EQ(trail[63], 6);
}

TEST_F(Chains, RingIndicesWrapDownwardsWithinTheRing) {
    struct Case {
        int ring;
        int steps;
        int index;  // the head's write index after the steps
    } cases[] = {{60, 1, 59}, {60, 60, 0}, {60, 61, 59}, {4, 5, 3}, {1, 3, 0}};
    for (const Case& c : cases) {
        Build(1, c.ring);
        engine.RunFrames(c.steps);
        EXPECT_EQ(links[0]->IndexFrame(), c.index) << "ring " << c.ring << " after " << c.steps;
        EXPECT_EQ(links[1]->IndexFrame(), c.index) << "ring " << c.ring << " after " << c.steps;
        for (ParentChaser* l : links) DestroyImmediate(l->gameObject());
        links.clear();
    }
    // A ring of one trails by nothing but the step order: the follower sits on the head's latest place.
    Build(1, 1);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(X(1), X(0));
}

TEST_F(Chains, APausedGameFreezesTheChain) {
    Build(2);
    engine.RunFrames(100);
    const float x1 = X(1), x2 = X(2);
    const int index = links[0]->IndexFrame();
    Time::SetTimeScale(0);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(X(1), x1);
    EXPECT_FLOAT_EQ(X(2), x2);
    EXPECT_EQ(links[0]->IndexFrame(), index);
    // Moving the head by hand while paused changes nothing either.
    links[0]->transform()->SetPosition({500, 0, 0});
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(X(1), x1);
    Time::SetTimeScale(1);
}

TEST_F(Chains, DelayedPositionFillsAMissingRingAndAnEmptyRingGivesTheOwnPlace) {
    GameObject* g = GameObject::Create("loose");
    g->transform()->SetPosition({7, 8, 0});
    auto* c = g->AddComponent<ParentChaser>();
    EXPECT_TRUE(c->positions.empty());
    EXPECT_FLOAT_EQ(c->GetDelayPosition().x, 7);
    EXPECT_EQ(c->positions.size(), 60u);
    GameObject* e = GameObject::Create("empty");
    e->transform()->SetPosition({-2, 1, 0});
    auto* none = e->AddComponent<ParentChaser>();
    none->m_CountFrame = 0;
    EXPECT_FLOAT_EQ(none->GetDelayPosition().x, -2);
    engine.RunFrames(3);  // a head without a ring records nothing and does not fail
    EXPECT_TRUE(none->positions.empty());
}
