// The thread pieces that the online services stand on: a lock per object, a worker thread
// that stops when asked, and cooperative threads that run only while the main thread yields.
#include "platform/CCoopThread.h"
#include "platform/CCriticalRegion.h"
#include "platform/CWorkerThread.h"
#include "platform/WinClock.h"
#include "platform/WinThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
struct SharedCount
{
    CCriticalRegion region;
    int nCount = 0;
};

void CountUnderRegion(void* pContext)
{
    SharedCount* pShared = (SharedCount*)pContext;
    for (int i = 0; i < 10000; ++i)
    {
        CCriticalRegionScope lock(pShared->region);
        // Entered twice: the region is recursive.
        CCriticalRegionScope again(pShared->region);
        pShared->nCount++;
    }
}
} // namespace

TEST(CriticalRegion, GuardsOneObjectsStateBetweenTwoThreads)
{
    SharedCount shared;
    EXPECT_FALSE(shared.region.IsCreated());
    ASSERT_TRUE(shared.region.Create());
    EXPECT_FALSE(shared.region.Create());

    CWorkerThread worker;
    ASSERT_TRUE(worker.Start(CountUnderRegion, &shared));
    CountUnderRegion(&shared);
    ASSERT_TRUE(worker.Join());
    EXPECT_EQ(20000, shared.nCount);

    shared.region.Delete();
    EXPECT_FALSE(shared.region.IsCreated());
    // A deleted region does nothing and can be made again.
    shared.region.Enter();
    shared.region.Leave();
    EXPECT_TRUE(shared.region.Create());
}

namespace
{
struct WorkerProbe
{
    CWorkerThread* pWorker = nullptr;
    std::atomic<int> nWaits{0};
    bool bCurrentOnWorker = false;
    bool bJoinOnWorker = true;
};

void WaitUntilStopped(void* pContext)
{
    WorkerProbe* pProbe = (WorkerProbe*)pContext;
    pProbe->bCurrentOnWorker = pProbe->pWorker->IsCurrent();
    pProbe->bJoinOnWorker = pProbe->pWorker->Join();
    // A long wait that only a stop request ends.
    while (!pProbe->pWorker->Wait(60 * 1000))
        pProbe->nWaits++;
}
} // namespace

TEST(WorkerThread, StopsWhenAskedAndIsJoinedOnlyFromOutside)
{
    CWorkerThread worker;
    WorkerProbe probe;
    probe.pWorker = &worker;
    EXPECT_FALSE(worker.Join());
    ASSERT_TRUE(worker.Start(WaitUntilStopped, &probe));
    EXPECT_TRUE(worker.IsStarted());
    EXPECT_FALSE(worker.Start(WaitUntilStopped, &probe));
    EXPECT_FALSE(worker.IsCurrent());

    worker.RequestStop();
    EXPECT_TRUE(worker.StopRequested());
    ASSERT_TRUE(worker.Join());
    EXPECT_FALSE(worker.IsStarted());
    EXPECT_TRUE(probe.bCurrentOnWorker);
    EXPECT_FALSE(probe.bJoinOnWorker);
    EXPECT_EQ(0, probe.nWaits.load());

    // Joined, the object starts again with the stop request cleared.
    probe.bJoinOnWorker = true;
    ASSERT_TRUE(worker.Start(WaitUntilStopped, &probe));
    EXPECT_FALSE(worker.StopRequested());
    // The destructor's stop and join end it too.
}

namespace
{
struct CoopLog
{
    std::string strLog;
    int nLoops = 0;
};

void TwoSteps(void* pContext)
{
    CoopLog* pLog = (CoopLog*)pContext;
    EXPECT_FALSE(ThreadIsMain());
    pLog->strLog += "a";
    YieldToAnyThread();
    pLog->strLog += "b";
}

void LoopUntilStopped(void* pContext)
{
    CoopLog* pLog = (CoopLog*)pContext;
    while (!CoopThreadStopRequested())
    {
        pLog->nLoops++;
        YieldToAnyThread();
    }
    pLog->strLog += "stopped";
}

// A clock that moves a millisecond every time Sleep idles.
class CIdleClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override { return m_dwNow; }
    void Idle(DWORD) override { m_dwNow++; }
    DWORD m_dwNow = 0;
};
} // namespace

TEST(CoopThread, RunsOnlyWhileTheMainThreadYields)
{
    CoopLog log;
    CCoopThread thread;
    ASSERT_TRUE(thread.Start(TwoSteps, &log));
    EXPECT_FALSE(thread.Start(TwoSteps, &log));
    // No state here is locked: the two sides take turns.
    log.strLog += "m";
    EXPECT_EQ("m", log.strLog);
    YieldToAnyThread();
    EXPECT_EQ("ma", log.strLog);
    log.strLog += "m";

    // Not while the main thread holds a lock: the turn waits for the next free yield.
    {
        CThreadCriticalScope critical;
        YieldToAnyThread();
    }
    CCriticalRegion region;
    ASSERT_TRUE(region.Create());
    {
        CCriticalRegionScope lock(region);
        YieldToAnyThread();
    }
    EXPECT_EQ("mam", log.strLog);
    EXPECT_FALSE(thread.IsFinished());

    YieldToAnyThread();
    EXPECT_EQ("mamb", log.strLog);
    EXPECT_TRUE(thread.IsFinished());
    thread.Dispose();
    EXPECT_FALSE(thread.IsStarted());
}

TEST(CoopThread, SleepGivesTurnsAndDisposeAsksTheBodyToStop)
{
    CIdleClock clock;
    SetClockSource(&clock);
    CoopLog log;
    CCoopThread thread;
    ASSERT_TRUE(thread.Start(LoopUntilStopped, &log));
    Sleep(5);
    SetClockSource(nullptr);
    EXPECT_EQ(5, log.nLoops);

    thread.Dispose();
    EXPECT_EQ("stopped", log.strLog);
    EXPECT_FALSE(thread.IsStarted());
    // Disposed, it starts again.
    ASSERT_TRUE(thread.Start(TwoSteps, &log));
}

#ifndef NDEBUG
namespace
{
void YieldHoldingTheCriticalSection(void*)
{
    CThreadCriticalScope critical;
    YieldToAnyThread();
}
} // namespace

TEST(CoopThreadDeathTest, YieldingWhileHoldingALockIsRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CCoopThread thread;
            thread.Start(YieldHoldingTheCriticalSection, nullptr);
            YieldToAnyThread();
        },
        "a cooperative thread yielded holding a lock");
}
#endif
