#pragma once
// Calendar conversions between unix seconds and date-times in UTC or the
// device's local time zone (the process's TZ), the same-local-day test, and the
// splitting of durations for display.
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

// A calendar date-time with millisecond precision. Comparisons look at the
// fields only, not at the kind (as two clock readings on one wall would).
struct DateTime {
    enum class Kind { Utc, Local };

    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int ms = 0;
    Kind kind = Kind::Local;

    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        if (auto c = a.year <=> b.year; c != 0) return c;
        if (auto c = a.month <=> b.month; c != 0) return c;
        if (auto c = a.day <=> b.day; c != 0) return c;
        if (auto c = a.hour <=> b.hour; c != 0) return c;
        if (auto c = a.minute <=> b.minute; c != 0) return c;
        if (auto c = a.second <=> b.second; c != 0) return c;
        return a.ms <=> b.ms;
    }
    friend bool operator==(const DateTime& a, const DateTime& b) { return (a <=> b) == 0; }
};

class TimeUtil {
public:
    static constexpr int DayHour = 24;
    static constexpr int HourSecond = 3600;
    static constexpr int DaySecond = 86400;

    // 1970-01-01 00:00:00 UTC.
    static const DateTime& UnixEpoch();

    // Whole seconds / milliseconds since the epoch, now (UTC).
    static int64_t UnixTime();
    static int64_t UnixTimeMs();

    // Replaces the wall clock (milliseconds since the epoch) for tests and
    // automated runs; an empty function restores the system clock.
    static void SetClock(std::function<int64_t()> unixTimeMs);

    // Seconds from the epoch to the date-time's fields read as UTC, truncated toward zero.
    static int64_t UtcDtToUt(const DateTime& utc);
    // The epoch plus `ut` seconds, as a UTC date-time. Throws std::out_of_range
    // outside the years 1 to 9999.
    static DateTime UtToUtcDt(int64_t ut);
    // The local date-time of a unix time.
    static DateTime UtToDt(int64_t ut);
    // The unix time of a local date-time (a UTC date-time is taken as it is).
    static int64_t DtToUt(const DateTime& local);

    // Same year, month and day as the two stand.
    static bool IsSameDay(const DateTime& dt1, const DateTime& dt2);
    // Same local calendar day.
    static bool IsSameDay(int64_t ut1, int64_t ut2);

    static int MinToSec(int min);
    static int DayToSec(int day);

    // {hours, minutes, seconds} of a duration in seconds (hours may exceed 23).
    static std::array<int, 3> SeparateSecond(int time);
    // {minutes, seconds, milliseconds} of a duration in seconds with a fraction.
    static std::array<int, 3> SeparateMilliSec(float time);

    // Reads a local date-time written as "yyyy/MM/dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss",
    // "yyyy-MM-ddTHH:mm:ss" or a date alone ("yyyy/MM/dd", "yyyy-MM-dd"). Month,
    // day and time parts may have one or two digits; the seconds may be left out
    // or carry a fraction; spaces around the text are ignored. False for anything
    // else or for a date or time that does not exist.
    static bool TryParse(const std::string& text, DateTime& result);
};
