#pragma once
// The desktop analytics service: custom events appended as JSON lines to
// "analytics.jsonl" in the data directory, one object per event:
//   {"time": <unix seconds>, "event": "<name>", "params": {<entries in order>}}
// The player's opt-out is the stored setting "analytics.opted_out" ("true" opts
// out). Events handed to the service while opted out are counted but not recorded,
// as an analytics service does once the player has opted out of it.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One value of an event entry: an integer or a text.
using AnalyticsValue = std::variant<int64_t, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class DesktopAnalytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* OptOutKey = "analytics.opted_out";

    // Records one event; a failure to write is logged and otherwise ignored.
    static void LogEvent(const std::string& name, const AnalyticsParams& params);
    static bool IsOptedOut();
    // The file the events go to (in the current data directory).
    static std::string FilePath();
    // The JSON line of one event.
    static std::string EventLine(const std::string& name, const AnalyticsParams& params, int64_t time);

    // Events handed over in this process (recorded or not); for tests and the log.
    static int ReceivedCount() { return s_ReceivedCount; }

private:
    static inline int s_ReceivedCount = 0;
};
