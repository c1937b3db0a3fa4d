/*
 * Decides whether a rewarded advertisement may play, passes requests to a bridge and hands
 * outcomes back to the callers' callbacks. AdModel notes the time of a request in the datastore
 * cache and in m_LastTimeAdView, then goes through Bridge(). RewardAdBridge keeps its own stamp
 * per placement and a queue of callbacks, which the native answers complete from the front.
 * CanUseAd relies on the bridge's stamps, whereas IsValidAdInterval looks at the latest time over
 * all placements.
 */
#include "models/ad_model.h"

#include <algorithm>

#include "datastore/db_model.h"
#include "engine/debug_log.h"
#include "models/app_model.h"
#include "shell/app_time.h"

// ---- RewardAdBridge ----

bool RewardAdBridge::IsRewarded(DBTAdTime::AdType adtype) {
    // This range also guards the index into m_Stamps: type 6 maps to slot 0 and type 13 to slot 7.
    const int32_t t = static_cast<int32_t>(adtype);
    return t >= FirstRewardedType && t <= LastRewardedType;
}

// Read afresh at each call, so a changed server setting applies to cool-downs already running.
int64_t RewardAdBridge::Interval() { return AppModel::Instance().AdInterval(); }

std::string RewardAdBridge::WaitNotice(int64_t seconds) {
    return "稍等" + std::to_string(seconds) + "秒后可播放广告。";
}

int64_t RewardAdBridge::CoolDownStamp(DBTAdTime::AdType adtype) const {
    if (!IsRewarded(adtype)) return 0;
    return m_Stamps[static_cast<size_t>(static_cast<int32_t>(adtype) - FirstRewardedType)];
}

bool RewardAdBridge::GetCanPlayAD(DBTAdTime::AdType adtype, bool isNeedToats) {
    if (!IsRewarded(adtype)) return false;
    const int64_t interval = Interval();
    const int64_t elapsed = AppTime::UnixTime() - CoolDownStamp(adtype);
    // With an interval of 180 seconds and a stamp 50 seconds old, the notice names 130 seconds. At
    // exactly 180 the placement is open.
    if (isNeedToats && elapsed < interval && m_Native) m_Native->Toats(WaitNotice(interval - elapsed));
    return elapsed >= interval;
}

void RewardAdBridge::PlayAD(DBTAdTime::AdType adtype, bool isADFail) {
    if (!IsRewarded(adtype)) return;
    const int64_t now = AppTime::UnixTime();
    // With an interval of 180, a failure at time 1000 sets the stamp to 830, so the elapsed time
    // reaches 180 at 1010.
    int64_t& stamp = m_Stamps[static_cast<size_t>(static_cast<int32_t>(adtype) - FirstRewardedType)];
    // After a failure the stamp is set back so the placement opens RetryAfterFailSec from now.
    stamp = isADFail ? now + RetryAfterFailSec - Interval() : now;
}

void RewardAdBridge::ShowRewardAD(DBTAdTime::AdType adType, std::function<void(bool)> CB) {
    m_RewardAdType = adType;
    // Queued before the native call, so a layer that answers at once finds the callback waiting.
    m_RewardADCallBacks.push_back(std::move(CB));
    if (m_Native) m_Native->ShowRewardAD();
}

void RewardAdBridge::CancelRewardAD() {
    if (!m_RewardADCallBacks.empty()) m_RewardADCallBacks.pop_front();
}

void RewardAdBridge::Answer(bool isReward) {
    // An answer with nothing pending is dropped.
    if (m_RewardADCallBacks.empty()) return;
    // Taken out before it runs, so a request made from inside the callback keeps its own.
    auto cb = std::move(m_RewardADCallBacks.front());
    m_RewardADCallBacks.pop_front();
    // An empty callback still takes its turn in the queue, which keeps later answers matched to
    // their requests.
    if (cb) cb(isReward);
}

void RewardAdBridge::JavaRewardADSucCallBack(const std::string& RewardType) {
    engine::DebugLog("ShowRewardAD " + RewardType);
    Answer(true);
}

void RewardAdBridge::JavaRewardADFailCallBack(const std::string& RewardType) {
    engine::DebugLog("ShowRewardAD " + RewardType);
    // The stamp is set back before Answer runs, so a callback that asks CanUseAd already sees the
    // short wait. Clearing the type keeps a repeated failure from moving the stamp again.
    if (m_RewardAdType != DBTAdTime::AdType::None) {
        PlayAD(m_RewardAdType, true);
        m_RewardAdType = DBTAdTime::AdType::None;
    }
    Answer(false);
}

// ---- AdModel ----

DBTAdTimeCache& AdModel::m_DBTAdTimeCache() const { return DBModel::Instance().dbTAdTimeCache(); }

void AdModel::OnInit() {
    SingletonBase::OnInit();
    // Restores the latest time from the stored rows; without rows it stays 0 and the interval
    // counts as long past.
    m_LastTimeAdView = 0;
    for (const auto& row : m_DBTAdTimeCache().GetAllRecords())
        m_LastTimeAdView = std::max(m_LastTimeAdView, row.last_ut);
}

AdBridge& AdModel::Bridge() { return m_Bridge ? *m_Bridge : m_OwnBridge; }

bool AdModel::CanUseAd(DBTAdTime::AdType adType, bool isInterstitial, bool isToats) {
    if (isInterstitial) return false;
    return Bridge().GetCanPlayAD(adType, isToats);
}

bool AdModel::ShowRewardedAd(DBTAdTime::AdType adType, std::function<void(bool)> onCloseAd) {
    const int64_t now = AppTime::UnixTime();
    m_LastTimeAdView = now;
    UpsertAdTime(adType, now);
    // The cool-down starts with the request, not with the outcome. It must precede ShowRewardAD,
    // or an immediate failure would have its shorter wait overwritten.
    Bridge().PlayAD(adType, false);
    // Each request carries its own callback, so a second request keeps the first one's.
    Bridge().ShowRewardAD(adType, [this, cb = std::move(onCloseAd)](bool isReward) {
        // Set before the callback, which may read IsEarnReward.
        m_IsEarnReward = isReward;
        if (cb) cb(isReward);
    });
    return true;
}

bool AdModel::ShowInterstitialAd(std::function<void()> onCloseAd) {
    const int64_t now = AppTime::UnixTime();
    m_LastTimeAdView = now;
    UpsertAdTime(DBTAdTime::AdType::AfterPlay, now);
    // Stored and consumed within this call, so the callback runs before the function returns.
    m_onCloseInterstitialAd = std::move(onCloseAd);
    OnCloseInterstitialAd();
    return true;
}

void AdModel::UpsertAdTime(DBTAdTime::AdType adType, int64_t now) {
    // Starting from the existing row keeps its other fields; a row made for a missing type is
    // stored only by the Upsert below.
    DBTAdTime row = GetPreparedAdTime(adType);
    row.last_ut = now;
    m_DBTAdTimeCache().Upsert(row);
}

DBTAdTime AdModel::GetPreparedAdTime(DBTAdTime::AdType adType) const {
    if (auto row = m_DBTAdTimeCache().Find(static_cast<int32_t>(adType))) return *row;
    return DBTAdTime::CreateByType(adType);
}

bool AdModel::IsValidAdInterval() const {
    return AppTime::UnixTime() - m_LastTimeAdView >= AppModel::Instance().AdInterval();
}

void AdModel::OnCloseRewardedAd(bool isReward) {
    if (!m_onCloseRewardAd) return;
    // Taken out before it runs, so a new request made by the callback is kept.
    auto cb = std::move(m_onCloseRewardAd);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    m_onCloseRewardAd = nullptr;
    cb(isReward);
}

void AdModel::OnCloseInterstitialAd() {
    if (!m_onCloseInterstitialAd) return;
    auto cb = std::move(m_onCloseInterstitialAd);
    m_onCloseInterstitialAd = nullptr;
    cb();
}

void AdModel::SetOptIn(bool isOptIn) {
    s_IsArrowTargettingAd = isOptIn;
}

void AdModel::CheckATT(std::function<void(int)> onComplete) {
    const int status = NativeATT::GetTrackingAuthorizationStatus();
    // Only an undecided status waits for OnRequestComplete; any other, including NoCompatible, is
    // reported before this function returns.
    if (status == static_cast<int>(NativeATT::Status::NotDetermined)) {
        NativeATT::RequestTrackingAuthorization(std::move(onComplete));
        return;
    }
    if (onComplete) onComplete(status);
}
