// The host's monotonic millisecond clock: the clock source used unless a test installs
// its own. Stateless; one shared instance, callable from any thread.
#pragma once

#include "platform/WinClock.h"

class CHostClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override;
    uint64_t GetHundredNanoseconds() override;

    // Rests the calling thread for at most one millisecond (never longer than asked).
    void Idle(DWORD dwRemaining) override;

    // The process-wide instance.
    static CHostClock& Get();

    // The kernel's id of the calling thread.
    static DWORD GetThreadId();
};
