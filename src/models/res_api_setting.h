#pragma once
// The tunable settings in the shape of a settings-service answer. The program
// builds one in (AppModel::BuiltInServerSetting) and applies it at every boot.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/json_codec.h"

// The advertisement interval of one loot box.
struct LootBoxAd {
    int32_t bid = 0;  // loot-box id
    int32_t ad = 0;   // minutes
    // The interval in seconds.
    int32_t AdInterval() const { return ad * 60; }
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(LootBoxAd, bid), JSON_FIELD(LootBoxAd, ad));
    }
    bool operator==(const LootBoxAd&) const = default;
};

// The waiting time of one time bonus.
struct TimeBonusSpan {
    int32_t tid = 0;  // time-bonus id
    int32_t ts = 0;   // minutes
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(TimeBonusSpan, tid), JSON_FIELD(TimeBonusSpan, ts));
    }
    bool operator==(const TimeBonusSpan&) const = default;
};

// A present on offer until its deadline ("yyyy/MM/dd HH:mm:ss", local time).
struct DistributingPresent {
    std::optional<std::string> d;
    int32_t pid = 0;
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DistributingPresent, d), JSON_FIELD(DistributingPresent, pid));
    }
    bool operator==(const DistributingPresent&) const = default;
};

struct ResAPISetting {
    std::optional<std::string> v;   // version of the settings (carried, not applied)
    std::optional<std::string> nv;  // lowest application version that may run
    int32_t tv = 0;                 // terms-of-use version
    int32_t stc = 0;                // gems for one stamina refill
    int32_t str = 0;                // stamina points of one refill
    int32_t sps = 0;                // seconds per stamina point
    int32_t aii = 0;                // minutes between interstitial advertisements
    int32_t ad = 0;                 // minutes between two rewarded advertisements of one placement
    int32_t lbi = 0;                // minutes between advertisement draws of an unlisted loot box
    std::optional<std::vector<LootBoxAd>> lbs;
    std::optional<std::vector<TimeBonusSpan>> tbs;
    int32_t bfc = 0;  // gems for a start buff
    int32_t cnc = 0;  // gems for a continue
    int32_t cad = 0;  // minutes between craft advertisements
    int32_t cft = 0;  // minutes of craft time bought by one gem
    std::optional<std::vector<DistributingPresent>> pre;

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(ResAPISetting, v), JSON_FIELD(ResAPISetting, nv),
                               JSON_FIELD(ResAPISetting, tv), JSON_FIELD(ResAPISetting, stc),
                               JSON_FIELD(ResAPISetting, str), JSON_FIELD(ResAPISetting, sps),
                               JSON_FIELD(ResAPISetting, aii), JSON_FIELD(ResAPISetting, ad),
                               JSON_FIELD(ResAPISetting, lbi), JSON_FIELD(ResAPISetting, lbs),
                               JSON_FIELD(ResAPISetting, tbs), JSON_FIELD(ResAPISetting, bfc),
                               JSON_FIELD(ResAPISetting, cnc), JSON_FIELD(ResAPISetting, cad),
                               JSON_FIELD(ResAPISetting, cft), JSON_FIELD(ResAPISetting, pre));
    }
    bool operator==(const ResAPISetting&) const = default;
};
