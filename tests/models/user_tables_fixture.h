#pragma once
// A fresh data store, fresh game models, an empty settings store and a fixed
// clock for each test; small master tables are imported by the tests themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "datastore/db_model.h"
#include "engine/storage/stored_settings.h"
#include "models/app_model.h"
#include "models/config_model.h"
#include "models/item_model.h"
#include "shell/time_util.h"

// Drops every model instance of this folder's models so the next use builds a new one.
void ResetGameModels();

class ModelFixture : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override {
        SetNow(kNow);
        engine::StoredSettings::Shared().DeleteAll();
        DBModel::ResetInstanceForTests();
        ResetGameModels();
    }
    void TearDown() override {
        ResetGameModels();
        DBModel::ResetInstanceForTests();
        engine::StoredSettings::Shared().DeleteAll();
        TimeUtil::SetClock({});
    }
    static void SetNow(int64_t unixSeconds) {
        TimeUtil::SetClock([unixSeconds] { return unixSeconds * 1000; });
    }
    static DBModel& db() { return DBModel::Instance(); }

    // A small equipment world: weapons 1301 (kind-1 pool) and 1302 (fixed
    // enchantment 7), body 3001 (rarity 3), muffler 5001, cloak 4001, head 2001,
    // accessory 6001; enchantments of kinds 1 and 2; material set 100 = item 11 x 2
    // and item 12 x 1; enhancement costs for levels 1 to 5; player levels 1 to 3.
    static void ImportEquipmentWorld();
};
