#pragma once
// The game's log sink. In this build its entry points do nothing: the error
// texts and progress notes the game passes here are neither written nor shown.
// Lines that must leave a trace go to engine::DebugLog instead.
#include <exception>
#include <string>

class Log {
public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };

    static constexpr int MaxRows = 20;
    static constexpr float TimeLogStay = 5.0f;

    static void Output(const std::string& log);
    static void Warning(const std::string& log);
    static void Error(const std::string& log);
    static void LogException(const std::exception& ex);
};
