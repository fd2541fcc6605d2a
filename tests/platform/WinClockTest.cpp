#include "platform/WinClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// A clock that moves only when the yield hook advances it.
class CStepClock : public CClockSource
{
public:
    explicit CStepClock(DWORD dwStart) : m_dwNow(dwStart) {}
    DWORD GetMilliseconds() override { return m_dwNow.load(); }
    std::atomic<DWORD> m_dwNow;
};

struct YieldCounter
{
    CStepClock* pClock;
    DWORD dwStep;
    int nYields;
};

void AdvanceOnYield(void* pContext)
{
    YieldCounter* pCounter = (YieldCounter*)pContext;
    pCounter->nYields++;
    pCounter->pClock->m_dwNow += pCounter->dwStep;
}

class ClockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetYieldHook(nullptr, nullptr);
        SetClockSource(nullptr);
    }
};
}

TEST_F(ClockTest, TickComesFromTheInstalledSource)
{
    CStepClock clock(1234);
    SetClockSource(&clock);
    EXPECT_EQ(1234u, timeGetTime());
    EXPECT_EQ(1234u, GetTickCount());
    // A source without a finer clock gives its milliseconds in 100-ns units.
    EXPECT_EQ(12340000u, GetTickCount100ns());
}

TEST_F(ClockTest, TheHostClockMeasuresBelowAMillisecond)
{
    // Reads never go back, and the steps between them are not whole milliseconds.
    uint64_t qwLast = GetTickCount100ns();
    bool bFiner = false;
    for (int i = 0; i < 1000; ++i)
    {
        const uint64_t qwNow = GetTickCount100ns();
        ASSERT_GE(qwNow, qwLast);
        bFiner = bFiner || (qwNow - qwLast) % 10000 != 0;
        qwLast = qwNow;
    }
    EXPECT_TRUE(bFiner);
}

TEST_F(ClockTest, SleepYieldsUntilTheTimeHasPassed)
{
    // Start values include one just below the wrap of the 32-bit tick.
    const DWORD starts[] = {0, 1000, 0xFFFFFFF0u};
    for (DWORD dwStart : starts)
    {
        CStepClock clock(dwStart);
        SetClockSource(&clock);
        YieldCounter counter = {&clock, 10, 0};
        SetYieldHook(AdvanceOnYield, &counter);

        Sleep(0);
        EXPECT_EQ(0, counter.nYields) << dwStart;

        Sleep(45);
        EXPECT_EQ(5, counter.nYields) << dwStart;
        EXPECT_EQ(50u, (DWORD)(clock.GetMilliseconds() - dwStart)) << dwStart;
    }
}

TEST_F(ClockTest, YieldHookRunsOnlyOnItsOwnThread)
{
    CStepClock clock(0);
    SetClockSource(&clock);
    YieldCounter counter = {&clock, 1, 0};
    SetYieldHook(AdvanceOnYield, &counter);

    DWORD dwOther = 0;
    std::thread worker([&]() {
        dwOther = GetCurrentThreadId();
        YieldToAnyThread();
    });
    worker.join();
    EXPECT_EQ(0, counter.nYields);

    YieldToAnyThread();
    EXPECT_EQ(1, counter.nYields);
    EXPECT_NE(0u, GetCurrentThreadId());
    EXPECT_NE(dwOther, GetCurrentThreadId());
}
