#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace testsupport {

// Runs the body as a user who is not root, as the program runs: here when the tests do;
// when they run as root (who opens any file, so what stops a user's save never stops
// root's), in a child process that has become "nobody", with the folders made its own.
// What the test made before as root is then another user's. False where no other user
// can be had (the caller skips).
inline bool asNormalUser(std::initializer_list<std::string> folders, const std::function<void()>& body)
{
    if (geteuid() != 0) {
        body();
        return true;
    }
    constexpr uid_t kNobody = 65534;
    for (const std::string& folder : folders)
        if (chown(folder.c_str(), kNobody, kNobody) != 0) {
            ADD_FAILURE() << "cannot give " << folder << " to another user";
            return true;
        }
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(77);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return true;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as another user: status " << status;
    return true;
}

} // namespace testsupport
