#include "lib/ZorStd/ZorTime.h"

#include "platform/WinClock.h"

#include <atomic>
#include <ctime>

namespace
{
// Days from 1601-01-01 to 1970-01-01 in the proleptic Gregorian calendar: 369 years
// of 365 days plus 89 leap days (92 leap years less 1700, 1800 and 1900).
const int64_t kDays1601To1970 = 369 * 365 + 89;
const int64_t kFileTimeUnitsPerSecond = 10000000;
const int64_t kFileTimeOffset1970 = kDays1601To1970 * 86400 * kFileTimeUnitsPerSecond;
static_assert(kFileTimeOffset1970 == 116444736000000000LL, "1601 to 1970 in 100 ns units");

// Atomic: post-queue workers read the clock while tests may replace it.
std::atomic<ZorWallClockFn> g_pfnWallClock{nullptr};

int64_t HostWallClock()
{
    return (int64_t)time(nullptr);
}
} // namespace

void ZorSetWallClock(ZorWallClockFn pfnClock)
{
    g_pfnWallClock.store(pfnClock, std::memory_order_release);
}

int64_t GetFileTimeNow()
{
    ZorWallClockFn pfnClock = g_pfnWallClock.load(std::memory_order_acquire);
    int64_t nSeconds = pfnClock ? pfnClock() : HostWallClock();
    return nSeconds * kFileTimeUnitsPerSecond + kFileTimeOffset1970;
}

int64_t GetSecondsSince1601()
{
    return GetFileTimeNow() / kFileTimeUnitsPerSecond;
}

int64_t GetMillisecondsSince1601()
{
    return GetFileTimeNow() / 10000;
}

DWORD BusyWait(DWORD dwMilliseconds)
{
    // Elapsed time by unsigned difference, so a wait that spans the wrap of the tick lasts
    // as long as any other. The longest wait measurable that way is 2^32 - 1 ms.
    if (dwMilliseconds == 0xFFFFFFFFu)
        dwMilliseconds = 0xFFFFFFFEu;
    DWORD dwStart = GetTickCount();
    for (;;)
    {
        DWORD dwNow = GetTickCount();
        if (dwNow - dwStart > dwMilliseconds)
            return dwNow;
    }
}
