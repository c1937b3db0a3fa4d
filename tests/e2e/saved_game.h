#pragma once
// What the end-to-end tests read and write around a run of the executable: the save file of a
// data directory, decoded (or edited) through a data store of the test's own; the stored
// settings file; the analytics lines; and the home screen's first start (title, login bonus)
// that leaves a data directory ready for the flows that follow.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbt_ad_time.h"
#include "datastore/dbt_area.h"
#include "datastore/dbt_avatar.h"
#include "datastore/dbt_equipment.h"
#include "datastore/dbt_loot_box.h"
#include "datastore/dbt_skill.h"
#include "datastore/dbt_time_bonus.h"
#include "datastore/dbt_user.h"
#include "datastore/quit_save_data.h"
#include "datastore/save_data.h"

class DBModel;

namespace e2e {

// The player's tables of a save file as read back.
struct SavedGame {
    DBTUser user;
    DBTAvatar avatar;
    std::map<int32_t, int32_t> items;  // item id -> count (only counts above 0)
    std::vector<DBTEquipment> equipments;
    std::map<int32_t, DBTLootBox> lootBoxes;
    std::map<int32_t, DBTTimeBonus> timeBonuses;
    std::map<int32_t, DBTArea> areas;
    std::map<int32_t, DBTSkill> skills;

    int32_t Item(int32_t id) const {
        auto it = items.find(id);
        return it == items.end() ? 0 : it->second;
    }
    int CountEquipment(int32_t equipmentId, int32_t rarity) const;
};

// Reads the save file of `dataDir` (the test fails when it cannot be read).
SavedGame ReadSave(const std::string& dataDir);
// Loads the save of `dataDir` into a data store of its own, lets `edit` change its tables, and
// writes it back.
void EditSave(const std::string& dataDir, const std::function<void(DBModel&)>& edit);

// The settings record (volumes, guide, language, consents) stored in `dataDir`; absent when
// none was written or it cannot be read.
std::optional<SaveData> ReadSettingsRecord(const std::string& dataDir);
// The suspended-run record stored in `dataDir`; absent when none is stored (or it is cleared).
std::optional<QuitSaveData> ReadSuspendedRun(const std::string& dataDir);

// Sets one stored setting in `dataDir`'s settings file (as the executable reads it at start).
void SetStoredSetting(const std::string& dataDir, const std::string& key, const std::string& value);
// The analytics lines written to `dataDir` so far.
std::vector<std::string> AnalyticsLines(const std::string& dataDir);
// How many of them are "reward_ad" events with the given reward type.
int CountRewardAd(const std::vector<std::string>& lines, int rewardType);

// "X,Y@F" for --tap.
std::string Tap(int x, int y, int frame);
// How many times `what` occurs in `text`.
int Count(const std::string& text, const std::string& what);

// A first run from the title: the first-run user is made, the day's login bonus granted and
// its popup closed; advertisements play for half a second. Fails the test when the run fails.
void FirstStart(const std::string& dataDir);
// Copies every file of one data directory into another (an existing folder).
void CopyDataDir(const std::string& from, const std::string& to);

// Frames of a run from the title on a data directory whose day has started: the title is
// touched on TitleTap and the home screen (guild page) takes taps from HomeReady on.
constexpr int TitleTap = 200;
constexpr int HomeReady = 320;

}  // namespace e2e
