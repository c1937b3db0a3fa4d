// The behaviour families one by one: the searchers' two thresholds, the attack gate and its
// waits, the walker's turn and its pause, ledges for walkers and runaways, the prowler's patrol,
// flyers that ignore gravity and stop dead when idle, and the warping searcher's floor points
// and its choice of where to go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "enemy_ai_arena.h"
#include "play/combat/enemy_ai_attack.h"
#include "play/combat/enemy_ai_attack_weapon.h"
#include "play/enemy_ai/enemy_ai_fixed.h"
#include "play/enemy_ai/enemy_ai_flyer.h"
#include "play/enemy_ai/enemy_ai_prowler.h"
#include "play/enemy_ai/enemy_ai_telepoter.h"
#include "play/enemy_ai/enemy_ai_walker.h"

namespace enemy_test {
namespace {

// Records what the searcher step asked of its member.
struct ProbeSearcher : EnemyAISearcher {
    // Changes are appended in the order they arrive and never cleared, so a test can compare the
    // whole history of a run with an expected list.
    std::vector<AIState> changes;
    // Exactly one of the two goes up in a step that the searcher handles, so their sum counts the
    // steps in which it acted at all.
    int idleSteps = 0, huntSteps = 0;
    // -1 can't be a distance, so it marks that no hunting step has run yet.
    float lastDist = -1;
    void OnChangeState(EnemyAction&, AIState s) override { changes.push_back(s); }
    void OnIdleAction(EnemyAction&, float) override { ++idleSteps; }
    void OnSearchRangeAction(EnemyAction&, float d, float) override {
        ++huntSteps;
        lastDist = d;
    }
};

// An attack driver that only counts; the test says how long its attack runs.
struct ProbeDriver : EnemyAIAttack {
    int calls = 0;
    // Seconds handed back to the caller of Action as the time until the next attack; at 60 steps a
    // second the default of 1.0 is 60 steps.
    float wait = 1.0f;
    // How long a started attack counts as running, in steps. With 0 the attack is over as soon as
    // it starts and IsActionNow stays false.
    int busySteps = 0;
    int busyLeft = 0;
    // Starting an attack reloads the countdown that FixedUpdate runs down. IsActionNow is true
    // from here until the countdown reaches 0, which is what lets the gate test tell a wait
    // counted during the attack from one counted after it.
    float Action(EnemyAction&, float) override {
        ++calls;
        busyLeft = busySteps;
        IsActionNow = busySteps > 0;
        return wait;
    }
    // The flag is dropped in the step that takes the count from 1 to 0. The first test guards a
    // count already at 0, which would otherwise run negative.
    void FixedUpdate() override {
        if (busyLeft > 0 && --busyLeft == 0) IsActionNow = false;
    }
};

// Two kinds of setup are used below. Bare with HeldPlayer takes physics out, so distances hold to
// the last digit; Spawn with StandingPlayer keeps the bodies, for tests about walking, ledges and
// walls.
class EnemyBehaviourTest : public EnemyAIArena {
protected:
    // An enemy without a body: it stays exactly where it is put, so distances are exact.
    EnemyAction* Bare(float x, float y = 0) {
        // The parent is the block's inner transform, which the arena places at the world's origin,
        // so the local position set here is also the world position.
        GameObject* g = GameObject::Create("Bare", block);
        g->transform()->SetLocalPosition({x, y, 0});
        g->AddComponent<CharaAnimation>();
        CharaHealth* h = g->AddComponent<CharaHealth>();
        h->belong(CharaHealth::Belong::EnemySide);
        // Added after the animation and health components, and given no behaviour: a test has to
        // set m_EnemyAI itself before the first frame it wants to measure.
        EnemyAction* e = g->AddComponent<EnemyAction>();
        e->SetupEnemy(player, Record("enemy_slime"), 1, std::nullopt);
        h->SetLife(kTough, kTough);
        return e;
    }
    // The player playing but held where it is put (no body simulation, standing idle).
    void HeldPlayer(float x, float y = 0) {
        // The simulation is switched off before the final placement, so the player can be put in
        // mid-air or outside the walls (several tests use x = -20) without falling or being pushed
        // back.
        PlayingPlayer(x);
        player->IsIdle(true);
        player->GetComponent<Rigidbody2D>()->SetSimulated(false);
        Put(x, y);
    }
    void Put(float x, float y = 0) { player->transform()->SetPosition({x, y, 0}); }
    void StandingPlayer(float x) {
        PlayingPlayer(x);
        player->IsIdle(true);
    }
};

TEST_F(EnemyBehaviourTest, SearchersHuntFromTheNearThresholdAndIdleBeyondTheFarOne) {
    struct Step {
        float dist;
        EnemyAI::AIState state;
    };
    // The order matters, because between the two thresholds the state depends on the step before.
    // At 3.999 the searcher is still hunting since it began at 2.0, but at 3.0 it is idle since it
    // gave up at 4.001. Both bounds are inclusive for hunting: 2.0 starts it and 4.0 keeps it.
    const Step steps[] = {
        {5.0f, EnemyAI::AIState::Idle},    {2.001f, EnemyAI::AIState::Idle}, {2.0f, EnemyAI::AIState::Hunting},
        {3.999f, EnemyAI::AIState::Hunting}, {4.0f, EnemyAI::AIState::Hunting}, {4.001f, EnemyAI::AIState::Idle},
        {3.0f, EnemyAI::AIState::Idle},    {1.0f, EnemyAI::AIState::Hunting},
    };
    // Far beyond both thresholds, so the frame run before the table leaves the searcher idle and
    // adds nothing to its list of changes.
    HeldPlayer(-20);
    EnemyAction* e = Bare(0);
    auto* ai = e->gameObject()->AddComponent<ProbeSearcher>();
    e->m_EnemyAI = ai;
    EXPECT_FLOAT_EQ(ai->DistanceToHunting(), 2.0f);
    EXPECT_FLOAT_EQ(ai->DistanceToIdle(), 4.0f);
    Frame();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dist);
        Put(-s.dist);
        // Counts are taken before the frame, so the checks below prove that one frame gives
        // exactly one step of the right kind.
        const int idle = ai->idleSteps, hunt = ai->huntSteps;
        Frame();
        EXPECT_EQ(ai->aIState, s.state);
        if (s.state == EnemyAI::AIState::Hunting) {
            EXPECT_EQ(ai->huntSteps, hunt + 1);
            EXPECT_FLOAT_EQ(ai->lastDist, s.dist);
        } else {
            EXPECT_EQ(ai->idleSteps, idle + 1);
        }
    }
    // The changes fall at the distances 2.0, 4.001 and 1.0. The idle state it starts in is not
    // reported, and steps that keep the state add nothing.
    const std::vector<EnemyAI::AIState> changes{EnemyAI::AIState::Hunting, EnemyAI::AIState::Idle, EnemyAI::AIState::Hunting};
    EXPECT_EQ(ai->changes, changes) << "each change heard once";
    e->charaHealth()->SetLife(0, 100);
    // The sum covers both kinds of step, so the check fails whichever of them a dead searcher
    // would still run.
    const int calls = ai->idleSteps + ai->huntSteps;
    Frames(5);
    EXPECT_EQ(ai->idleSteps + ai->huntSteps, calls) << "a dead searcher does nothing";
}

struct GateCase {
    const char* what;
    const char* member;  // "fixed" or "telepoter"
    float range, dist;
    int busySteps;
    int firstAt;   // step of the first attack (-1: none within the run)
    int secondAt;  // step of the second
};

TEST_F(EnemyBehaviourTest, TheAttackGate) {
    // The wait is 1 s, or 60 steps, so an attack at step 1 is followed by one at 61. An attack of
    // 30 steps whose wait starts at its end gives 1 + 30 + 60 = 91; when the wait runs alongside
    // the attack the second stays at 61.
    const GateCase cases[] = {
        {"in range", "fixed", 0.5f, 0.5f, 0, 1, 61},
        {"out of range", "fixed", 0.5f, 1.0f, 0, -1, -1},
        {"a range of 0 attacks from any distance", "fixed", 0.0f, 4.5f, 0, 1, 61},
        {"a negative range too", "fixed", -1.0f, 4.5f, 0, 1, 61},
        {"the wait counts only once the attack has ended", "fixed", 0.0f, 3.0f, 30, 1, 91},
        {"the warping searcher counts it during the attack", "telepoter", 0.0f, 3.0f, 30, 1, 61},
    };
    HeldPlayer(-20);
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAction* e = Bare(0);
        // The two branches have unrelated pointer types as far as the conditional operator is
        // concerned, so one is cast to the common base to let the other convert.
        EnemyAI* ai = std::string(c.member) == "fixed" ? static_cast<EnemyAI*>(e->gameObject()->AddComponent<EnemyAIFixed>())
                                                       : e->gameObject()->AddComponent<EnemyAITelepoter>();
        auto* driver = e->gameObject()->AddComponent<ProbeDriver>();
        driver->m_DistanceAttackRange = c.range;
        driver->busySteps = c.busySteps;
        driver->wait = 1.0f;
        // With hunting from 5, the largest distance in the table (4.5) is still inside. A case
        // without attacks is therefore decided by the attack range and not by an idle searcher.
        ai->m_DistanceToHunting = 5;
        ai->m_DistanceToIdle = 6;
        ai->m_EnemyAIAttack = driver;
        e->m_EnemyAI = ai;
        Put(-c.dist);
        std::vector<int> at;
        // Steps are counted from 1 to match the table. 120 of them hold the latest second attack,
        // at 91, with room to spare.
        for (int step = 1; step <= 120; ++step) {
            const int before = driver->calls;
            Frame();
            if (driver->calls > before) at.push_back(step);
        }
        if (c.firstAt < 0) {
            EXPECT_TRUE(at.empty());
        } else {
            ASSERT_GE(at.size(), 2u);
            EXPECT_EQ(at[0], c.firstAt);
            EXPECT_NEAR(at[1], c.secondAt, 1);
        }
        // The enemy goes before the next case, which makes its own at the same place.
        DestroyImmediate(e->gameObject());
    }
}

TEST_F(EnemyBehaviourTest, AWalkerThatTurnsStopsAndDoesNotSteerForHalfASecond) {
    // The player is on the right while the enemy starts facing left, which is what forces the turn
    // in the first frame.
    StandingPlayer(1.0f);
    EnemyAction* e = Spawn("enemy_mushroom", 0);
    ASSERT_FALSE(FacingRight(e));
    Frame();
    ASSERT_EQ(e->enemyAI()->aIState, EnemyAI::AIState::Hunting);
    EXPECT_TRUE(FacingRight(e)) << "turned toward the player behind it";
    auto* walker = dynamic_cast<EnemyAIWalker*>(e->enemyAI());
    ASSERT_NE(walker, nullptr);
    // The whole pause is still left after the frame that turned it, so counting down begins with
    // the next step.
    EXPECT_NEAR(walker->m_WaitAction, EnemyAIWalker::TimeIdleAction, 1e-5f);
    EXPECT_NEAR(Velocity(e).x, 0, 1e-3f) << "stopped";
    MovePlayer(-1.0f);  // now on the other side: the pause keeps it from turning back
    // Half a second is 30 steps. These 28 stay just inside the pause, and the 4 frames after the
    // loop carry it past the end, so neither check depends on the exact step.
    for (int i = 0; i < 28; ++i) {
        Frame();
        EXPECT_TRUE(FacingRight(e)) << i;
        EXPECT_NEAR(Velocity(e).x, 0, 1e-3f) << i;
    }
    Frames(4);
    EXPECT_FALSE(FacingRight(e)) << "after the pause it turns to the player again";
}

TEST_F(EnemyBehaviourTest, AWalkersStrikesComeAtLeastFourAndAHalfSecondsApart) {
    StandingPlayer(-2.4f);
    EnemyAction* e = Spawn("enemy_skeleton", 0);
    auto* driver = dynamic_cast<EnemyAIAttackWeapon*>(e->enemyAI()->enemyAIAttack());
    ASSERT_NE(driver, nullptr);
    driver->m_PreAttackTime = driver->m_InAttackTime = driver->m_PostAttackTime = 0.5f;
    driver->m_AttackCoolTime = 2.0f;
    // A range of 0 lets it attack from any distance, so the spacing of the strikes is not affected
    // by where the player stands.
    driver->m_DistanceAttackRange = 0;
    driver->m_DashMoveInAttack = 0;
    e->m_MoveSpeed = 0;  // it stays where it is (walking onto the player would turn it to and fro)
    std::vector<int> starts;
    bool was = false;
    for (int f = 0; f < 60 * 16; ++f) {
        Frame();
        // A strike is counted where the flag goes from false to true, so one that lasts many
        // frames gives a single start.
        if (driver->IsActionNow && !was) starts.push_back(f);
        was = driver->IsActionNow;
    }
    ASSERT_GE(starts.size(), 3u);
    // 4.5 s at 60 steps a second is 270 steps, with one step of tolerance either way. The run of
    // 960 frames has room for the three starts required above.
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 270 - 1);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_LE(starts[i] - starts[i - 1], 270 + 1) << "and no later while nothing else holds it";
}

// Walkers hunting a player below stop at the ledge on either side (friction takes what speed the
// body had), and a runaway stops there at once.
TEST_F(EnemyBehaviourTest, LedgesForWalkersAndRunaways) {
    struct LedgeCase {
        const char* what;
        const char* asset;
        float x, playerX;
        bool playerOnShelf;
        bool leftEdge;
    };
    // Edges are 4 and 8. The left walker starts at 4.4 and 1.8 up, with the player at 2 on the
    // ground: 2.4 across and 1.8 down, a distance of 3. The runaway starts at 7.4 with the player
    // at 4.2 on the shelf, so fleeing takes it to the right edge.
    const LedgeCase cases[] = {
        {"a walker at the left edge", "enemy_mushroom", kShelfLeft + 0.4f, kShelfLeft - 2.0f, false, true},
        {"a walker at the right edge", "enemy_mushroom", kShelfRight - 0.4f, kShelfRight + 2.0f, false, false},
        {"a runaway at the right edge", "enemy_rabbit", kShelfRight - 0.6f, kShelfLeft + 0.2f, true, false},
    };
    std::vector<float> fromEdge;
    for (const LedgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The player stands somewhere else in each case, so the last one is removed before a new
        // one is made; in the first case there is none yet.
        if (player) DestroyImmediate(player->gameObject());
        StandingPlayer(c.playerX);
        if (c.playerOnShelf) MovePlayer(c.playerX, kShelfTop);
        EnemyAction* e = Spawn(c.asset, c.x, kShelfTop);
        // Widened so that the starting distances, about 3, count as hunting; otherwise the enemy
        // could stay idle and never try to reach the edge.
        e->enemyAI()->m_DistanceToHunting = 5;
        e->enemyAI()->m_DistanceToIdle = 8;
        Frames(180);
        const Vector3 p = e->positionXY();
        EXPECT_NEAR(p.y, kShelfTop, 0.1f) << "still on the shelf";
        EXPECT_NEAR(Velocity(e).x, 0, 0.02f) << "and standing";
        EXPECT_EQ(FacingRight(e), !c.leftEdge) << "facing over the edge";
        // Measured inward from the edge in question, so a positive value means the enemy's
        // position is still over the shelf on either side.
        const float d = c.leftEdge ? p.x - kShelfLeft : kShelfRight - p.x;
        EXPECT_GT(d, 0.0f);
        EXPECT_LT(d, 0.2f) << "at the edge";
        fromEdge.push_back(d);
        DestroyImmediate(e->gameObject());
    }
    // Entries 0 and 1 are the two walkers; the runaway's distance is left out of the comparison
    // because it stops in its own way.
    EXPECT_NEAR(fromEdge[0], fromEdge[1], 0.05f) << "much alike on both sides";
}

TEST_F(EnemyBehaviourTest, AProwlerPatrolsItsShelfAndTurnsAtWallsWhateverThePlayerDoes) {
    StandingPlayer(6);
    MovePlayer(6, kShelfTop);
    EnemyAction* slime = Spawn("enemy_slime", 5.5f, kShelfTop);
    EnemyAction* byWall = Spawn("enemy_slime_magma", kWallLeft + 1.0f);
    int turns = 0, wallTurns = 0;
    bool was = FacingRight(slime), wasWall = FacingRight(byWall);
    float minX = 1e9f, maxX = -1e9f, wallMinX = 1e9f;
    for (int f = 0; f < 60 * 20; ++f) {
        // Halfway through, the player is moved to another spot on the same shelf, to show that
        // neither its nearness nor its movement breaks the patrol.
        if (f == 600) MovePlayer(5, kShelfTop);
        Frame();
        EXPECT_EQ(slime->enemyAI()->aIState, EnemyAI::AIState::Idle);
        const Vector3 p = slime->positionXY();
        ASSERT_NEAR(p.y, kShelfTop, 0.1f) << "never falls off, frame " << f;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        wallMinX = std::min(wallMinX, byWall->positionXY().x);
        // The comparison adds 1 in a frame where the facing differs from the frame before, so this
        // counts turns and not frames.
        turns += FacingRight(slime) != was;
        wallTurns += FacingRight(byWall) != wasWall;
        was = FacingRight(slime);
        wasWall = FacingRight(byWall);
    }
    EXPECT_GE(turns, 2);
    EXPECT_LT(minX, kShelfLeft + 0.5f) << "walked the whole shelf";
    EXPECT_GT(maxX, kShelfRight - 0.5f);
    EXPECT_GE(wallTurns, 1);
    EXPECT_GT(wallMinX, kWallLeft) << "turned before the wall";
}

TEST_F(EnemyBehaviourTest, FlyersIgnoreGravityAndStopDeadWhenIdle) {
    StandingPlayer(-9);
    EnemyAction* bat = Spawn("enemy_bat", 3, 2.5f);
    EnemyAction* hornet = Spawn("enemy_hornet", 6, 2.5f);
    // Two seconds is long enough for a body under gravity to have dropped to the ground from 2.5.
    Frames(120);
    for (EnemyAction* e : {bat, hornet}) {
        EXPECT_EQ(e->enemyAI()->aIState, EnemyAI::AIState::Idle);
        EXPECT_TRUE(e->charaPhysics()->physRigid2D()->isKinematic());
        EXPECT_NEAR(e->positionXY().y, 2.5f, 1e-3f) << "no gravity";
        EXPECT_NEAR(Velocity(e).x, 0, 1e-5f);
        EXPECT_NEAR(Velocity(e).y, 0, 1e-5f);
    }
}

TEST_F(EnemyBehaviourTest, AFlyerAimsInTurnsAChaserEveryStep) {
    HeldPlayer(0, 0);
    EnemyAction* bat = Spawn("enemy_bat", 1.0f, 1.0f);
    auto* flyer = dynamic_cast<EnemyAIFlyer*>(bat->enemyAI());
    ASSERT_NE(flyer, nullptr);
    Frame();
    ASSERT_EQ(flyer->aIState, EnemyAI::AIState::Hunting);
    const Vector2 first = flyer->targetVector();
    EXPECT_NEAR(std::hypot(first.x, first.y), 1.0f, 1e-4f);
    // From (1, 1) to (0, 0) the direction is (-1, -1), which at length 1 is about -0.707 on each
    // axis.
    EXPECT_NEAR(first.x, -std::sqrt(0.5f), 1e-3f) << "aimed at the player when it began hunting";
    // While the player stays within the hunting distance the flyer keeps its line until its
    // wait runs out, even with the player moved.
    Put(-1.5f, 0);
    // Stops three steps short of the wait's end, so that the step which aims again is not among
    // those checked.
    for (int i = 0; i < static_cast<int>(flyer->WaitCoolTime() * 60) - 3; ++i) {
        Frame();
        // Beyond the hunting distance the flyer is no longer bound to its line, so the checks end
        // there.
        if (Distance(bat) > flyer->DistanceToHunting()) break;
        EXPECT_NEAR(flyer->targetVector().x, first.x, 1e-5f) << i;
        EXPECT_NEAR(Velocity(bat).x, first.x * bat->moveSpeed(), 1e-4f);
    }
    DestroyImmediate(bat->gameObject());

    EnemyAction* hornet = Spawn("enemy_hornet", 1.0f, 1.0f);
    for (int i = 0; i < 30; ++i) {
        // The target slides 0.05 a step from -1 to 0.45, so a chaser that kept an old aim would
        // soon miss the direction checked below.
        Put(-1.0f + 0.05f * i, 0.0f);
        Frame();
        const Vector3 h = hornet->positionXY();
        const Vector2 v = Velocity(hornet);
        const float speed = std::hypot(v.x, v.y);
        // During an attack the velocity need not be the chase velocity, so those frames are
        // skipped.
        if (hornet->enemyAI()->enemyAIAttack()->IsActionNow) continue;
        ASSERT_NEAR(speed, hornet->moveSpeed(), 1e-3f);
        // The velocity was aimed from where the chaser stood before this step's move.
        const Vector3 prev{h.x - v.x * kStep, h.y - v.y * kStep, 0};
        // Undoing one step of movement gives the place the aim was taken from. Measuring from the
        // position after the move would give a slightly wrong direction, more so the closer the
        // two are.
        const Vector2 want{-1.0f + 0.05f * i - prev.x, 0.0f - prev.y};
        const float l = std::hypot(want.x, want.y);
        EXPECT_NEAR(v.x / speed, want.x / l, 2e-2f) << i;
        EXPECT_NEAR(v.y / speed, want.y / l, 2e-2f) << i;
        EXPECT_EQ(FacingRight(hornet), v.x > 0) << i;
    }
}

struct PickCase {
    const char* what;
    std::vector<Vector3> points;
    Vector3 enemy, player;
    float range;
    std::set<int> allowed;  // indices of the points it may pick
};

TEST_F(EnemyBehaviourTest, WhereTheWarpingSearcherGoes) {
    // In the first case 1 and 2 are within the range of 2 (the bound included), 6 is too far and
    // 0.1 is too near the enemy itself. In the second, -1.5 is in range but 0.3 from the player at
    // -1.2. When the rules leave no point, as in the third and fourth, the whole list is open
    // again.
    const PickCase cases[] = {
        {"near itself and away from the player", {{1, 0, 0}, {2, 0, 0}, {6, 0, 0}, {0.1f, 0, 0}}, {0, 0, 0}, {-3, 0, 0}, 2.0f, {0, 1}},
        {"not onto the player", {{1, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}}, {0, 0, 0}, {-1.2f, 0, 0}, 2.0f, {0, 2}},
        {"every point too near the player: any point", {{1, 0, 0}, {1.5f, 0, 0}}, {0, 0, 0}, {1.2f, 0, 0}, 2.0f, {0, 1}},
        {"every point out of range: any point", {{5, 0, 0}, {-5, 0, 0}}, {0, 0, 0}, {-9, 0, 0}, 2.0f, {0, 1}},
        {"a wider range", {{3, 0, 0}, {7, 0, 0}, {-0.1f, 0, 0}}, {0, 0, 0}, {-9, 0, 0}, 4.0f, {0}},
    };
    HeldPlayer(-20);
    EnemyAction* e = Bare(0);
    auto* ai = e->gameObject()->AddComponent<EnemyAITelepoter>();
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        ai->WarpPositions = c.points;
        // Must match WarpPositions in length, as it does after the searcher's own initialisation;
        // replacing one list by hand means resizing the other.
        ai->TempPositions.assign(c.points.size(), Vector3{});
        ai->m_WarpRange = c.range;
        std::set<int> picked;
        // The choice is random, so one draw proves little. With two allowed points drawn evenly,
        // 200 draws practically cannot miss either, which makes the exact comparison of the sets
        // below stable.
        for (int i = 0; i < 200; ++i) {
            const Vector3 p = ai->PickupWarpPosition(c.enemy, c.player);
            const auto it = std::find_if(c.points.begin(), c.points.end(), [&](const Vector3& q) { return q.x == p.x && q.y == p.y; });
            ASSERT_NE(it, c.points.end());
            picked.insert(static_cast<int>(it - c.points.begin()));
        }
        EXPECT_EQ(picked, c.allowed) << "each allowed point is drawn, and only those";
    }
}

TEST_F(EnemyBehaviourTest, TheWarpPointsAreTheFloorsOfTheBlock) {
    HeldPlayer(-20);
    EnemyAction* wisp = Spawn("enemy_wisp", 0);
    auto* ai = dynamic_cast<EnemyAITelepoter*>(wisp->enemyAI());
    ASSERT_NE(ai, nullptr);
    // A copy, because the next frame builds the list again. The order may differ after the
    // shuffle, so just the sizes are compared.
    const std::vector<Vector3> atSpawn = ai->WarpPositions;
    Frame();  // initialised again, freshly shuffled
    ASSERT_FALSE(ai->WarpPositions.empty());
    EXPECT_EQ(ai->WarpPositions.size(), atSpawn.size());
    EXPECT_EQ(ai->TempPositions.size(), ai->WarpPositions.size());
    int ground = 0, shelf = 0;
    for (const Vector3& p : ai->WarpPositions) {
        EXPECT_GT(p.x, kWallLeft);
        EXPECT_LT(p.x, kWallRight);
        if (std::fabs(p.y) < 0.02f) ++ground;
        else if (std::fabs(p.y - kShelfTop) < 0.02f) {
            ++shelf;
            EXPECT_GE(p.x, kShelfLeft - 0.11f);
            EXPECT_LE(p.x, kShelfRight + 0.11f);
        } else ADD_FAILURE() << "a point off the floors at " << p.x << ", " << p.y;
    }
    // Corners one unit apart, counted from the block's left side at -12.5, put 22 points between
    // the walls, from -10.5 to 10.5. Over the shelf from 4 to 8 they are 4.5, 5.5, 6.5 and 7.5.
    EXPECT_EQ(ground, 22) << "every cell corner of the room's floor but those in the walls";
    EXPECT_EQ(shelf, 4);
}

TEST_F(EnemyBehaviourTest, TheWarpingSearcherWarpsEveryCoolTimeWhileHunting) {
    StandingPlayer(-2);
    EnemyAction* wisp = Spawn("enemy_wisp", 0);
    auto* ai = dynamic_cast<EnemyAITelepoter*>(wisp->enemyAI());
    ai->m_EnemyAIAttack = nullptr;  // warping only
    ai->m_DistanceToIdle = 20;      // and hunting wherever it lands
    Vector3 at = wisp->positionXY();
    std::vector<int> warps;
    for (int f = 0; f < 600; ++f) {
        Frame();
        const Vector3 p = wisp->positionXY();
        // Compared with the last landing place, which changes on a warp alone. Slow drift would
        // therefore add up and show as a warp, where a comparison of neighbouring frames would
        // miss it.
        const bool warped = std::hypot(p.x - at.x, p.y - at.y) > 0.05f;
        if (!warped) { EXPECT_EQ(FacingRight(wisp), p.x < player->positionXY().x) << "faces the player"; }
        if (warped) {
            warps.push_back(f);
            EXPECT_GE(std::hypot(p.x - player->positionXY().x, p.y - player->positionXY().y), 0.9f) << "not onto the player";
            // The landing place must be one of the listed floor points, within a small tolerance
            // for the body's own settling.
            EXPECT_TRUE(std::find_if(ai->WarpPositions.begin(), ai->WarpPositions.end(), [&](const Vector3& q) {
                            return std::fabs(q.x - p.x) < 1e-3f && std::fabs(q.y - p.y) < 1e-3f;
                        }) != ai->WarpPositions.end());
            at = p;
        }
    }
    ASSERT_GE(warps.size(), 3u);
    EXPECT_LE(warps.front(), 2) << "the first warp comes at once";
    // The time between warps is the cool time in steps, give or take one for rounding.
    for (std::size_t i = 1; i < warps.size(); ++i) EXPECT_NEAR(warps[i] - warps[i - 1], ai->CoolTime() * 60, 1);
}

TEST_F(EnemyBehaviourTest, WithoutFloorPointsTheWarpingSearcherStaysButFacesAndAttacks) {
    StandingPlayer(-2);
    // Made outside any block: no floor points.
    GameObject* g = Instantiate("Prefabs/Enemies/enemy_wisp", nullptr);
    g->transform()->SetPosition({1, 0, 0});
    EnemyAction* wisp = g->GetComponent<EnemyAction>();
    wisp->SetupEnemy(player, Record("enemy_wisp"), 1, std::nullopt);
    wisp->charaHealth()->SetLife(kTough, kTough);
    auto* ai = dynamic_cast<EnemyAITelepoter*>(wisp->enemyAI());
    Frame();
    EXPECT_TRUE(ai->WarpPositions.empty());
    int attacks = 0;
    bool was = false;
    for (int f = 0; f < 600; ++f) {
        Frame();
        EXPECT_NEAR(wisp->positionXY().x, 1, 1e-3f);
        // Adds 1 in the frame where an attack begins; `was` holds the flag of the frame before and
        // has to be updated after this line.
        attacks += ai->enemyAIAttack()->IsActionNow && !was;
        was = ai->enemyAIAttack()->IsActionNow;
    }
    EXPECT_FALSE(FacingRight(wisp)) << "faces the player on its left";
    EXPECT_GE(attacks, 2);
}

TEST_F(EnemyBehaviourTest, AHunterPatrolsUntilThePlayerComesNear) {
    StandingPlayer(10.5f);
    // It has to reach the left wall at -11 and turn before it can come near the player at 10.5, so
    // the hunt cannot begin without a turn.
    EnemyAction* boar = Spawn("enemy_boar", -6);  // facing left, away from the player
    int turns = 0;
    bool was = FacingRight(boar);
    for (int f = 0; f < 60 * 20; ++f) {
        Frame();
        // Leaves before the speed check, since the rule of never standing still is tested for the
        // patrol and not for the hunt.
        if (boar->enemyAI()->aIState == EnemyAI::AIState::Hunting) break;
        turns += FacingRight(boar) != was;
        was = FacingRight(boar);
        ASSERT_GT(std::fabs(Velocity(boar).x), 0.5f * boar->moveSpeed()) << "always on the move, frame " << f;
    }
    EXPECT_GE(turns, 1) << "turned at a wall";
}

}  // namespace
}  // namespace enemy_test
