#pragma once
// The application clock: every record time of the game is read from here.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/singleton_base.h"

class AppTime : public SingletonBase<AppTime> {
public:
    static constexpr int GapThresholdSec = 30;

    // The single instance (SingletonBase::Instance), created on first access and never released.

    // The device's current UTC time in unix seconds (the gap is not applied).
    static int64_t UnixTime();

    // Records the difference between a server's clock and the device's, when it
    // is more than GapThresholdSec; otherwise records 0.
    void CalcServerTime(int64_t serverUt);

    // Whether the local date-time of `ut` lies within the bounds, both inclusive.
    // An absent bound (nullopt) is open; a bound given as a text that does not
    // read as a date-time (the empty text included) fails the test.
    static bool IsInPeriod(int64_t ut, const std::optional<std::string>& open_dt,
                           const std::optional<std::string>& close_dt);

    int64_t m_TimeGap = 0;

private:
    friend class SingletonBase<AppTime>;
    AppTime() = default;
};
