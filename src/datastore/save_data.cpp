/*
 * Fills the settings record with defaults, checks its version and converts between the stored
 * language and the text language.
 */
#include "datastore/save_data.h"

#include "datastore/data_platform.h"

SystemSetting SystemSetting::SetDefault() {
    volumeSE = 0.5f;
    volumeBGM = 0.5f;
    isGuideOn = true;
    // Stored one higher, since 0 means follow the device: text language 0 becomes 1, and
    // AppLanguage subtracts it again.
    language = DataPlatform::CurrentLanguage() + 1;
    return *this;
}

int32_t SystemSetting::AppLanguage() const {
    if (language <= 0) return DataPlatform::DeviceLanguage();
    return language - 1;
}

void SystemSetting::AppLanguage(int32_t lang) { language = lang + 1; }

void SaveData::Init() {
    version = Version;
    isAgreeTermsOfUse = false;
    isCheckedPrivacySettings = false;
    systemSetting = SystemSetting{};
    systemSetting.SetDefault();
    utLastReview = 0;
}

bool SaveData::CheckVersion() {
    if (version.empty()) {
        // Init also stamps the version, so a second call returns true.
        Init();
        return false;
    }
    return version == Version;
}
