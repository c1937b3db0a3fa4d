/*
 * Appends each analytics event as one line of JSON to a local file. LogEvent counts the event,
 * checks the opt-out, has EventLine build the text and then opens the file for that single write.
 * Failures to find or write the file are logged and the event is dropped, so they do not reach the
 * caller.
 */
#include "services/desktop_analytics.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/debug_log.h"
#include "engine/storage/stored_settings.h"
#include "models/app_model.h"
#include "shell/app_time.h"

// Nothing is put between the two parts, so one of them must bring the separator.
std::string DesktopAnalytics::FilePath() { return AppModel::DataPath() + FileName; }

bool DesktopAnalytics::IsOptedOut() {
    // Only the exact text "true" opts out; "True" or "1" does not.
    return engine::StoredSettings::Shared().GetString(OptOutKey, "false") == "true";
}

std::string DesktopAnalytics::EventLine(const std::string& name, const AnalyticsParams& params, int64_t time) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        if (const auto* i = std::get_if<int64_t>(&value)) {
            entries[key] = *i;
        } else {
            entries[key] = std::get<std::string>(value);
        }
    }
    nlohmann::ordered_json line = {{"time", time}, {"event", name}, {"params", entries}};
    // Texts that are not UTF-8 are replaced rather than stopping the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
    // Counted before the opt-out test, so the count includes events that are never written.
    ++s_ReceivedCount;
    if (IsOptedOut()) return;
    const std::string line = EventLine(name, params, AppTime::UnixTime()) + "\n";
    std::string path;
    try {
        path = FilePath();
    } catch (const std::exception& e) {
        engine::DebugLogError(std::string("analytics: no data directory: ") + e.what());
        return;
    }
    // One write of a whole line: a crash leaves at most a partial last line.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushing here brings a write failure to light while it can still be logged; the destructor
    // would hide it.
    if (out) out.flush();
    if (!out) engine::DebugLogError("analytics: cannot write " + path + ": " + std::strerror(errno));
}
