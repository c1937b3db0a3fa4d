// The body checks, ground and wall reports and materials of CharaPhysics; facing and triggers
// of CharaAnimation; the rig breaker.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "play/bone_breaker.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"

using namespace engine;

namespace {

// Builds small 2D scenes from box colliders and steps the engine at 60 frames a second to check
// how CharaPhysics senses ground, ceiling and walls; further fixtures do the same for
// CharaAnimation and BoneBreaker on minimal objects. In the body tests a Driver calls PhysUpdate
// and then sets the speed in every fixed step, while callbacks fill grounded and walls for the
// assertions. Each fixture owns its engine and resets it at the end, so objects from one test do
// not meet those of the next.
int L(const char* name) { return LayerNames::NameToLayer(name); }

// Drives a character body as a controller would: a fixed horizontal speed, PhysUpdate first.
class Driver : public Component {
public:
    float vx = 0;
    bool setVelocity = true;
    // Needs CharaPhysics and Rigidbody2D on its own object. PhysUpdate runs even with setVelocity
    // off.
    void FixedUpdate() override {
        GetComponent<CharaPhysics>()->PhysUpdate();
        if (!setVelocity) return;
        auto* rb = GetComponent<Rigidbody2D>();
        // Only the horizontal part is forced; the vertical speed is passed back unchanged so that
        // gravity and landings still act.
        rb->SetVelocity({vx, rb->velocity().y});
    }
};

class CharaBody : public ::testing::Test {
protected:
    CharaBody() { Time::SetFixedDeltaTime(1.0f / 60.0f); }
    ~CharaBody() override { engine.Reset(); }

    // The position is the centre of the box: a centre at y = -0.5 with height 1 puts the top at 0.
    // The layer matters, because wall reports depend on it.
    GameObject* Box(const char* name, Vector2 c, Vector2 size, const char* layer = "Wall") {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(L(layer));
        g->transform()->SetPosition({c.x, c.y, 0});
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    // The given point is where the feet are: the capsule is 0.8 high and raised by 0.4, so it
    // spans from at.y to at.y + 0.8.
    CharaPhysics* Chara(Vector2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* g = GameObject::Create("Chara");
        g->SetLayer(L("CharaWalk"));
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetFreezeRotation(true);
        auto* cap = g->AddComponent<CapsuleCollider2D>();
        cap->SetSize({0.4f, 0.8f});
        cap->SetOffset({0, 0.4f});
        auto* phys = g->AddComponent<CharaPhysics>();
        // The tests tell these three apart through currentMaterial: 0 for walk, 1 for jump, 2 for
        // hang.
        phys->m_Phys2DWalk = {0.3f, 0};
        phys->m_Phys2DJump = {0.0f, 0};
        phys->m_Phys2DHang = {0.1f, 0};
        // Points to the driver of the latest character only, so with several characters vx reaches
        // just the last one.
        driver = g->AddComponent<Driver>();
        // The first argument names the subscriber; subscribing again under the same one replaces
        // the earlier handler.
        phys->onChangeGrounded(this, [this](bool g) { grounded.push_back(g); });
        phys->onTouchEnterWall(this, [this](CharaPhysics::TouchWall s, Vector2, const Collision2D&) { walls.push_back(s); });
        return phys;
    }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Driver* driver = nullptr;
    std::vector<bool> grounded;
    std::vector<CharaPhysics::TouchWall> walls;
};

TEST_F(CharaBody, FeetCountAsGroundedUpToSixTenthsOfTheHalfWidthOverAnEdge) {
    Box("Platform", {-2, -0.5f}, {6, 1});  // right edge at x = 1, top at 0
    // Half-width 0.2, so the side lines sit 0.12 from the centre.
    CharaPhysics* in = Chara({1.11f, 0}, RigidbodyType2D::Kinematic);
    // The inner side line is at 1.11 - 0.12 = 0.99, still over the platform; at 1.13 it is at
    // 1.01, past the edge. No frame is run, so the kinematic bodies stay exactly where they were
    // placed.
    EXPECT_TRUE(in->IsHitGround());
    CharaPhysics* out = Chara({1.13f, 0}, RigidbodyType2D::Kinematic);
    EXPECT_FALSE(out->IsHitGround());
    CharaPhysics* high = Chara({0, 0.02f}, RigidbodyType2D::Kinematic);
    EXPECT_FALSE(high->IsHitGround());  // lines are 0.016 long
    // Overhead from the capsule's top; walls from a full width beside the centre.
    Box("Ceiling", {0, 0.81f}, {1, 0.01f});
    CharaPhysics* under = Chara({0, 0}, RigidbodyType2D::Kinematic);
    // The ceiling's underside is at 0.805, just 0.005 above the capsule's top at 0.8.
    EXPECT_TRUE(under->IsHitOverhead());
    Box("WallRight", {0.5f, 0.4f}, {0.2f, 0.2f});  // left face at 0.4 = centre + width
    EXPECT_TRUE(under->IsHitWall(true));
    EXPECT_FALSE(under->IsHitWall(false));
    // None has no side to look at, so the answer is false even with the wall on the right in
    // reach.
    EXPECT_FALSE(under->IsHitWall(CharaPhysics::TouchWall::None));
}

TEST_F(CharaBody, WalkingOffALedgeIsNoticedWithinFiveStepsOfTheLastContactAndReportedOnce) {
    Box("Ledge", {-2, -0.5f}, {6, 1});
    Box("Floor", {0, -5.5f}, {20, 1});
    CharaPhysics* phys = Chara({0, 0.01f});
    // 1.5 units a second is 0.025 a step, so the edge at x = 1 comes after about 40 of the 120
    // steps allowed.
    driver->vx = 1.5f;
    int exitStep = -1, offStep = -1;
    for (int i = 0; i < 120 && offStep < 0; ++i) {
        engine.Frame();
        // Overwritten in every frame where the counter stands at its full value, so it ends up as
        // the last such frame before the loss is reported.
        if (phys->needGroundCheck() == CharaPhysics::GroundExitChecks) exitStep = i;
        // The emptiness check comes first because back() on an empty vector is undefined.
        if (!grounded.empty() && !grounded.back()) offStep = i;
    }
    ASSERT_GE(exitStep, 0);
    ASSERT_GE(offStep, 0);
    EXPECT_LE(offStep - exitStep, CharaPhysics::GroundExitChecks);
    // A body that flickered between grounded and airborne at the edge would leave more than one
    // false.
    EXPECT_EQ(std::count(grounded.begin(), grounded.end(), false), 1);
    // The jump material follows in the step after the change.
    engine.Frame();
    EXPECT_EQ(phys->currentMaterial(), 1);
}

TEST_F(CharaBody, WallContactsReportTheirSideAndAirborneOnesPutOnTheHangMaterial) {
    Box("Floor", {0, -0.5f}, {20, 1});
    Box("WallLeft", {-1.5f, 3}, {1, 6});
    Box("Crate", {2.0f, 3}, {1, 1}, "Default");
    // Airborne, moving left into the wall at x = -1.
    CharaPhysics* air = Chara({-0.5f, 3});
    driver->vx = -2;
    // The capsule's side starts 0.3 from the wall and moves 1/30 a step, so contact comes after
    // about nine steps, while the body is still well above the floor.
    for (int i = 0; i < 30 && walls.empty(); ++i) engine.Frame();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0], CharaPhysics::TouchWall::Left);
    EXPECT_EQ(air->touchWallSide(), CharaPhysics::TouchWall::Left);
    EXPECT_EQ(air->currentMaterial(), 2);
}

TEST_F(CharaBody, AGroundedContactReportsButKeepsItsMaterialAndOtherLayersNeverReport) {
    Box("Floor", {0, -0.5f}, {20, 1});
    Box("WallRight", {1.5f, 3}, {1, 6});
    Box("Crate", {-1.5f, 0.5f}, {1, 1}, "Default");
    CharaPhysics* phys = Chara({0, 0.01f});
    driver->vx = 2;
    for (int i = 0; i < 40; ++i) engine.Frame();
    // The body goes on pushing at the wall after the touch, yet only the entry is reported.
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0], CharaPhysics::TouchWall::Right);
    EXPECT_TRUE(phys->IsGrounded());
    // The same touch in the air would switch to material 2; standing on the ground keeps the walk
    // material.
    EXPECT_EQ(phys->currentMaterial(), 0);
    // Into the crate on the Default layer: no wall report.
    driver->vx = -2;
    // The way from touching the wall to touching the crate is 1.6 units, 48 steps at 1/30 each, so
    // 90 steps leave time to press against it.
    for (int i = 0; i < 90; ++i) engine.Frame();
    EXPECT_EQ(walls.size(), 1u);
}

TEST_F(CharaBody, WithoutHangingAWallContactOnlyRecordsItsSide) {
    Box("WallLeft", {-1.5f, 3}, {1, 6});
    CharaPhysics* phys = Chara({-0.5f, 3});
    // Set before the first frame, so the very first contact already sees it.
    phys->m_UseHanging = false;
    driver->vx = -2;
    for (int i = 0; i < 30; ++i) engine.Frame();
    EXPECT_TRUE(walls.empty());
    // The side is still recorded although no handler was called.
    EXPECT_EQ(phys->touchWallSide(), CharaPhysics::TouchWall::Left);
    EXPECT_NE(phys->currentMaterial(), 2);
}

TEST_F(CharaBody, AssigningTheSameHandlerTwiceKeepsOneSubscription) {
    CharaPhysics* phys = Chara({0, 3});
    int calls = 0;
    auto handler = [&](bool) { ++calls; };
    // The address of calls serves as the subscriber, distinct from the fixture that Chara used.
    // With two subscriptions a single landing would raise calls to 2.
    phys->onChangeGrounded(&calls, handler);
    phys->onChangeGrounded(&calls, handler);
    Box("Floor", {0, -0.5f}, {20, 1});
    for (int i = 0; i < 60 && !phys->IsGrounded(); ++i) engine.Frame();
    EXPECT_TRUE(phys->IsGrounded());
    EXPECT_EQ(calls, 1);
}

TEST_F(CharaBody, GravityScaleAndSwitches) {
    CharaPhysics* phys = Chara({0, 3});
    auto* rb = phys->physRigid2D();
    phys->SetGravityScale(2);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 2);
    phys->ResetGravityScale();
    EXPECT_FLOAT_EQ(rb->gravityScale(), 1);
    // Despite its name this is a setter: false makes the body kinematic and turns the collider
    // into a trigger, true takes the trigger back.
    phys->IsDynamic(false);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(phys->physCollider2D()->isTrigger());
    phys->IsDynamic(true);
    EXPECT_FALSE(phys->physCollider2D()->isTrigger());
    // Also a setter. It stops the simulation of the body and makes the collider a trigger as well.
    phys->IsPhysics(false);
    EXPECT_FALSE(rb->simulated());
    EXPECT_TRUE(phys->physCollider2D()->isTrigger());
}

// --- animation ---

class CharaLook : public ::testing::Test {
protected:
    ~CharaLook() override { engine.Reset(); }
    CharaAnimation* Make() {
        GameObject* g = GameObject::Create("Chara");
        GameObject::Create("Model", g->transform());
        auto* a = g->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(AnimatorController::Load("Animations/chara_player"));
        // Added last, so the child object and the animator with its controller are already there
        // for it to find.
        auto* c = g->AddComponent<CharaAnimation>();
        return c;
    }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

TEST_F(CharaLook, FacingMirrorsTheObjectOncePerChange) {
    CharaAnimation* c = Make();
    c->SetRight();
    // Flipping again here would turn the scale from -1 back to 1, and the character would look
    // left while reporting right.
    c->SetRight();
    EXPECT_TRUE(c->IsRight());
    // The unmirrored object faces left, so facing right is the negative scale.
    EXPECT_FLOAT_EQ(c->transform()->localScale().x, -1);
    c->SetLeft();
    EXPECT_TRUE(c->IsLeft());
    EXPECT_FLOAT_EQ(c->transform()->localScale().x, 1);
}

TEST_F(CharaLook, OnlyTheLastTriggerStaysSetAndEveryNamedStateIsReached) {
    CharaAnimation* c = Make();
    Animator* a = c->charaAnimator();
    c->ToJump();
    // No frame runs between the two calls, so the jump trigger is still pending and has to be
    // cleared by ToFall; left set, it could start a jump later.
    c->ToFall();
    EXPECT_FALSE(a->IsTriggerSet(CharaAnimation::TriggerJump));
    EXPECT_TRUE(a->IsTriggerSet(CharaAnimation::TriggerFall));
    EXPECT_EQ(c->LastTrigger(), CharaAnimation::TriggerFall);
    engine.Frame();
    EXPECT_TRUE(c->IsState(CharaAnimation::StateFall));
    // Pairs a method pointer with the state it must lead to, so one loop covers them all. ToFall
    // was checked above, and ToExtra follows below by state name.
    struct Pair {
        void (CharaAnimation::*to)();
        int state;
    };
    const Pair pairs[] = {
        {&CharaAnimation::ToIdle, CharaAnimation::StateIdle}, {&CharaAnimation::ToWalk, CharaAnimation::StateWalk},
        {&CharaAnimation::ToJump, CharaAnimation::StateJump}, {&CharaAnimation::ToClimb, CharaAnimation::StateClimb},
        {&CharaAnimation::ToBackWalk, CharaAnimation::StateBack}, {&CharaAnimation::ToAttack, CharaAnimation::StateAttack},
        {&CharaAnimation::ToHang, CharaAnimation::StateHang}, {&CharaAnimation::ToDown, CharaAnimation::StateDown},
        {&CharaAnimation::ToRecover, CharaAnimation::StateRecover}, {&CharaAnimation::ToDying, CharaAnimation::StateDying},
        {&CharaAnimation::ToDrift, CharaAnimation::StateDrift}, {&CharaAnimation::ToRolling, CharaAnimation::StateRolling},
    };
    // The animator is not reset between rows: each state must be reached within one frame from the
    // state of the row before, so the order of the table is part of the test.
    for (const Pair& p : pairs) {
        (c->*p.to)();
        engine.Frame();
        EXPECT_TRUE(c->IsState(p.state)) << "state " << p.state;
    }
    c->ToExtra();
    engine.Frame();
    EXPECT_TRUE(c->stateInfo().IsName("Extra"));
}

TEST_F(CharaLook, StoppingTwiceRemembersTheSpeedFromBefore) {
    CharaAnimation* c = Make();
    c->charaAnimator()->SetSpeed(1.5f);
    c->StopAnimation();
    // The second call must not store the stopped speed over the remembered 1.5, or PlayAnimation
    // would have nothing useful to restore.
    c->StopAnimation();
    EXPECT_FALSE(c->IsPlayAnimation());
    c->PlayAnimation();
    EXPECT_FLOAT_EQ(c->charaAnimator()->speed(), 1.5f);
}

// --- rig breaker ---

class Breaker : public ::testing::Test {
protected:
    Breaker() { Time::SetFixedDeltaTime(1.0f / 60.0f); }
    ~Breaker() override { engine.Reset(); }
    // A chain of three bones: Root at the object's origin, Arm at (0.5, 0.2) and Hand at (0.8,
    // 0.2) in the object's space.
    BoneBreaker* Rig() {
        GameObject* g = GameObject::Create("Enemy");
        GameObject* root = GameObject::Create("Root", g->transform());
        GameObject* arm = GameObject::Create("Arm", root->transform());
        arm->transform()->SetLocalPosition({0.5f, 0.2f, 0});
        GameObject* hand = GameObject::Create("Hand", arm->transform());
        hand->transform()->SetLocalPosition({0.3f, 0, 0});
        auto* b = g->AddComponent<BoneBreaker>();
        b->m_RootBone = root->transform();
        return b;
    }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

TEST_F(Breaker, HoldingTheRootLeavesNothingLoose) {
    BoneBreaker* b = Rig();
    // Arm and Hand hang below the held root, so they stay attached too and the result is empty.
    b->m_HoldBones = {b->m_RootBone};
    EXPECT_TRUE(b->DoneBreak({0, 0, 0}, 10, 5).empty());
}

TEST_F(Breaker, ABoneAtTheCentreGetsNoPushAndEveryPieceStaysFinite) {
    // A zero vector has no length to divide by, so it comes back as zero instead of NaN. For (3,
    // 4) the length is 5, and 3 / 5 = 0.6.
    EXPECT_EQ(BoneBreaker::PushDirection({0, 0}), (Vector2{0, 0}));
    EXPECT_NEAR(BoneBreaker::PushDirection({3, 4}).x, 0.6f, 1e-6f);
    BoneBreaker* b = Rig();
    Random::InitState(3);
    const auto loose = b->DoneBreak({0, 0, 0}, 10, 5);  // the root sits at the centre
    ASSERT_EQ(loose.size(), 3u);
    // Several frames give a non-finite velocity time to spread into the positions checked below.
    for (int i = 0; i < 10; ++i) engine.Frame();
    for (Transform* t : loose) {
        const Vector2 v = t->gameObject()->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << t->gameObject()->name();
        EXPECT_TRUE(std::isfinite(t->position().x)) << t->gameObject()->name();
    }
    // Pushed straight down by gravity only: no sideways speed for the centre bone.
    EXPECT_NEAR(loose[0]->gameObject()->GetComponent<Rigidbody2D>()->velocity().x, 0, 1e-4f);
}

TEST_F(Breaker, TheSameSeedScattersThePiecesTheSameWay) {
    // Builds, breaks and steps one rig from a fixed seed. The speeds are copied out before the
    // Reset because the transforms must not be used after it, and the Reset gives the second run
    // an empty scene.
    auto run = [this] {
        BoneBreaker* b = Rig();
        Random::InitState(99);
        const auto loose = b->DoneBreak({-1, 0, 0}, 10, 5);
        engine.Frame();
        std::vector<float> out;
        for (Transform* t : loose) out.push_back(t->gameObject()->GetComponent<Rigidbody2D>()->velocity().x);
        engine.Reset();
        return out;
    };
    // Compared without tolerance: the same seed must give exactly the same floats.
    EXPECT_EQ(run(), run());
}

}  // namespace
