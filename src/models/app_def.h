#pragma once
// Constants shared by the screens and the play code: number formats, run modes,
// start buffs with their rates, and the web addresses of this deployment.
#include <cstdint>

class AppDef {
public:
    // An integer with thousands separators and no decimals.
    static constexpr const char* FormatNumber = "{0:#,0}";
    // Value and maximum, both grouped.
    static constexpr const char* FormatValMax = "{0:#,0} / {1:#,0}";
    // A count behind a multiplication sign.
    static constexpr const char* FormatCount = "\u00D7{0}";
    // Positive as "+ 1,234", negative as "- 1,234", zero as one blank.
    static constexpr const char* FormatSign = "{0:+ #,0;- #,0; }";

    // How the stages of an area are laid out: the day's fixed layout or a fresh one.
    enum class RunMode : int32_t { Daily = 0, Shuffle = 1 };
    // The start buff bought for a run.
    enum class AdBuff : int32_t { None = 0, CoinUp = 1, ExpUp = 2, LifeUp = 3, AttackUp = 4 };

    static constexpr int32_t AdBuffCoinUpRate = 2;
    static constexpr int32_t AdBuffExpUpPercent = 20;
    static constexpr int32_t AdBuffLifeUpPercent = 20;
    static constexpr int32_t AdBuffAttackupPercent = 20;

    // Web addresses of this deployment. The server request paths and the two
    // policy pages are under URLBase.
    static constexpr const char* URLBase = "https://blockrun.example.com/";
    static constexpr const char* URLPrivacyPolicy = "https://blockrun.example.com/privacy.html";
    static constexpr const char* URLTermsOfUse = "https://blockrun.example.com/terms.html";
    static constexpr const char* URLStorePage = "https://blockrun.example.com/store";
    static constexpr const char* URLReviewPage = "https://blockrun.example.com/store";
    static constexpr const char* URLDeveloperPage = "https://blockrun.example.com/games";
    // Advertisement-unit identifiers of this deployment; nothing reads them.
    static constexpr const char* AdMob_InterstitialAd_AndroidId = "blockrun-interstitial-unit";
    static constexpr const char* AdMob_RewardedAd_AndroidId = "blockrun-rewarded-unit";
};
