// Spring bones: rest under gravity, single-bone chains, direction-dependent
// damping, stopped game time and long erratic runs.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "play/spring_bone_2d.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SpringBoneTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<VirtualClock>(kDt)};

    // A character object with one chain of `count` bones, each `step` from its parent.
    SpringBone2D* MakeChain(int count, Vector3 step, GameObject** body = nullptr) {
        GameObject* chara = GameObject::Create("Chara");
        Transform* parent = chara->transform();
        Transform* root = nullptr;
        for (int i = 0; i < count; ++i) {
            GameObject* b = GameObject::Create("bone" + std::to_string(i), parent);
            b->transform()->SetLocalPosition(i == 0 ? Vector3{0, 1, 0} : step);
            if (i == 0) root = b->transform();
            parent = b->transform();
        }
        auto* spring = chara->AddComponent<SpringBone2D>();
        spring->rootBones({root});
        if (body) *body = chara;
        return spring;
    }

    static bool AllFinite(const SpringBone2D& s) {
        for (const auto& b : s.bones()) {
            Vector3 p = b->position(), q = b->prevPosition();
            Vector3 w = b->transform()->position();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, w.x, w.y, w.z, b->transform()->localAngle()})
                if (!std::isfinite(v)) return false;
        }
        return true;
    }
};

TEST_F(SpringBoneTest, BuildsBonesDepthFirstWithRestDistances) {
    SpringBone2D* s = MakeChain(3, {0.5f, 0, 0});
    engine.Frame();
    ASSERT_EQ(s->bones().size(), 3u);
    EXPECT_EQ(s->bones()[0]->parent(), nullptr);
    EXPECT_FLOAT_EQ(s->bones()[0]->magnitude(), 0.0f);
    EXPECT_EQ(s->bones()[1]->parent(), s->bones()[0].get());
    EXPECT_EQ(s->bones()[2]->parent(), s->bones()[1].get());
    EXPECT_FLOAT_EQ(s->bones()[2]->magnitude(), 0.5f);
    EXPECT_FLOAT_EQ(s->bones()[2]->defLocalPosition().x, 0.5f);
}

// With the pose re-applied every frame (as an animation does), a sideways
// bone droops until the spring's pull balances gravity: tan(angle) = g / k.
TEST_F(SpringBoneTest, StillCharacterComesToRestWhereSpringBalancesGravity) {
    SpringBone2D* s = MakeChain(2, {1, 0, 0});
    Transform* root = s->rootBones()[0].get();
    for (int i = 0; i < 600; ++i) {
        root->SetLocalAngle(0.0f);
        engine.Frame();
    }
    const auto& child = *s->bones()[1];
    Vector3 off = child.position() - s->bones()[0]->position();
    float droop = std::atan2(-off.y, off.x);
    EXPECT_NEAR(droop, std::atan(9.8f / 100.0f), 2e-3f);
    EXPECT_NEAR(off.Magnitude(), 1.0f, 1e-4f);
    // At rest: the point no longer moves between frames.
    EXPECT_NEAR((child.position() - child.prevPosition()).Magnitude(), 0.0f, 1e-5f);
    // The parent bone was turned toward the simulated point (downwards, negative angle).
    EXPECT_LT(root->localAngle(), 0.0f);
}

TEST_F(SpringBoneTest, SingleBoneChainOnlyFollowsItsTransform) {
    GameObject* body = nullptr;
    SpringBone2D* s = MakeChain(1, {}, &body);
    engine.Frame();
    body->transform()->SetPosition({3, 4, 0});
    engine.Frame();
    ASSERT_EQ(s->bones().size(), 1u);
    EXPECT_FLOAT_EQ(s->bones()[0]->position().x, 3.0f);
    EXPECT_FLOAT_EQ(s->bones()[0]->position().y, 5.0f);
    EXPECT_FLOAT_EQ(s->bones()[0]->transform()->localAngle(), 0.0f);
}

// The velocity factor is damp + a: with damp 0.5 and a delta of 0.5 the bone
// either keeps its velocity (factor 1) or stops dead (factor 0), depending on
// which way the character moves relative to the side its x scale points to.
TEST_F(SpringBoneTest, SidewaysMovementDampingFollowsTheFacing) {
    struct Case {
        float scaleX, moveX;
        bool keepsVelocity;
    };
    for (Case c : {Case{1, -1e-4f, true}, Case{1, 1e-4f, false}, Case{-1, -1e-4f, false}, Case{-1, 1e-4f, true}}) {
        engine.Reset();
        GameObject* body = nullptr;
        SpringBone2D* s = MakeChain(2, {0, -1, 0}, &body);
        body->transform()->SetLocalScale({c.scaleX, 1, 1});
        s->spring(0.0f);
        s->gravity(0.0f);
        s->damp(0.5f);
        s->deltaDamping(0.5f);
        engine.Frame();
        auto& child = *s->bones()[1];
        // A sideways velocity of 0.6 units per second.
        child.prevPosition(child.position() - Vector3{0.01f, 0, 0});
        Vector3 before = child.position();
        body->transform()->Translate({c.moveX, 0, 0});
        engine.Frame();
        float moved = (child.position() - before).x;
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << " move " << c.moveX);
        if (c.keepsVelocity)
            EXPECT_NEAR(moved, 0.01f, 1e-3f);
        else
            EXPECT_NEAR(moved, c.moveX, 1e-3f);
    }
}

// Stopped game time: no bone moves, no transform turns, and the first frame
// after the pause does not divide by the paused frame's zero length.
TEST_F(SpringBoneTest, PausedFramesMoveNoBoneAndResumeStaysFinite) {
    GameObject* body = nullptr;
    SpringBone2D* s = MakeChain(8, {0.3f, -0.1f, 0}, &body);
    for (int i = 0; i < 20; ++i) {
        body->transform()->Translate({0.05f, 0, 0});
        engine.Frame();
    }
    std::vector<Vector3> pos, prev;
    std::vector<float> angles;
    for (const auto& b : s->bones()) {
        pos.push_back(b->position());
        prev.push_back(b->prevPosition());
        angles.push_back(b->transform()->localAngle());
    }
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) engine.Frame();
    s->Settle(0.0f);
    for (size_t i = 0; i < s->bones().size(); ++i) {
        EXPECT_EQ(s->bones()[i]->position(), pos[i]) << i;
        EXPECT_EQ(s->bones()[i]->prevPosition(), prev[i]) << i;
        EXPECT_EQ(s->bones()[i]->transform()->localAngle(), angles[i]) << i;
    }
    Time::SetTimeScale(1.0f);
    engine.Frame();
    EXPECT_TRUE(AllFinite(*s));
    // The swing goes on smoothly: no bone jumps by more than its chain's reach.
    for (size_t i = 0; i < s->bones().size(); ++i)
        EXPECT_LT((s->bones()[i]->position() - pos[i]).Magnitude(), 0.5f) << i;
}

// Erratic motion, turning, teleports, pauses and a bone lying on its parent
// (zero rest distance): every bone stays finite and at its rest distance.
TEST_F(SpringBoneTest, LongErraticRunKeepsEveryBoneFinite) {
    GameObject* body = nullptr;
    SpringBone2D* s = MakeChain(8, {0.25f, 0, 0}, &body);
    // A ninth bone exactly on the last one.
    Transform* last = s->rootBones()[0]->Find("bone1/bone2/bone3/bone4/bone5/bone6/bone7");
    ASSERT_NE(last, nullptr);
    GameObject::Create("stub", last);
    s->deltaDamping(0.1f);
    s->Initialize();
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    for (int i = 0; i < 20000; ++i) {
        Transform* t = body->transform();
        t->Translate({jitter(rng) * 0.2f, jitter(rng) * 0.2f, 0});
        if (i % 97 == 0) t->SetLocalScale({-t->localScale().x, 1, 1});
        if (i % 1009 == 0) t->SetPosition({jitter(rng) * 100, jitter(rng) * 100, 0});
        if (i % 500 == 0) Time::SetTimeScale(i % 1000 == 0 ? 0.0f : 1.0f);
        s->rootBones()[0]->SetLocalAngle(jitter(rng) * 180);
        engine.Frame();
        if (i % 250 == 0) {
            ASSERT_TRUE(AllFinite(*s)) << "frame " << i;
        }
    }
    EXPECT_TRUE(AllFinite(*s));
    for (const auto& b : s->bones())
        if (b->parent()) {
            EXPECT_NEAR((b->position() - b->parent()->position()).Magnitude(), b->magnitude(), 1e-3f);
        }
}

}  // namespace
