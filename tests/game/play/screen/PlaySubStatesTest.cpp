// The play screen's sub-states as the harness drives them: the level's way from its set-up
// to play and to its end, the schedule, and the next-level step.
#include "tests/game/play/PlayHarness.h"

#include "game/play/cargo/CPieceBelt.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"

namespace
{
class PlaySubStates : public PlayTest
{
protected:
    // A new game run into sub-state 2 with one vehicle loading, so the level stays up.
    void StartPlaying()
    {
        ASSERT_TRUE(StartNewGame());
        SetVehicleStates({kVehicleLoading});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
    }
};
} // namespace

TEST_F(PlaySubStates, ANewGameRunsResetThenCityDoneAndResumeThenPlayEachOneFrameAfterItsPost)
{
    ASSERT_TRUE(StartNewGame());
    EXPECT_EQ(PLAYSUB_RESET, Sub());
    // No city sign yet: the city-done step is scheduled 101 ms on.
    EXPECT_EQ(PLAYSUB_CITYDONE, Play()->GetNextSub());
    EXPECT_EQ(kCityDoneDelay, Play()->GetNextSubTime());
    SetVehicleStates({kVehicleLoading});

    Frames(4); // game clock 100: not due yet
    EXPECT_EQ(PLAYSUB_RESET, Sub());
    EXPECT_EQ(PLAYSUB_CITYDONE, Play()->GetNextSub());
    Frame(); // 125: posted, not yet delivered
    EXPECT_EQ(0, Play()->GetNextSub());
    EXPECT_EQ(PLAYSUB_RESET, Sub());
    EXPECT_EQ(0, TimesOffered(kCmdSetPlaySub, PLAYSUB_CITYDONE));
    Frame(); // delivered before this frame's update: 3 passes straight on to 12
    EXPECT_EQ(1, TimesOffered(kCmdSetPlaySub, PLAYSUB_CITYDONE));
    EXPECT_EQ(PLAYSUB_RESUME, Sub());
    EXPECT_EQ(PLAYSUB_PLAY, Play()->GetNextSub());
    EXPECT_EQ(125u + kResumeDelay, Play()->GetNextSubTime());

    while (g_dwGameClock < 125 + kResumeDelay)
        Frame();
    EXPECT_EQ(PLAYSUB_RESUME, Sub());
    Frame();
    EXPECT_EQ(PLAYSUB_PLAY, Sub());
    EXPECT_TRUE(g_bPlaying);
    EXPECT_EQ((std::vector<int>{PLAYSUB_RESET, PLAYSUB_RESUME, PLAYSUB_PLAY}), SubHistory());
}

TEST_F(PlaySubStates, TwoSchedulesLeaveOnlyTheLaterOneWhichFiresOnce)
{
    StartPlaying();
    ClearOffered();
    Play()->ScheduleSub(PLAYSUB_IDLE, 300);
    Play()->ScheduleSub(PLAYSUB_RESUME, 100);
    Frames(20);
    EXPECT_EQ(0, TimesOffered(kCmdSetPlaySub, PLAYSUB_IDLE));
    EXPECT_EQ(1, TimesOffered(kCmdSetPlaySub, PLAYSUB_RESUME));
}

TEST_F(PlaySubStates, ScheduleCommandIsIgnoredWhileOneIsPendingAndSetSubSwitchesAtOnce)
{
    StartPlaying();
    Post(kCmdSchedulePlaySub, PLAYSUB_IDLE);
    Frame();
    EXPECT_EQ(PLAYSUB_IDLE, Play()->GetNextSub());
    const DWORD dwDue = Play()->GetNextSubTime();
    Post(kCmdSchedulePlaySub, PLAYSUB_GAMEOVER);
    Frame();
    EXPECT_EQ(PLAYSUB_IDLE, Play()->GetNextSub());
    EXPECT_EQ(dwDue, Play()->GetNextSubTime());
    EXPECT_EQ(PLAYSUB_PLAY, Sub());

    Post(kCmdSetPlaySub, PLAYSUB_IDLE);
    Frame();
    EXPECT_EQ(PLAYSUB_IDLE, Sub());
    Post(kCmdSetPlaySub2, PLAYSUB_PLAY);
    Frame();
    EXPECT_EQ(PLAYSUB_PLAY, Sub());
    Post(kCmdPlayIdle);
    Frame();
    EXPECT_EQ(PLAYSUB_IDLE, Sub());
}

TEST_F(PlaySubStates, TheLevelEndsOnlyWhenNothingIsScheduledAndTheDialogFollows250msLater)
{
    StartPlaying();
    Post(kCmdSchedulePlaySub, PLAYSUB_PLAY);
    Frame();
    ASSERT_EQ(PLAYSUB_PLAY, Play()->GetNextSub());
    // No vehicle (the station's answer until vehicles exist, as when every one has gone):
    // with the schedule pending the level goes on.
    SetVehicleStates({});
    while (Play()->GetNextSub() != 0)
    {
        Frame();
        ASSERT_EQ(PLAYSUB_PLAY, Sub());
    }
    Frame(); // the scheduled 2 arrives; nothing is pending any more
    ASSERT_EQ(PLAYSUB_ENDLEVEL, Sub());
    const DWORD dwEnded = g_dwGameClock;
    EXPECT_FALSE(g_bPlaying);
    EXPECT_EQ(PLAYSUB_ENDDIALOG, Play()->GetNextSub());
    EXPECT_EQ(dwEnded + kEndDialogDelay, Play()->GetNextSubTime());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_ENDDIALOG));
    EXPECT_GE(g_dwGameClock, dwEnded + kEndDialogDelay);
    // The end-of-level dialog takes its time: the screen waits in 6.
    Frames(40);
    EXPECT_EQ(PLAYSUB_ENDDIALOG, Sub());
}

TEST_F(PlaySubStates, NextLevelCapsAt999AndRetryKeepsTheLevel)
{
    StartPlaying();
    struct
    {
        int nLevel;
        bool bRetry;
        int nWant;
    } cases[] = {{4, false, 5}, {998, false, 999}, {999, false, 999}, {9999, false, 999}, {5, true, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nLevel);
        // Each case steps from a level over, not from the step of the case before.
        Send(kCmdPlayIdle);
        g_nLevel = c.nLevel;
        g_bRetryLevel = c.bRetry;
        Send(kCmdSetPlaySub, PLAYSUB_NEXTLEVEL);
        EXPECT_EQ(c.nWant, g_nLevel);
        EXPECT_EQ(PLAYSUB_RESET, Play()->GetNextSub());
    }
    // The set-up of the next level clears the retry.
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_RESUME));
    EXPECT_FALSE(g_bRetryLevel);
    EXPECT_EQ(5, g_LevelState.GetLevel());
}

TEST_F(PlaySubStates, TheBeltIsPreFilledOnlyOnTheFirstLevelWithThreeRetries)
{
    ASSERT_TRUE(StartNewGame());
    CPieceBelt& belt = g_PieceBelts[kMainBelt];
    EXPECT_GT(belt.GetCount(), 0);
    struct
    {
        int nLevel, nRetries;
        bool bFill;
    } cases[] = {{1, 2, false}, {2, 3, false}, {1, 3, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.nLevel << " retries " << c.nRetries);
        g_nLevel = c.nLevel;
        g_nRetries = c.nRetries;
        Send(kCmdSetPlaySub, PLAYSUB_RESET);
        EXPECT_EQ(c.bFill, belt.GetCount() > 0);
    }
}
