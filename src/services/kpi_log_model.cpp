/*
 * Turns game events into named parameter lists and passes them to DesktopAnalytics without
 * checking the opt-out first, so the service can still count events it does not record.
 */
#include "services/kpi_log_model.h"

#include <string>

#include "services/desktop_analytics.h"

void KPILogModel::LogEventStage(int areaId, int stageNo, int mode) {
    AnalyticsParams p;
    p.emplace_back("area", int64_t{areaId});
    // Sent as text, not as a number: area 3 and stage 12 give "3-12".
    p.emplace_back("stage", std::to_string(areaId) + "-" + std::to_string(stageNo));
    p.emplace_back("mode", int64_t{mode});
    DesktopAnalytics::LogEvent("clear_stage", p);
}

void KPILogModel::LogEventRewardAd(int rewardType) {
    AnalyticsParams p;
    p.emplace_back("rewardType", int64_t{rewardType});
    DesktopAnalytics::LogEvent("reward_ad", p);
}

void KPILogModel::LogEventReview(int review) {
    AnalyticsParams p;
    p.emplace_back("review", int64_t{review});
    DesktopAnalytics::LogEvent("app_revew", p);
}

bool KPILogModel::IsPlayerOptedOut() { return DesktopAnalytics::IsOptedOut(); }
