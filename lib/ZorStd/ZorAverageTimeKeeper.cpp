/*
 * Times intervals by pairing a start mark with a stop reading. Each Start variant records the
 * start in 100-ns units and sets a flag. Each Stop variant subtracts the start and hands the
 * interval to AddInterval, which adds it to the running total and count and clears the flag. The
 * assertions on the flag force starts and stops to alternate.
 */
#include "lib/ZorStd/ZorAverageTimeKeeper.h"

#include "lib/ZorStd/ZorTime.h"

#include <cstdio>
#include <cstdlib>

// A broken Start/Stop pairing is a programming error: report it and stop.
#define ZOR_TIMEKEEPER_ASSERT(cond)                                                          \
    do                                                                                       \
    {                                                                                        \
        if (!(cond))                                                                         \
        {                                                                                    \
            fprintf(stderr, "ZorAverageTimeKeeper(%d): assertion failed: %s\n", __LINE__, #cond); \
            abort();                                                                         \
        }                                                                                    \
    } while (0)

ZorAverageTimeKeeper::ZorAverageTimeKeeper()
    : m_qwTotal(0), m_nCount(0), m_qwStart(0), m_bStartCalled(false)
{
}

void ZorAverageTimeKeeper::Start()
{
    ZOR_TIMEKEEPER_ASSERT(m_bStartCalled == false);
    m_qwStart = (uint64_t)GetFileTimeNow();
    m_bStartCalled = true;
}

void ZorAverageTimeKeeper::Start(DWORD dwMilliseconds)
{
    ZOR_TIMEKEEPER_ASSERT(m_bStartCalled == false);
    // Milliseconds times 10000 gives 100-ns units; for example, 1500 ms becomes 15,000,000.
    m_qwStart = (uint64_t)dwMilliseconds * 10000;
    m_bStartCalled = true;
}

void ZorAverageTimeKeeper::Stop()
{
    ZOR_TIMEKEEPER_ASSERT(m_bStartCalled == true);
    AddInterval((uint64_t)GetFileTimeNow() - m_qwStart);
}

uint64_t ZorAverageTimeKeeper::Stop(DWORD dwMilliseconds)
{
    ZOR_TIMEKEEPER_ASSERT(m_bStartCalled == true);
    // For example, a start at 1000 ms and a stop at 1250 ms give 12,500,000 - 10,000,000 =
    // 2,500,000, which is 250 ms.
    uint64_t qwInterval = (uint64_t)dwMilliseconds * 10000 - m_qwStart;
    AddInterval(qwInterval);
    return qwInterval;
}

void ZorAverageTimeKeeper::StartTicks(uint64_t qwHundredNs)
{
    ZOR_TIMEKEEPER_ASSERT(m_bStartCalled == false);
    m_qwStart = qwHundredNs;
    m_bStartCalled = true;
}

uint64_t ZorAverageTimeKeeper::StopTicks(uint64_t qwHundredNs)
{
    ZOR_TIMEKEEPER_ASSERT(m_bStartCalled == true);
    uint64_t qwInterval = qwHundredNs - m_qwStart;
    AddInterval(qwInterval);
    return qwInterval;
}

void ZorAverageTimeKeeper::AddInterval(uint64_t qwInterval)
{
    m_qwTotal += qwInterval;
    ++m_nCount;
    // Clearing the flag here is what lets the next Start pass its check.
    m_bStartCalled = false;
}

uint64_t ZorAverageTimeKeeper::GetAverage() const
{
    // With no completed interval, 0 is returned instead of dividing by zero.
    if (m_nCount <= 0)
        return 0;
    return (uint64_t)((int64_t)m_qwTotal / m_nCount);
}

void ZorAverageTimeKeeper::Reset()
{
    m_qwTotal = 0;
    m_nCount = 0;
}
