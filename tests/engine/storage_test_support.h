#pragma once
// Helpers for tests of files that cannot be read or written. Permission bits do
// not bind the super-user, so under root the check runs in a child process that
// has become "nobody" first; otherwise it runs in place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace storage_test {

inline constexpr uid_t kNobody = 65534;

// Runs `check` (which uses gtest assertions) without the super-user's rights.
// `folders` get `folderMode` first (by default open to everyone, so that the
// other user can work there) and 0700 afterwards.
inline void RunUnprivileged(const std::vector<std::string>& folders, const std::function<void()>& check,
                            mode_t folderMode = 0777) {
    for (const auto& f : folders) ::chmod(f.c_str(), folderMode);
    if (::geteuid() != 0) {
        check();
        for (const auto& f : folders) ::chmod(f.c_str(), 0700);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        check();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged check ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged check failed (its messages are above)";
    for (const auto& f : folders) ::chmod(f.c_str(), 0700);
}

}  // namespace storage_test
