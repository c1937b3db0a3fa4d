// Movement that depends on where the player is: ledges, landings, held jumps, the remote walk,
// the pause, the state reset at a gate, and a long run of random taps.
#include <cmath>

#include "engine/animation/animator.h"
#include "play_arena.h"

namespace play_test {
namespace {

using MA = PlayerAction::MoveAction;
constexpr float G = 9.81f / 60.0f;

class Dynamics : public Arena {
protected:
    // Walks right off the ledge (top 2, right edge at x = -10) and runs until the grounded
    // flag drops; returns the steps it took.
    int WalkOffLedge() {
        for (int i = 0; i < 240; ++i) {
            if (!grounded()) return i;
            Step();
        }
        return -1;
    }
};

TEST_F(Dynamics, LedgeGraceGivesAFullJumpForATenthOfASecondOnly) {
    struct Row {
        int wait;
        bool jumps;
    };
    for (Row row : {Row{3, true}, Row{9, false}}) {
        SCOPED_TRACE(row.wait);
        Spawn(-10.8f, 2.02f);
        Steps(5);
        ASSERT_TRUE(grounded());
        ASSERT_GE(WalkOffLedge(), 0);
        EXPECT_EQ(layer(), "CharaFall");
        EXPECT_EQ(player->RestJumps(), 1);
        Steps(row.wait);
        Step(Side::Right);
        if (row.jumps) {
            EXPECT_NEAR(vel().y, 3.36f - G, 0.03f);
            EXPECT_EQ(player->RestJumps(), 0);
        } else {
            EXPECT_LT(vel().y, 0);
            EXPECT_EQ(player->RestJumps(), 0);  // the ground jump is lost
        }
        Step();
        engine::DestroyImmediate(player->gameObject());
    }
}

TEST_F(Dynamics, AHardLandingRollsWithLongDustASoftOneDoesNot) {
    Spawn(-10.8f, 2.02f);
    Steps(5);
    ASSERT_GE(WalkOffLedge(), 0);
    const int stampsBefore = link.stamps;
    ASSERT_TRUE(UntilGrounded());  // a 2-unit drop lands at about 6.3 units/s
    EXPECT_EQ(player->moveAction(), MA::Rolling);
    EXPECT_EQ(player->waitMoveAction(), PlayerAction::TimeRolling);
    EXPECT_EQ(link.stamps, stampsBefore + 1);
    EXPECT_EQ(layer(), "CharaWalk");
    Steps(40);
    EXPECT_EQ(player->moveAction(), MA::Walk);
    auto* dust = player->m_SmokeGround.get();
    ASSERT_NE(dust, nullptr);
    // A plain jump on flat ground lands softly: walking on, short dust.
    Step(Side::Right);
    Step();
    ASSERT_TRUE(UntilGrounded());
    EXPECT_EQ(player->moveAction(), MA::Walk);
    EXPECT_TRUE(dust->isPlaying());
    Steps(12);
    EXPECT_FALSE(dust->isPlaying());  // 0.15 s of dust
}

TEST_F(Dynamics, HoldingTheJumpSideExtendsTheJumpForHalfASecondOnly) {
    auto apex = [this](int hold) {
        Spawn(-3, 0.02f);
        Steps(5);
        float top = pos().y;
        for (int i = 0; i < hold; ++i) {
            Step(Side::Right);
            top = std::max(top, pos().y);
        }
        for (int i = 0; i < 120 && !grounded(); ++i) {
            Step();
            top = std::max(top, pos().y);
        }
        engine::DestroyImmediate(player->gameObject());
        Step();
        return top;
    };
    const float tap = apex(1);
    const float half = apex(30);
    const float full = apex(60);
    EXPECT_GT(half, tap + 0.5f);
    EXPECT_NEAR(full, half, 0.05f);
}

TEST_F(Dynamics, TheRemoteWalkReachesItsTargetPausesInADriftAndIdlesFacingTheAskedSide) {
    Spawn(0, 0.02f);
    Steps(3);
    player->SetRemoteMove(2.0f, false);
    Step();
    EXPECT_NEAR(vel().x, 1.6f, 1e-3f);
    int arrived = -1;
    for (int i = 0; i < 200 && arrived < 0; ++i) {
        Step();
        if (player->IsIdle()) arrived = i;
    }
    ASSERT_GE(arrived, 0);
    EXPECT_NEAR(pos().x, 2.0f, PlayerAction::NearTarget + 0.03f);
    EXPECT_EQ(player->moveAction(), MA::Walk);  // the 0.3 s drift pose
    EXPECT_TRUE(right());
    Steps(20);
    EXPECT_EQ(player->moveAction(), MA::Idle);
    Step();
    EXPECT_FALSE(right());  // faces the side asked for
    EXPECT_NEAR(vel().x, 0, 1e-4f);
    const float x = pos().x;
    // Every 5 s of idling: the extra animation or idle again; it stays where it stopped.
    auto* anim = player->GetComponent<CharaAnimation>();
    int extras = 0;
    for (int i = 0; i < 60 * 31; ++i) {
        Step();
        extras += anim->stateInfo().IsName("Extra") && anim->stateInfo().normalizedTime < 0.02f;
    }
    EXPECT_GT(extras, 0);
    EXPECT_NEAR(pos().x, x, 0.01f);
    EXPECT_EQ(player->moveAction(), MA::Idle);
    // A new target walks again.
    player->SetRemoteMove(-1.0f, true);
    Step();
    EXPECT_NEAR(vel().x, -1.6f, 1e-3f);
    EXPECT_FALSE(player->IsIdle());
    for (int i = 0; i < 300 && !player->IsIdle(); ++i) Step();
    Steps(30);
    EXPECT_TRUE(right());
    EXPECT_NEAR(pos().x, -1.0f, 0.15f);
}

TEST_F(Dynamics, WhilePausedTapsAreNotReadAndAFingerPutDownMeanwhileCountsAfter) {
    Spawn(0, 0.02f);
    Steps(10);
    player->IsPause = true;
    const int prevChanges = changes;
    Steps(3, Side::Left);  // would drift
    EXPECT_EQ(player->moveAction(), MA::Walk);
    EXPECT_EQ(changes, prevChanges);
    Steps(2);
    Steps(3, Side::Right);  // would jump
    EXPECT_TRUE(grounded());
    EXPECT_EQ(player->RestJumps(), 1);
    // The finger was not down in the last step before the pause: it is a new tap now.
    player->IsPause = false;
    Step(Side::Right);
    EXPECT_FALSE(grounded());
    EXPECT_NEAR(vel().y, 3.36f - G, 0.03f);
}

TEST_F(Dynamics, AFingerHeldInTheLastStepBeforeThePauseIsNotANewTapAfterIt) {
    Spawn(0, 0.02f);
    Steps(10);
    Step(Side::Left);  // a drift starts
    EXPECT_EQ(player->moveAction(), MA::Drift);
    player->IsPause = true;
    Steps(30, Side::Left);
    player->IsPause = false;
    Step(Side::Left);  // still the same touch: no second drift, no turn of the drift
    EXPECT_TRUE(right());
}

TEST_F(Dynamics, TheActionChangedStreamHearsDriftsTurnsAndLandings) {
    Spawn(0, 0.02f);
    Steps(10);
    const int before = changes;
    Tap(Side::Left);  // drift starts
    EXPECT_EQ(changes, before + 1);
    Steps(20);        // drift ends
    EXPECT_EQ(changes, before + 2);
    Tap(Side::Left);  // facing left now: a jump, no change
    EXPECT_EQ(changes, before + 2);
    ASSERT_TRUE(UntilGrounded());
    EXPECT_EQ(changes, before + 3);  // the landing
}

TEST_F(Dynamics, RunningDistanceCountsGroundOnly) {
    Spawn(-3, 0.02f);
    Steps(5);
    const float d0 = player->RunningDistance;
    Steps(60);
    EXPECT_NEAR(player->RunningDistance, d0 + 1.6f, 0.05f);
    const float d1 = player->RunningDistance;
    Step(Side::Right);
    Step();
    for (int i = 0; i < 120 && !grounded(); ++i) {
        Step();
        EXPECT_NEAR(player->RunningDistance, d1, 1e-5f);
    }
}

TEST_F(Dynamics, AOneFrameTapOnAFrameWithoutAStepStillJumps) {
    Spawn(0, 0.02f);
    Steps(10);
    ASSERT_TRUE(grounded());
    // Frames at 60 per second, physics at 30: every other frame runs no step.
    Time::SetFixedDeltaTime(1.0f / 30.0f);
    int frames = 0;
    engine.Frame();
    // Find a frame after which the next one runs no step: the body moves only on step frames.
    for (; frames < 4; ++frames) {
        const float before = pos().x;
        engine.Frame();
        if (pos().x != before) break;  // this frame stepped, so the next one does not
    }
    Input::InjectTap(X(Side::Right), 500);  // down next frame (no step), up on the one after
    engine.Frame();
    EXPECT_TRUE(grounded());
    engine.Frame();
    EXPECT_FALSE(grounded());
    EXPECT_GT(vel().y, 2.5f);
    EXPECT_EQ(layer(), "CharaJump");
}

TEST_F(Dynamics, AWallAheadDoesNotTurnADriftingPlayerButTurnsAWalkerAndIsHeard) {
    // The wall's face is at x = 6; the check sees it once the centre is past about 5.66.
    Spawn(5.56f, 0.02f);
    ASSERT_TRUE(UntilGrounded());
    Tap(Side::Left);
    ASSERT_EQ(player->moveAction(), MA::Drift);
    for (int i = 0; i < 12; ++i) Step();
    ASSERT_TRUE(player->GetComponent<CharaPhysics>()->IsHitWall(true));
    EXPECT_TRUE(right());
    EXPECT_EQ(player->moveAction(), MA::Drift);
    engine::DestroyImmediate(player->gameObject());
    Spawn(5.5f, 0.02f);
    ASSERT_TRUE(UntilGrounded());
    const int before = changes;
    for (int i = 0; i < 20 && right(); ++i) Step();
    EXPECT_FALSE(right());
    EXPECT_EQ(changes, before + 1);
    EXPECT_NEAR(vel().x, -1.6f, 1e-3f);
}

TEST_F(Dynamics, ARunOfRandomTapsStaysFiniteAndInsideTheArena) {
    Spawn(0, 0.02f, 1, true);
    XORandom stream(12345);
    Side side = Side::None;
    for (int i = 0; i < 60 * 90; ++i) {
        if (side != Side::None) {
            if (stream.Range(0, 100) < 40) side = Side::None;
        } else {
            const int r = stream.Range(0, 100);
            side = r < 8 ? Side::Left : r < 16 ? Side::Right : Side::None;
        }
        Step(side);
        const Vector3 p = pos();
        const Vector2 v = vel();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y)) << "step " << i;
        ASSERT_GT(p.x, kMinX);
        ASSERT_LT(p.x, kMaxX);
        ASSERT_GT(p.y, kMinY);
        ASSERT_LT(p.y, kMaxY);
        ASSERT_FALSE(player->IsHangWall() && player->IsHangRope());
    }
}

}  // namespace
}  // namespace play_test
