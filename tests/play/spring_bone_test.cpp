// Spring bones: rest under gravity, single-bone chains, direction-dependent
// damping, stopped game time, long erratic runs and a recorded swing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The swing of a small rig, recorded from the settle as first written (an
// angle to turn by from atan2, the turned parent's matrix rebuilt from its
// angle): every bone's world place and local angle at frames 100, 200 and 300.
// The rig has a fork, an odd-scaled bone, a body that walks, turns round and
// sways its root bone, and sideways damping. A rewrite of the maths may only
// move these by float rounding. BLOCKRUN_PRINT_SWING=1 prints the table.
struct SwingPose {
    float x, y, angle;
};
// clang-format off
const SwingPose kRecordedSwing[3][8] = {
    {{1.1300001e+00f, 1.1810337e+00f, -9.6211823e+01f},
     {1.2618743e+00f, 8.9361560e-01f, -3.0811099e+02f},
     {1.1171199e+00f, 6.1246407e-01f, -3.5304104e+01f},
     {1.1319586e+00f, 3.0476323e-01f, 7.5750229e+01f},
     {9.1794735e-01f, 1.7033240e-01f, 0.0000000e+00f},
     {1.5097623e+00f, 9.2604339e-01f, -3.0860983e+02f},
     {1.6897873e+00f, 7.5257576e-01f, 5.5300228e+01f},
     {1.6496555e+00f, 5.0581789e-01f, 0.0000000e+00f} },
    {{2.3299997e+00f, 1.0637072e+00f, 1.5621743e+01f},
     {2.6458464e+00f, 1.0481868e+00f, -6.1181464e+02f},
     {2.5620184e+00f, 1.3531013e+00f, 1.9171716e+02f},
     {2.7270401e+00f, 1.0929710e+00f, -1.7176188e+01f},
     {2.8201818e+00f, 8.2088077e-01f, 0.0000000e+00f},
     {2.8817635e+00f, 9.6546352e-01f, -3.8581235e+02f},
     {3.0581222e+00f, 7.8826976e-01f, -2.1510792e+01f},
     {3.1572244e+00f, 5.5875123e-01f, 0.0000000e+00f} },
    {{3.5299985e+00f, 1.0795642e+00f, -1.0919985e+01f},
     {3.2543745e+00f, 9.2454356e-01f, -9.0953015e+02f},
     {3.5005283e+00f, 1.1230587e+00f, 4.0214212e+02f},
     {3.8051567e+00f, 1.0772164e+00f, -7.9104176e+00f},
     {4.1047812e+00f, 1.0637517e+00f, 0.0000000e+00f},
     {3.0145705e+00f, 9.9521178e-01f, -4.0637808e+02f},
     {2.7979729e+00f, 8.7036943e-01f, 2.8626490e-01f},
     {2.5807548e+00f, 7.4661076e-01f, 0.0000000e+00f} },
};
// clang-format on

TEST_F(SpringBoneTest, SwingMatchesTheRecordedPoses) {
    GameObject* body = nullptr;
    SpringBone2D* s = MakeChain(5, {0.3f, -0.1f, 0}, &body);
    Transform* third = s->rootBones()[0]->Find("bone1/bone2");
    ASSERT_NE(third, nullptr);
    third->SetLocalScale({1.0f, 0.7f, 1.0f});
    // A fork off the second bone: three more bones hanging to the other side.
    Transform* fork = s->rootBones()[0]->Find("bone1");
    for (int i = 0; i < 3; ++i) {
        fork = GameObject::Create("fork" + std::to_string(i), fork)->transform();
        fork->SetLocalPosition({-0.2f, -0.15f, 0});
    }
    s->deltaDamping(0.05f);
    s->spring(60.0f);
    s->Initialize();
    ASSERT_EQ(s->bones().size(), 8u);
    const bool print = std::getenv("BLOCKRUN_PRINT_SWING") != nullptr;
    for (int frame = 1; frame <= 300; ++frame) {
        Transform* t = body->transform();
        t->Translate({frame % 120 < 60 ? 0.04f : -0.03f, 0.01f * std::sin(frame * 0.1f), 0});
        if (frame % 120 == 60) t->SetLocalScale({-t->localScale().x, 1, 1});
        s->rootBones()[0]->SetLocalAngle(20.0f * std::sin(frame * 0.07f));
        engine.Frame();
        if (frame % 100 != 0) continue;
        const int row = frame / 100 - 1;
        if (print) std::printf("    {");
        for (size_t i = 0; i < s->bones().size(); ++i) {
            const Transform* bt = s->bones()[i]->transform();
            const Vector3 w = bt->position();
            if (print) {
                std::printf("{%.7ef, %.7ef, %.7ef}, ", w.x, w.y, bt->localAngle());
                continue;
            }
            SCOPED_TRACE(testing::Message() << "frame " << frame << " bone " << i);
            EXPECT_NEAR(w.x, kRecordedSwing[row][i].x, 1e-4f);
            EXPECT_NEAR(w.y, kRecordedSwing[row][i].y, 1e-4f);
            EXPECT_NEAR(bt->localAngle(), kRecordedSwing[row][i].angle, 1e-2f);
        }
        if (print) std::printf("},\n");
    }
}

}  // namespace
