#pragma once
// The application model: where the player is in a run, the game's tunable
// settings, and the two records kept in the stored settings (the settings record
// under "savedata" and the suspended-run record under "quitdata"). Its
// class-level members hold what the data store and the outside services need
// before any model exists: the data directory and the two cipher keys.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datastore/quit_save_data.h"
#include "datastore/save_data.h"
#include "models/app_def.h"
#include "models/res_api_setting.h"
#include "shell/singleton_base.h"

struct PlayerStatus;
class SkillModel;

// A key override that cannot serve as a cipher key, or a keys file that cannot be
// used. The message never contains the key itself.
class AppKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppModel : public SingletonBase<AppModel> {
public:
    // The application's package identifier; its hash seeds the key builder, so
    // changing it changes both built keys (and makes every save, stored setting
    // and master table enciphered with the old key unreadable).
    static constexpr const char* PackageIdentifier = "com.blockrun.game";
    // Length of both keys (an AES-256 key of single-byte characters).
    static constexpr int EncryptKeyLength = 32;
    // Name of the data directory's folder under the platform's data home.
    static constexpr const char* DataFolderName = "blockrun";
    // Optional keys file inside the data directory ({"app_key": ..., "net_key": ...}).
    static constexpr const char* KeysFileName = "keys.json";
    static constexpr const char* AppKeyEnv = "BLOCKRUN_APP_KEY";
    static constexpr const char* NetKeyEnv = "BLOCKRUN_NET_KEY";

    // The alphabets the keys are drawn from (61 and 62 characters, each character once).
    static const std::string KeyCode;
    static const std::string NetKeyCode;

    // The keys once built or overridden; empty until first use.
    static std::string s_EncryptKey;
    static std::string s_NetEncryptKey;

    // 32-bit FNV-1a over the UTF-8 bytes of `text`, read as a signed number.
    static int32_t HashCode(const std::string& text);

    // The key builder: 32 characters of `keyCode`, each at an index drawn in
    // [0, length of KeyCode) from an XORandom stream seeded with the hash of
    // PackageIdentifier. The same text in every run.
    static std::string GetEncryptKey(const std::string& keyCode);

    // The application key (master tables, save file, stored records) and the key
    // for enciphered server answers: the override when one was set, otherwise the
    // builder's value; built once and then cached.
    static const std::string& EncryptKey();
    static const std::string& NetEncryptKey();

    // Replaces the keys the game uses. A given key must be exactly 32 printable
    // ASCII characters, otherwise AppKeyError is thrown and neither key changes;
    // nullopt means the builder's value. Call it at start, before anything reads a
    // key: data enciphered with one key cannot be read with another.
    static void SetKeyOverrides(std::optional<std::string> appKey, std::optional<std::string> netKey);

    // Fills the overrides from the environment (BLOCKRUN_APP_KEY, BLOCKRUN_NET_KEY)
    // and from the keys file in the data directory; the environment wins key by
    // key. A missing file is fine; an unreadable or malformed file, or a key of the
    // wrong form, throws AppKeyError. A keys file that others may read is used but
    // reported on the debug log.
    static void LoadKeyOverrides();

    // Sets the data directory (made absolute), creating it (mode 0700) when it is
    // missing; an empty path goes back to the default. Throws std::runtime_error
    // when the folder cannot be created or the path names something else.
    static void SetDataDirectory(const std::string& path);
    // $XDG_DATA_HOME/blockrun when XDG_DATA_HOME is an absolute path, otherwise
    // ~/.local/share/blockrun.
    static std::string DefaultDataDirectory();
    // The data directory, always ending with "/"; computed at every call.
    static std::string DataPath();

    // ---- Application state and settings ----

    // The application's own version text.
    static constexpr const char* AppVersion = "1.0.0";
    // Characters removed from a version text before it is compared.
    static constexpr const char* FormatExclusiveVersion = "[^0-9.]";
    static constexpr const char* KeySaveData = "savedata";
    static constexpr const char* KeyQuitSave = "quitdata";

    // True when `limitVer` is a higher version than `appVer` (absent: AppVersion).
    // Every character but digits and "." is removed from both; each rest must read
    // as two to four numeric components, compared one by one (a missing component
    // counts below 0). A text that forms no version never asks for an update.
    static bool IsNeedUpdate(const std::string& limitVer, const std::optional<std::string>& appVer = std::nullopt);

    // The settings record the title start applies at every boot.
    static ResAPISetting BuiltInServerSetting();

    // Applies the positive numbers and the present lists of `setting`.
    void SetServerSetting(const ResAPISetting& setting);

    // Run state.
    int32_t PlayAreaId() const { return m_PlayAreaId; }
    void PlayAreaId(int32_t v) { m_PlayAreaId = v; }
    int32_t PlayStageNo() const { return m_PlayStageNo; }
    void PlayStageNo(int32_t v) { m_PlayStageNo = v; }
    AppDef::AdBuff adBuff() const { return m_adBuff; }
    void adBuff(AppDef::AdBuff v) { m_adBuff = v; }
    AppDef::RunMode runMode() const { return m_runMode; }
    void runMode(AppDef::RunMode v) { m_runMode = v; }
    int32_t CountContinue() const { return m_CountContinue; }
    void CountContinue(int32_t v) { m_CountContinue = v; }
    int32_t ClearedAreaId() const { return m_ClearedAreaId; }
    void ClearedAreaId(int32_t v) { m_ClearedAreaId = v; }
    bool IsResumeGame() const { return m_IsResumeGame; }
    void IsResumeGame(bool v) { m_IsResumeGame = v; }

    // Tunable settings (durations in seconds); changed only by SetServerSetting.
    const std::string& LimitVersion() const { return m_LimitVersion; }
    bool IsNeedAppUpdate() const { return m_IsNeedAppUpdate; }
    int32_t TermsOfUseVersion() const { return m_TermsOfUseVersion; }
    int32_t StaminaRecoverCost() const { return m_StaminaRecoverCost; }
    int32_t StaminaRecover() const { return m_StaminaRecover; }
    int32_t SecondPerStamina() const { return m_SecondPerStamina; }
    int32_t AdInterstitialInterval() const { return m_AdInterstitialInterval; }
    int32_t AdInterval() const { return m_AdInterval; }
    int32_t LootBoxInterval() const { return m_LootBoxInterval; }
    // Per-box advertisement intervals, by loot-box id; absent until a list was applied.
    const std::optional<std::map<int32_t, LootBoxAd>>& LootBoxAds() const { return m_LootBoxAds; }
    // Per-bonus waiting times, by time-bonus id; absent until a list was applied.
    const std::optional<std::map<int32_t, TimeBonusSpan>>& TimeBonusSpans() const { return m_TimeBonusSpans; }
    int32_t BuffCost() const { return m_BuffCost; }
    int32_t ContinueCost() const { return m_ContinueCost; }
    int32_t AdCraftInterval() const { return m_AdCraftInterval; }
    int32_t CraftCostTime() const { return m_CraftCostTime; }
    // The presents on offer; absent until a list was applied.
    const std::optional<std::vector<DistributingPresent>>& Presents() const { return m_Presents; }
    int32_t ReviewSpan() const { return m_ReviewSpan; }
    int32_t ReviewAreaId() const { return m_ReviewAreaId; }

    // Run flow.
    void StartArea(int32_t areaId, AppDef::AdBuff buff, AppDef::RunMode mode);
    // Begins the run of the suspended-run record; false (and nothing changed)
    // when the record is not marked as existing.
    bool ResumeArea();
    void SetNextStage() { ++m_PlayStageNo; }
    void DoneContinue() { ++m_CountContinue; }
    void ClearedArea(int32_t areaId) { m_ClearedAreaId = areaId; }

    // The settings record.
    void InitConfig() { m_SaveData.Init(); }
    bool LoadConfig();
    bool SaveConfig();
    SystemSetting systemSetting() const { return m_SaveData.systemSetting; }
    void SaveSetting(const SystemSetting& setting);
    // The two tracking flags change in memory only; the next SaveConfig writes them.
    bool IsAdTracking() const { return m_SaveData.isAdTracking; }
    void IsAdTracking(bool v) { m_SaveData.isAdTracking = v; }
    bool IsAnalyticsTracking() const { return m_SaveData.isAnalyticsTracking; }
    void IsAnalyticsTracking(bool v) { m_SaveData.isAnalyticsTracking = v; }
    bool IsAgreeTermsOfUse() const;
    void AgreeTermsOfUse();
    bool IsCheckedPrivacySettings() const { return m_SaveData.isCheckedPrivacySettings; }
    void CheckedPrivacySettings();
    bool IsReviewable() const;
    void SaveReviewed();
    // A copy of the settings record as held in memory.
    SaveData saveData() const { return m_SaveData; }

    // The suspended-run record.
    QuitSaveData quitSaveData() const { return m_QuitSaveData; }
    bool IsExistSuspendGame() const;
    // Writes `data` under "quitdata" as it is; the model's own record is not read.
    bool SaveQuitData(const QuitSaveData& data);
    bool ResetQuitData();
    // The same, the record now carrying `countContinue` (a continue taken on the stage it
    // was written at).
    bool ResetQuitData(int32_t countContinue);
    bool ClearQuitData();
    bool LoadQuitData();

    // First-run user data: the user, the starting equipment and the avatar.
    void StartupDB();
    // Snapshots the run in progress into the suspended-run record and writes it;
    // false when the write failed (the in-memory record holds the snapshot anyway).
    bool SetQuitData(const PlayerStatus& status, SkillModel& skillModel, double timeInArea);

private:
    friend class SingletonBase<AppModel>;
    AppModel() = default;

    // Writes `record` enciphered under `key`; false (logged) when the store fails.
    template <class T>
    static bool WriteRecord(const char* key, const T& record);
    // Reads the record under `key`; empty when it is absent, empty or unreadable.
    template <class T>
    static std::optional<T> ReadRecord(const char* key, const char* absentMessage);

    static std::string s_DataDirectory;

    int32_t m_PlayAreaId = 0;
    int32_t m_PlayStageNo = 0;
    AppDef::AdBuff m_adBuff = AppDef::AdBuff::None;
    AppDef::RunMode m_runMode = AppDef::RunMode::Daily;
    int32_t m_CountContinue = 0;
    int32_t m_ClearedAreaId = 0;
    bool m_IsResumeGame = false;

    std::string m_LimitVersion;
    bool m_IsNeedAppUpdate = false;
    int32_t m_TermsOfUseVersion = 0;
    int32_t m_StaminaRecoverCost = 30;
    int32_t m_StaminaRecover = 20;
    int32_t m_SecondPerStamina = 600;
    int32_t m_AdInterstitialInterval = 900;
    int32_t m_AdInterval = 300;
    int32_t m_LootBoxInterval = 21600;
    std::optional<std::map<int32_t, LootBoxAd>> m_LootBoxAds;
    std::optional<std::map<int32_t, TimeBonusSpan>> m_TimeBonusSpans;
    int32_t m_BuffCost = 30;
    int32_t m_ContinueCost = 30;
    int32_t m_AdCraftInterval = 10800;
    int32_t m_CraftCostTime = 180;
    std::optional<std::vector<DistributingPresent>> m_Presents;
    int32_t m_ReviewSpan = 7776000;  // 90 days
    int32_t m_ReviewAreaId = 4;

    SaveData m_SaveData;
    QuitSaveData m_QuitSaveData;
};
