/*
 * Connects the game to the publisher layer in both directions. Outgoing calls pass through
 * CallNative by method name; answers come back through SendMessage, which finds the handler by
 * name. Reward requests queue their callbacks in RewardADCallBacks, and each success or failure
 * answer takes the oldest one. Separately, each advertisement type has a time stamp that PlayAD
 * sets and GetCanPlayAD compares with the interval from AppModel. The advertisement model reaches
 * all this through the adapter that Awake registers.
 */
#include "services/vadodadove.h"

#include <map>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/debug_log.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "shell/app_time.h"

// Tries the remembered bridge, then one already in the scene, and only then creates an object. The
// search keeps a bridge placed in the scene from being doubled.
Vadodadove* Vadodadove::Instance() {
    if (Vadodadove* live = pInstance.get()) return live;
    if (Vadodadove* found = engine::FindObjectOfType<Vadodadove>()) {
        pInstance = found;
        return found;
    }
    engine::GameObject* object = engine::GameObject::Create("Vadodadove");
    Vadodadove* added = object->AddComponent<Vadodadove>();
    pInstance = added;
    return added;
}

namespace {
// The advertisement model's view of the bridge. It holds no bridge of its own:
// each call goes to the live one, so it stays valid whatever happens to the object.
class VadodadoveAdBridge : public AdBridge {
public:
    bool GetCanPlayAD(DBTAdTime::AdType adtype, bool isNeedToats) override {
        return Vadodadove::Instance()->GetCanPlayAD(adtype, isNeedToats);
    }
    void PlayAD(DBTAdTime::AdType adtype, bool isADFail) override { Vadodadove::Instance()->PlayAD(adtype, isADFail); }
    void ShowRewardAD(DBTAdTime::AdType adType, std::function<void(bool)> CB) override {
        Vadodadove::Instance()->ShowRewardAD(adType, std::move(CB));
    }
    void CancelRewardAD() override {
        if (Vadodadove* v = Vadodadove::Instance()) v->CancelRewardAD();
    }
};
// Has static lifetime because AdModel is given its address.
VadodadoveAdBridge s_AdBridge;
}  // namespace

void Vadodadove::ConnectAdModel() { AdModel::Instance().SetBridge(&s_AdBridge); }

void Vadodadove::Awake() {
    // The root object is the one marked to persist, so the bridge may sit below another object.
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    ConnectAdModel();
}

void Vadodadove::CallNative(const std::string& method, const std::vector<NativeArg>& args) {
    DesktopPublisher::Instance().Call(method, args);
}

// --- calls ---

void Vadodadove::InitVadodadove() {
    if (IsInitVadodadove) return;
    // Set before the call and not reset here, so the channel flags are requested only once for
    // each bridge.
    IsInitVadodadove = true;
    CallNative("InitVadodadove");
}

// Type and callback are recorded before the native call so that the answer finds them. An empty
// callback is queued too, which keeps one entry per request; AnswerRewardAD removes it without
// calling it.
void Vadodadove::ShowRewardAD(AdType adType, std::function<void(bool)> CB) {
    RewardAdType = adType;
    RewardADCallBacks.push_back(std::move(CB));
    CallNative("ShowRewardAD", {std::string()});
}

// Drops the oldest waiting callback without running it. The request itself is not withdrawn from
// the publisher; an answer that finds the queue empty does nothing.
void Vadodadove::CancelRewardAD() {
    if (!RewardADCallBacks.empty()) RewardADCallBacks.pop_front();
}

void Vadodadove::AnswerRewardAD(bool isReward) {
    if (RewardADCallBacks.empty()) return;
    // Taken out before it runs: a callback that asks for another advertisement
    // queues its own callback, which must survive.
    auto cb = std::move(RewardADCallBacks.front());
    RewardADCallBacks.pop_front();
    if (cb) cb(isReward);
}

// The wrappers from here to OnYSZCNo only forward a name and its argument. The names are matched
// as text in DesktopPublisher::Call, so a misspelled one shows up only as a log line at run time.
// Toats and TestLog go out under different names, QenToats and QenLog.
void Vadodadove::Toats(const std::string& str) { CallNative("QenToats", {str}); }
void Vadodadove::MoreGames(const std::string& str) { CallNative("MoreGames", {str}); }
void Vadodadove::ShowYSZC() { CallNative("ShowYSZC"); }
// The publisher only logs this call; it does not end the program.
void Vadodadove::QuitGame() { CallNative("QuitGame"); }
void Vadodadove::TestLog(const std::string& log) { CallNative("QenLog", {log}); }
void Vadodadove::InitAD() { CallNative("InitAD"); }
void Vadodadove::ShowSplashAD() { CallNative("ShowSplashAD"); }
void Vadodadove::InitBannerAD() { CallNative("InitBannerAD"); }
void Vadodadove::ShowBannerAD() { CallNative("ShowBannerAD"); }
void Vadodadove::HideBannerAD() { CallNative("HideBannerAD"); }
void Vadodadove::InitInterstitialAD() { CallNative("InitInterstitialAD"); }
void Vadodadove::ShowInterstitialAD() { CallNative("ShowInterstitialAD"); }
void Vadodadove::InitRewardAD(const std::string& RewardType) { CallNative("InitRewardAD", {RewardType}); }
void Vadodadove::IsYSZCYes(bool IsYes) { CallNative("IsYSZCYes", {IsYes}); }
void Vadodadove::OnYSZCYes() { CallNative("OnYSZCYes"); }
void Vadodadove::OnYSZCNo() { CallNative("OnYSZCNo"); }

// --- answers ---

void Vadodadove::JavaRewardADSucCallBack(const std::string& RewardType) {
    engine::DebugLog("[warning] ShowRewardAD " + RewardType);
    AnswerRewardAD(true);
}

// The failure stamp is set before the callback runs, so a callback that asks GetCanPlayAD already
// sees the short retry wait.
void Vadodadove::JavaRewardADFailCallBack(const std::string& RewardType) {
    engine::DebugLog("[warning] ShowRewardAD " + RewardType);
    if (RewardAdType != AdType::None) {
        PlayAD(RewardAdType, true);
        // Reset before the callback: if that callback requests another advertisement, the type it
        // sets must not be wiped afterwards. A further failure without a new request then leaves
        // the stamps alone.
        RewardAdType = AdType::None;
    }
    AnswerRewardAD(false);
}

// Can only switch a flag on. Any text other than exactly "true", including "false" and "True",
// leaves the flag as it was.
void Vadodadove::SetFlag(bool& flag, const std::string& str) {
    if (str == "true") flag = true;
}

void Vadodadove::JavaIsUseHalderYSZC(const std::string& str) { SetFlag(IsUseHalderYSZC, str); }
void Vadodadove::JavaIsUseHalderFCM(const std::string& str) { SetFlag(IsUseHalderFCM, str); }
void Vadodadove::JavaIsUseHalderQuit(const std::string& str) { SetFlag(IsUseHalderQuit, str); }
void Vadodadove::JavaIsUseKFQQ(const std::string& str) { SetFlag(IsUseKFQQ, str); }
void Vadodadove::JavaIsUseGDYX(const std::string& str) { SetFlag(IsUseGDYX, str); }
void Vadodadove::JavaIsUseOPPOCXX(const std::string& str) { SetFlag(IsUseOPPOCXX, str); }
void Vadodadove::JavaIsUseLoginAgain(const std::string& str) { SetFlag(IsUseLoginAgain, str); }
// This handler and the next do nothing, but being in the table keeps their answers from being
// reported as unknown.
void Vadodadove::JavaOnYSZCYes(const std::string&) {}
void Vadodadove::JavaOnYSZCNo(const std::string&) {}

bool Vadodadove::SendMessage(const std::string& answer, const std::string& text) {
    using Handler = void (Vadodadove::*)(const std::string&);
    // A new answer needs an entry here as well as a method; the key must equal the name the
    // publisher queues.
    static const std::map<std::string, Handler> handlers = {
        {"JavaRewardADSucCallBack", &Vadodadove::JavaRewardADSucCallBack},
        {"JavaRewardADFailCallBack", &Vadodadove::JavaRewardADFailCallBack},
        {"JavaIsUseHalderYSZC", &Vadodadove::JavaIsUseHalderYSZC},
        {"JavaIsUseHalderFCM", &Vadodadove::JavaIsUseHalderFCM},
        {"JavaIsUseHalderQuit", &Vadodadove::JavaIsUseHalderQuit},
        {"JavaIsUseKFQQ", &Vadodadove::JavaIsUseKFQQ},
        {"JavaIsUseGDYX", &Vadodadove::JavaIsUseGDYX},
        {"JavaIsUseOPPOCXX", &Vadodadove::JavaIsUseOPPOCXX},
        {"JavaIsUseLoginAgain", &Vadodadove::JavaIsUseLoginAgain},
        {"JavaOnYSZCYes", &Vadodadove::JavaOnYSZCYes},
        {"JavaOnYSZCNo", &Vadodadove::JavaOnYSZCNo},
    };
    auto it = handlers.find(answer);
    if (it == handlers.end()) {
        engine::DebugLog("[warning] Vadodadove has no answer named " + answer);
        return false;
    }
    (this->*(it->second))(text);
    return true;
}

// --- cool-downs ---

std::string Vadodadove::WaitNotice(int64_t secondsLeft) {
    // Tells the player to wait this many seconds before an advertisement can be played.
    return "稍等" + std::to_string(secondsLeft) + "秒后可播放广告。";
}

// With an interval of 60 and a stamp of 1000, a check at 1045 finds 45 seconds elapsed, announces
// 15 more if asked to, and returns false. At 1060 it returns true. The check does not change the
// stamp.
bool Vadodadove::CanPlay(int64_t stamp, bool isNeedToats) {
    const int64_t interval = AppModel::Instance().AdInterval();
    const int64_t elapsed = AppTime::UnixTime() - stamp;
    if (isNeedToats && elapsed < interval) Toats(WaitNotice(interval - elapsed));
    return elapsed >= interval;
}

void Vadodadove::Stamp(int64_t& stamp, bool isADFail) {
    const int64_t now = AppTime::UnixTime();
    if (!isADFail) {
        stamp = now;
    } else {
        // Shifts the stamp so that CanPlay succeeds RetryAfterFailSeconds from now instead of
        // after a full interval. If the interval were 60 and the retry 10, the stamp would be now
        // - 50, and 10 seconds later 60 would have elapsed. With an interval shorter than the
        // retry, the stamp lies in the future and the wait is still the retry time. This holds as
        // long as the interval stays the same until the check.
        stamp = now + RetryAfterFailSeconds - static_cast<int64_t>(AppModel::Instance().AdInterval());
    }
}

// Each type has its own stamp, so playing one advertisement does not delay another type. The
// argument t says whether a refusal shows the wait notice.
bool Vadodadove::GetDoubleRewardCanPlayAD(bool t) { return CanPlay(DoubleRewardTime, t); }
bool Vadodadove::GetRebornCanPlayAD(bool t) { return CanPlay(RebornTime, t); }
bool Vadodadove::GetPhysicalRecoveryCanPlayAD(bool t) { return CanPlay(PhysicalRecoveryTime, t); }
bool Vadodadove::GetBox1CanPlayAD(bool t) { return CanPlay(Box1Time, t); }
bool Vadodadove::GetBox2CanPlayAD(bool t) { return CanPlay(Box2Time, t); }
bool Vadodadove::GetExploreBuffCanPlayAD(bool t) { return CanPlay(ExploreBuffTime, t); }
bool Vadodadove::GetEquipCraftCanPlayAD(bool t) { return CanPlay(EquipCraftTime, t); }
bool Vadodadove::GetDoubleDiamondCanPlayAD(bool t) { return CanPlay(DoubleDiamondTime, t); }
// The argument f marks a failed advertisement and selects the short retry wait in Stamp.
void Vadodadove::PlayDoubleRewardAD(bool f) { Stamp(DoubleRewardTime, f); }
void Vadodadove::PlayRebornAD(bool f) { Stamp(RebornTime, f); }
void Vadodadove::PlayPhysicalRecoveryAD(bool f) { Stamp(PhysicalRecoveryTime, f); }
void Vadodadove::PlayBox1AD(bool f) { Stamp(Box1Time, f); }
void Vadodadove::PlayBox2AD(bool f) { Stamp(Box2Time, f); }
void Vadodadove::PlayExploreBuffAD(bool f) { Stamp(ExploreBuffTime, f); }
void Vadodadove::PlayEquipCraftAD(bool f) { Stamp(EquipCraftTime, f); }
void Vadodadove::PlayDoubleDiamondAD(bool f) { Stamp(DoubleDiamondTime, f); }

// A type without a stamp, such as None, is refused without a notice. A new type needs a case both
// here and in PlayAD, or it can never be played.
bool Vadodadove::GetCanPlayAD(AdType adtype, bool isNeedToats) {
    switch (adtype) {
        case AdType::DoubleReward: return GetDoubleRewardCanPlayAD(isNeedToats);
        case AdType::Reborn: return GetRebornCanPlayAD(isNeedToats);
        case AdType::PhysicalRecovery: return GetPhysicalRecoveryCanPlayAD(isNeedToats);
        case AdType::Box1: return GetBox1CanPlayAD(isNeedToats);
        case AdType::Box2: return GetBox2CanPlayAD(isNeedToats);
        case AdType::ExploreBuff: return GetExploreBuffCanPlayAD(isNeedToats);
        case AdType::EquipCraft: return GetEquipCraftCanPlayAD(isNeedToats);
        case AdType::DoubleDiamond: return GetDoubleDiamondCanPlayAD(isNeedToats);
        default: return false;
    }
}

void Vadodadove::PlayAD(AdType adtype, bool isADFail) {
    switch (adtype) {
        case AdType::DoubleReward: PlayDoubleRewardAD(isADFail); break;
        case AdType::Reborn: PlayRebornAD(isADFail); break;
        case AdType::PhysicalRecovery: PlayPhysicalRecoveryAD(isADFail); break;
        case AdType::Box1: PlayBox1AD(isADFail); break;
        case AdType::Box2: PlayBox2AD(isADFail); break;
        case AdType::ExploreBuff: PlayExploreBuffAD(isADFail); break;
        case AdType::EquipCraft: PlayEquipCraftAD(isADFail); break;
        case AdType::DoubleDiamond: PlayDoubleDiamondAD(isADFail); break;
        // Types without a stamp have no cool-down to start.
        default: break;
    }
}
