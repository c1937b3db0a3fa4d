/*
 * Brings the state shared by the services to a known start before each test and clears it
 * afterwards, so one test does not see what another left. A derived fixture calls this SetUp
 * before its own resets and this TearDown after them. Engine frames do not move the application
 * time, which changes only through SetNow.
 */
#pragma once
// A fresh engine on a virtual clock, an empty settings store, a fixed application
// clock and fresh instances of the outside services for each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "datastore/db_model.h"
#include "engine/storage/stored_settings.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/res_api_setting.h"
#include "services/desktop_publisher.h"
#include "services/vadodadove.h"
#include "shell/time_util.h"

class ServicesFixture : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 1700000000;

    void SetUp() override {
        // Set first, so the resets below already run at kStart.
        SetNow(kStart);
        engine::StoredSettings::Shared().DeleteAll();
        AppModel::ResetInstanceForTests();
        AdModel::ResetInstanceForTests();
        DBModel::ResetInstanceForTests();
        DesktopPublisher::ResetInstanceForTests();
        Vadodadove::pInstance.reset();
    }
    void TearDown() override {
        Vadodadove::pInstance.reset();
        DesktopPublisher::ResetInstanceForTests();
        AdModel::ResetInstanceForTests();
        DBModel::ResetInstanceForTests();
        AppModel::ResetInstanceForTests();
        engine::StoredSettings::Shared().DeleteAll();
        // The clock function holds a pointer to this fixture, so it must be dropped before the
        // fixture is destroyed.
        TimeUtil::SetClock({});
    }

    void SetNow(int64_t unixSeconds) {
        m_Now = unixSeconds;
        // The clock reports milliseconds: 1700000000 seconds become 1700000000000. It reads m_Now
        // on each call.
        TimeUtil::SetClock([this] { return m_Now * 1000; });
    }
    int64_t Now() const { return m_Now; }
    static void Set(const char* key, const std::string& value) {
        engine::StoredSettings::Shared().SetString(key, value);
    }
    // Sets the rewarded advertisement interval through the tunable settings.
    static void SetAdIntervalMinutes(int minutes) {
        ResAPISetting s;
        s.ad = minutes;
        AppModel::Instance().SetServerSetting(s);
    }

    // A member, so it exists before SetUp and outlives TearDown.
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    int64_t m_Now = kStart;
};
