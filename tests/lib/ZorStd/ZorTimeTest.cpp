/*
 * Time tests over a pinned wall clock: SetUp makes every wall-clock read return g_nWallSeconds,
 * and TearDown passes nullptr to go back to the host clock. They check the conversion to 100-ns
 * units since 1601 and BusyWait on a clock that steps one millisecond per read. They also check
 * the average time keeper's three ways of timing, plus death tests for unpaired Start and Stop.
 */
#include "lib/ZorStd/ZorAverageTimeKeeper.h"
#include "lib/ZorStd/ZorTime.h"

#include "platform/WinClock.h"

#include <gtest/gtest.h>

namespace
{
int64_t g_nWallSeconds = 0;
int64_t FixedWallClock()
{
    return g_nWallSeconds;
}

class ZorStdTime : public ::testing::Test
{
protected:
    void SetUp() override { ZorSetWallClock(FixedWallClock); }
    void TearDown() override { ZorSetWallClock(nullptr); }
};

// A tick that moves one millisecond forward each time it is read.
class SteppingClock : public CClockSource
{
public:
    explicit SteppingClock(DWORD dwStart) : m_dwNow(dwStart) {}
    DWORD GetMilliseconds() override { return m_dwNow++; }
    DWORD m_dwNow;
};
} // namespace

// 0 Unix seconds plus the 11644473600 seconds from 1601 to 1970 gives 11644473600 × 10^7 =
// 116444736000000000 in 100-ns units. Whole wall seconds make every millisecond value a multiple
// of 1000.
TEST_F(ZorStdTime, FileTimeCountsFrom1601)
{
    struct Case
    {
        int64_t nUnixSeconds;
        int64_t nFileTime;
    } cases[] = {
        {0, 116444736000000000LL},          // 1970-01-01
        {978307200, 126227808000000000LL},  // 2001-01-01
        {-11644473600LL, 0},                // 1601-01-01
        {1800000000, 134444736000000000LL},
    };
    for (const Case& c : cases)
    {
        g_nWallSeconds = c.nUnixSeconds;
        EXPECT_EQ(c.nFileTime, GetFileTimeNow());
        EXPECT_EQ(c.nFileTime / 10000000, GetSecondsSince1601());
        EXPECT_EQ(c.nFileTime / 10000, GetMillisecondsSince1601());
        EXPECT_EQ(0, GetMillisecondsSince1601() % 1000);
    }
}

TEST_F(ZorStdTime, HostClockIsPlausible)
{
    ZorSetWallClock(nullptr);
    // After 2020-01-01 and in whole seconds.
    EXPECT_GT(GetSecondsSince1601(), 13222310400LL);
    EXPECT_EQ(0, GetFileTimeNow() % 10000000);
}

// In the wrap case the end 0xFFFFFFFE + 3 wraps to 1, and the reads 0xFFFFFFFF, 0 and 1 must not
// count as past it, so 2 is returned.
TEST(ZorStdBusyWait, WaitsPastTheEndEvenAcrossTheWrap)
{
    struct Case
    {
        DWORD dwStart, dwWait, dwReturned;
    } cases[] = {
        {100, 5, 106},          // start reads 100; 105 is not yet past the end
        {100, 0, 101},          // the next millisecond
        {0xFFFFFFFEu, 3, 2},    // the end lies beyond the wrap
    };
    for (const Case& c : cases)
    {
        SteppingClock clock(c.dwStart);
        SetClockSource(&clock);
        DWORD dwEnd = BusyWait(c.dwWait);
        // The clock lives only for this iteration, so it is removed before it goes out of scope.
        SetClockSource(nullptr);
        EXPECT_EQ(c.dwReturned, dwEnd) << c.dwStart << " + " << c.dwWait;
    }
}

TEST_F(ZorStdTime, TimeKeeperAverages)
{
    ZorAverageTimeKeeper keeper;
    EXPECT_EQ(0u, keeper.GetAverage());

    keeper.Start(10);
    // Stop returns 100-ns units: 30 - 10 = 20 ms gives 200000 and 40 ms gives 400000, averaging
    // 300000. The three wall seconds later add 30000000.
    EXPECT_EQ(200000u, keeper.Stop(30));
    keeper.Start(100);
    EXPECT_EQ(400000u, keeper.Stop(140));
    EXPECT_EQ(300000u, keeper.GetAverage());

    // The wall-clock pair measures whole seconds in 100 ns units.
    g_nWallSeconds = 1000;
    keeper.Start();
    g_nWallSeconds = 1003;
    keeper.Stop();
    EXPECT_EQ((200000u + 400000u + 30000000u) / 3, keeper.GetAverage());

    // Reset clears the figures but leaves a running interval running.
    keeper.Start(0);
    keeper.Reset();
    EXPECT_EQ(0u, keeper.GetAverage());
    EXPECT_EQ(50000u, keeper.Stop(5));
    EXPECT_EQ(50000u, keeper.GetAverage());

    // The 100-ns pair keeps intervals below a millisecond.
    keeper.Reset();
    keeper.StartTicks(1000);
    EXPECT_EQ(37u, keeper.StopTicks(1037));
    keeper.StartTicks(5000);
    EXPECT_EQ(9u, keeper.StopTicks(5009));
    EXPECT_EQ(23u, keeper.GetAverage());
}

TEST(ZorStdTimeKeeperDeathTest, BrokenPairingEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ZorAverageTimeKeeper keeper;
    EXPECT_DEATH(keeper.Stop(1), "ZorAverageTimeKeeper\\([0-9]+\\).*m_bStartCalled == true");
    keeper.Start(1);
    EXPECT_DEATH(keeper.Start(2), "m_bStartCalled == false");
}
