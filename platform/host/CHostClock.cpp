#include "platform/host/CHostClock.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

DWORD CHostClock::GetMilliseconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
    return (DWORD)ms;
}

uint64_t CHostClock::GetHundredNanoseconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 10000000u + (uint64_t)ts.tv_nsec / 100u;
}

void CHostClock::Idle(DWORD dwRemaining)
{
    if (dwRemaining == 0)
        return;
    // Polling granularity: short enough for a millisecond clock, long enough not to
    // spin a core while a background task sleeps.
    struct timespec ts = {0, 500000};
    nanosleep(&ts, nullptr);
}

CHostClock& CHostClock::Get()
{
    static CHostClock s_clock;
    return s_clock;
}

DWORD CHostClock::GetThreadId()
{
    return (DWORD)syscall(SYS_gettid);
}
