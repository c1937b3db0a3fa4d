/*
 * Converts between unix seconds and calendar fields: UTC by integer day arithmetic, local time
 * through localtime_r and mktime. UnixTime is derived from UnixTimeMs, so a replaced clock governs
 * both. TryParse yields local date-times, which DtToUt can turn into seconds.
 */
#include "shell/time_util.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace {

// Holds the replacement clock, built on first use; while it is empty the system clock is read.
std::function<int64_t()>& ClockOverride() {
    static std::function<int64_t()> clock;
    return clock;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years: -1 falls in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before a month: 31 for April, 61
    // for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The offset moves day 0 to the epoch: 1970-01-01 is era 4 and day 135080 within it, and 4 *
    // 146097 + 135080 = 719468.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, with the same March-based years and eras.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; otherwise the last days of a year would
    // spill into the next. The final term keeps day 146096 of an era in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February return to the calendar year they were moved out of.
    year = static_cast<int>(y + (month <= 2));
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    // The month must be 1..12, as it indexes the table.
    return days[month - 1];
}

// Seconds from 0001-01-01 to the epoch, and from the epoch to 9999-12-31 23:59:59.
constexpr int64_t kMinUt = -62135596800;
constexpr int64_t kMaxUt = 253402300799;

// Milliseconds since the epoch to whole seconds, truncated toward zero.
int64_t TruncToSeconds(int64_t totalMs) { return totalMs / 1000; }

// Reads 1..maxDigits decimal digits at text[pos].
bool ReadNumber(const std::string& text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    while (pos < text.size() && n < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++n;
    }
    // pos now stands after the last digit taken, even on failure. Surplus digits stay unread for
    // the caller's next check to refuse.
    return n >= minDigits;
}

}  // namespace

const DateTime& TimeUtil::UnixEpoch() {
    static const DateTime epoch{1970, 1, 1, 0, 0, 0, 0, DateTime::Kind::Utc};
    return epoch;
}

int64_t TimeUtil::UnixTimeMs() {
    if (auto& clock = ClockOverride()) return clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t TimeUtil::UnixTime() { return TruncToSeconds(UnixTimeMs()); }

void TimeUtil::SetClock(std::function<int64_t()> unixTimeMs) { ClockOverride() = std::move(unixTimeMs); }

int64_t TimeUtil::UtcDtToUt(const DateTime& utc) {
    // The kind is not looked at, so a local date-time passed here is read as if its fields were
    // UTC.
    int64_t days = DaysFromCivil(utc.year, static_cast<unsigned>(utc.month), static_cast<unsigned>(utc.day));
    int64_t secs = days * DaySecond + int64_t{utc.hour} * HourSecond + int64_t{utc.minute} * 60 + utc.second;
    // Truncation shows only before the epoch: half a second before it is -500 ms, which becomes 0,
    // not -1.
    return TruncToSeconds(secs * 1000 + utc.ms);
}

DateTime TimeUtil::UtToUtcDt(int64_t ut) {
    if (ut < kMinUt || ut > kMaxUt) throw std::out_of_range("unix time outside the years 1 to 9999");
    // Rounds down for negative times so that rem stays within 0..86399. For -1, days is -1 and rem
    // 86399, giving 1969-12-31 23:59:59.
    int64_t days = ut >= 0 ? ut / DaySecond : -((-ut + DaySecond - 1) / DaySecond);
    int64_t rem = ut - days * DaySecond;
    DateTime dt;
    dt.kind = DateTime::Kind::Utc;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rem / HourSecond);
    dt.minute = static_cast<int>(rem % HourSecond / 60);
    dt.second = static_cast<int>(rem % 60);
    return dt;
}

DateTime TimeUtil::UtToDt(int64_t ut) {
    if (ut < kMinUt || ut > kMaxUt) throw std::out_of_range("unix time outside the years 1 to 9999");
    std::time_t t = static_cast<std::time_t>(ut);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) throw std::out_of_range("unix time has no local date-time");
    DateTime dt;
    dt.kind = DateTime::Kind::Local;
    // std::tm counts years from 1900 and months from 0; DtToUt undoes both shifts.
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec;
    return dt;
}

int64_t TimeUtil::DtToUt(const DateTime& local) {
    if (local.kind == DateTime::Kind::Utc) return UtcDtToUt(local);
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the time-zone rules decide
    // mktime carries fields beyond their range, so January 32 counts as February 1.
    std::time_t t = std::mktime(&tm);
    return TruncToSeconds(static_cast<int64_t>(t) * 1000 + local.ms);
}

bool TimeUtil::IsSameDay(const DateTime& dt1, const DateTime& dt2) {
    // No conversion takes place, so bring both date-times to one kind first.
    return dt1.year == dt2.year && dt1.month == dt2.month && dt1.day == dt2.day;
}

// The answer depends on the device's time zone, and a time outside UtToDt's range throws.
bool TimeUtil::IsSameDay(int64_t ut1, int64_t ut2) { return IsSameDay(UtToDt(ut1), UtToDt(ut2)); }

// 32-bit products that wrap on overflow instead of being undefined.
int TimeUtil::MinToSec(int min) { return static_cast<int>(static_cast<uint32_t>(min) * 60u); }
// 24855 days is the most that fits; 24856 wraps to a negative number.
int TimeUtil::DayToSec(int day) { return static_cast<int>(static_cast<uint32_t>(day) * 86400u); }

std::array<int, 3> TimeUtil::SeparateSecond(int time) {
    // 90061 gives {25, 1, 1}. A negative duration gives parts that are negative or zero.
    return {time / HourSecond, time % HourSecond / 60, time % 60};
}

std::array<int, 3> TimeUtil::SeparateMilliSec(float time) {
    // Saturate instead of overflowing for values no display would show.
    float whole = std::trunc(time);
    // As a float the upper limit rounds to 2147483648, so >= catches the first value that no
    // longer fits an int.
    int s = whole >= 2147483647.0f ? 2147483647 : whole <= -2147483648.0f ? -2147483647 - 1 : static_cast<int>(whole);
    if (std::isnan(time)) s = 0;
    // 75.25 leaves 0.25, so the result is {1, 15, 250}. After saturation the difference can be
    // huge or infinite, and the next line then uses 0 ms.
    float frac = (time - static_cast<float>(s)) * 1000.0f;
    int ms = std::isfinite(frac) && std::fabs(frac) < 1000.0f ? static_cast<int>(frac) : 0;
    return {s / 60, s % 60, ms};
}

bool TimeUtil::TryParse(const std::string& text, DateTime& result) {
    std::size_t pos = 0;
    std::size_t end = text.size();
    while (pos < end && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    while (end > pos && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    const std::string s = text.substr(pos, end - pos);
    pos = 0;

    DateTime dt;
    dt.kind = DateTime::Kind::Local;
    if (!ReadNumber(s, pos, 4, 4, dt.year)) return false;
    if (pos >= s.size() || (s[pos] != '/' && s[pos] != '-')) return false;
    // Remembered so that both separators must match: "2024/05-01" is refused.
    const char sep = s[pos++];
    if (!ReadNumber(s, pos, 1, 2, dt.month)) return false;
    if (pos >= s.size() || s[pos++] != sep) return false;
    if (!ReadNumber(s, pos, 1, 2, dt.day)) return false;

    if (pos < s.size()) {
        const char t = s[pos++];
        // The 'T' form is accepted only after a date written with dashes.
        if (t != ' ' && !(t == 'T' && sep == '-')) return false;
        while (t == ' ' && pos < s.size() && s[pos] == ' ') ++pos;
        if (!ReadNumber(s, pos, 1, 2, dt.hour)) return false;
        if (pos >= s.size() || s[pos++] != ':') return false;
        if (!ReadNumber(s, pos, 1, 2, dt.minute)) return false;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!ReadNumber(s, pos, 1, 2, dt.second)) return false;
            if (pos < s.size() && s[pos] == '.') {
                ++pos;
                std::size_t start = pos;
                int frac = 0;
                // Seven digits at most, so the value cannot overflow an int.
                if (!ReadNumber(s, pos, 1, 7, frac)) return false;
                int digits = static_cast<int>(pos - start);
                // Scales the fraction to milliseconds by its digit count: "5" becomes 500 and
                // "1239" is cut to 123.
                while (digits > 3) {
                    frac /= 10;
                    --digits;
                }
                while (digits < 3) {
                    frac *= 10;
                    ++digits;
                }
                dt.ms = frac;
            }
        }
        if (pos != s.size()) return false;
    }

    // The month tests must precede DaysInMonth, which indexes by month.
    if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > DaysInMonth(dt.year, dt.month)) {
        return false;
    }
    // Upper limits suffice, since ReadNumber accepts no sign.
    if (dt.hour > 23 || dt.minute > 59 || dt.second > 59) return false;
    // Written only on success, so the caller's value survives a failed parse.
    result = dt;
    return true;
}
