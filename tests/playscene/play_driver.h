#pragma once
// An in-process driver for whole runs: a headless engine on the virtual clock (1/60 s per frame)
// over a data directory of its own, a fixed wall clock and time zone, the desktop publisher's
// advertisements answered on the next frame (or as the test asks), and the real home and play
// scenes switched by the scene loader. It starts an area from the home screen as a start button
// does, moves the player onto the exit, lands hits on the player and on enemies, drops pick-ups
// at the player's feet and taps a popup's buttons by their object names. The save file and the
// analytics lines are read back from disk.
//
// One PlayWorld at a time: it resets the game's single instances when it is made and when it
// goes, so two worlds one after the other start from the same state.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "datastore/reward_info.h"
#include "engine/core/engine.h"
#include "models/app_def.h"

class PlayPresenter;
class PlayerAction;
class EnemyAction;
namespace engine {
class GameObject;
}

namespace playdriver {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// What the save file holds: its version, the equipment id counter and each of its user tables
// as a JSON array (null for a table the file leaves out).
struct SaveTables {
    int32_t version = 0;
    int64_t incEquipment = 0;
    std::map<std::string, nlohmann::json> tables;
    // The rows of a table whose `key` member equals `value` (empty when none).
    nlohmann::json Find(const std::string& table, const std::string& key, int64_t value) const;
    bool operator==(const SaveTables&) const = default;
};
// The names of the 14 user tables of the save file.
const std::vector<std::string>& SaveTableNames();

struct WorldOptions {
    // The stored setting desktop.ad_answer: "watched", "failed" or "none".
    std::string adAnswer = "watched";
    // The wall clock in unix milliseconds; it stays where it is unless the test moves it.
    int64_t wallClockMs = 0;
    std::string timeZone = "Asia/Tokyo";
    // Whether the home scene can be loaded (false: every switch home is undone).
    bool registerHome = true;
    // The seed of the shared random stream (drops, chances) and of the platform's own numbers
    // (scatter of pick-ups, the in-stage time bonus).
    uint32_t sharedSeed = 20261229u;
};

class PlayWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    PlayWorld(const std::filesystem::path& dataDir, WorldOptions options);
    ~PlayWorld();
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    // Writes a first-run player's save into the data directory (the day already checked, so the
    // home screen opens with no popup), with these gems added, then forgets every model.
    // `edit`, when given, changes the player's records through the models before the save.
    static void PrepareSave(const std::filesystem::path& dataDir, const WorldOptions& options, int32_t gems,
                            const std::function<void()>& edit = {});

    void Frames(int n = 1);
    void Seconds(double seconds);
    // Frames until `done` holds, at most `seconds` of the virtual clock; whether it held.
    bool WaitUntil(const std::function<bool()>& done, double seconds);

    // The home scene alone, as `--scene Home` starts it; true once its start-up is done.
    bool BootHome();
    // The home screen's run start (stamina spent, saved, the scene loader asked for "Play"),
    // then frames until the first stage runs.
    bool StartArea(int32_t areaId, AppDef::RunMode mode, AppDef::AdBuff buff = AppDef::AdBuff::None);
    // The home screen's resume of the suspended run, then frames until its stage runs.
    bool ResumeRun();
    // Frames until the stage runs: the player placed, the start wait over, the view unlocked.
    bool WaitStageRunning(double seconds = 30.0);
    // Frames until the home scene has taken over from the play scene.
    bool WaitHome(double seconds = 30.0);

    static bool HasPlay();
    static PlayPresenter& play();
    static PlayerAction& player();

    // The player put on the exit gate; the stage clears at the next physics step.
    void MovePlayerToExit();
    // One hit of `damage` on the player, once it can be hit (after the start's unbeatable time
    // and any no-damage window); evasions are tried again. Whether it landed.
    bool HitPlayer(int32_t damage);
    bool KillPlayer();
    // A hit on the nearest living enemy that kills it; null when the stage has none.
    EnemyAction* KillAnEnemy();
    // When the level-up's skill choice is open, taps its first skill; whether it was open.
    bool TakeOfferedSkill();
    // On a boss stage, kills until no boss is left and the exit shows (taking the skills that
    // level-ups on the way offer); whether it does.
    bool DefeatTheBosses();
    // `reward` dropped through the stage at the player's feet and picked up; whether every
    // piece of it reached the player.
    bool DropAtPlayer(const RewardInfo& reward);

    // The object named `popup` (a layout root) is shown.
    static bool IsShown(const std::string& popup);
    // A touch down and up on the button named `button` inside the object named `popup`, then
    // time for the button's blink and the popup's hide. Throws when there is no such button
    // or it is not shown.
    void Tap(const std::string& popup, const std::string& button, double settle = 0.8);
    // The text of the object named `child` inside `popup`.
    static std::string Text(const std::string& popup, const std::string& child);

    // The application sent to the background and brought back (pause and focus notices).
    void SendToBackground();
    void BringToForeground();

    // The desktop publisher's answer to the next advertisements.
    void SetAdAnswer(const std::string& answer);
    // The publisher layer answers an advertisement now, as a late answer would arrive.
    static void AnswerAdNow(bool watched);

    SaveTables DecodeSave() const;
    // The analytics events written so far, one JSON object each.
    std::vector<nlohmann::json> AnalyticsLines() const;
    // The suspended-run record as stored (read back from the stored settings).
    struct StoredQuit {
        bool isExist = false;
        int32_t areaId = 0, stageNo = 0, countContinue = 0, lv = 0, exp = 0, life = 0;
        std::vector<int32_t> skills;
    };
    StoredQuit ReadStoredQuit() const;

    const std::filesystem::path& dataDir() const { return m_Dir; }
    int64_t wallClockMs() const { return m_Options.wallClockMs; }

    engine::Engine engine;

private:
    std::filesystem::path m_Dir;
    WorldOptions m_Options;
};

// Decodes a save file with the game's key (as the game reads it, without touching its models).
SaveTables DecodeSaveFile(const std::string& file);
// The unix milliseconds of a local date and time in the time zone `tz`.
int64_t LocalMs(const std::string& tz, int year, int month, int day, int hour, int minute);

}  // namespace playdriver
