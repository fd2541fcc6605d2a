// Runs a test step as an ordinary user, for whom file permissions hold (root writes through
// them). Tests run by an ordinary user run the step in place. Run by root, the step runs in
// a forked child that hands the test's folder (and everything in it) to user and group
// kOrdinaryUserId, drops root for them, and exits with the step's failures, which the
// child prints and the parent turns into a failure of the test. The folder is handed back
// to root afterwards. The step may change only files: what it changes in memory stays in
// the child.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// "nobody" on Debian; any id without a home or groups does.
const uid_t kOrdinaryUserId = 65534;

inline void HandOverTree(const std::string& strFolder, uid_t id)
{
    ASSERT_EQ(0, lchown(strFolder.c_str(), id, id)) << strFolder;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(strFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ASSERT_EQ(0, lchown(it->path().c_str(), id, id)) << it->path();
    ASSERT_FALSE(ec) << strFolder << ": " << ec.message();
}

template <class STEP>
void RunAsOrdinaryUser(const std::string& strFolder, STEP step)
{
    if (geteuid() != 0)
    {
        step();
        return;
    }
    HandOverTree(strFolder, kOrdinaryUserId);
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0)
    {
        if (setgroups(0, nullptr) != 0 || setresgid(kOrdinaryUserId, kOrdinaryUserId, kOrdinaryUserId) != 0
            || setresuid(kOrdinaryUserId, kOrdinaryUserId, kOrdinaryUserId) != 0)
        {
            fprintf(stderr, "could not become user %u\n", (unsigned)kOrdinaryUserId);
            _exit(2);
        }
        if (access(strFolder.c_str(), R_OK | W_OK | X_OK) != 0)
        {
            fprintf(stderr, "%s is out of reach of user %u (its folders must let others pass)\n",
                    strFolder.c_str(), (unsigned)kOrdinaryUserId);
            _exit(3);
        }
        step();
        fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    HandOverTree(strFolder, 0);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
        << "the step run as user " << kOrdinaryUserId << " failed (wait status " << nStatus << ")";
}
