/*
 * Starts the executable as a child with an argument list and environment built here, and gathers
 * what it prints through one pipe. The parent reads that pipe to its end, joins the optional stop
 * thread, and then reaps the child; both the output and the signalling depend on that order.
 * Callers usually pass a TempDir path in the arguments, so a run's files go away with the object.
 */
#include "e2e/run_blockrun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

extern char** environ;

namespace e2e {

namespace {

// The '=' test makes this a whole-name match: "TZ" matches "TZ=UTC" but not "TZDIR=/x".
bool NameIs(const char* entry, const std::string& name) {
    return std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

// A zone where it is now about noon, as a POSIX TZ string (no zone database needed): the
// child's local day then stays the same for hours, so a test that spans two starts never sees
// a midnight between them. "NOON-5" is five hours east of UTC.
std::string NoonZone() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // POSIX offsets count westward, hence the flipped sign: at 03:20 UTC east is 9 and "NOON-9"
    // gives 12:20, at 20:20 UTC east is -8 and "NOON+8" gives 12:20.
    const int east = 12 - utc.tm_hour;  // -11 .. 12
    return "NOON" + std::string(east > 0 ? "-" : "+") + std::to_string(east > 0 ? east : -east);
}

}  // namespace

RunResult RunBlockrun(const std::vector<std::string>& args, const std::vector<EnvVar>& env, double stopAfterSeconds) {
    // argv points into these strings, so argStore must stay unchanged until the spawn; envStore
    // and envp follow the same rule.
    std::vector<std::string> argStore{BLOCKRUN_EXE};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> removed{"BLOCKRUN_APP_KEY", "BLOCKRUN_NET_KEY", "XDG_DATA_HOME"};
    // Dropping the inherited entry first keeps a replaced variable from appearing twice; an unset
    // one is simply not added back.
    for (const EnvVar& v : env) removed.push_back(v.name);
    // Without a zone of the test's own, the child's local day is one far from midnight.
    const bool ownZone = std::find(args.begin(), args.end(), "--tz") != args.end() ||
                         std::any_of(env.begin(), env.end(), [](const EnvVar& v) { return v.name == "TZ"; });
    std::vector<EnvVar> zone;
    // An entry that unsets TZ also counts as the test's own zone, and the child then gets no TZ.
    if (!ownZone) {
        removed.push_back("TZ");
        zone.push_back({"TZ", NoonZone()});
    }
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        bool drop = false;
        for (const std::string& name : removed) drop = drop || NameIs(*e, name);
        if (!drop) envStore.emplace_back(*e);
    }
    for (const EnvVar& v : env)
        if (!v.unset) envStore.push_back(v.name + "=" + v.value);
    for (const EnvVar& v : zone) envStore.push_back(v.name + "=" + v.value);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps the raw pipe ends out of the child; the dup2 copies on its two output
    // streams stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = 0;
    // The error arrives as the return value, not in errno.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, the read loop below would never see end of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " + std::strerror(rc));
    }
    std::thread stopper;
    if (stopAfterSeconds > 0)
        stopper = std::thread([pid, stopAfterSeconds]() {
            std::this_thread::sleep_for(std::chrono::duration<double>(stopAfterSeconds));
            kill(pid, SIGTERM);  // the child is not reaped before this thread is joined
        });
    RunResult result;
    char buf[4096];
    for (;;) {
        // Draining before waitpid matters: a child that fills the pipe would block on its write
        // and not exit.
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            result.output.append(buf, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(fds[0]);
    // The join lasts the full delay even when the child ended early.
    if (stopper.joinable()) stopper.join();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by SIGTERM (15) gives 143; one that handles the signal and exits gives its
    // own status.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    return result;
}

TempDir::TempDir() {
    std::string pattern = ::testing::TempDir();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += "blockrun-e2e-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    m_path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which suits a destructor; a failed
    // removal is ignored.
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace e2e
