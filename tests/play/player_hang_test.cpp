// Wall and rope hanging: climbing, sliding, swinging round, dropping off, cool times, being
// knocked off, and hangs that must not outlive their stage.
#include <cmath>

#include "play_arena.h"

namespace play_test {
namespace {

using MA = PlayerAction::MoveAction;
constexpr float G = 9.81f / 60.0f;
constexpr float kCapsuleWidth = 0.32f;

class Hang : public Arena {
protected:
    // Airborne left of the rope (x = 12), facing it; returns once it hangs.
    void CatchRope() {
        Spawn(11.4f, 3.0f);
        for (int i = 0; i < 40 && !player->IsHangRope(); ++i) Step();
        ASSERT_TRUE(player->IsHangRope());
    }
    void CatchWall() {
        Spawn(5.5f, 2.6f);
        for (int i = 0; i < 40 && !player->IsHangWall(); ++i) Step();
        ASSERT_TRUE(player->IsHangWall());
    }
    float NodeX() { return player->ropeNode()->transform()->position().x; }
};

TEST_F(Hang, OnARopeThePlayerClimbsByItselfAndSlidesWhileHoldingTowardIt) {
    CatchRope();
    EXPECT_FALSE(body()->bodyType() == RigidbodyType2D::Dynamic);
    Step();
    // Hangs beside its node, 0.6 capsule widths on the side opposite its facing.
    // (The rope itself sways a little in the step after the placement.)
    EXPECT_NEAR(pos().x, NodeX() - 0.6f * kCapsuleWidth, 0.02f);
    float y = pos().y;
    int climbs = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        const float dy = pos().y - y;
        EXPECT_TRUE(std::fabs(dy) < 1e-5f || std::fabs(dy - PlayerAction::RopeClimbStep) < 1e-4f) << dy;
        climbs += dy > 0;
        y = pos().y;
    }
    EXPECT_GT(climbs, 10);
    int slides = 0;
    for (int i = 0; i < 20; ++i) {
        Step(Side::Right);
        const float dy = pos().y - y;
        EXPECT_TRUE(std::fabs(dy) < 1e-5f || std::fabs(dy + PlayerAction::RopeSlideStep) < 1e-4f) << dy;
        slides += dy < 0;
        y = pos().y;
    }
    EXPECT_GT(slides, 10);
    EXPECT_TRUE(player->IsRopeFallPrev());
    // Letting go after sliding swings the player round to the rope's other side.
    const int before = changes;
    Step();
    EXPECT_FALSE(right());
    EXPECT_EQ(changes, before + 1);
    EXPECT_NEAR(pos().x, NodeX() + 0.6f * kCapsuleWidth, 0.02f);
    EXPECT_TRUE(player->IsHangRope());
}

TEST_F(Hang, SlidingPastTheLowestNodeDropsThePlayerOff) {
    CatchRope();
    for (int i = 0; i < 400 && player->IsHangRope(); ++i) Step(Side::Right);
    EXPECT_FALSE(player->IsHangRope());
    EXPECT_EQ(body()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(layer(), "CharaWalk");
    EXPECT_FLOAT_EQ(player->waitHangRopeReady(), PlayerAction::TimeHangRopeReady);
    EXPECT_LT(pos().y, 1.8f);  // near the rope's end at 1.6
    Step();
    EXPECT_LT(vel().y, 0);  // falling
}

TEST_F(Hang, AJumpOffARopeGoesStraightUpAndAnotherRopeCanBeCaughtAfterItsCoolTime) {
    CatchRope();
    Steps(3);
    Step(Side::Left);
    EXPECT_FALSE(player->IsHangRope());
    EXPECT_FALSE(right());
    EXPECT_NEAR(vel().y, 3.36f - G, 0.03f);
    EXPECT_EQ(layer(), "CharaRopeJump");
    EXPECT_EQ(player->RestJumps(), 0);
    EXPECT_GT(player->waitHangRopeReady(), 0);
    Steps(13);  // 0.2 s and a frame
    EXPECT_FLOAT_EQ(player->waitHangRopeReady(), 0);
    EXPECT_EQ(layer(), "CharaJump");
}

TEST_F(Hang, KnockedOffARopeThePlayerPassesRopesAndCannotCatchOneForASecond) {
    CatchRope();
    player->ForcePlayerHangLeave();
    EXPECT_FALSE(player->IsHangRope());
    EXPECT_EQ(layer(), "CharaRopeJump");
    EXPECT_FLOAT_EQ(player->waitHangRopeReady(), 1.0f);
    Steps(30);
    EXPECT_FLOAT_EQ(player->waitHangRopeReady(), 1.0f);  // only its delayed action clears it
    Steps(35);
    EXPECT_FLOAT_EQ(player->waitHangRopeReady(), 0);
}

TEST_F(Hang, KnockedOffAWallBlocksTheNextWallHangForASecond) {
    CatchWall();
    player->ForcePlayerHangLeave();
    EXPECT_FALSE(player->IsHangWall());
    EXPECT_FLOAT_EQ(player->waitHangReady(), 1.0f);
    Steps(30);
    EXPECT_NEAR(player->waitHangReady(), 0.5f, 0.02f);  // counted down by the step
    player->ForcePlayerHangLeave();                       // not hanging: only the sound and shake
    EXPECT_NEAR(player->waitHangReady(), 0.5f, 0.02f);
}

TEST_F(Hang, ASecondWallHangIsRefusedForATenthOfASecond) {
    struct Row {
        float back;  // how far the player is moved off the wall
        bool hangs;
    };
    for (Row row : {Row{0.04f, false}, Row{0.3f, true}}) {
        SCOPED_TRACE(row.back);
        CatchWall();
        Step();
        player->EndWallHanging(PlayerAction::TimeHangReady);
        Vector3 p = pos();
        p.x -= row.back;
        player->transform()->SetPosition(p);
        bool hung = false;
        for (int i = 0; i < 20; ++i) {
            Step();
            hung |= player->IsHangWall();
        }
        EXPECT_EQ(hung, row.hangs);
        engine::DestroyImmediate(player->gameObject());
        Step();
    }
}

TEST_F(Hang, AWallThatEndsBelowLetsThePlayerFallAndALandingEndsAWallHang) {
    // The ledge's right face (x = -10) reaches from y = 1 to 2; the player flies left into it.
    Spawn(-9.6f, 1.75f);
    Step();
    player->GetComponent<CharaAnimation>()->SetLeft();
    for (int i = 0; i < 30 && !player->IsHangWall(); ++i) Step();
    ASSERT_TRUE(player->IsHangWall());
    EXPECT_FALSE(right());
    for (int i = 0; i < 200 && player->IsHangWall(); ++i) Step();
    EXPECT_FALSE(player->IsHangWall());
    EXPECT_FLOAT_EQ(player->waitHangReady(), PlayerAction::TimeHangReady);
    EXPECT_GT(pos().y, 0.3f);  // it left the wall in the air, above the ground

    // The big wall reaches the ground: sliding down it ends in a landing that ends the hang.
    engine::DestroyImmediate(player->gameObject());
    CatchWall();
    const int stamps = link.stamps;
    for (int i = 0; i < 400 && player->IsHangWall(); ++i) Step();
    EXPECT_FALSE(player->IsHangWall());
    EXPECT_TRUE(grounded());
    EXPECT_EQ(link.stamps, stamps);  // a landing that ends a hang stamps nothing
    EXPECT_EQ(player->moveAction(), MA::Walk);
}

TEST_F(Hang, EnteringAGateEndsARopeHangAndANewStageNeverHangsOnTheOldRope) {
    CatchRope();
    Steps(5);
    // The stage ends: its rope goes, the player is placed at the next stage's entrance.
    engine::Destroy(rope->gameObject());
    player->gameObject()->SetActive(false);
    Step();
    player->transform()->SetPosition({-3, 0.02f, 0});
    player->SetEnterGate();
    EXPECT_FALSE(player->IsHangRope());
    EXPECT_EQ(player->ropeNode(), nullptr);
    EXPECT_EQ(body()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(player->GetComponent<CapsuleCollider2D>()->isTrigger());
    EXPECT_EQ(layer(), "CharaWalk");
    EXPECT_TRUE(player->IsUnbeatable);
    EXPECT_EQ(link.gates, 1);
    ASSERT_TRUE(UntilGrounded());
    Steps(30);
    EXPECT_NEAR(vel().x, 1.6f, 1e-3f);
    Steps(60 * 3);
    EXPECT_FALSE(player->IsUnbeatable);
}

TEST_F(Hang, EnteringAGateEndsAWallHang) {
    CatchWall();
    player->transform()->SetPosition({-3, 0.02f, 0});
    player->SetEnterGate();
    EXPECT_FALSE(player->IsHangWall());
    EXPECT_EQ(player->vecWall(), (Vector2{0, 0}));
    ASSERT_TRUE(UntilGrounded());
    Steps(10);
    EXPECT_NEAR(vel().x, 1.6f, 1e-3f);
}

TEST_F(Hang, ARopeDestroyedUnderAHangingPlayerLetsItGo) {
    CatchRope();
    engine::Destroy(rope->gameObject());
    Step();  // destroyed at the end of this frame
    Step();
    EXPECT_FALSE(player->IsHangRope());
    EXPECT_EQ(body()->bodyType(), RigidbodyType2D::Dynamic);
    Steps(5);
    EXPECT_LT(vel().y, 0);
}

TEST_F(Hang, TheBridgeCarriesThePlayerAndIsNeverHungOn) {
    Spawn(16.5f, 0.02f);
    bool hung = false;
    float minY = 10;
    for (int i = 0; i < 60 * 4; ++i) {
        Step();
        hung |= player->IsHangRope() || player->IsHangWall();
        if (pos().x > 18.3f && pos().x < 20.7f) minY = std::min(minY, pos().y);
    }
    EXPECT_FALSE(hung);
    EXPECT_GT(pos().x, 21.0f);  // walked across
    EXPECT_GT(minY, -0.6f);     // the planks sag but hold
}

}  // namespace
}  // namespace play_test
