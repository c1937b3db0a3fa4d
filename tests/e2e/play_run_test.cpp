// A run through the real executable, headless, from a fresh data directory with the wall clock
// fixed at 29 December 2026, 09:00 in Tokyo: the title's touch, the day's login bonus closed, the
// guild page's daily run of the first area, the start-buff popup's Confirm; stage 1 is played
// (a held jump, a turn, a tap), the application goes to the background and back (which opens the
// pause menu), the menu's exit retires the run (stage 1 asks nothing), the result's OK banks the
// loot and the game returns home. The save is decoded afterwards. A second run stops mid-stage
// and its picture is checked for the head-up display. Tap points: docs/home_scene.md and
// docs/play_scene.md.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "app/game_runner.h"
#include "e2e/run_blockrun.h"
#include "engine/render/texture.h"
#include "models/app_model.h"
#include "models/quest_model.h"
#include "models/user_model.h"
#include "play/scene/run_flow.h"

using e2e::RunBlockrun;
using e2e::RunResult;
using e2e::TempDir;

namespace {

std::string Tap(int x, int y, int frame) { return std::to_string(x) + "," + std::to_string(y) + "@" + std::to_string(frame); }

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// From the title to the first stage of the first area, on the fixed clock.
std::vector<std::string> ToStageOne(const TempDir& dir, int frames) {
    return {"--headless", "--data-dir", dir.path(), "--clock", "2026-12-29T09:00:00", "--tz", "Asia/Tokyo",
            "--frames", std::to_string(frames),
            "--tap", Tap(320, 568, 200),    // the title
            "--tap", Tap(590, 128, 340),    // the login bonus's close
            "--tap", Tap(178, 942, 400),    // the guild page's daily run
            "--tap", Tap(320, 940, 460)};   // the start-buff popup's Confirm
}

DBTUser DecodeUser(const std::string& dataDir) {
    AppModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    DBModel::ResetInstanceForTests();
    AppModel::SetDataDirectory(dataDir);
    DBModel::Instance().StepMasterLoadingToEnd();
    EXPECT_TRUE(DBModel::Instance().Load(true));
    const DBTUser user = UserModel::Instance().GetUser();
    AppModel::SetDataDirectory("");
    AppModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    DBModel::ResetInstanceForTests();
    return user;
}

}  // namespace

TEST(PlayRunExecutable, FromTheTitleThroughStageOneToItsResultAndHome) {
    TempDir dir;
    std::vector<std::string> args = ToStageOne(dir, 1300);
    for (const std::string& more : {std::string("--hold"), Tap(480, 900, 620) + "+24",  // a long jump
                                    std::string("--tap"), Tap(120, 900, 700),          // turn
                                    std::string("--tap"), Tap(480, 900, 760),          // jump
                                    std::string("--background"), std::string("820+60"),
                                    std::string("--tap"), Tap(240, 758, 940),          // the menu's exit
                                    std::string("--tap"), Tap(460, 958, 1020),         // the result's OK
                                    std::string("--screenshot"), dir / "home.png"})
        args.push_back(more);
    const RunResult r = RunBlockrun(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const int32_t seed = RunFlow::DailySeed(2026, 12, 29, 1, 1);
    EXPECT_EQ(Count(r.output, "play: area 1 stage 1 running (seed " + std::to_string(seed) + ")"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "blockrun: to the background on frame 820"), 1);
    EXPECT_EQ(Count(r.output, "play: run retired on stage 1"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "play: the loot of stage 1 banked at rate 1"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "play: back home"), 1);
    EXPECT_EQ(Count(r.output, "home: tab 2"), 2) << "the home screen twice: before and after the run";
    EXPECT_EQ(Count(r.output, "home: first start of the day"), 1);

    const DBTUser user = DecodeUser(dir.path() + "/");
    EXPECT_EQ(user.stamina_now, user.stamina_max - 1) << "the first area costs one stamina";
    // 2026-12-29 09:00 in Tokyo, and the seconds of play since the start.
    EXPECT_GE(user.check_ut, 1798502400) << "the day was checked on the fixed clock";
    EXPECT_LT(user.check_ut, 1798502400 + 60);
}

TEST(PlayRunExecutable, MidStagePictureShowsTheHeadUpDisplay) {
    TempDir dir;
    std::vector<std::string> args = ToStageOne(dir, 720);
    args.push_back("--screenshot");
    args.push_back(dir / "stage.png");
    const RunResult r = RunBlockrun(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("play: area 1 stage 1 running"), std::string::npos) << r.output;
    auto tex = engine::Texture::Load(dir / "stage.png");
    ASSERT_EQ(tex->width(), 640);
    ASSERT_EQ(tex->height(), 1136);
    const std::vector<engine::RGBA8>& px = tex->rowsTopDown();
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 640 + x]; };
    auto countIn = [&](int x0, int y0, int x1, int y1, auto pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(at(x, y));
        return n;
    };
    // The heart of the life gauge (top left) is red; the pause button (top right) is light.
    EXPECT_GT(countIn(20, 28, 60, 62, [](engine::RGBA8 c) { return c.r > 200 && c.g < 110 && c.b < 110; }), 200);
    EXPECT_GT(countIn(550, 20, 622, 96, [](engine::RGBA8 c) { return c.r > 180 && c.g > 180 && c.b > 180; }), 400);
    // The minimap frame shows the revealed map around the player: light pixels inside it.
    EXPECT_GT(countIn(450, 150, 612, 310, [](engine::RGBA8 c) { return c.r > 150 && c.g > 150 && c.b > 150; }), 300);
    // The coin and chest counters read 0 in white digits.
    EXPECT_GT(countIn(480, 28, 520, 62, [](engine::RGBA8 c) { return c.r > 220 && c.g > 220 && c.b > 220; }), 20);
}

TEST(PlayRunExecutable, ThePlaySceneAloneOnAFreshDataDirectoryPlaysTheFirstStage) {
    TempDir dir;
    const RunResult r = RunBlockrun({"--headless", "--data-dir", dir.path(), "--scene", "Play", "--frames", "240",
                                     "--clock", "2026-12-29T09:00", "--tz", "UTC"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Save local db"), std::string::npos) << "a first-run player was made";
    const int32_t seed = RunFlow::DailySeed(2026, 12, 29, 1, 1);
    EXPECT_NE(r.output.find("play: area 1 stage 1 running (seed " + std::to_string(seed) + ")"), std::string::npos)
        << r.output;
}

TEST(PlayRunExecutable, AutomationFlagsAreCheckedAndPlayed) {
    // Well-formed values parse as documented.
    const std::optional<ScheduledHold> hold = ParseHold("320,900@100+30");
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->frame, 100);
    EXPECT_EQ(hold->frames, 30);
    EXPECT_FLOAT_EQ(hold->y, 900.0f);
    const std::optional<ScheduledBackground> bg = ParseBackground("300+120");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->frame, 300);
    EXPECT_EQ(bg->frames, 120);
    EXPECT_TRUE(IsKnownTimeZone("UTC"));
    EXPECT_TRUE(IsKnownTimeZone("Asia/Tokyo"));
    EXPECT_FALSE(IsKnownTimeZone("Mars/Olympus"));
    EXPECT_FALSE(IsKnownTimeZone("../etc/passwd"));

    // Refused command lines: status 2 and the flag named.
    struct Bad {
        std::vector<std::string> args;
        const char* flag;
    };
    const Bad bad[] = {
        {{"--hold", "10,10@5"}, "--hold"},          {{"--hold", "10,10@5+0"}, "--hold"},
        {{"--background", "5"}, "--background"},    {{"--background", "0+5"}, "--background"},
        {{"--clock", "2026-13-01T09:00"}, "--clock"}, {{"--clock", "2026-02-30T09:00"}, "--clock"},
        {{"--clock", "tomorrow"}, "--clock"},       {{"--tz", "Mars/Olympus"}, "--tz"},
        {{"--hold", "9999,10@5+3"}, "--hold"},
    };
    for (const Bad& b : bad) {
        TempDir dir;
        std::vector<std::string> args{"--headless", "--data-dir", dir.path(), "--scene", "TestCard", "--frames", "5"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        const RunResult r = RunBlockrun(args);
        EXPECT_EQ(r.exitCode, 2) << b.args[1] << "\n" << r.output;
        EXPECT_NE(r.output.find(b.flag), std::string::npos) << r.output;
    }

    // A trip to the background is played on its frames.
    TempDir dir;
    const RunResult r = RunBlockrun({"--headless", "--data-dir", dir.path(), "--scene", "TestCard", "--frames", "30",
                                     "--background", "10+5", "--hold", "100,100@3+4"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("blockrun: to the background on frame 10"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("blockrun: back from the background on frame 15"), std::string::npos) << r.output;
}
