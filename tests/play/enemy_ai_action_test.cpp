// The composable enemy: the runner's choice by priority, cool time and trigger (with probe
// actions), and the real actions: the shooter's volleys, the melee strike synchronised with the
// attack animation or timed on game time when there is none to follow, and the stamp that
// shakes a hanging player off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemy_ai_arena.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "play/combat/enemy_weapon.h"
#include "play/enemy_ai/ai_action.h"
#include "play/enemy_ai/ai_action_attack_shoot.h"
#include "play/enemy_ai/ai_action_attack_weapon.h"
#include "play/enemy_ai/ai_action_stamp.h"
#include "play/enemy_ai/enemy_ai_custom.h"

namespace enemy_test {
namespace {

// An action whose trigger the test sets; it records the frames at which it was chosen.
struct ProbeAction : AIAction {
    bool match = true;
    std::vector<int> chosenAt;
    int acted = 0;
    bool IsMatchTrigger(EnemyAction&) override { return match; }
    void Refresh(EnemyAction& e) override {
        AIAction::Refresh(e);
        chosenAt.push_back(Time::frameCount());
    }
    bool Action(EnemyAction&, float dt) override {
        ++acted;
        m_RestTime -= dt;
        return IsActive();
    }
};

class EnemyActionTest : public EnemyAIArena {
protected:
    // A composable enemy from the mushroom's body: its own behaviour is replaced by a runner, and
    // the actions are whatever the test adds before the first frame.
    EnemyAction* Composable(float x, float y = 0) {
        EnemyAction* e = Spawn("enemy_mushroom", x, y);
        custom = e->gameObject()->AddComponent<EnemyAICustom>();
        e->m_EnemyAI = custom;
        return e;
    }
    template <class T>
    T* Add(EnemyAction* e, int priority, float active, float cool) {
        T* a = e->gameObject()->AddComponent<T>();
        a->m_PriorityOrder = priority;
        a->m_ActiveTime = active;
        a->m_CoolTime = cool;
        return a;
    }
    // The player standing still but playing (so that the enemies act).
    void StandingPlayer(float x) {
        PlayingPlayer(x);
        player->IsIdle(true);
    }
    EnemyAICustom* custom = nullptr;
};

struct ProbeSpec {
    int priority;
    float active, cool;
    bool match;
};
struct RunnerCase {
    const char* what;
    std::vector<ProbeSpec> probes;
    int frames;
    std::vector<std::vector<int>> chosenAt;  // per probe, the frames it was chosen at (+-1)
};

TEST_F(EnemyActionTest, RunnerChoosesByPriorityCoolTimeAndTrigger) {
    const RunnerCase cases[] = {
        {"the higher priority wins while both are ready", {{1, 0.5f, 0, true}, {5, 0.5f, 0, true}}, 100, {{}, {1, 31, 61, 91}}},
        {"equal priorities keep component order", {{3, 0.5f, 0, true}, {3, 0.5f, 0, true}}, 70, {{1, 31, 61}, {}}},
        {"a trigger that does not match leaves it to the next", {{1, 0.5f, 0, true}, {5, 0.5f, 0, false}}, 40, {{1, 31}, {}}},
        // A one-step filler runs whenever the other cannot, so the other is taken at the first
        // step its cool time allows.
        {"a cooling action leaves it to the next until its cool time has run",
         {{1, 0.01f, 0, true}, {5, 0.5f, 0.5f, true}},
         100,
         {{31, 32, 33}, {1, 61}}},
        {"cool time 3 after an active time of 1: chosen again 4 s later", {{0, 0.01f, 0, true}, {1, 1.0f, 3.0f, true}}, 260, {{61}, {1, 241}}},
        {"nothing matches: nothing runs", {{1, 0.5f, 0, false}, {2, 0.5f, 0, false}}, 30, {{}, {}}},
    };
    StandingPlayer(-8);
    for (const RunnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAction* e = Composable(3);
        std::vector<ProbeAction*> probes;
        for (const ProbeSpec& p : c.probes) {
            probes.push_back(Add<ProbeAction>(e, p.priority, p.active, p.cool));
            probes.back()->match = p.match;
        }
        const int start = Time::frameCount();
        Frames(c.frames);
        for (std::size_t i = 0; i < probes.size(); ++i) {
            SCOPED_TRACE("probe " + std::to_string(i));
            std::vector<int> got;
            for (int f : probes[i]->chosenAt) got.push_back(f - start);
            // The first choices the case names (later ones may follow).
            ASSERT_GE(got.size(), c.chosenAt[i].size());
            if (c.chosenAt[i].empty()) { EXPECT_TRUE(got.empty()); }
            for (std::size_t k = 0; k < c.chosenAt[i].size(); ++k) EXPECT_NEAR(got[k], c.chosenAt[i][k], 1);
            // A newly chosen action acts in the step it was chosen: it acted once per step run.
            if (!got.empty()) { EXPECT_GE(probes[i]->acted, 1); }
        }
        if (c.probes.size() == 2 && !c.probes[0].match && !c.probes[1].match) {
            EXPECT_EQ(custom->ActiveAction(), nullptr);
            EXPECT_EQ(probes[0]->acted + probes[1]->acted, 0);
        }
        DestroyImmediate(e->gameObject());
    }
}

TEST_F(EnemyActionTest, TheActionsAreOrderedOnceBeforeTheFirstFrame) {
    StandingPlayer(-8);
    EnemyAction* e = Composable(3);
    auto* a = Add<ProbeAction>(e, 1, 1, 0);
    auto* b = Add<ProbeAction>(e, 7, 1, 0);
    auto* c = Add<ProbeAction>(e, 1, 1, 0);
    auto* d = Add<ProbeAction>(e, -2, 1, 0);
    EXPECT_TRUE(custom->aiActions().empty());
    Frame();
    ASSERT_EQ(custom->aiActions().size(), 4u);
    EXPECT_EQ(custom->aiActions()[0].get(), b);
    EXPECT_EQ(custom->aiActions()[1].get(), a);
    EXPECT_EQ(custom->aiActions()[2].get(), c);
    EXPECT_EQ(custom->aiActions()[3].get(), d);
}

TEST_F(EnemyActionTest, AMoveWithThePlayerInReachDoesNothing) {
    StandingPlayer(2);
    EnemyAction* e = Composable(3);
    auto* move = Add<AIActionMoveSearcher>(e, 0, 1, 0);
    Frames(40);
    EXPECT_EQ(custom->ActiveAction(), nullptr) << "the player is within its distance";
    EXPECT_NEAR(Velocity(e).x, 0, 1e-3f);
    MovePlayer(-3);
    Frames(2);
    EXPECT_EQ(custom->ActiveAction(), move);
    EXPECT_FALSE(FacingRight(e)) << "faced the player when chosen";
    EXPECT_LT(Velocity(e).x, -0.5f * e->moveSpeed()) << "walks toward the player";
}

struct ShootActionCase {
    const char* what;
    int combo;
    float delay;
    std::vector<int> shotFrames;  // frames after the choice
};

TEST_F(EnemyActionTest, ShootingVolleys) {
    const ShootActionCase cases[] = {
        {"a delay spaces the shots, the first at once", 3, 0.2f, {0, 12, 24}},
        {"no delay: the whole volley after the wind-up", 3, 0.0f, {30, 30, 30}},
        {"one shot with a delay", 1, 0.2f, {0}},
    };
    StandingPlayer(-8);
    for (const ShootActionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAction* e = Composable(8);
        auto* shoot = Add<AIActionAttackShoot>(e, 1, 2.0f, 10.0f);
        shoot->m_EnemyShotBase = "Prefabs/Enemies/Shots/shot_seed";
        shoot->m_ShootCombo = c.combo;
        shoot->m_ShootDelay = c.delay;
        shoot->m_PreAttackTime = 0.5f;
        shoot->m_InAttackTime = 0.5f;
        std::vector<int> frames;
        int before = 0, chosen = -1;
        for (int f = 0; f < 90; ++f) {
            Frame();
            if (chosen < 0 && custom->ActiveAction() == shoot) chosen = f;
            const int n = CountShots();
            for (int k = before; k < n; ++k) frames.push_back(f - chosen);
            before = n;
        }
        ASSERT_GE(chosen, 0) << "the player is far: the shooter is chosen";
        EXPECT_EQ(frames, c.shotFrames);
        EXPECT_FALSE(FacingRight(e)) << "faced the player";
        EXPECT_FALSE(shoot->IsActionNow);
        for (EnemyShot* s : Shots()) DestroyImmediate(s->gameObject());
        DestroyImmediate(e->gameObject());
    }
}

TEST_F(EnemyActionTest, TheShooterWaitsForTheFarOrTheHigh) {
    StandingPlayer(kShelfLeft + 0.5f);
    EnemyAction* e = Composable(kShelfLeft + 1.0f);  // under the shelf
    auto* shoot = Add<AIActionAttackShoot>(e, 1, 1, 0);
    Frames(20);
    EXPECT_EQ(custom->ActiveAction(), nullptr) << "within 2 and level: no shot";
    MovePlayer(kShelfLeft + 0.5f, kShelfTop);  // on the shelf: within 2 but 1.8 above
    ASSERT_LE(Distance(e), 2.0f);
    Frames(2);
    EXPECT_EQ(custom->ActiveAction(), shoot) << "more than 0.5 above";
}

// The melee action's strike: live from the wind-up's end for the strike's length, then what is
// left of the active time. It follows the attack animation while there is one to follow, and
// game time otherwise: a missing state, a state of no length or no animator at all must not
// hold the enemy for good.
struct MeleeActionCase {
    const char* what;
    enum { Normal, MissingState, ZeroLength, NoAnimator } anim;
    float active, pre, in;
};

TEST_F(EnemyActionTest, TheStrikeEndsWhateverTheAttackAnimation) {
    const MeleeActionCase cases[] = {
        {"the attack animation", MeleeActionCase::Normal, 1.5f, 0.5f, 0.5f},
        {"a state the enemy does not have", MeleeActionCase::MissingState, 1.5f, 0.5f, 0.5f},
        {"an attack state of no length", MeleeActionCase::ZeroLength, 1.5f, 0.5f, 0.5f},
        {"no animator", MeleeActionCase::NoAnimator, 1.5f, 0.5f, 0.5f},
        {"an active time shorter than the strike", MeleeActionCase::MissingState, 0.6f, 0.4f, 0.4f},
    };
    const std::string zeroLength = R"({"parameters": [{"name": "ToIdle", "type": "trigger"},
        {"name": "ToAttack", "type": "trigger"}], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": {"length": 1.0, "loop": true, "curves": []}},
                   {"name": "Attack", "clip": {"length": 0.0, "loop": false, "curves": []}}],
        "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "ToIdle"}]},
                        {"from": "any", "to": "Attack", "conditions": [{"parameter": "ToAttack"}]}]})";
    StandingPlayer(-8);
    for (const MeleeActionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAction* e = Composable(-7);
        auto* melee = Add<AIActionAttackWeapon>(e, 1, c.active, 100.0f);
        EnemyWeapon* weapon = e->transform()->Find("Model")->gameObject()->AddComponent<EnemyWeapon>();
        melee->m_Weapon = weapon;
        melee->m_PreAttackTime = c.pre;
        melee->m_InAttackTime = c.in;
        melee->m_DashMoveInAttack = 0;
        if (c.anim == MeleeActionCase::MissingState) melee->m_AnimationState = "NoSuchState";
        if (c.anim == MeleeActionCase::ZeroLength)
            e->GetComponent<Animator>()->SetRuntimeAnimatorController(AnimatorController::Parse("test/zero", zeroLength));
        if (c.anim == MeleeActionCase::NoAnimator) DestroyImmediate(e->GetComponent<Animator>());
        int chosen = -1, liveFrom = -1, liveTo = -1, freeAt = -1;
        bool sawAttackState = false;
        for (int f = 0; f < 240 && freeAt < 0; ++f) {
            Frame();
            if (chosen < 0 && melee->IsActionNow) chosen = f;
            if (chosen < 0) continue;
            if (e->charaAnim()->IsState(CharaAnimation::StateAttack)) sawAttackState = true;
            if (weapon->IsAttackNow() && liveFrom < 0) liveFrom = f - chosen;
            if (!weapon->IsAttackNow() && liveFrom >= 0 && liveTo < 0) liveTo = f - chosen;
            if (!melee->IsActionNow) freeAt = f - chosen;
        }
        ASSERT_GE(chosen, 0);
        ASSERT_GE(freeAt, 0) << "the strike never ended: the enemy would stand for good";
        const int pre = static_cast<int>(std::lround(c.pre * 60)), strikeEnd = static_cast<int>(std::lround((c.pre + c.in) * 60));
        const int end = static_cast<int>(std::lround(std::max(c.active, c.pre + c.in) * 60));
        EXPECT_NEAR(liveFrom, pre, 2);
        EXPECT_NEAR(liveTo, strikeEnd, 2);
        EXPECT_NEAR(freeAt, end, 3);
        if (c.anim == MeleeActionCase::Normal) { EXPECT_TRUE(sawAttackState); }
        Frame();
        EXPECT_EQ(custom->ActiveAction(), nullptr) << "the action ended with its strike";
        DestroyImmediate(e->gameObject());
    }
}

TEST_F(EnemyActionTest, OneStrikeRestsOutTheActiveTime) {
    StandingPlayer(-8);
    EnemyAction* e = Composable(-7.5f);
    auto* melee = Add<AIActionAttackWeapon>(e, 1, 1.2f, 100.0f);
    melee->m_PreAttackTime = 0.2f;
    melee->m_InAttackTime = 0.2f;
    int strikes = 0;
    bool was = false;
    for (int f = 0; f < 150; ++f) {
        Frame();
        if (melee->IsActionNow && !was) ++strikes;
        was = melee->IsActionNow;
    }
    EXPECT_EQ(strikes, 1) << "one strike rests out the active time";
}

// The player falls against the right wall and slides down it, hanging; the stamping enemy
// stands below until then.
TEST_F(EnemyActionTest, TheStampWaitsForAHangingPlayerAndShakesItOffOnLanding) {
    PlayingPlayer(10.6f);
    player->transform()->SetPosition({10.6f, 5.0f, 0});
    EnemyAction* e = Composable(9);
    auto* stamp = Add<AIActionStamp>(e, 1, 1, 0);
    int hangAt = -1;
    for (int f = 0; f < 60 && hangAt < 0; ++f) {
        Frame();
        if (player->IsHangWall()) hangAt = f;
        else EXPECT_EQ(custom->ActiveAction(), nullptr) << "stands while nobody hangs";
    }
    ASSERT_GE(hangAt, 0) << "the player caught on the wall";
    Frame();  // the hang began after the enemy's step: it is seen at the next one
    EXPECT_EQ(custom->ActiveAction(), stamp);
    EXPECT_TRUE(stamp->IsActionNow());
    float top = 0;
    int landedAt = -1;
    for (int f = 0; f < 180 && landedAt < 0; ++f) {
        Frame();
        top = std::max(top, e->positionXY().y);
        if (!stamp->IsActionNow()) landedAt = f;
        else EXPECT_TRUE(player->IsHangWall()) << "still hanging while the enemy is up, frame " << f;
    }
    EXPECT_GT(top, 1.0f) << "it jumped";
    ASSERT_GE(landedAt, 0);
    EXPECT_FALSE(player->IsHangWall()) << "shaken off when it landed";
    EXPECT_GT(player->positionXY().y, 1.0f) << "well before the player reached the ground";
    EXPECT_NEAR(e->positionXY().y, 0, 0.05f);
}

}  // namespace
}  // namespace enemy_test
