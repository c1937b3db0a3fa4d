#pragma once
// The game's analytics events, handed to the analytics service whatever the
// player's settings say (the service keeps its own opt-out).
#include <cstdint>

#include "shell/singleton_base.h"

class KPILogModel : public SingletonBase<KPILogModel> {
public:
    // "clear_stage": "area" the area id, "stage" the text "<area>-<stage>", "mode" the run mode.
    static void LogEventStage(int areaId, int stageNo, int mode);
    // "reward_ad": "rewardType" the purpose of the advertisement (1 to 7).
    static void LogEventRewardAd(int rewardType);
    // "app_revew": "review" the caller's value.
    static void LogEventReview(int review);
    // The analytics service's own opt-out state.
    static bool IsPlayerOptedOut();

private:
    friend class SingletonBase<KPILogModel>;
    KPILogModel() = default;
};
