// The termination signals as a close request: the handler sets a flag and nothing else
// (it may interrupt any code), the run loop takes the flag.
#include "platform/WinEvents.h"

#include <csignal>

namespace
{
volatile sig_atomic_t g_nCloseSignal = 0;
const int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnCloseSignal(int)
{
    g_nCloseSignal = 1;
}
} // namespace

void InstallCloseSignals(bool bInstall)
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = bInstall ? OnCloseSignal : SIG_DFL;
    for (int nSignal : kCloseSignals)
        sigaction(nSignal, &action, nullptr);
    if (!bInstall)
        g_nCloseSignal = 0;
}

bool TakeCloseSignal()
{
    if (!g_nCloseSignal)
        return false;
    g_nCloseSignal = 0;
    return true;
}
