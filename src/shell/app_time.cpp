/*
 * Reads the device clock, records how far a server's clock differs from it, and tests a moment
 * against optional opening and closing times.
 */
#include "shell/app_time.h"

#include <cmath>
#include <limits>

#include "shell/time_util.h"

int64_t AppTime::UnixTime() { return TimeUtil::UnixTime(); }

void AppTime::CalcServerTime(int64_t serverUt) {
    int64_t gap = 0;
    if (__builtin_sub_overflow(serverUt, TimeUtil::UnixTime(), &gap)) {
        // A difference too large for 64 bits is held at the limit on its own side.
        gap = serverUt < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    // A gap of 30 seconds is stored as 0, one of 31 as 31.
    m_TimeGap = std::fabs(static_cast<float>(gap)) > static_cast<float>(GapThresholdSec) ? gap : 0;
}

bool AppTime::IsInPeriod(int64_t ut, const std::optional<std::string>& open_dt,
                         const std::optional<std::string>& close_dt) {
    const DateTime t = TimeUtil::UtToDt(ut);
    if (open_dt) {
        DateTime open;
        if (!TimeUtil::TryParse(*open_dt, open) || open > t) return false;
    }
    if (close_dt) {
        DateTime close;
        if (!TimeUtil::TryParse(*close_dt, close) || t > close) return false;
    }
    return true;
}
