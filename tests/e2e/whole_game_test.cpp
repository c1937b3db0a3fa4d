// A whole game through the real executable, driven by an automation script (--script) on the
// fixed clock (29 December 2026, 09:00 in Tokyo) from a fresh data directory: the title, the
// first day's login bonus, the first area's daily run from its first stage to its boss, each
// stage's result, home again, the worn weapon taken off and put on again, a loot box drawn by
// advertisement, the language switched to Japanese in the settings popup, quit. A second start
// on the same data directory loads the save and leaves it as it was; a second whole run on
// another fresh directory with the same clock gives the same decoded save.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "datastore/crypt_data.h"
#include "datastore/db_local_storage.h"
#include "datastore/db_model.h"
#include "e2e/run_blockrun.h"
#include "e2e/saved_game.h"
#include "models/app_model.h"
#include "shell/crypt_util.h"
#include "shell/file_util.h"

using e2e::RunBlockrun;
using e2e::RunResult;
using e2e::TempDir;

namespace {

const std::vector<std::string> kClock = {"--headless", "--clock", "2026-12-29T09:00:00", "--tz", "Asia/Tokyo"};

// Title, login bonus, the first area's three stages (the third a boss stage) and home.
const char* kAreaScript = R"(# the title, once it says "touch the screen"
wait-for TitleScreen/TouchText 20
tap TitleScreen
# the first day's login bonus
wait-for LoginBonusPopup/btnClose 20
tap LoginBonusPopup/btnClose
# the first area's daily run, no start buff
wait-for btnDailyPlay
tap btnDailyPlay
wait-for StartBuffPopup/btnDecide
tap StartBuffPopup/btnDecide
clear-stage
wait-for ResultPopup/btnOk
tap ResultPopup/btnOk
clear-stage
wait-for ResultPopup/btnOk
tap ResultPopup/btnOk
# the boss stage
clear-stage
wait-for ResultPopup/btnOk
tap ResultPopup/btnOk
)";

// Home again: equipment, shop, settings, quit.
const char* kHomeScript = R"(wait-for btnEquipment 60
tap btnEquipment
wait 1
tap btnEquipWeapon1
wait-for EquipDetailPopup/btnUnset
tap EquipDetailPopup/btnUnset
wait 1.5
# the weapon is the first piece of the inventory now
tap-at 320,763
wait-for EquipDetailPopup/btnEquip
tap EquipDetailPopup/btnEquip
wait 1.5
tap btnShop
wait-for btnDrawAd
tap btnDrawAd
wait-for LootBoxPopup/btnClose 60
tap LootBoxPopup/btnClose
wait 1
tap btnSystem
wait-for btnConfig
tap btnConfig
wait-for ConfigPopup/btnClose
# the second language button: Japanese
tap-at 450,592
wait 1
tap ConfigPopup/btnClose
wait 1
quit
)";

// The title and the home screen of a later start the same day (no login bonus), quit.
const char* kSecondStartScript = R"(wait-for TitleScreen/TouchText 20
tap TitleScreen
wait-for btnDailyPlay 30
wait 1
quit
)";

std::string WriteScript(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path) << text;
    return path;
}

RunResult RunScript(const std::string& dataDir, const std::string& script) {
    std::vector<std::string> args = kClock;
    for (const std::string& a : {std::string("--data-dir"), dataDir, std::string("--script"), script,
                                 std::string("--frames"), std::string("20000")})
        args.push_back(a);
    return RunBlockrun(args);
}

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Every user table of the save, decoded with the game's key (as the game reads it).
std::map<std::string, nlohmann::json> DecodeTables(const std::string& dataDir) {
    std::map<std::string, nlohmann::json> out;
    const auto read = FileUtil::Read(dataDir + "/" + DBModel::LocalDBName);
    EXPECT_TRUE(read) << "no save in " << dataDir;
    if (!read) return out;
    const CryptDB envelope = CryptDB::FromBytes(AsText(*read));
    EXPECT_TRUE(envelope.iv && envelope.encrypt);
    if (!envelope.iv || !envelope.encrypt) return out;
    std::vector<uint8_t> plain;
    CryptUtil::DecryptAES(AppModel::EncryptKey(), *envelope.encrypt, *envelope.iv, plain);
    const DBLocalStorage doc = DBLocalStorage::FromBytes(AsText(plain));
    const std::pair<const char*, const DBLocalStorage::Table*> tables[] = {
        {"t_user", &doc.t_user},         {"t_login_bonus", &doc.t_login_bonus}, {"t_equipment", &doc.t_equipment},
        {"t_item", &doc.t_item},         {"t_avatar", &doc.t_avatar},           {"t_area", &doc.t_area},
        {"t_quest", &doc.t_quest},       {"t_ad_time", &doc.t_ad_time},         {"t_time_bonus", &doc.t_time_bonus},
        {"t_purchase", &doc.t_purchase}, {"t_present", &doc.t_present},         {"t_lootbox", &doc.t_lootbox},
        {"t_craft", &doc.t_craft},       {"t_skill", &doc.t_skill}};
    for (const auto& [name, table] : tables) out[name] = *table ? nlohmann::json::parse(AsText(**table)) : nlohmann::json();
    out["version"] = doc.version;
    out["inc_t_equipment"] = doc.inc_t_equipment;
    return out;
}

// The coins the run's results banked ("play: the loot of stage N banked at rate R (C coins, ...").
int64_t BankedCoins(const std::string& log, int* stages) {
    static const std::regex banked("play: the loot of stage [0-9]+ banked at rate [0-9.]+ \\(([0-9]+) coins");
    int64_t coins = 0;
    *stages = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), banked); it != std::sregex_iterator(); ++it) {
        coins += std::stoll((*it)[1]);
        ++*stages;
    }
    return coins;
}

}  // namespace

TEST(WholeGameExecutable, AScriptedGameSavesWhatItDidLoadsItAgainAndRepeatsExactly) {
    TempDir scripts, first, second, base;
    const std::string whole = WriteScript(scripts, "whole.txt", std::string(kAreaScript) + kHomeScript);

    // What a first-run player holds once the login bonus is closed: the run's starting point.
    const RunResult start = RunScript(base.path(), WriteScript(scripts, "start.txt", R"(wait-for TitleScreen/TouchText 20
tap TitleScreen
wait-for LoginBonusPopup/btnClose 20
tap LoginBonusPopup/btnClose
wait-for btnDailyPlay
quit
)"));
    ASSERT_EQ(start.exitCode, 0) << start.output;
    const e2e::SavedGame before = e2e::ReadSave(base.path());

    const RunResult run = RunScript(first.path(), whole);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "home: first start of the day, 1 login bonuses"), 1) << run.output;
    for (int stage = 1; stage <= 3; ++stage)
        EXPECT_EQ(e2e::Count(run.output, "play: stage " + std::to_string(stage) + " cleared"), 1) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "play: back home"), 1) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "[publisher] ShowRewardAD"), 1) << "one loot box drawn by advertisement";
    EXPECT_NE(run.output.find("script: line "), std::string::npos);
    EXPECT_NE(run.output.find(": quit"), std::string::npos) << run.output;

    // The save against what the run did.
    const e2e::SavedGame after = e2e::ReadSave(first.path());
    int banked = 0;
    const int64_t coins = BankedCoins(run.output, &banked);
    EXPECT_EQ(banked, 3) << "each stage's result banks its loot";
    // The first loot box of a first-run player on this clock holds 500 coins.
    EXPECT_EQ(after.user.coin, before.user.coin + coins + 500);
    EXPECT_EQ(after.user.stamina_now, before.user.stamina_now - 1) << "the daily run costs one stamina";
    ASSERT_TRUE(after.areas.count(1)) << "the first area's progress is saved";
    EXPECT_EQ(after.areas.at(1).state, static_cast<int32_t>(DBTArea::ClearState::ClearedDaily));
    // The weapon was taken off and put on again: the same pieces, the same one worn.
    EXPECT_EQ(after.equipments.size(), before.equipments.size());
    const std::map<std::string, nlohmann::json> firstTables = DecodeTables(first.path());
    const std::map<std::string, nlohmann::json> baseTables = DecodeTables(base.path());
    EXPECT_EQ(firstTables.at("t_equipment"), baseTables.at("t_equipment"));
    EXPECT_EQ(firstTables.at("t_avatar"), baseTables.at("t_avatar"));
    EXPECT_NE(firstTables.at("t_quest"), baseTables.at("t_quest")) << "clearing stages moves the quests on";
    EXPECT_NE(firstTables.at("t_lootbox"), baseTables.at("t_lootbox")) << "the box's draw is stamped";
    const std::optional<SaveData> settings = e2e::ReadSettingsRecord(first.path());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->systemSetting.language, 2) << "Japanese, the second language, was chosen";

    // A second start on the same directory loads the save and leaves its tables as they were.
    const RunResult again = RunScript(first.path(), WriteScript(scripts, "again.txt", kSecondStartScript));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(e2e::Count(again.output, "home: first start of the day"), 0) << again.output;
    EXPECT_EQ(e2e::Count(again.output, "Save local db"), 0) << "no first-run player is made again";
    EXPECT_EQ(DecodeTables(first.path()), firstTables);

    // The same whole run on another fresh directory: the same decoded save, but for the new
    // player's name and local token, which come from the secure random source on purpose.
    const RunResult repeat = RunScript(second.path(), whole);
    ASSERT_EQ(repeat.exitCode, 0) << repeat.output;
    std::map<std::string, nlohmann::json> secondTables = DecodeTables(second.path());
    ASSERT_EQ(secondTables.at("t_user").size(), 1u);
    EXPECT_NE(secondTables["t_user"][0]["local_token"], firstTables.at("t_user")[0]["local_token"]);
    std::map<std::string, nlohmann::json> expected = firstTables;
    for (const char* identity : {"local_token", "nickname"})
        secondTables["t_user"][0][identity] = expected["t_user"][0][identity];
    EXPECT_EQ(secondTables, expected);
}

TEST(WholeGameExecutable, ScriptsThatCannotBePlayedAreRefused) {
    TempDir dir;
    struct Case {
        const char* text;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "line 2: unknown command 'jump'"},
        {"# fine\n\nwait -1\n", 2, "line 3: wait takes seconds"},
        {"tap-at 320\n", 2, "line 1: tap-at takes a point"},
        {"tap\n", 2, "line 1: tap takes one object name"},
        {"quit now\n", 2, "line 1: quit takes nothing"},
        {"wait-for btnNothingOfThatName 0.5\n", 1, "line 1: wait-for btnNothingOfThatName timed out"},
        {"tap btnNothingOfThatName\n", 1, "line 1: tap btnNothingOfThatName: no active object"},
        {"clear-stage 0.5\n", 1, "line 1: clear-stage: no stage ran"},
    };
    for (const Case& c : cases) {
        const std::string script = WriteScript(dir, "bad.txt", c.text);
        std::vector<std::string> args = kClock;
        for (const std::string& a : {std::string("--data-dir"), dir / "data", std::string("--scene"),
                                     std::string("TestCard"), std::string("--script"), script})
            args.push_back(a);
        const RunResult r = RunBlockrun(args);
        EXPECT_EQ(r.exitCode, c.status) << c.text << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.text << r.output;
    }
    const RunResult missing = RunBlockrun({"--headless", "--data-dir", dir / "data", "--script", dir / "none.txt"});
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}
