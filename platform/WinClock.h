// The millisecond tick, Sleep and the cooperative yield of the portability layer.
// The tick comes from a clock source: the host's monotonic clock unless a test installs
// its own. Sleep polls the tick and yields between polls, so background work that hooks
// the yield keeps running. Safe to call from any thread.
#pragma once

#include "platform/WinTypes.h"

// Where the tick comes from. Implementations must be callable from any thread.
class CClockSource
{
public:
    virtual ~CClockSource() {}

    // Milliseconds since an arbitrary start; wraps after 2^32.
    virtual DWORD GetMilliseconds() = 0;

    // 100-nanosecond units since an arbitrary start, for measuring short intervals. A
    // source without a finer clock answers its milliseconds in these units.
    virtual uint64_t GetHundredNanoseconds() { return (uint64_t)GetMilliseconds() * 10000; }

    // Called by Sleep between polls while dwRemaining milliseconds are left to wait.
    // The host clock lets the thread rest for at most a millisecond; a test clock may
    // advance itself here or do nothing.
    virtual void Idle(DWORD dwRemaining) { (void)dwRemaining; }
};

typedef void (*YIELDPROC)(void* pContext);

// Milliseconds of the current clock source (host: time since the host started).
DWORD timeGetTime();
DWORD GetTickCount();
// The current clock source's monotonic time in 100-nanosecond units (host: time since the
// host started, at the host clock's own resolution).
uint64_t GetTickCount100ns();

// Waits until dwMilliseconds have passed on the clock, yielding between polls.
// Sleep(0) returns at once without yielding. Survives the 32-bit wrap of the tick.
void Sleep(DWORD dwMilliseconds);

// On the main thread: gives every cooperative thread (CCoopThread.h) a turn, unless the
// main thread holds a lock, then runs the yield hook when the main thread installed it.
// On a cooperative thread: hands control back to the main thread until its next turn.
// Elsewhere: runs the hook on the thread that installed it, else returns at once.
void YieldToAnyThread();

// Installs the hook that YieldToAnyThread (and so Sleep) runs on the installing thread;
// null removes it. The hook must not install or remove hooks itself.
void SetYieldHook(YIELDPROC pfnYield, void* pContext);

// Replaces the clock source; null restores the host clock. The caller keeps ownership
// and must remove its source before destroying it.
void SetClockSource(CClockSource* pSource);

// The host's id of the calling thread (never 0).
DWORD GetCurrentThreadId();
