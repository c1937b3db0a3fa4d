// The run's bookkeeping: pause reasons that cannot undo each other, one ending at a time, the
// experience and level-up rules at the top level, the daily seed, and advertisement answers
// that come late or never.
#include <gtest/gtest.h>

#include <vector>

#include "play/scene/run_flow.h"

using R = RunFlow::PauseReason;
using E = RunFlow::Ending;

TEST(RunFlowTest, PauseHoldsUntilTheLastReasonIsLetGo) {
    RunFlow flow;
    std::vector<bool> changes;
    flow.onPauseChanged = [&](bool p) { changes.push_back(p); };
    flow.Hold(R::Menu);
    flow.Hold(R::Menu);  // twice: one change only
    flow.Hold(R::LevelUp);
    flow.Release(R::Menu);  // the menu closes while the skill choice still holds the game
    EXPECT_TRUE(flow.IsPause());
    flow.Release(R::Tutorial);  // not held: nothing
    flow.Release(R::LevelUp);
    EXPECT_FALSE(flow.IsPause());
    flow.Release(R::LevelUp);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(RunFlowTest, OneEndingAtATime) {
    RunFlow flow;
    flow.BeginStage();
    EXPECT_EQ(flow.phase(), RunFlow::Phase::SettingUp);
    EXPECT_FALSE(flow.BeginEnding(E::StageClear)) << "no exit before the player is placed";
    EXPECT_FALSE(flow.BeginEnding(E::Death));
    flow.StageRunning();
    EXPECT_EQ(flow.phase(), RunFlow::Phase::Running);
    EXPECT_TRUE(flow.BeginEnding(E::StageClear));
    EXPECT_EQ(flow.phase(), RunFlow::Phase::Ending);
    EXPECT_FALSE(flow.BeginEnding(E::StageClear)) << "the exit fires again: the stage clears once";
    EXPECT_FALSE(flow.BeginEnding(E::Death));
    flow.BeginStage();
    flow.StageRunning();

    EXPECT_TRUE(flow.BeginEnding(E::Death));
    EXPECT_FALSE(flow.BeginEnding(E::StageClear)) << "a dead player cannot clear the stage";
    flow.EndDeath();  // continued
    EXPECT_TRUE(flow.BeginEnding(E::StageClear));
    flow.BeginStage();
    flow.StageRunning();

    EXPECT_TRUE(flow.BeginEnding(E::Death));
    EXPECT_TRUE(flow.BeginEnding(E::Retire)) << "a death without a continue retires";
    EXPECT_FALSE(flow.BeginEnding(E::Retire));
    EXPECT_FALSE(flow.BeginEnding(E::Suspend));

    // A stage that cannot be made ends the run while it is still being set up, once.
    flow.BeginStage();
    EXPECT_TRUE(flow.BeginEnding(E::Failed));
    EXPECT_FALSE(flow.BeginEnding(E::Failed));
    flow.StageRunning();  // too late: the failure holds
    EXPECT_EQ(flow.phase(), RunFlow::Phase::Ending);
}

TEST(RunFlowTest, ExperienceAndLevelUp) {
    PlayerStatus s;
    struct Case {
        int32_t exp, percent;
        AppDef::AdBuff buff;
        int32_t expected;
    };
    for (const Case& c : {Case{10, 0, AppDef::AdBuff::None, 10}, Case{10, 0, AppDef::AdBuff::ExpUp, 12},
                          Case{7, 15, AppDef::AdBuff::ExpUp, 9}, Case{10, -50, AppDef::AdBuff::None, 10}}) {
        s.skill_exp_plus_percent = c.percent;
        EXPECT_EQ(RunFlow::CalcExp(c.exp, s, c.buff), c.expected) << c.exp << " " << c.percent;
    }
    struct Due {
        int32_t exp, next;
        bool due;
    };
    for (const Due& d : {Due{0, 0, false}, Due{5, 0, false}, Due{500, 0, false} /* top level */, Due{9, 10, false},
                         Due{10, 10, true}, Due{15, 10, true}}) {
        s.exp = d.exp;
        s.next_exp = d.next;
        EXPECT_EQ(RunFlow::IsLevelUpDue(s), d.due) << d.exp << "/" << d.next;
    }
    EXPECT_TRUE(RunFlow::CanOfferContinue(0));
    EXPECT_FALSE(RunFlow::CanOfferContinue(1));
    EXPECT_EQ(RunFlow::RewardRate(true), 2);
    EXPECT_EQ(RunFlow::RewardRate(false), 1);
}

TEST(RunFlowTest, DailySeedWrapsIn32Bits) {
    EXPECT_EQ(RunFlow::DailySeed(2019, 3, 5, 3, 2), 1903050302);
    EXPECT_EQ(RunFlow::DailySeed(2025, 12, 31, 12, 10), -1782656086);
    EXPECT_NE(RunFlow::DailySeed(2025, 12, 31, 12, 10), RunFlow::DailySeed(2025, 12, 31, 12, 11));
}

TEST(RunFlowTest, AdvertisementAnswersAreTakenOnce) {
    std::vector<bool> heard;
    RunFlow::AdRequest late([&](bool w) { heard.push_back(w); });
    EXPECT_TRUE(late.TimeOut()) << "no answer in time: not watched";
    EXPECT_FALSE(late.Answer(true)) << "a late answer is dropped";
    RunFlow::AdRequest quick([&](bool w) { heard.push_back(w); });
    EXPECT_TRUE(quick.Answer(true));
    EXPECT_FALSE(quick.TimeOut());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}
