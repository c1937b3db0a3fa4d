// A whole game through the real executable, driven by an automation script (--script) on the
// fixed clock (29 December 2026, 09:00 in Tokyo) from a fresh data directory: the title, the
// first day's login bonus, the first area's daily run from its first stage to its boss (every
// stage looted: its enemies killed, its chests opened, its pick-ups taken), each stage's result,
// home again, the worn weapon taken off and put on again, the piece the boss left put on, a loot
// box drawn by advertisement, the language switched to Japanese in the settings popup, quit. The
// save is decoded and checked against what the run logged; a second start on the same data
// directory loads the save and leaves it as it was; a second whole run on another fresh
// directory with the same clock gives the same decoded save. A run suspended on its boss stage
// keeps its level and experience for the next start, which offers it and resumes it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "datastore/crypt_data.h"
#include "datastore/db_local_storage.h"
#include "datastore/db_model.h"
#include "datastore/reward_info.h"
#include "e2e/run_blockrun.h"
#include "e2e/saved_game.h"
#include "engine/render/texture.h"
#include "models/app_model.h"
#include "shell/crypt_util.h"
#include "shell/file_util.h"

using e2e::RunBlockrun;
using e2e::RunResult;
using e2e::TempDir;

namespace {

const std::vector<std::string> kClock = {"--headless", "--clock", "2026-12-29T09:00:00", "--tz", "Asia/Tokyo"};

// The title, the first day's login bonus and the first area's daily run with no start buff.
const char* kRunStartScript = R"(# the title, once it says "touch the screen"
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
)";

// The first two stages, each looted and left through its exit, and their results.
const char* kFirstStagesScript = R"(loot-stage
clear-stage
wait-for ResultPopup/btnOk
tap ResultPopup/btnOk
loot-stage
clear-stage
wait-for ResultPopup/btnOk
tap ResultPopup/btnOk
)";

// The boss stage and the way home.
const char* kBossStageScript = R"(loot-stage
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
# the piece the boss left, alone on the inventory's fourth page (cloaks, mufflers, rings)
tap-at 524,619
wait 1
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

// The boss stage's pause menu: the run is suspended and the home screen offers it again.
const char* kSuspendScript = R"(wait-for btnPause 60
tap btnPause
wait-for btnExit
tap btnExit
wait-for RetireConfirmPopup/btnSuspend
tap RetireConfirmPopup/btnSuspend
wait-for btnResume 60
quit
)";

// A first start up to the home screen, the login bonus closed.
const char* kFirstStartScript = R"(wait-for TitleScreen/TouchText 20
tap TitleScreen
wait-for LoginBonusPopup/btnClose 20
tap LoginBonusPopup/btnClose
wait-for btnDailyPlay
quit
)";

// A later start resumes the suspended run: the boss stage runs again (its pause button takes
// touches once it runs), is cleared and the run ends at home.
const char* kResumeScript = R"(wait-for TitleScreen/TouchText 20
tap TitleScreen
wait-for btnResume 30
tap btnResume
wait-for btnPause 60
clear-stage
wait-for ResultPopup/btnOk
tap ResultPopup/btnOk
wait-for btnDailyPlay 60
wait 2
quit
)";

// The title and the home screen of a later start the same day (no login bonus), quit.
const char* kSecondStartScript = R"(wait-for TitleScreen/TouchText 20
tap TitleScreen
wait-for btnDailyPlay 30
wait 1
quit
)";

// Lasting quests: kill 200 enemies, clear 30 stages, defeat 10 bosses.
constexpr int32_t kQuestKills = 205;
constexpr int32_t kQuestStages = 203;
constexpr int32_t kQuestBosses = 214;

std::string WriteScript(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path) << text;
    return path;
}

RunResult RunScript(const std::string& dataDir, const std::string& script, const std::string& screenshot = "") {
    std::vector<std::string> args = kClock;
    for (const std::string& a : {std::string("--data-dir"), dataDir, std::string("--script"), script,
                                 std::string("--frames"), std::string("20000")})
        args.push_back(a);
    if (!screenshot.empty()) {
        args.push_back("--screenshot");
        args.push_back(screenshot);
    }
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

// Every gain a log line reports as "<prefix>item I x N, equipment E rarity R, C coins, V gems",
// followed, for the run's banked pick-ups, by ", times T".
std::vector<RewardInfo> LoggedRewards(const std::string& log, const std::string& prefix) {
    const std::regex line(prefix + "item (-?[0-9]+) x (-?[0-9]+), equipment (-?[0-9]+) rarity (-?[0-9]+), (-?[0-9]+) coins, "
                          "(-?[0-9]+) gems(, times ([0-9]+))?");
    std::vector<RewardInfo> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        RewardInfo r;
        r.item_id = std::stoi(m[1]);
        r.item_count = std::stoi(m[2]);
        r.equip_id = std::stoi(m[3]);
        r.equip_rarity = std::stoi(m[4]);
        r.coin = std::stoi(m[5]);
        r.vmoney = std::stoi(m[6]);
        const int times = m[8].matched ? std::stoi(m[8]) : 1;
        for (int i = 0; i < times; ++i) out.push_back(r);
    }
    return out;
}

// The coins the run's results banked ("play: the loot of stage N banked at rate R (C coins, ...").
int64_t BankedCoins(const std::string& log, int* stages) {
    static const std::regex banked("play: the loot of stage [0-9]+ banked at rate ([0-9]+) \\(([0-9]+) coins");
    int64_t coins = 0;
    *stages = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), banked); it != std::sregex_iterator(); ++it) {
        coins += std::stoll((*it)[1]) * std::stoll((*it)[2]);
        ++*stages;
    }
    return coins;
}

// The kills of a log ("play: enemy ID killed, N experience (level L, E of NEXT)"), in order.
struct Kill {
    int enemy, gained, level, exp, next;
};
std::vector<Kill> LoggedKills(const std::string& log) {
    static const std::regex kill("play: enemy ([0-9]+) killed, ([0-9]+) experience \\(level ([0-9]+), ([0-9]+) of ([0-9]+)\\)");
    std::vector<Kill> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), kill); it != std::sregex_iterator(); ++it)
        out.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]),
                       std::stoi((*it)[5])});
    return out;
}

int64_t QuestCount(const nlohmann::json& quests, int32_t questId) {
    for (const nlohmann::json& q : quests)
        if (q["quest_id"] == questId) return q["count"].get<int64_t>();
    return 0;
}

}  // namespace

TEST(WholeGameExecutable, AScriptedGameSavesWhatItDidLoadsItAgainAndRepeatsExactly) {
    TempDir scripts, first, second, base;
    const std::string whole = WriteScript(scripts, "whole.txt",
                                          std::string(kRunStartScript) + kFirstStagesScript + kBossStageScript + kHomeScript);

    // What a first-run player holds once the login bonus is closed: the run's starting point.
    const RunResult start = RunScript(base.path(), WriteScript(scripts, "start.txt", kFirstStartScript));
    ASSERT_EQ(start.exitCode, 0) << start.output;
    const e2e::SavedGame before = e2e::ReadSave(base.path());

    const RunResult run = RunScript(first.path(), whole);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "home: first start of the day, 1 login bonuses"), 1) << run.output;
    for (int stage = 1; stage <= 3; ++stage)
        EXPECT_EQ(e2e::Count(run.output, "play: stage " + std::to_string(stage) + " cleared"), 1) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "the stage is looted"), 3) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "play: back home"), 1) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "[publisher] ShowRewardAD"), 1) << "one loot box drawn by advertisement";
    EXPECT_NE(run.output.find(": quit"), std::string::npos) << run.output;

    // What the run logged: its kills, what each result banked and the loot box's prize.
    const std::vector<Kill> kills = LoggedKills(run.output);
    ASSERT_FALSE(kills.empty()) << run.output;
    EXPECT_EQ(kills.back().enemy, 201) << "the boss falls last";
    int banked = 0;
    const int64_t bankedCoins = BankedCoins(run.output, &banked);
    EXPECT_EQ(banked, 3) << "each stage's result banks its loot";
    EXPECT_GT(bankedCoins, 0) << "the kills drop coins";
    const std::vector<RewardInfo> pickUps = LoggedRewards(run.output, "play: banked ");
    const std::vector<RewardInfo> box = LoggedRewards(run.output, "home: loot box 1 drawn \\(");
    ASSERT_EQ(box.size(), 1u) << run.output;
    std::vector<RewardInfo> gains = pickUps;
    gains.push_back(box[0]);

    // The save against it: coins, gems, items and pieces are what the player held plus every gain.
    const e2e::SavedGame after = e2e::ReadSave(first.path());
    int64_t coins = before.user.coin + bankedCoins, gems = before.user.free_gem;
    std::map<int32_t, int32_t> items = before.items;
    std::multiset<int32_t> pieces;
    for (const DBTEquipment& e : before.equipments) pieces.insert(e.equipment_id);
    std::vector<int32_t> won;
    for (const RewardInfo& r : gains) {
        coins += r.coin;
        gems += r.vmoney;
        if (r.item_id > 0) items[r.item_id] += r.item_count;
        if (r.equip_id > 0) pieces.insert(r.equip_id);
    }
    for (const RewardInfo& r : pickUps)
        if (r.equip_id > 0) won.push_back(r.equip_id);
    EXPECT_EQ(after.user.coin, coins);
    EXPECT_EQ(after.user.free_gem, gems);
    EXPECT_EQ(after.items, items);
    std::multiset<int32_t> saved;
    for (const DBTEquipment& e : after.equipments) saved.insert(e.equipment_id);
    EXPECT_EQ(saved, pieces);
    // The boss left a cloak on this clock; it is worn now, and so is the weapon, taken off and
    // put on again.
    ASSERT_EQ(won, std::vector<int32_t>{4001}) << run.output;
    auto worn = [&after](int32_t equipmentId) {
        for (const DBTEquipment& e : after.equipments)
            if (e.equipment_id == equipmentId && e.slot > 0) return e.slot;
        return 0;
    };
    EXPECT_NE(worn(4001), 0) << "the won piece is worn";
    for (const DBTEquipment& e : before.equipments)
        if (e.slot > 0) { EXPECT_EQ(worn(e.equipment_id), e.slot) << "piece " << e.equipment_id << " is worn where it was"; }
    EXPECT_EQ(after.user.stamina_now, before.user.stamina_now - 1) << "the daily run costs one stamina";
    ASSERT_TRUE(after.areas.count(1)) << "the first area's progress is saved";
    EXPECT_EQ(after.areas.at(1).state, static_cast<int32_t>(DBTArea::ClearState::ClearedDaily));

    // The quests: every kill counts; the first area is the tutorial, whose stages and boss count
    // for none.
    const std::map<std::string, nlohmann::json> firstTables = DecodeTables(first.path());
    const std::map<std::string, nlohmann::json> baseTables = DecodeTables(base.path());
    EXPECT_EQ(QuestCount(firstTables.at("t_quest"), kQuestKills), QuestCount(baseTables.at("t_quest"), kQuestKills) +
                                                                       static_cast<int64_t>(kills.size()));
    EXPECT_EQ(QuestCount(firstTables.at("t_quest"), kQuestStages), QuestCount(baseTables.at("t_quest"), kQuestStages));
    EXPECT_EQ(QuestCount(firstTables.at("t_quest"), kQuestBosses), QuestCount(baseTables.at("t_quest"), kQuestBosses));
    EXPECT_NE(firstTables.at("t_lootbox"), baseTables.at("t_lootbox")) << "the box's draw is stamped";
    // A finished area leaves no run to resume.
    EXPECT_FALSE(e2e::ReadSuspendedRun(first.path()));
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

TEST(WholeGameExecutable, ASuspendedRunKeepsItsLevelAndExperienceForTheNextStart) {
    TempDir scripts, dir;
    const RunResult run = RunScript(
        dir.path(), WriteScript(scripts, "suspend.txt", std::string(kRunStartScript) + kFirstStagesScript + kSuspendScript));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(e2e::Count(run.output, "play: run suspended on stage 3"), 1) << run.output;

    // The record holds the boss stage and where the kills of the first two stages left the
    // player: a level-up clears the experience, later kills add theirs.
    const std::vector<Kill> kills = LoggedKills(run.output);
    ASSERT_FALSE(kills.empty()) << run.output;
    int level = 1, exp = 0;
    for (const Kill& k : kills) {
        EXPECT_EQ(k.level, level) << "kill of enemy " << k.enemy;
        EXPECT_EQ(k.exp, exp + k.gained) << "kill of enemy " << k.enemy;
        exp += k.gained;
        if (exp >= k.next && k.next > 0) {
            ++level;
            exp = 0;
        }
    }
    EXPECT_GE(level, 2) << "two looted stages are worth a level";
    const std::optional<QuitSaveData> record = e2e::ReadSuspendedRun(dir.path());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->areaId, 1);
    EXPECT_EQ(record->stageNo, 3);
    EXPECT_EQ(record->lv, level);
    EXPECT_EQ(record->exp, exp);

    // The next start offers the run, and resuming it plays the boss stage at that level.
    const RunResult resume = RunScript(dir.path(), WriteScript(scripts, "resume.txt", kResumeScript), dir / "home.png");
    ASSERT_EQ(resume.exitCode, 0) << resume.output;
    EXPECT_EQ(e2e::Count(resume.output, "play: run resumed on stage 3 at level " + std::to_string(level) + " with " +
                                            std::to_string(exp) + " experience"),
              1)
        << resume.output;
    const size_t running = resume.output.find("play: area 1 stage 3 running");
    ASSERT_NE(running, std::string::npos) << resume.output;
    EXPECT_GT(resume.output.find("btnPause takes touches"), running) << "the pause button waits for the stage";
    EXPECT_EQ(e2e::Count(resume.output, "play: stage 3 cleared"), 1) << resume.output;
    EXPECT_FALSE(e2e::ReadSuspendedRun(dir.path())) << "the resumed run is over";
    const e2e::SavedGame after = e2e::ReadSave(dir.path());
    ASSERT_TRUE(after.areas.count(1));
    EXPECT_EQ(after.areas.at(1).state, static_cast<int32_t>(DBTArea::ClearState::ClearedDaily));

    // Home after the run shows its town again, not a bare sky (a character pushed through the
    // floor by the stage it left takes the camera down with it).
    auto picture = engine::Texture::Load(dir / "home.png");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 640);
    const std::vector<engine::RGBA8>& px = picture->rowsTopDown();
    int town = 0, area = 0;
    for (int y = 100; y < 450; ++y)
        for (int x = 0; x < 640; ++x, ++area) town += px[static_cast<size_t>(y) * 640 + x].b < 160;
    EXPECT_GT(town, area / 5) << "houses and grass under the counters";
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
        {"loot-stage 0.5\n", 1, "line 1: loot-stage: no stage ran"},
        {"loot-stage soon\n", 2, "line 1: loot-stage takes, optionally, seconds above 0"},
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
