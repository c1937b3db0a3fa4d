/*
 * Holds the state of a suspended run as plain values, with a version stamp to test before use and
 * a field table for the JSON codec.
 */
#pragma once
// The suspended-run record kept in the stored settings under "quitdata".
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/json_codec.h"

struct QuitSaveData {
    static inline const std::string Version = "1.0.0";

    // Empty in a fresh record, so IsValildVersion is false until a version is set or read.
    std::string version;
    bool isExist = false;
    int32_t areaId = 0;
    int32_t stageNo = 0;
    int32_t buff = 0;  // AppDef.AdBuff
    int32_t mode = 0;  // AppDef.RunMode
    int32_t countContinue = 0;
    double timeInArea = 0.0;
    int32_t lv = 0;
    int32_t exp = 0;
    int32_t life = 0;
    std::vector<int32_t> skills;

    // Exact text comparison: "1.0" and "1.0.1" both fail against "1.0.0".
    bool IsValildVersion() const { return version == Version; }
    int32_t runMode() const { return mode; }
    void runMode(int32_t v) { mode = v; }
    int32_t adBuff() const { return buff; }
    void adBuff(int32_t v) { buff = v; }

    // The order here is the order in the JSON text. A new member needs an entry here to be stored,
    // while operator== includes it automatically.
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(QuitSaveData, version), JSON_FIELD(QuitSaveData, isExist),
                               JSON_FIELD(QuitSaveData, areaId), JSON_FIELD(QuitSaveData, stageNo),
                               JSON_FIELD(QuitSaveData, buff), JSON_FIELD(QuitSaveData, mode),
                               JSON_FIELD(QuitSaveData, countContinue), JSON_FIELD(QuitSaveData, timeInArea),
                               JSON_FIELD(QuitSaveData, lv), JSON_FIELD(QuitSaveData, exp),
                               JSON_FIELD(QuitSaveData, life), JSON_FIELD(QuitSaveData, skills));
    }
    bool operator==(const QuitSaveData&) const = default;
};
