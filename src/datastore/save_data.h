#pragma once
// The settings record kept in the stored settings under "savedata".
#include <cstdint>
#include <string>
#include <tuple>

#include "datastore/json_codec.h"

struct SystemSetting {
    float volumeSE = 0.0f;
    float volumeBGM = 0.0f;
    bool isGuideOn = false;
    int32_t language = 0;  // 0: follow the device; otherwise the text language + 1

    // Volumes 0.5, guide on, the current text language; returns a copy.
    SystemSetting SetDefault();
    // The language to use (AppRes.Language value): the device language when
    // `language` is 0 or less, else `language` - 1.
    int32_t AppLanguage() const;
    void AppLanguage(int32_t lang);

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(SystemSetting, volumeSE), JSON_FIELD(SystemSetting, volumeBGM),
                               JSON_FIELD(SystemSetting, isGuideOn), JSON_FIELD(SystemSetting, language));
    }
    bool operator==(const SystemSetting&) const = default;
};

struct SaveData {
    static inline const std::string Version = "1.0.0";

    std::string version;
    bool isAgreeTermsOfUse = false;
    bool isCheckedPrivacySettings = false;
    bool isAdTracking = false;
    bool isAnalyticsTracking = false;
    int32_t touVerion = 0;
    SystemSetting systemSetting;
    int64_t utLastReview = 0;

    // Back to the defaults; the two tracking flags and touVerion keep their values.
    void Init();
    // An unversioned record is reset (false); otherwise whether it is "1.0.0".
    bool CheckVersion();

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(SaveData, version), JSON_FIELD(SaveData, isAgreeTermsOfUse),
                               JSON_FIELD(SaveData, isCheckedPrivacySettings), JSON_FIELD(SaveData, isAdTracking),
                               JSON_FIELD(SaveData, isAnalyticsTracking), JSON_FIELD(SaveData, touVerion),
                               JSON_FIELD(SaveData, systemSetting), JSON_FIELD(SaveData, utLastReview));
    }
    bool operator==(const SaveData&) const = default;
};
