#include "engine/debug_log.h"

#include <cstdio>

namespace engine {

namespace {
void WriteLine(const char* prefix, const std::string& line) {
    // One fputs per line keeps lines whole when several threads write.
    std::string out;
    out.reserve(line.size() + 16);
    out += prefix;
    out += line;
    out += '\n';
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
}
}  // namespace

void DebugLog(const std::string& line) { WriteLine("", line); }

void DebugLogError(const std::string& line) { WriteLine("[error] ", line); }

}  // namespace engine
