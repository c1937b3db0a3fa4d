/*
 * Reads and prepares a data directory from the test process, before or after the executable runs
 * on it. Save files go through a local DBModel while AppModel's data directory is switched to the
 * folder; settings records go through the AppModel singleton, reset around a change of the shared
 * settings path. Both switches are process-wide, so these helpers must not overlap with each other
 * or with other code using those models. The remaining helpers read log text and analytics lines,
 * or run the executable once to create a started save.
 */
#include "e2e/saved_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datastore/db_model.h"
#include "e2e/run_blockrun.h"
#include "engine/storage/stored_settings.h"
#include "models/app_model.h"
#include "services/desktop_analytics.h"
#include "services/desktop_publisher.h"

namespace e2e {

namespace fs = std::filesystem;

int SavedGame::CountEquipment(int32_t equipmentId, int32_t rarity) const {
    int n = 0;
    for (const DBTEquipment& e : equipments) n += e.equipment_id == equipmentId && e.rarity == rarity;
    return n;
}

namespace {

// Runs `fn` with the application model pointed at `dataDir`, and points it back after.
template <class F>
void InDataDir(const std::string& dataDir, F fn) {
    // A fatal assertion inside fn returns from that lambda alone, so the directory is still
    // switched back.
    AppModel::SetDataDirectory(dataDir);
    fn();
    AppModel::SetDataDirectory("");
}

}  // namespace

SavedGame ReadSave(const std::string& dataDir) {
    SavedGame out;
    InDataDir(dataDir, [&] {
        DBModel db;
        const bool loaded = db.Load(true);
        EXPECT_TRUE(loaded) << "the save of " << dataDir << " cannot be read";
        // Leaves the lambda only: ReadSave then returns a default SavedGame with the test already
        // marked failed.
        if (!loaded) return;
        const auto users = db.dbTUserCache().GetAllRecords();
        if (!users.empty()) out.user = users.front();
        const auto avatars = db.dbTAvatarCache().GetAllRecords();
        if (!avatars.empty()) out.avatar = avatars.front();
        // Rows with a count of 0 are left out, and Item() answers 0 for them just as for an
        // unknown id.
        for (const auto& i : db.dbTItemCache().GetAllRecords())
            if (i.count > 0) out.items[i.item_id] = i.count;
        out.equipments = db.dbTEquipmentCache().GetAllRecords();
        // In these id-keyed maps a later row with the same id replaces an earlier one.
        for (const auto& b : db.dbTLootBoxCache().GetAllRecords()) out.lootBoxes[b.loot_box_id] = b;
        for (const auto& t : db.dbTTimeBonusCache().GetAllRecords()) out.timeBonuses[t.time_bonus_id] = t;
        for (const auto& a : db.dbTAreaCache().GetAllRecords()) out.areas[a.area_id] = a;
        for (const auto& s : db.dbTSkillCache().GetAllRecords()) out.skills[s.skill_id] = s;
    });
    return out;
}

// When loading fails, edit is not called and nothing is saved. The assertions end the lambda, not
// the caller, which carries on with the failure recorded.
void EditSave(const std::string& dataDir, const std::function<void(DBModel&)>& edit) {
    InDataDir(dataDir, [&] {
        DBModel db;
        ASSERT_TRUE(db.Load(true)) << "the save of " << dataDir << " cannot be read";
        edit(db);
        ASSERT_TRUE(db.Save());
    });
}

std::optional<SaveData> ReadSettingsRecord(const std::string& dataDir) {
    engine::StoredSettings::SetSharedPath(dataDir + "/settings.json");
    // Dropping the instance after the path is set makes the next Instance() call start afresh,
    // without records left from another folder. The result is copied into out before the second
    // reset.
    AppModel::ResetInstanceForTests();
    std::optional<SaveData> out;
    if (AppModel::Instance().LoadConfig()) out = AppModel::Instance().saveData();
    AppModel::ResetInstanceForTests();
    engine::StoredSettings::SetSharedPath("");
    return out;
}

std::optional<QuitSaveData> ReadSuspendedRun(const std::string& dataDir) {
    engine::StoredSettings::SetSharedPath(dataDir + "/settings.json");
    AppModel::ResetInstanceForTests();
    std::optional<QuitSaveData> out;
    // A record that loads but has isExist false counts as no suspended run.
    if (AppModel::Instance().LoadQuitData() && AppModel::Instance().quitSaveData().isExist)
        out = AppModel::Instance().quitSaveData();
    AppModel::ResetInstanceForTests();
    engine::StoredSettings::SetSharedPath("");
    return out;
}

void SetStoredSetting(const std::string& dataDir, const std::string& key, const std::string& value) {
    // Names the file directly, so the shared settings path is left alone.
    engine::StoredSettings settings(dataDir + "/settings.json");
    settings.SetString(key, value);
}

std::vector<std::string> AnalyticsLines(const std::string& dataDir) {
    // If the file is missing, the first getline fails and the result is an empty list.
    std::ifstream in(dataDir + "/" + DesktopAnalytics::FileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

int CountRewardAd(const std::vector<std::string>& lines, int rewardType) {
    int n = 0;
    // The closing brace ends the number, so type 1 does not match "rewardType":12}. It also means
    // the field has to be the last one in its object.
    const std::string type = "\"rewardType\":" + std::to_string(rewardType) + "}";
    for (const std::string& line : lines)
        n += line.find("\"event\":\"reward_ad\"") != std::string::npos && line.find(type) != std::string::npos;
    return n;
}

std::string Tap(int x, int y, int frame) {
    return std::to_string(x) + "," + std::to_string(y) + "@" + std::to_string(frame);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Stepping by one character counts overlapping matches too: "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

void FirstStart(const std::string& dataDir) {
    // Written before the run because the executable reads its settings at start.
    SetStoredSetting(dataDir, DesktopPublisher::AdSecondsKey, "0.5");
    const RunResult run = RunBlockrun({"--headless", "--data-dir", dataDir, "--frames", "400",
                                       "--tap", Tap(320, 568, TitleTap),    // the title
                                       "--tap", Tap(590, 128, 340)});        // the login bonus's close
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A run that does not log the day's first start exactly once fails here, even with exit status
    // 0.
    ASSERT_EQ(Count(run.output, "home: first start of the day"), 1) << run.output;
}

// Subfolders are skipped, files of the same name are overwritten, and files found only in the
// target stay.
void CopyDataDir(const std::string& from, const std::string& to) {
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace e2e
