/*
 * Runs xdg-open with the target as its only argument, found through PATH, and returns true once
 * the child has started, not when the handler succeeds. A detached thread waits for the child so
 * it does not linger after exit. Get hands out one shared instance.
 */
#include "platform/host/CHostLauncher.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool CHostLauncher::Launch(const char* pszTarget)
{
    if (!pszTarget)
        return false;
    char szProgram[] = "xdg-open";
    char* argv[] = {szProgram, const_cast<char*>(pszTarget), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Retries waitpid only when a signal interrupts it; any other failure ends the thread.
    std::thread([pid]() {
        int nStatus;
        while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return true;
}

CHostLauncher& CHostLauncher::Get()
{
    static CHostLauncher s_launcher;
    return s_launcher;
}
