#include "shell/log.h"

void Log::Output(const std::string&) {}
void Log::Warning(const std::string&) {}
void Log::Error(const std::string&) {}
void Log::LogException(const std::exception&) {}
