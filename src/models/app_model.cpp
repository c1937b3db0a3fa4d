/*
 * Keeps the application's settings and the state of the current run, and stores the configuration
 * and the suspended game as encrypted records. SetServerSetting lays received values over the
 * current ones. ReadRecord and WriteRecord serve both stored records and turn failures into log
 * lines and an empty or false result. Queries answer from the copies in memory, so LoadConfig and
 * LoadQuitData must run before stored values show, and ResumeArea depends on the loaded copy.
 */
#include "models/app_model.h"

#include <array>
#include <exception>

#include "datastore/crypt_data.h"
#include "engine/debug_log.h"
#include "engine/storage/stored_settings.h"
#include "shell/app_time.h"
#include "shell/log.h"

namespace {

// A version of two to four numeric components; missing ones are -1 so that
// "1.2" is lower than "1.2.0".
using Version = std::array<int64_t, 4>;

// Keeps only digits and "." (FormatExclusiveVersion removes everything else),
// then reads the dotted components. Empty when the rest forms no version.
std::optional<Version> ParseVersion(const std::string& text) {
    // For example "v1.2.3" leaves "1.2.3", which becomes 1, 2, 3, -1.
    std::string rest;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') rest.push_back(c);
    Version v{-1, -1, -1, -1};
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        std::size_t dot = rest.find('.', pos);
        std::string part = rest.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        // An empty part rejects "", "1..2" and a leading or trailing dot. The limit of ten digits
        // keeps the sum below within 64 bits, so the range test after it is reliable.
        if (part.empty() || part.size() > 10 || count >= 4) return std::nullopt;
        int64_t n = 0;
        for (char c : part) n = n * 10 + (c - '0');
        if (n > 2147483647) return std::nullopt;
        v[static_cast<std::size_t>(count++)] = n;
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    // A single number such as "7" is not accepted as a version.
    if (count < 2) return std::nullopt;
    return v;
}

}  // namespace

bool AppModel::IsNeedUpdate(const std::string& limitVer, const std::optional<std::string>& appVer) {
    auto limit = ParseVersion(limitVer);
    auto app = ParseVersion(appVer ? *appVer : std::string(AppVersion));
    // If either text cannot be read, no update is demanded.
    if (!limit || !app) return false;
    // Compares component by component as numbers, so 1.10.0 is above 1.9.9. Equal versions need no
    // update.
    return *limit > *app;
}

ResAPISetting AppModel::BuiltInServerSetting() {
    ResAPISetting s;
    s.v = AppVersion;
    // Equal to the application's own version, so applying these settings demands no update.
    s.nv = AppVersion;
    s.tv = 1;
    s.stc = 30;
    s.str = 20;
    s.sps = 600;
    // This value, like aii, lbi, cad and cft, is in minutes and becomes seconds in
    // SetServerSetting, so 3 turns into 180; sps is taken over unconverted.
    s.aii = 15;
    s.ad = 3;
    s.lbi = 360;
    s.lbs = std::vector<LootBoxAd>{LootBoxAd{2, 1440}};
    s.tbs = std::vector<TimeBonusSpan>{TimeBonusSpan{3, 360}};
    s.bfc = 30;
    s.cnc = 30;
    s.cad = 180;
    s.cft = 3;
    s.pre = std::vector<DistributingPresent>{DistributingPresent{"2020/12/17 23:59:59", 2020120301},
                                             DistributingPresent{"2020/12/27 23:59:59", 2020121001}};
    return s;
}

namespace {

// Zero or less counts as not given and keeps the current value.
void ApplyPositive(int32_t value, int32_t& target) {
    if (value > 0) target = value;
}

// Minutes to seconds; a product beyond 32 bits keeps the largest value rather
// than wrapping into a negative interval.
void ApplyMinutes(int32_t minutes, int32_t& target) {
    if (minutes <= 0) return;
    // Widened before multiplying, because from 35791395 minutes on the seconds no longer fit in 32
    // bits.
    const int64_t sec = int64_t{minutes} * 60;
    target = sec > 2147483647 ? 2147483647 : static_cast<int32_t>(sec);
}

}  // namespace

void AppModel::SetServerSetting(const ResAPISetting& setting) {
    // A missing or empty version leaves both the limit and the update flag as they were.
    if (setting.nv && !setting.nv->empty()) {
        m_LimitVersion = *setting.nv;
        m_IsNeedAppUpdate = IsNeedUpdate(*setting.nv);
    }
    ApplyPositive(setting.tv, m_TermsOfUseVersion);
    ApplyPositive(setting.stc, m_StaminaRecoverCost);
    ApplyPositive(setting.str, m_StaminaRecover);
    ApplyPositive(setting.sps, m_SecondPerStamina);
    ApplyMinutes(setting.aii, m_AdInterstitialInterval);
    ApplyMinutes(setting.ad, m_AdInterval);
    ApplyMinutes(setting.lbi, m_LootBoxInterval);
    // A repeated id keeps the later entry.
    if (setting.lbs) {
        // Built aside and moved in whole, so ids absent from the new list disappear. A present but
        // empty list clears the map, while a missing one leaves it alone.
        std::map<int32_t, LootBoxAd> map;
        for (const auto& e : *setting.lbs) map[e.bid] = e;
        m_LootBoxAds = std::move(map);
    }
    if (setting.tbs) {
        std::map<int32_t, TimeBonusSpan> map;
        for (const auto& e : *setting.tbs) map[e.tid] = e;
        m_TimeBonusSpans = std::move(map);
    }
    ApplyPositive(setting.bfc, m_BuffCost);
    ApplyPositive(setting.cnc, m_ContinueCost);
    ApplyMinutes(setting.cad, m_AdCraftInterval);
    ApplyMinutes(setting.cft, m_CraftCostTime);
    // Replaced as a whole and, unlike the maps above, without merging repeated ids.
    if (setting.pre) m_Presents = *setting.pre;
}

void AppModel::StartArea(int32_t areaId, AppDef::AdBuff buff, AppDef::RunMode mode) {
    // Sets up a fresh run in memory. The suspended game in m_QuitSaveData is left untouched until
    // one of the quit-data functions changes it.
    m_PlayAreaId = areaId;
    m_adBuff = buff;
    m_runMode = mode;
    m_PlayStageNo = 1;
    m_CountContinue = 0;
    m_ClearedAreaId = 0;
    m_IsResumeGame = false;
}

bool AppModel::ResumeArea() {
    // Checks only that a suspended game is marked; its version is tested by IsExistSuspendGame and
    // LoadQuitData.
    if (!m_QuitSaveData.isExist) return false;
    m_PlayAreaId = m_QuitSaveData.areaId;
    m_PlayStageNo = m_QuitSaveData.stageNo;
    m_adBuff = static_cast<AppDef::AdBuff>(m_QuitSaveData.buff);
    m_runMode = static_cast<AppDef::RunMode>(m_QuitSaveData.mode);
    m_CountContinue = m_QuitSaveData.countContinue;
    // A resumed run has cleared nothing yet, so an area cleared in an earlier run does not count
    // in IsReviewable.
    m_ClearedAreaId = 0;
    m_IsResumeGame = true;
    return true;
}

template <class T>
bool AppModel::WriteRecord(const char* key, const T& record) {
    // Standard exceptions from encrypting or storing end here, so callers see false and the values
    // in memory stay as they are.
    try {
        const std::string text = RecordCrypt::Encrypt(EncryptKey(), record);
        engine::StoredSettings::Shared().SetString(key, text);
        return true;
    } catch (const std::exception& ex) {
        Log::Error(ex.what());
        engine::DebugLogError(std::string("settings record \"") + key + "\" cannot be stored in " +
                              engine::StoredSettings::Shared().FilePath() + ": " + ex.what());
        return false;
    }
}

template <class T>
std::optional<T> AppModel::ReadRecord(const char* key, const char* absentMessage) {
    // An absent, empty or undecryptable record gives an empty result. The stored text is not
    // altered, even when it cannot be read.
    auto& store = engine::StoredSettings::Shared();
    if (!store.HasKey(key)) {
        Log::Output(absentMessage);
        return std::nullopt;
    }
    const std::string text = store.GetString(key);
    // Empty text is treated as no record and is not logged.
    if (text.empty()) return std::nullopt;
    std::string cause;
    std::optional<T> record = RecordCrypt::TryDecrypt<T>(EncryptKey(), text, cause);
    if (!record) {
        Log::Error(cause);
        engine::DebugLogError(std::string("settings record \"") + key + "\" in " + store.FilePath() +
                              " cannot be read: " + cause + "; it is left out");
    }
    return record;
}

bool AppModel::LoadConfig() {
    auto record = ReadRecord<SaveData>(KeySaveData, "No Config Record");
    // On failure the configuration already in memory remains in use.
    if (!record) return false;
    m_SaveData = std::move(*record);
    m_SaveData.CheckVersion();
    return true;
}

bool AppModel::SaveConfig() {
    // Stamped at each save, so the written record carries the current version whatever was loaded.
    m_SaveData.version = SaveData::Version;
    return WriteRecord(KeySaveData, m_SaveData);
}

void AppModel::SaveSetting(const SystemSetting& setting) {
    // Changed in memory first, so the setting holds for this session even if storing it fails.
    m_SaveData.systemSetting = setting;
    SaveConfig();
}

bool AppModel::IsAgreeTermsOfUse() const {
    // Consent belongs to one version: after agreeing to version 1, a server value of 2 makes this
    // false until AgreeTermsOfUse runs again.
    return m_SaveData.isAgreeTermsOfUse && m_SaveData.touVerion == m_TermsOfUseVersion;
}

void AppModel::AgreeTermsOfUse() {
    m_SaveData.isAgreeTermsOfUse = true;
    m_SaveData.touVerion = m_TermsOfUseVersion;
    SaveConfig();
}

void AppModel::CheckedPrivacySettings() {
    m_SaveData.isCheckedPrivacySettings = true;
    SaveConfig();
}

bool AppModel::IsReviewable() const {
    // Needs both enough time since the last review and a far enough cleared area. StartArea and
    // ResumeArea set the cleared area back to 0.
    return AppTime::UnixTime() - m_SaveData.utLastReview >= m_ReviewSpan && m_ClearedAreaId >= m_ReviewAreaId;
}

void AppModel::SaveReviewed() {
    m_SaveData.utLastReview = AppTime::UnixTime();
    SaveConfig();
}

bool AppModel::IsExistSuspendGame() const { return m_QuitSaveData.isExist && m_QuitSaveData.IsValildVersion(); }

// Writes the given data without changing m_QuitSaveData, so queries in memory do not see it until
// LoadQuitData.
bool AppModel::SaveQuitData(const QuitSaveData& data) { return WriteRecord(KeyQuitSave, data); }

bool AppModel::ResetQuitData() {
    // Marks the suspended game as present and stores it with its other fields as they stand;
    // nothing is emptied.
    m_QuitSaveData.isExist = true;
    m_QuitSaveData.version = QuitSaveData::Version;
    return SaveQuitData(m_QuitSaveData);
}

bool AppModel::ResetQuitData(int32_t countContinue) {
    // Set before the call below, which writes the record.
    m_QuitSaveData.countContinue = countContinue;
    return ResetQuitData();
}

bool AppModel::ClearQuitData() {
    // Only the mark is withdrawn: the record stays in storage, and its other fields keep their
    // values.
    m_QuitSaveData.isExist = false;
    m_QuitSaveData.version = QuitSaveData::Version;
    return SaveQuitData(m_QuitSaveData);
}

bool AppModel::LoadQuitData() {
    auto record = ReadRecord<QuitSaveData>(KeyQuitSave, "No Quite Save");
    if (!record) return false;
    m_QuitSaveData = std::move(*record);
    // A record of an unsuitable version still replaces the copy in memory, but the result is false
    // and IsExistSuspendGame refuses it too.
    return m_QuitSaveData.IsValildVersion();
}
