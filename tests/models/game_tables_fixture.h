#pragma once
// Shared set-up of the model tests: every table of the data store emptied, a
// controllable application clock, and small helpers to fill tables from JSON.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "datastore/data_platform.h"
#include "datastore/db_model.h"
#include "models/app_model.h"
#include "user_tables_fixture.h"
#include "shell/time_util.h"

namespace game_tables {

// Empties the 25 master tables (imported as empty lists) and the 14 user tables.
void ClearAll();

// The test clock, in unix seconds; SetNow installs it.
inline int64_t& NowSlot() {
    static int64_t now = 0;
    return now;
}
inline void SetNow(int64_t ut) {
    NowSlot() = ut;
    TimeUtil::SetClock([] { return NowSlot() * 1000; });
}
inline void RestoreClock() { TimeUtil::SetClock({}); }

// Unix time of a local date-time.
inline int64_t LocalUt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    DateTime dt;
    dt.year = y;
    dt.month = mo;
    dt.day = d;
    dt.hour = h;
    dt.minute = mi;
    dt.second = s;
    dt.kind = DateTime::Kind::Local;
    return TimeUtil::DtToUt(dt);
}

}  // namespace game_tables

// Base fixture: empty tables, fresh models of the user tables (default settings), clock at a fixed local noon, data-store slots at
// their defaults; the clock goes back to the system clock afterwards.
class GameTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataPlatform::Reset();
        ResetGameModels();
        game_tables::ClearAll();
        game_tables::SetNow(game_tables::LocalUt(2024, 3, 10, 12, 0, 0));
    }
    void TearDown() override {
        ResetGameModels();
        game_tables::ClearAll();
        game_tables::RestoreClock();
    }
    static int64_t Now() { return game_tables::NowSlot(); }
    static void SetNow(int64_t ut) { game_tables::SetNow(ut); }
    static void Advance(int64_t seconds) { game_tables::SetNow(game_tables::NowSlot() + seconds); }
    static DBModel& db() { return DBModel::Instance(); }
};
