#pragma once
// The game's log sink. In this build its entry points do nothing: the error
// texts and progress notes the game passes here are neither written nor shown.
// Lines that must leave a trace go to engine::DebugLog instead.
//
// The class is also the on-screen log panel, a scene component that keeps the
// last MaxRows lines given to SetMessage, joined in `message`. It is dormant:
// nothing creates it, feeds it or draws it, so it stays off unless code asks
// for Log::Instance() and calls SetMessage.
#include <exception>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector_math.h"

class Log : public engine::Component {
public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };

    static constexpr int MaxRows = 20;
    static constexpr float TimeLogStay = 5.0f;

    static void Output(const std::string& log);
    static void Warning(const std::string& log);
    static void Error(const std::string& log);
    static void LogException(const std::exception& ex);

    // The stored panel; else the first one among the loaded scenes; else a new
    // object "Log" with a panel (kept across scene loads).
    static Log* Instance();

    // Adds one line: an Error in red, a Warning in yellow, a Message as it is,
    // any other kind not at all (dropping the oldest line past MaxRows); the
    // panel's object is activated first when the panel was off. `message` becomes
    // every line followed by "\n" and `waitLog` TimeLogStay.
    void SetMessage(const std::string& msg, LogType logType);

    // The creation callback: a second panel destroys its own object; the first
    // claims the slot, keeps its object across scene loads, covers the screen
    // and turns on.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isActive = false;
    std::vector<std::string> logMessages;
    std::string message;
    engine::Rect rectLog{0.0f, 0.0f, 100.0f, 100.0f};
    float waitLog = 0.0f;

private:
    static inline engine::Handle<Log> logInstance;
};
