#pragma once
// The bridge to the publisher's native layer: calls its methods by name, receives
// its answers as messages addressed to the scene object "Vadodadove", keeps the
// in-memory cool-down of each rewarded placement and the channel feature flags.
//
// The stamps live in memory only, so every rewarded placement is available when
// the process starts. A failed advertisement moves its stamp so that the
// placement may be tried again 10 s later, whatever the interval.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "datastore/dbt_ad_time.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/desktop_publisher.h"

class Vadodadove : public engine::Component {
public:
    using AdType = DBTAdTime::AdType;

    // Seconds after a failure at which the placement may be tried again.
    static constexpr int64_t RetryAfterFailSeconds = 10;

    // The one bridge: the live one, else one found in the loaded scenes, else a
    // new object named "Vadodadove" carrying a new bridge.
    static Vadodadove* Instance();
    static inline engine::Handle<Vadodadove> pInstance;

    // Keeps the bridge's object alive across scene loads and makes it the
    // advertisement model's bridge (ConnectAdModel).
    void Awake() override;

    // Routes the advertisement model's bridge calls to Instance(). Done when the
    // first bridge wakes; calling it again changes nothing.
    static void ConnectAdModel();

    // --- calls to the native layer ---
    void InitVadodadove();
    void ShowRewardAD(AdType adType, std::function<void(bool)> CB);
    // Forgets the oldest pending request without calling it.
    void CancelRewardAD();
    void Toats(const std::string& str);
    void MoreGames(const std::string& str);
    void ShowYSZC();
    void QuitGame();
    void TestLog(const std::string& log);
    void InitAD();
    void ShowSplashAD();
    void InitBannerAD();
    void ShowBannerAD();
    void HideBannerAD();
    void InitInterstitialAD();
    void ShowInterstitialAD();
    void InitRewardAD(const std::string& RewardType);
    void IsYSZCYes(bool IsYes);
    void OnYSZCYes();
    void OnYSZCNo();

    // --- answers of the native layer ---
    void JavaRewardADSucCallBack(const std::string& RewardType);
    void JavaRewardADFailCallBack(const std::string& RewardType);
    void JavaIsUseHalderYSZC(const std::string& str);
    void JavaIsUseHalderFCM(const std::string& str);
    void JavaIsUseHalderQuit(const std::string& str);
    void JavaIsUseKFQQ(const std::string& str);
    void JavaIsUseGDYX(const std::string& str);
    void JavaIsUseOPPOCXX(const std::string& str);
    void JavaIsUseLoginAgain(const std::string& str);
    void JavaOnYSZCYes(const std::string& str);
    void JavaOnYSZCNo(const std::string& str);

    // Delivers a message of the native layer to the answer of that name. Returns
    // false (and logs) when the bridge has no such answer.
    bool SendMessage(const std::string& answer, const std::string& text);

    // --- cool-downs ---
    // Whether the rewarded placement may play now; false for placements 0 to 5.
    // With `isNeedToats`, a placement still cooling down shows the wait notice.
    bool GetCanPlayAD(AdType adtype, bool isNeedToats);
    // Stamps the placement's cool-down (placements 6 to 13 only).
    void PlayAD(AdType adtype, bool isADFail);

    bool GetDoubleRewardCanPlayAD(bool isNeedToats);
    bool GetRebornCanPlayAD(bool isNeedToats);
    bool GetPhysicalRecoveryCanPlayAD(bool isNeedToats);
    bool GetBox1CanPlayAD(bool isNeedToats);
    bool GetBox2CanPlayAD(bool isNeedToats);
    bool GetExploreBuffCanPlayAD(bool isNeedToats);
    bool GetEquipCraftCanPlayAD(bool isNeedToats);
    bool GetDoubleDiamondCanPlayAD(bool isNeedToats);
    void PlayDoubleRewardAD(bool isADFail);
    void PlayRebornAD(bool isADFail);
    void PlayPhysicalRecoveryAD(bool isADFail);
    void PlayBox1AD(bool isADFail);
    void PlayBox2AD(bool isADFail);
    void PlayExploreBuffAD(bool isADFail);
    void PlayEquipCraftAD(bool isADFail);
    void PlayDoubleDiamondAD(bool isADFail);

    // --- state ---
    bool IsInitVadodadove = false;
    bool IsUseHalderYSZC = false;
    bool IsUseHalderFCM = false;
    bool IsUseHalderQuit = false;
    bool IsUseKFQQ = false;
    bool IsUseGDYX = false;
    bool IsUseOPPOCXX = false;
    bool IsUseLoginAgain = false;

    // Pending advertisement requests, oldest first; each answer completes the oldest.
    std::deque<std::function<void(bool)>> RewardADCallBacks;
    AdType RewardAdType = AdType::None;

    // Cool-down stamps (unix seconds of the application clock).
    int64_t DoubleRewardTime = 0;
    int64_t RebornTime = 0;
    int64_t PhysicalRecoveryTime = 0;
    int64_t Box1Time = 0;
    int64_t Box2Time = 0;
    int64_t ExploreBuffTime = 0;
    int64_t EquipCraftTime = 0;
    int64_t DoubleDiamondTime = 0;

    // The wait notice shown while a placement cools down.
    static std::string WaitNotice(int64_t secondsLeft);

private:
    void CallNative(const std::string& method, const std::vector<NativeArg>& args = {});
    bool CanPlay(int64_t stamp, bool isNeedToats);
    void Stamp(int64_t& stamp, bool isADFail);
    void AnswerRewardAD(bool isReward);
    static void SetFlag(bool& flag, const std::string& str);
};
