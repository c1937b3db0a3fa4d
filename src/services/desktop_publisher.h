#pragma once
// The desktop stand-in of the publisher's native layer: the methods the bridge
// calls by name, and the answers it sends back to the scene object named
// "Vadodadove", always on the main thread and never in the frame of the call.
//
// Its behaviour is set in the stored settings (engine::StoredSettings::Shared()):
//   desktop.ad_answer       "watched" (default), "failed" or "none": the answer that
//                           follows each "ShowRewardAD" ("none" sends nothing)
//   desktop.ad_seconds      length of the advertisement notice in real seconds
//                           (default 3; 0 answers on the next frame)
//   desktop.flag.<Answer>   the text sent with each channel flag answer after
//                           "InitVadodadove" (JavaIsUseHalderYSZC, ..., default "false")
//
// While an advertisement "plays", a full-screen notice with a countdown is shown
// (see AdNotice and InstallNoticeDrawer) and a touch shield above every canvas takes
// all touches, so nothing under the notice can be pressed; "QenToats" texts are kept as the current
// toast for a few seconds. Every call is written to the debug log.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "shell/singleton_base.h"

// One argument of a native call: a text or a boolean.
using NativeArg = std::variant<std::string, bool>;

class DesktopPublisherPump;

class DesktopPublisher : public SingletonBase<DesktopPublisher> {
public:
    static constexpr const char* AdAnswerKey = "desktop.ad_answer";
    static constexpr const char* AdSecondsKey = "desktop.ad_seconds";
    static constexpr const char* FlagKeyPrefix = "desktop.flag.";
    static constexpr const char* AnswerWatched = "watched";
    static constexpr const char* AnswerFailed = "failed";
    static constexpr const char* AnswerNone = "none";
    static constexpr double DefaultAdSeconds = 3.0;
    static constexpr double ToastSeconds = 2.5;
    // The text argument of the advertisement answers (only logged by the bridge).
    static constexpr const char* AnswerText = "desktop";
    // The channel flag answers sent after "InitVadodadove", in this order.
    static const std::vector<std::string>& FlagAnswers();

    // Calls the native method `method` with `args`. Unknown names are logged and
    // otherwise ignored, as a layer without that method would.
    void Call(const std::string& method, const std::vector<NativeArg>& args = {});

    // A record of every call made, "Method" or "Method(arg, ...)", oldest first.
    const std::vector<std::string>& CallLog() const { return m_CallLog; }
    void ClearCallLog() { m_CallLog.clear(); }

    // The advertisement notice being shown, if any.
    struct AdNotice {
        double secondsLeft = 0;
        double duration = 0;
    };
    std::optional<AdNotice> CurrentAdNotice() const;
    // The toast being shown, if any.
    std::optional<std::string> CurrentToast() const;
    // Answers waiting to be sent.
    int PendingAnswerCount() const { return static_cast<int>(m_Pending.size()); }

    // Registers a frame drawer (above the user interface) that dims the screen
    // and shows the notice's countdown bar while an advertisement plays. Once per
    // process is enough; later calls do nothing.
    static void InstallNoticeDrawer();

    // Sorting order of the touch shield's canvas: above every canvas of the game.
    static constexpr int ShieldSortingOrder = 30000;
    // The shield's object while it exists (active exactly while a notice shows).
    engine::GameObject* TouchShield() const { return m_Shield.get(); }

    // Advances the layer by one frame: sends the answers that are due. Called by
    // the layer's own frame component; tests may call it too.
    void Tick();

private:
    friend class SingletonBase<DesktopPublisher>;
    DesktopPublisher() = default;

    struct Pending {
        std::string answer;
        std::string text;
        int frame = 0;          // frame of the call; the answer goes on a later one
        double dueTime = 0;     // unscaled time at which it is sent
        double duration = 0;    // > 0 for an advertisement notice
    };

    void ShowRewardAD();
    void Queue(const std::string& answer, const std::string& text, double delaySeconds, bool isAd);
    void EnsurePump();
    // Raises the touch shield while a notice shows and lowers it after (desktop_ad_notice.cpp).
    void UpdateTouchShield();
    static void SendToBridge(const std::string& answer, const std::string& text);

    std::vector<std::string> m_CallLog;
    std::vector<Pending> m_Pending;
    std::string m_Toast;
    double m_ToastUntil = -1;
    engine::Handle<DesktopPublisherPump> m_Pump;
    engine::Handle<engine::GameObject> m_Shield;
};

// Drives DesktopPublisher once per frame from a persistent object of its own.
class DesktopPublisherPump : public engine::Component {
public:
    void Awake() override;
    void Update() override;
};
