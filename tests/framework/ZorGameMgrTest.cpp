#include "framework/CZorGameMgr.h"

#include "ScriptedClock.h"

#include <gtest/gtest.h>

namespace
{
// Two updates dwGap apart after a reset at dwStart; returns the frame time.
DWORD DeltaAfter(DWORD dwStart, DWORD dwGap)
{
    CScriptedClock clock(dwStart);
    CZorGameMgr mgr;
    mgr.ResetFrameClock();
    mgr.Update();
    clock.m_dwNow += dwGap;
    mgr.Update();
    return mgr.GetFrameTime();
}
}

TEST(ZorGameMgr, FrameDeltaIsCappedAndSurvivesTheClockWrap)
{
    struct Case
    {
        const char* pszName;
        DWORD dwStart, dwGap, dwDelta;
    } cases[] = {
        {"long stall", 1000, 250, kZorMaxFrameDelta},
        {"short frame", 1000, 7, 7},
        {"exactly the cap", 1000, kZorMaxFrameDelta, kZorMaxFrameDelta},
        // The clock goes backwards: the unsigned difference is huge and capped.
        {"clock wrapped", 1000, (DWORD)-500, kZorMaxFrameDelta},
        // A frame across the 32-bit wrap measures its real length.
        {"across the wrap", 0xFFFFFFFE, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.dwDelta, DeltaAfter(c.dwStart, c.dwGap)) << c.pszName;
}

TEST(ZorGameMgr, FrameRateLimitWaitsOutThePeriod)
{
    CScriptedClock clock(5000);
    CZorGameMgr mgr;
    mgr.SetFpsLimit(60); // a period of 16 ms
    mgr.ResetFpsCounter(true);
    mgr.ResetFrameClock();

    // From here every reading advances the clock by 1 ms. The first limited frame after
    // a reset never waits; its end is its second reading, 5001.
    clock.m_dwStep = 1;
    mgr.Update();
    DWORD dwPlain = clock.m_dwNow - 5000; // what an update costs without waiting

    // The previous limited frame ended 5 ms ago: 11 ms are left to spin.
    clock.m_dwNow = 5001 + 5;
    mgr.Update();
    DWORD dwWaited = clock.m_dwNow - 5006 - dwPlain;
    EXPECT_GE(dwWaited, 11u);
    EXPECT_LE(dwWaited, 12u);

    // Without a limit nothing waits.
    mgr.ClearFpsLimit();
    EXPECT_FALSE(mgr.IsFpsLimit());
    DWORD dwBefore = clock.m_dwNow;
    mgr.Update();
    EXPECT_LE(clock.m_dwNow - dwBefore, dwPlain);
}

TEST(ZorGameMgr, WaitEndsWhenItsEndWrapsPastTheClock)
{
    // The end of the wait (start + 10) is the clock's last value or past it: the wait
    // must still end after 10 ms, neither hang nor end at once.
    for (DWORD dwStart : {0xFFFFFFF5u, 0xFFFFFFFAu, 0xFFFFFFFFu})
    {
        CScriptedClock clock(dwStart, 1);
        CZorGameMgr mgr;
        mgr.WaitMs(10);
        DWORD dwSpent = clock.m_dwNow - dwStart;
        EXPECT_GE(dwSpent, 10u) << std::hex << dwStart;
        EXPECT_LE(dwSpent, 12u) << std::hex << dwStart;
    }
}

TEST(ZorGameMgr, FramesPerSecondCountedAfterMoreThan999Ms)
{
    CScriptedClock clock(20000);
    CZorGameMgr mgr;
    mgr.ResetFpsCounter(true);
    mgr.ResetFrameClock();
    for (int i = 0; i < 9; i++)
    {
        clock.m_dwNow += 111; // the ninth update is at 999 ms: not yet over
        mgr.Update();
    }
    EXPECT_EQ(0, mgr.GetFps());
    clock.m_dwNow += 1;
    mgr.Update();
    EXPECT_EQ(10, mgr.GetFps());

    // The next window starts at that update; a clearing reset forgets the rate.
    clock.m_dwNow += 500;
    mgr.Update();
    EXPECT_EQ(10, mgr.GetFps());
    mgr.ResetFpsCounter(true);
    EXPECT_EQ(0, mgr.GetFps());
}

TEST(ZorGameMgr, InitNeedsAWindowAndHooksPassByDefault)
{
    CZorGameMgr mgr;
    EXPECT_FALSE(mgr.Init(nullptr, ""));
    EXPECT_FALSE(mgr.IsValid());
    EXPECT_FALSE(mgr.OnCommand(0, 40010, 5));
    EXPECT_FALSE(mgr.OnKeyDown(27, 53));
    EXPECT_FALSE(mgr.OnLButtonDown(1, 10, 10));
    EXPECT_TRUE(mgr.Update());
}
