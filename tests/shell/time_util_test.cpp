/*
 * Checks the conversions between Unix seconds and calendar date-times, the splitting of durations,
 * the parsing of date texts, the period test and the gap to a server time. Cases that need a known
 * local zone use a fixture that sets TZ for the process and puts it back afterwards, because the
 * environment is shared by every test in the program. The same fixture can pin the wall clock to a
 * chosen second. Expected values come from two helpers that differ only in the kind they stamp on
 * the date-time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "shell/app_time.h"
#include "shell/time_util.h"

namespace {

// Runs a test in a given time zone and with a fixed wall clock, restoring both.
struct ZoneFixture : ::testing::Test {
    // Empty means TZ was not set at all, which is restored with unsetenv, since an unset TZ and an
    // empty one can select different zones. The text is copied because the pointer from getenv may
    // not survive a later setenv.
    std::optional<std::string> oldTz;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) oldTz = tz;
    }
    void TearDown() override {
        if (oldTz) {
            setenv("TZ", oldTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Makes the C library read TZ again; localtime_r, for one, is not required to do so by
        // itself.
        tzset();
        TimeUtil::SetClock(nullptr);
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    static void ClockAt(int64_t ut) {
        // The clock function runs after this call has returned, so ut is captured by value.
        // TimeUtil expects milliseconds, hence the factor.
        TimeUtil::SetClock([ut] { return ut * 1000; });
    }
};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return {y, mo, d, h, mi, s, ms, DateTime::Kind::Utc};
}
// The fields are a wall-clock reading; which instant they mean is settled by the zone in force
// when the value is converted, not here.
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return {y, mo, d, h, mi, s, ms, DateTime::Kind::Local};
}

}  // namespace

TEST(TimeUtil, UtcConversionsRoundTripAndTruncateTowardZero) {
    EXPECT_EQ(TimeUtil::UtToUtcDt(0), TimeUtil::UnixEpoch());
    EXPECT_EQ(TimeUtil::UnixEpoch().kind, DateTime::Kind::Utc);
    // The pairs take in a leap day in a century year, times just before and well before the epoch,
    // and the first and last second of the years 1 to 9999.
    const std::pair<int64_t, DateTime> cases[] = {
        {951782400, Utc(2000, 2, 29)},
        {1709305199, Utc(2024, 3, 1, 14, 59, 59)},
        {-1, Utc(1969, 12, 31, 23, 59, 59)},
        {-14182940, Utc(1969, 7, 20, 20, 17, 40)},
        {-62135596800, Utc(1, 1, 1)},
        {253402300799, Utc(9999, 12, 31, 23, 59, 59)},
    };
    for (const auto& [ut, dt] : cases) {
        EXPECT_EQ(TimeUtil::UtToUtcDt(ut), dt) << ut;
        EXPECT_EQ(TimeUtil::UtcDtToUt(dt), ut) << ut;
    }
    // Milliseconds are dropped toward zero, on both sides of the epoch.
    EXPECT_EQ(TimeUtil::UtcDtToUt(Utc(1970, 1, 1, 0, 0, 1, 999)), 1);
    // 23:59:59.500 lies 0.5 s before the epoch and gives 0; the next case lies 1.5 s before it and
    // gives -1. Rounding down would give -1 and -2.
    EXPECT_EQ(TimeUtil::UtcDtToUt(Utc(1969, 12, 31, 23, 59, 59, 500)), 0);
    EXPECT_EQ(TimeUtil::UtcDtToUt(Utc(1969, 12, 31, 23, 59, 58, 500)), -1);
    // One second beyond either end of the range in the table above must throw.
    EXPECT_THROW(TimeUtil::UtToUtcDt(253402300800), std::out_of_range);
    EXPECT_THROW(TimeUtil::UtToUtcDt(-62135596801), std::out_of_range);
}

TEST_F(ZoneFixture, LocalDayAcrossAUtcOffset) {
    // POSIX zone strings count the offset westward, so "JST-9" is nine hours ahead of UTC.
    Zone("JST-9");
    const int64_t lastSecond = 1709305199;  // 2024-03-01 23:59:59 local, 14:59:59 UTC
    const int64_t nextMidnight = lastSecond + 1;
    EXPECT_EQ(TimeUtil::UtToDt(lastSecond), Local(2024, 3, 1, 23, 59, 59));
    EXPECT_EQ(TimeUtil::UtToDt(nextMidnight), Local(2024, 3, 2));
    EXPECT_FALSE(TimeUtil::IsSameDay(lastSecond, nextMidnight));
    // The same two instants as UTC date-times read 14:59:59 and 15:00:00 on one date. This
    // overload compares the dates it is given, while the one for seconds goes through local time
    // first.
    EXPECT_TRUE(TimeUtil::IsSameDay(TimeUtil::UtToUtcDt(lastSecond), TimeUtil::UtToUtcDt(nextMidnight)));
    // From local midnight, 86399 seconds later is the last second of the day and 86400 is the next
    // midnight.
    EXPECT_TRUE(TimeUtil::IsSameDay(nextMidnight, nextMidnight + 86399));
    EXPECT_FALSE(TimeUtil::IsSameDay(nextMidnight, nextMidnight + 86400));

    EXPECT_EQ(TimeUtil::DtToUt(Local(2024, 3, 2)), nextMidnight);
    EXPECT_EQ(TimeUtil::DtToUt(Utc(2024, 3, 1, 15)), nextMidnight) << "a UTC date-time is taken as it is";
    EXPECT_EQ(TimeUtil::UtToDt(TimeUtil::DtToUt(Local(1999, 12, 31, 23, 0, 0))), Local(1999, 12, 31, 23, 0, 0));

    Zone("UTC0");
    EXPECT_TRUE(TimeUtil::IsSameDay(lastSecond, lastSecond - 14 * 3600));
}

TEST_F(ZoneFixture, LocalConversionsFollowDaylightSaving) {
    // The string carries its own rules, so no zone database is needed: one hour ahead of UTC, two
    // from the last Sunday of March to the last Sunday of October.
    Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2024-03-31: clocks go from 02:00 CET to 03:00 CEST at 01:00 UTC.
    EXPECT_EQ(TimeUtil::UtToDt(1711845000), Local(2024, 3, 31, 1, 30));  // 00:30 UTC, winter time
    EXPECT_EQ(TimeUtil::UtToDt(1711879200), Local(2024, 3, 31, 12, 0));  // 10:00 UTC, summer time
    EXPECT_EQ(TimeUtil::DtToUt(Local(2024, 3, 31, 12, 0)), 1711879200);
    // The offset has to be picked for each date: noon in January is 11:00 UTC, whereas noon on 31
    // March above is 10:00 UTC.
    EXPECT_EQ(TimeUtil::DtToUt(Local(2024, 1, 15, 12, 0)), TimeUtil::UtcDtToUt(Utc(2024, 1, 15, 11, 0)));
}

TEST(TimeUtil, SeparatingDurations) {
    using A = std::array<int, 3>;
    EXPECT_EQ(TimeUtil::SeparateSecond(3725), (A{1, 2, 5}));
    // Hours are not wrapped at a day: 25 hours and 61 seconds give 25, 1 and 1.
    EXPECT_EQ(TimeUtil::SeparateSecond(25 * 3600 + 61), (A{25, 1, 1}));
    EXPECT_EQ(TimeUtil::SeparateSecond(0), (A{0, 0, 0}));
    EXPECT_EQ(TimeUtil::SeparateSecond(59), (A{0, 0, 59}));
    EXPECT_EQ(TimeUtil::SeparateSecond(-3725), (A{-1, -2, -5})) << "truncating division";
    // The parts here are minutes, seconds and milliseconds. 75.25 s is 1 min, 15 s and 250 ms, and
    // the fraction is exact in binary, so no tolerance is needed.
    EXPECT_EQ(TimeUtil::SeparateMilliSec(75.25f), (A{1, 15, 250}));
    EXPECT_EQ(TimeUtil::SeparateMilliSec(0.0f), (A{0, 0, 0}));
    EXPECT_EQ(TimeUtil::SeparateMilliSec(3599.5f), (A{59, 59, 500}));
    EXPECT_EQ(TimeUtil::SeparateMilliSec(1e30f)[2], 0) << "huge values do not overflow";

    EXPECT_EQ(TimeUtil::MinToSec(90), 5400);
    EXPECT_EQ(TimeUtil::DayToSec(2), 172800);
    // The expected value is computed unsigned, where wrapping is defined: the product modulo 2^32
    // is 4294967236, which as an int is -60.
    EXPECT_EQ(TimeUtil::MinToSec(2147483647), static_cast<int>(2147483647u * 60u)) << "wraps like 32-bit arithmetic";
}

TEST(TimeUtil, ParsesTheMasterDataDateForms) {
    const std::pair<const char*, DateTime> good[] = {
        {"2024/03/01 10:20:30", Local(2024, 3, 1, 10, 20, 30)},
        {"2024-03-01 10:20:30", Local(2024, 3, 1, 10, 20, 30)},
        {"2024-03-01T10:20:30", Local(2024, 3, 1, 10, 20, 30)},
        {"2024/3/1 0:05:00", Local(2024, 3, 1, 0, 5, 0)},
        {"2024/03/01 10:20", Local(2024, 3, 1, 10, 20, 0)},
        {"2024-12-31 23:59:59.250", Local(2024, 12, 31, 23, 59, 59, 250)},
        {"2024/03/01", Local(2024, 3, 1)},
        {"2024-02-29", Local(2024, 2, 29)},
        {"  2024/03/01 10:20:30 ", Local(2024, 3, 1, 10, 20, 30)},
    };
    for (const auto& [text, expected] : good) {
        DateTime dt;
        ASSERT_TRUE(TimeUtil::TryParse(text, dt)) << text;
        EXPECT_EQ(dt, expected) << text;
        EXPECT_EQ(dt.kind, DateTime::Kind::Local);
    }
    // Refused are texts cut short, dates that do not exist, times out of range, mixed separators,
    // a T after slashes, an hour without minutes, trailing characters and a two-digit year.
    for (const char* bad : {"", " ", "2024", "2024/03", "2023-02-29", "2024-13-01", "2024-00-10", "2024/04/31",
                            "2024-03-01 24:00:00", "2024-03-01 10:60", "2024-03-01 10:20:61", "2024/03-01",
                            "2024/03/01T10:20:30", "2024-03-01 10", "2024-03-01 10:20:30x", "tomorrow",
                            "24-03-01"}) {
        // Starting from a recognisable date makes a partly written result visible.
        DateTime dt = Local(1999, 1, 1);
        EXPECT_FALSE(TimeUtil::TryParse(bad, dt)) << bad;
        EXPECT_EQ(dt, Local(1999, 1, 1)) << "untouched on failure: " << bad;
    }
}

TEST_F(ZoneFixture, IsInPeriodBounds) {
    Zone("JST-9");
    // Fixed once, while the zone is nine hours ahead, so it stays at 03:00 UTC when the zone
    // changes below.
    const int64_t ut = TimeUtil::DtToUt(Local(2024, 5, 10, 12, 0, 0));
    using O = std::optional<std::string>;
    // No value means no bound on that side. A text that is present but cannot be parsed makes the
    // answer false, even when the other bound would admit the time.
    struct Case {
        O open, close;
        bool expected;
    };
    // A date without a time stands for its midnight, so at noon on 10 May "2024-05-10" has opened
    // and "2024-05-11" has not.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {"2024/05/10 12:00:00", std::nullopt, true},  // inclusive opening
        {std::nullopt, "2024/05/10 12:00:00", true},  // inclusive closing
        {"2024/05/10 12:00:01", std::nullopt, false},
        {std::nullopt, "2024/05/10 11:59:59", false},
        {"2024/05/01 00:00:00", "2024/05/31 23:59:59", true},
        {"2024-05-11", std::nullopt, false},
        {"2024-05-10", "2024-05-11", true},
        {"", std::nullopt, false},  // present but empty: not a date
        {std::nullopt, "", false},
        {"soon", "2099/01/01 00:00:00", false},
        {"2024/05/01 00:00:00", "never", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppTime::IsInPeriod(ut, c.open, c.close), c.expected)
            << (c.open ? *c.open : "<none>") << " .. " << (c.close ? *c.close : "<none>");
    }
    // The bounds are local: the same texts, read in another zone, move the instant.
    Zone("UTC0");
    // Read as UTC, 05:00 is still ahead of the instant, though in the first zone it had passed
    // seven hours before. 03:00 is the instant itself and satisfies both inclusive bounds.
    EXPECT_TRUE(AppTime::IsInPeriod(ut, std::nullopt, "2024/05/10 05:00:00"));
    EXPECT_TRUE(AppTime::IsInPeriod(ut, "2024/05/10 03:00:00", "2024/05/10 03:00:00"));
    EXPECT_FALSE(AppTime::IsInPeriod(ut, std::nullopt, "2024/05/10 02:59:59"));
}

TEST_F(ZoneFixture, ClockAndServerGap) {
    ClockAt(1700000000);
    EXPECT_EQ(TimeUtil::UnixTime(), 1700000000);
    EXPECT_EQ(TimeUtil::UnixTimeMs(), 1700000000000);
    EXPECT_EQ(AppTime::UnixTime(), 1700000000);

    AppTime& t = AppTime::Instance();
    EXPECT_TRUE(AppTime::ExistInstance());
    EXPECT_EQ(&t, &AppTime::Instance());
    // A gap of up to 30 seconds either way counts as none; from 31 on it is kept whole, not
    // reduced by 30. The instance is shared by all cases, so -30 after 31 also shows that an old
    // gap is cleared.
    const std::pair<int64_t, int64_t> cases[] = {{30, 0}, {31, 31}, {-30, 0}, {-31, -31}, {0, 0}, {86400, 86400}};
    for (auto [ahead, gap] : cases) {
        t.CalcServerTime(1700000000 + ahead);
        EXPECT_EQ(t.m_TimeGap, gap) << ahead;
    }
    EXPECT_EQ(AppTime::UnixTime(), 1700000000) << "the gap is not applied";
    // Subtracting the clock from INT64_MIN would not fit in 64 bits, so the result has to stop at
    // the lowest value.
    t.CalcServerTime(INT64_MIN);
    EXPECT_EQ(t.m_TimeGap, INT64_MIN) << "an absurd server time saturates instead of overflowing";

    // Null brings back the system clock. The comparison allows two seconds because a second may
    // tick over between the two readings.
    TimeUtil::SetClock(nullptr);
    EXPECT_GT(TimeUtil::UnixTime(), 1700000000);
    EXPECT_NEAR(static_cast<double>(TimeUtil::UnixTimeMs() / 1000), static_cast<double>(std::time(nullptr)), 2.0);
}
