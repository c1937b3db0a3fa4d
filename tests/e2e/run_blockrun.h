#pragma once
// Runs the real executable (BLOCKRUN_EXE) as a child process and collects its
// exit status and everything it wrote to standard output and standard error.
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;   // the exit status, or 128 + signal number
    std::string output;  // standard output and standard error, interleaved
};

// `env` entries replace (or, with an empty value and `unset` true, remove)
// variables of this process's environment. The key override variables and
// XDG_DATA_HOME are always removed first, so runs don't depend on the shell
// the tests were started from. Unless the run names its own zone (`--tz` or TZ), TZ is set to
// a zone where it is about noon now, so no run crosses local midnight.
struct EnvVar {
    std::string name;
    std::string value;
    bool unset = false;
};

// With `stopAfterSeconds` > 0 the child is sent SIGTERM after that long.
RunResult RunBlockrun(const std::vector<std::string>& args, const std::vector<EnvVar>& env = {},
                      double stopAfterSeconds = 0);

// A fresh folder under the test temporary directory, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace e2e
