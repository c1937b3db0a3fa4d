#pragma once
// The platform's debug log: plain lines on standard error. Game code that must
// leave a trace outside its own (silent) log sink writes here.
#include <string>

namespace engine {

// Writes one line to standard error.
void DebugLog(const std::string& line);
// Writes one line to standard error, marked as an error.
void DebugLogError(const std::string& line);

}  // namespace engine
