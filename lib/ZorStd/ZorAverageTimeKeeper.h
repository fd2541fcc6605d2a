// Accumulates measured intervals and gives their average, in 100-nanosecond units. The
// plain Start/Stop pair reads the 1601 wall clock (whole seconds); the millisecond and the
// 100-ns pairs take the caller's times. Start twice or Stop without Start ends the program.
// Not locked.
#pragma once

#include "platform/WinTypes.h"

class ZorAverageTimeKeeper
{
public:
    ZorAverageTimeKeeper();

    void Start();
    void Start(DWORD dwMilliseconds);
    void Stop();
    // Returns the interval just measured.
    uint64_t Stop(DWORD dwMilliseconds);
    // The same with the caller's times already in 100-nanosecond units (a monotonic clock).
    void StartTicks(uint64_t qwHundredNs);
    uint64_t StopTicks(uint64_t qwHundredNs);

    // Total / count, or 0 before the first completed interval.
    uint64_t GetAverage() const;
    // Clears total and count; a running interval keeps running.
    void Reset();

private:
    void AddInterval(uint64_t qwInterval);

    uint64_t m_qwTotal;
    int64_t m_nCount;
    uint64_t m_qwStart;
    bool m_bStartCalled;
};
