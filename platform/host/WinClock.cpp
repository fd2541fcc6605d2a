#include "platform/WinClock.h"

#include "platform/host/CHostClock.h"
#include "platform/host/HostThreads.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<CClockSource*> g_pClockSource{nullptr};

struct YieldHook
{
    std::mutex mutex;
    YIELDPROC pfn = nullptr;
    void* pContext = nullptr;
    DWORD dwThread = 0;
};

YieldHook& GetYieldHook()
{
    static YieldHook s_hook;
    return s_hook;
}

CClockSource& CurrentClock()
{
    CClockSource* pSource = g_pClockSource.load(std::memory_order_acquire);
    return pSource ? *pSource : CHostClock::Get();
}
}

DWORD timeGetTime()
{
    return CurrentClock().GetMilliseconds();
}

DWORD GetTickCount()
{
    return timeGetTime();
}

uint64_t GetTickCount100ns()
{
    return CurrentClock().GetHundredNanoseconds();
}

void Sleep(DWORD dwMilliseconds)
{
    CClockSource& clock = CurrentClock();
    DWORD dwStart = clock.GetMilliseconds();
    for (;;)
    {
        // Elapsed time by unsigned difference, so a wait across the wrap of the tick
        // neither ends early nor hangs.
        DWORD dwElapsed = clock.GetMilliseconds() - dwStart;
        if (dwElapsed >= dwMilliseconds)
            return;
        YieldToAnyThread();
        clock.Idle(dwMilliseconds - dwElapsed);
    }
}

void YieldToAnyThread()
{
    // A cooperative thread hands control back to the main thread; the main thread gives
    // the cooperative threads their turns before its own hook runs.
    if (HostCoopThreadYield())
        return;
    HostRunCoopThreads();
    YieldHook& hook = GetYieldHook();
    YIELDPROC pfn;
    void* pContext;
    {
        std::lock_guard<std::mutex> lock(hook.mutex);
        if (hook.pfn == nullptr || hook.dwThread != CHostClock::GetThreadId())
            return;
        pfn = hook.pfn;
        pContext = hook.pContext;
    }
    pfn(pContext);
}

void SetYieldHook(YIELDPROC pfnYield, void* pContext)
{
    YieldHook& hook = GetYieldHook();
    std::lock_guard<std::mutex> lock(hook.mutex);
    hook.pfn = pfnYield;
    hook.pContext = pfnYield ? pContext : nullptr;
    hook.dwThread = pfnYield ? CHostClock::GetThreadId() : 0;
}

void SetClockSource(CClockSource* pSource)
{
    g_pClockSource.store(pSource, std::memory_order_release);
}

DWORD GetCurrentThreadId()
{
    return CHostClock::GetThreadId();
}
