/*
 * Carries out native calls by name and sends their answers back later. Call logs each call; the
 * ones that get an answer put a Pending entry in m_Pending through Queue. The pump object, created
 * with the first queued answer, calls Tick once per frame, and Tick passes entries that have come
 * due to the bridge's SendMessage. An advertisement's entry also carries its duration, so the same
 * queue supplies the countdown notice. All delays run on unscaled time.
 */
#include "services/desktop_publisher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "engine/storage/stored_settings.h"
#include "services/vadodadove.h"

namespace {

// Builds the text kept in the call log: no arguments give the bare name, a boolean gives
// IsYSZCYes(true). Texts are put in quotes but not escaped, so a quote inside one appears as it
// is.
std::string Describe(const std::string& method, const std::vector<NativeArg>& args) {
    if (args.empty()) return method;
    std::string out = method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        if (const auto* s = std::get_if<std::string>(&args[i])) {
            out += "\"" + *s + "\"";
        } else {
            out += std::get<bool>(args[i]) ? "true" : "false";
        }
    }
    return out + ")";
}

// Reads the advertisement length from the settings and falls back to the default for unusable
// text. "5" gives 5, "5s" and "-1" are logged and give 3, and "120" is cut to 60.
double ReadAdSeconds() {
    const std::string text =
        engine::StoredSettings::Shared().GetString(DesktopPublisher::AdSecondsKey, "");
    if (text.empty()) return DesktopPublisher::DefaultAdSeconds;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end pointer catches text without a number and trailing characters; isfinite is needed
    // because strtod also accepts "inf" and "nan".
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0) {
        engine::DebugLog(std::string("[publisher] ignoring ") + DesktopPublisher::AdSecondsKey + " = " + text);
        return DesktopPublisher::DefaultAdSeconds;
    }
    return std::min(v, 60.0);
}

}  // namespace

// Each name serves twice: as the suffix of its settings key and as the answer name looked up in
// Vadodadove::SendMessage. A name without a handler there is only logged when its answer arrives.
const std::vector<std::string>& DesktopPublisher::FlagAnswers() {
    static const std::vector<std::string> names = {
        "JavaIsUseHalderYSZC", "JavaIsUseHalderFCM", "JavaIsUseHalderQuit", "JavaIsUseKFQQ",
        "JavaIsUseGDYX",       "JavaIsUseOPPOCXX",   "JavaIsUseLoginAgain",
    };
    return names;
}

void DesktopPublisher::Call(const std::string& method, const std::vector<NativeArg>& args) {
    const std::string line = Describe(method, args);
    m_CallLog.push_back(line);
    engine::DebugLog("[publisher] " + line);

    if (method == "InitVadodadove") {
        // The layer reports its channel flags once it has started.
        for (const std::string& flag : FlagAnswers()) {
            const std::string text =
                engine::StoredSettings::Shared().GetString(std::string(FlagKeyPrefix) + flag, "false");
            // With no delay, all flag answers come due together on a later frame and are sent in
            // list order.
            Queue(flag, text, 0.0, false);
        }
    } else if (method == "ShowRewardAD") {
        ShowRewardAD();
    } else if (method == "QenToats") {
        const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        m_Toast = text ? *text : std::string();
        m_ToastUntil = engine::Time::unscaledTimeAsDouble() + ToastSeconds;
    } else {
        // These names are accepted with no effect beyond the log line above. The set only decides
        // whether a call is reported as unknown.
        static const std::set<std::string> known = {
            "MoreGames",    "ShowYSZC",           "QuitGame",           "QenLog",       "InitAD",
            "ShowSplashAD", "InitBannerAD",       "ShowBannerAD",       "HideBannerAD", "InitInterstitialAD",
            "ShowInterstitialAD", "InitRewardAD", "IsYSZCYes",          "OnYSZCYes",    "OnYSZCNo",
        };
        if (!known.count(method)) engine::DebugLog("[publisher] no native method named " + method);
    }
}

void DesktopPublisher::ShowRewardAD() {
    const std::string answer = engine::StoredSettings::Shared().GetString(AdAnswerKey, AnswerWatched);
    // Nothing is queued here, so no notice shows and the bridge's callback keeps waiting until it
    // is cancelled or a later answer takes it.
    if (answer == AnswerNone) {
        engine::DebugLog("[publisher] the advertisement will not answer (desktop.ad_answer = none)");
        return;
    }
    if (answer == AnswerFailed) {
        // A failure comes without the advertisement being shown.
        Queue("JavaRewardADFailCallBack", AnswerText, 0.0, false);
        return;
    }
    if (answer != AnswerWatched) {
        engine::DebugLog(std::string("[publisher] unknown ") + AdAnswerKey + " = " + answer + "; answering watched");
    }
    Queue("JavaRewardADSucCallBack", AnswerText, ReadAdSeconds(), true);
}

// Example: an advertisement of 3 seconds requested in frame 100 at time 20.0 gets dueTime 23.0 and
// is sent by the first Tick after frame 100 that sees a time of 23.0 or more.
void DesktopPublisher::Queue(const std::string& answer, const std::string& text, double delaySeconds, bool isAd) {
    Pending p;
    p.answer = answer;
    p.text = text;
    p.frame = engine::Time::frameCount();
    p.dueTime = engine::Time::unscaledTimeAsDouble() + delaySeconds;
    p.duration = isAd ? delaySeconds : 0.0;
    m_Pending.push_back(std::move(p));
    EnsurePump();
    // Updated at once, so that the shield does not have to wait for the next Tick.
    if (isAd) UpdateTouchShield();
}

void DesktopPublisher::EnsurePump() {
    if (m_Pump) return;
    engine::GameObject* object = engine::GameObject::Create("DesktopPublisher");
    m_Pump = object->AddComponent<DesktopPublisherPump>();
}

void DesktopPublisher::Tick() {
    const int frame = engine::Time::frameCount();
    const double now = engine::Time::unscaledTimeAsDouble();
    // Due entries move to a local list because a receiver may queue a new answer, and growing
    // m_Pending during the loop would invalidate its iterator.
    std::vector<Pending> due;
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        // The frame test keeps an answer without delay out of the frame of its call, even when
        // Tick runs later in that same frame.
        if (it->frame < frame && it->dueTime <= now) {
            due.push_back(std::move(*it));
            it = m_Pending.erase(it);
        } else {
            ++it;
        }
    }
    UpdateTouchShield();
    // Sent after the queue was updated: an answer's receiver may call the layer again.
    for (const Pending& p : due) SendToBridge(p.answer, p.text);
}

void DesktopPublisher::SendToBridge(const std::string& answer, const std::string& text) {
    engine::DebugLog("[publisher] answer " + answer + "(\"" + text + "\")");
    // Looks for an existing bridge without calling Vadodadove::Instance(), which would create one.
    // If none is found, the answer is dropped and not retried.
    Vadodadove* bridge = Vadodadove::pInstance.get();
    if (!bridge) bridge = engine::FindObjectOfType<Vadodadove>();
    if (!bridge) {
        engine::DebugLog("[publisher] no object named Vadodadove to receive " + answer);
        return;
    }
    bridge->SendMessage(answer, text);
}

std::optional<DesktopPublisher::AdNotice> DesktopPublisher::CurrentAdNotice() const {
    const double now = engine::Time::unscaledTimeAsDouble();
    std::optional<AdNotice> shown;
    for (const Pending& p : m_Pending) {
        if (p.duration <= 0) continue;
        // The time left is held at zero because an entry past its due time stays in the queue
        // until the next Tick.
        AdNotice n{std::max(0.0, p.dueTime - now), p.duration};
        if (!shown || n.secondsLeft > shown->secondsLeft) shown = n;
    }
    return shown;
}

std::optional<std::string> DesktopPublisher::CurrentToast() const {
    // A negative m_ToastUntil means that no toast was ever set. One set at 10.0 shows until just
    // before 12.5.
    if (m_ToastUntil < 0 || engine::Time::unscaledTimeAsDouble() >= m_ToastUntil) return std::nullopt;
    return m_Toast;
}

void DesktopPublisherPump::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void DesktopPublisherPump::Update() { DesktopPublisher::Instance().Tick(); }
