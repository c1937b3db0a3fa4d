#pragma once
// Rewarded advertisements as the screens use them: whether a placement may play
// now, the request of a rewarded advertisement, and the single hand-back of its
// outcome. The publisher's native layer lies outside the program; the model
// reaches it through AdBridge, whose standard form RewardAdBridge keeps the
// in-memory cool-down of each rewarded placement and the pending callback, and
// talks to the native layer through AdNativeLayer.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "datastore/dbt_ad_time.h"
#include "shell/singleton_base.h"

// The native calls the bridge needs for rewarded advertisements.
class AdNativeLayer {
public:
    virtual ~AdNativeLayer() = default;
    // Native "ShowRewardAD" with the empty text: show a rewarded advertisement; the
    // layer answers once, through RewardAdBridge::JavaRewardADSucCallBack or
    // JavaRewardADFailCallBack.
    virtual void ShowRewardAD() = 0;
    // Native "QenToats": a short platform notice.
    virtual void Toats(const std::string& str) = 0;
};

// The publisher bridge as the ad model sees it.
class AdBridge {
public:
    virtual ~AdBridge() = default;
    // The cool-down test of rewarded placements 6 to 13; false for every other placement.
    virtual bool GetCanPlayAD(DBTAdTime::AdType adtype, bool isNeedToats) = 0;
    // Stamps the cool-down of placements 6 to 13; nothing for others.
    virtual void PlayAD(DBTAdTime::AdType adtype, bool isADFail) = 0;
    // Remembers the placement, queues the callback behind any pending one and asks
    // the native layer to show the advertisement. Each native answer completes the
    // oldest pending request, so a second request never drops the first one's callback.
    virtual void ShowRewardAD(DBTAdTime::AdType adType, std::function<void(bool)> CB) = 0;
    // Forgets the oldest pending request without calling it (a caller that gave up
    // waiting for its answer); nothing when none is pending.
    virtual void CancelRewardAD() {}
};

// The bridge's rules: eight cool-down stamps kept in memory only (every rewarded
// placement is available when the process starts), the wait notice, and the
// pending request that each native answer completes once.
class RewardAdBridge : public AdBridge {
public:
    static constexpr int32_t FirstRewardedType = 6;   // DoubleReward
    static constexpr int32_t LastRewardedType = 13;   // DoubleDiamond
    // After a failed advertisement the placement may be tried again this many seconds later.
    static constexpr int64_t RetryAfterFailSec = 10;

    // `native` may be null: requests then reach nothing and notices are dropped.
    explicit RewardAdBridge(AdNativeLayer* native = nullptr) : m_Native(native) {}
    void SetNativeLayer(AdNativeLayer* native) { m_Native = native; }

    bool GetCanPlayAD(DBTAdTime::AdType adtype, bool isNeedToats) override;
    void PlayAD(DBTAdTime::AdType adtype, bool isADFail) override;
    void ShowRewardAD(DBTAdTime::AdType adType, std::function<void(bool)> CB) override;
    void CancelRewardAD() override;

    // The native layer's answers (their text is only logged).
    void JavaRewardADSucCallBack(const std::string& RewardType);
    void JavaRewardADFailCallBack(const std::string& RewardType);

    DBTAdTime::AdType RewardAdType() const { return m_RewardAdType; }
    bool HasPendingCallback() const { return !m_RewardADCallBacks.empty(); }
    int PendingCallbackCount() const { return static_cast<int>(m_RewardADCallBacks.size()); }
    // The cool-down stamp of a rewarded placement (0 when never stamped or not rewarded).
    int64_t CoolDownStamp(DBTAdTime::AdType adtype) const;

    // The text of the wait notice for `seconds` left.
    static std::string WaitNotice(int64_t seconds);

private:
    static bool IsRewarded(DBTAdTime::AdType adtype);
    static int64_t Interval();

    AdNativeLayer* m_Native = nullptr;
    std::array<int64_t, LastRewardedType - FirstRewardedType + 1> m_Stamps{};
    void Answer(bool isReward);

    std::deque<std::function<void(bool)>> m_RewardADCallBacks;
    DBTAdTime::AdType m_RewardAdType = DBTAdTime::AdType::None;
};

// The tracking-authorisation query. This platform has none: the status is
// always NoCompatible and nothing completes a request.
class NativeATT {
public:
    enum class Status : int { NoCompatible = -1, NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    using OnCompleteCallback = std::function<void(int)>;
    static constexpr const char* DLL_NAME = "__Internal";

    static int GetTrackingAuthorizationStatus() {
        return s_StatusSource() ? s_StatusSource()() : static_cast<int>(Status::NoCompatible);
    }
    // Replaces where the status comes from (tests and stand-ins of a platform that has the
    // query); an empty function restores "not supported".
    static void SetStatusSource(std::function<int()> source) { s_StatusSource() = std::move(source); }
    static void RequestTrackingAuthorization(OnCompleteCallback onComplete) { s_OnComplete() = std::move(onComplete); }
    // The native completion entry: runs the stored completion once.
    static void OnRequestComplete(int status) {
        if (!s_OnComplete()) return;
        auto cb = std::move(s_OnComplete());
        s_OnComplete() = nullptr;
        cb(status);
    }

private:
    static std::function<int()>& s_StatusSource() {
        static std::function<int()> source;
        return source;
    }
    static OnCompleteCallback& s_OnComplete() {
        static OnCompleteCallback cb;
        return cb;
    }
};

class AdModel : public SingletonBase<AdModel> {
public:
    // The purpose of a rewarded advertisement, as the analytics event reports it.
    enum class RewardAdType : int32_t { PlayContinue = 1, Stamina = 2, StartBuff = 3, Craft = 4, LootBox = 5, TimeBonus = 6, ExReward = 7 };

    // Whether the placement may play now; with isToats a cooling-down placement shows the wait notice.
    bool CanUseAd(DBTAdTime::AdType adType, bool isInterstitial, bool isToats);
    bool CanUseInterstitialAd() const { return false; }
    // Records the request, starts the placement's cool-down and asks the bridge to
    // show the advertisement; onCloseAd receives once whether it was watched. A
    // request made while another is pending keeps both callbacks (answered in order).
    bool ShowRewardedAd(DBTAdTime::AdType adType, std::function<void(bool)> onCloseAd);
    // Gives up the oldest pending request (its callback will not run).
    void CancelRewardedAd() { Bridge().CancelRewardAD(); }
    // The switched-off interstitial path: records the time and calls back at once.
    bool ShowInterstitialAd(std::function<void()> onCloseAd);
    void UpsertAdTime(DBTAdTime::AdType adType, int64_t now);
    DBTAdTime GetPreparedAdTime(DBTAdTime::AdType adType) const;
    bool IsValidAdInterval() const;
    void OnCloseRewardedAd(bool isReward);
    void OnCloseInterstitialAd();

    static void SetOptIn(bool isOptIn);
    static bool IsArrowTargettingAd() { return s_IsArrowTargettingAd; }
    static void CheckATT(std::function<void(int)> onComplete);
    static int GetATTStatus() { return NativeATT::GetTrackingAuthorizationStatus(); }

    // Kept with fixed results.
    bool ExistAdService(bool /*isInterstitial*/) const { return true; }
    bool IsRemoveInterstitialAd() const { return false; }
    void RefreshAdMobAds() {}
    void CreateInterstitialAd() {}
    void CreateRewardedAd() {}

    const std::function<void(bool)>& onCloseRewardAd() const { return m_onCloseRewardAd; }
    void onCloseRewardAd(std::function<void(bool)> cb) { m_onCloseRewardAd = std::move(cb); }
    const std::function<void()>& onCloseInterstitialAd() const { return m_onCloseInterstitialAd; }
    void onCloseInterstitialAd(std::function<void()> cb) { m_onCloseInterstitialAd = std::move(cb); }
    bool IsEarnReward() const { return m_IsEarnReward; }
    void IsEarnReward(bool value) { m_IsEarnReward = value; }
    int64_t LastTimeAdView() const { return m_LastTimeAdView; }

    // The bridge in use: the one installed with SetBridge, else the model's own
    // RewardAdBridge (whose native layer SetNativeLayer sets).
    AdBridge& Bridge();
    // Installs the publisher bridge (null goes back to the model's own); the bridge must outlive its use.
    void SetBridge(AdBridge* bridge) { m_Bridge = bridge; }
    RewardAdBridge& OwnBridge() { return m_OwnBridge; }

protected:
    void OnInit() override;

private:
    friend class SingletonBase<AdModel>;
    AdModel() = default;

    DBTAdTimeCache& m_DBTAdTimeCache() const;
    int64_t m_LastTimeAdView = 0;
    std::function<void(bool)> m_onCloseRewardAd;
    std::function<void()> m_onCloseInterstitialAd;
    bool m_IsEarnReward = false;
    AdBridge* m_Bridge = nullptr;
    RewardAdBridge m_OwnBridge;
    static inline bool s_IsArrowTargettingAd = false;
};
