// The seconds countdown on a scripted tick: a step counts at most 100 ms, a step above the
// record's maximum is dropped, a second goes per 1000 ms gathered, and the command is
// posted once when the seconds run out.
#include "online/SecondsCountdown.h"

#include "platform/WinClock.h"
#include "tests/framework/CommandRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CScriptedClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override { return m_dwNow; }
    DWORD m_dwNow = 0xFFFFFF00u; // the tick wraps during the test
};

class SecondsCountdownTest : public ::testing::Test
{
protected:
    void SetUp() override { SetClockSource(&m_clock); }
    void TearDown() override { SetClockSource(nullptr); }
    void Tick(SecondsCountdown* pCountdown, DWORD dwAdvance)
    {
        m_clock.m_dwNow += dwAdvance;
        SecondsCountdownTick(pCountdown, CCommandRecorder::Wnd());
    }
    CScriptedClock m_clock;
};
} // namespace

TEST_F(SecondsCountdownTest, StepsAreCutToATenthAndDroppedAboveTheMaximum)
{
    CCommandRecorder recorder;
    const struct
    {
        DWORD dwMaxStepMs;
        DWORD dwAdvance;
        DWORD dwGathered;
    } cases[] = {
        {1000, 60, 60},
        {1000, 5000, 100}, // a long pause counts a tenth of a second
        {80, 60, 60},
        {80, 90, 0},      // above the maximum: dropped
        {80, 5000, 0},    // cut to 100, still above the maximum
    };
    for (const auto& c : cases)
    {
        SecondsCountdown countdown = {5, c.dwMaxStepMs, 40123, m_clock.m_dwNow, 0, false};
        Tick(&countdown, c.dwAdvance);
        EXPECT_EQ(c.dwGathered, countdown.dwGatheredMs) << c.dwMaxStepMs << " " << c.dwAdvance;
        EXPECT_EQ(m_clock.m_dwNow, countdown.dwLastTick) << "the tick moves on either way";
        EXPECT_EQ(5u, countdown.dwSeconds);
    }
    EXPECT_TRUE(recorder.Drain().empty());
}

TEST_F(SecondsCountdownTest, EachThousandMsTakesASecondAndZeroPostsTheCommandOnce)
{
    CCommandRecorder recorder;
    SecondsCountdown countdown = {2, 1000, 40123, m_clock.m_dwNow, 0, false};
    for (int i = 0; i < 9; ++i)
        Tick(&countdown, 100);
    EXPECT_EQ(2u, countdown.dwSeconds);
    EXPECT_EQ(900u, countdown.dwGatheredMs);
    Tick(&countdown, 100);
    EXPECT_EQ(1u, countdown.dwSeconds);
    EXPECT_EQ(0u, countdown.dwGatheredMs);

    // Paused, nothing moves, not even the last tick.
    countdown.bPaused = true;
    const DWORD dwLast = countdown.dwLastTick;
    Tick(&countdown, 100);
    EXPECT_EQ(dwLast, countdown.dwLastTick);
    countdown.bPaused = false;
    countdown.dwLastTick = m_clock.m_dwNow;

    EXPECT_TRUE(recorder.Drain().empty());
    for (int i = 0; i < 10; ++i)
        Tick(&countdown, 100);
    EXPECT_EQ(0u, countdown.dwSeconds);
    EXPECT_EQ(std::vector<int>({40123}), recorder.Drain());
    Tick(&countdown, 100);
    EXPECT_TRUE(recorder.Drain().empty()) << "once";

    // Without a command nothing is posted.
    SecondsCountdown silent = {1, 1000, 0, m_clock.m_dwNow, 900, false};
    Tick(&silent, 100);
    EXPECT_EQ(0u, silent.dwSeconds);
    EXPECT_TRUE(recorder.Drain().empty());
    SecondsCountdownTick(nullptr, CCommandRecorder::Wnd());
}
