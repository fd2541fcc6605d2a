// The in-game hints through the play screen: the refusals of a tip's scheduling, the tips'
// standard places, the four cursor hints, the order of the tip rules and the click block a
// scheduled tip sets.
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/water/GameWaterTestAccess.h"

#include "game/play/rules/CCityMgr.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/util/GameUtil.h"
#include "platform/WinClock.h"
#include "orv32/CSprite.h"

#include <functional>
#include <vector>

namespace
{
const int kNoRuleTip = 3; // a tip no rule schedules and without a standard place

class Hints : public PlayTest
{
protected:
    // A new player's first level in play, one vehicle loading; every tip but those listed
    // already seen, so that only the rules under test can hold.
    void StartPlaying(std::initializer_list<int> unseen, bool bTipsOff = false)
    {
        SetNewPlayer(true, false);
        ASSERT_TRUE(StartNewGame());
        SeeTipsExcept(unseen);
        g_CurrentUser.SetDisableTips(bTipsOff);
        SetVehicleStates({kVehicleLoading});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
    }
    static void SeeTipsExcept(std::initializer_list<int> unseen)
    {
        for (int n = 1; n < kUserNumTips; ++n)
        {
            bool bSee = true;
            for (int u : unseen)
                bSee = bSee && u != n;
            if (bSee)
                g_CurrentUser.SetTipShown(n);
        }
    }
    // Drops the scheduled tip without showing it.
    static void DropScheduledTip()
    {
        const int nTip = Play()->GetHintId();
        const bool bSeen = g_CurrentUser.IsTipShown(nTip);
        g_CurrentUser.SetTipShown(nTip);
        Play()->ShowScheduledHint();
        if (!bSeen && nTip >= 0 && nTip < kUserNumTips)
            g_CurrentUser.Tip[nTip] = 0;
    }
    static int HintPopupFrame()
    {
        CSprite* pPopup = FindSpriteById(kHintPopupId);
        return pPopup ? pPopup->GetFrame() : -1;
    }
    static void ClearPopup() { RemoveSpritesById(kHintPopupId, true); }
};
} // namespace

TEST_F(Hints, SchedulingIsRefusedForEachOfItsEightReasons)
{
    ASSERT_TRUE(StartOnTitle());
    CPlayState noScreen;
    EXPECT_FALSE(noScreen.ScheduleHint(kNoRuleTip, 10, 20, 100)); // no play screen up

    StartPlaying({kNoRuleTip, 5});
    struct
    {
        const char* pszWhy;
        std::function<void(bool)> set;
        int nTip;
    } const refusals[] = {
        {"left button held", [this](bool b) { HoldLeftButton(b); }, kNoRuleTip},
        {"not playing", [](bool b) { g_nPlaySubState = b ? PLAYSUB_RESET : PLAYSUB_PLAY; }, kNoRuleTip},
        {"tip 0", [](bool) {}, 0},
        {"tips off", [](bool b) { g_CurrentUser.SetDisableTips(b); }, kNoRuleTip},
        {"tip seen", [](bool b) { g_CurrentUser.Tip[kNoRuleTip] = b ? 1 : 0; }, kNoRuleTip},
    };
    for (const auto& r : refusals)
    {
        SCOPED_TRACE(r.pszWhy);
        r.set(true);
        EXPECT_FALSE(Play()->ScheduleHint(r.nTip, 10, 20, 100));
        EXPECT_EQ(0u, Play()->GetHintTime());
        r.set(false);
    }
    // Accepted: due at the clock + delay, at its place; a second one is refused.
    ASSERT_TRUE(Play()->ScheduleHint(kNoRuleTip, 10, 20, 100));
    EXPECT_EQ(g_dwGameClock + 100, Play()->GetHintTime());
    EXPECT_EQ(kNoRuleTip, Play()->GetHintId());
    EXPECT_EQ(10, Play()->GetHintX());
    EXPECT_EQ(20, Play()->GetHintY());
    EXPECT_FALSE(Play()->ScheduleHint(5, 30, 40, 0));
    EXPECT_EQ(kNoRuleTip, Play()->GetHintId());

    // Due: 44068 is posted once and shows the tip box, then nothing is scheduled.
    ClearOffered();
    while (g_dwGameClock < Play()->GetHintTime())
        Frame();
    Frame();
    Frame();
    EXPECT_EQ(1, TimesOffered(kCmdHintDue));
    EXPECT_EQ(0, Play()->GetHintId());
    EXPECT_EQ(0u, Play()->GetHintTime());
    EXPECT_TRUE(g_CurrentUser.IsTipShown(kNoRuleTip));
    ASSERT_TRUE(g_StateMgr.HasPushedState());
    EXPECT_FALSE(Play()->ScheduleHint(5, 30, 40, 0)); // a box is up
}

TEST_F(Hints, StandardPlacesOfTheTips)
{
    StartPlaying({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    DropScheduledTip(); // whatever the rules scheduled on the way in
    struct
    {
        int nTip;
        bool bPlace;
        int x, y;
    } const places[] = {
        {1, true, 132, 435},  {2, true, 486, 240},  {5, true, 158, 344},   {6, true, 486, 415},
        {7, true, 486, 240},  {8, true, 486, 240},  {9, true, 486, 495},   {10, true, 486, 240},
        {11, true, 486, 240}, {12, true, 486, 240}, {3, false, 0, 0},      {0, false, 0, 0},
        {13, false, 0, 0},    {4, false, 0, 0}, // tip 4 without a single hole on a loading car
    };
    for (const auto& p : places)
    {
        SCOPED_TRACE(p.nTip);
        EXPECT_EQ(p.bPlace, Play()->ScheduleStandardHint(p.nTip, 0));
        EXPECT_EQ(p.bPlace ? p.x : 0, Play()->GetHintX());
        EXPECT_EQ(p.bPlace ? p.y : 0, Play()->GetHintY());
        DropScheduledTip();
    }
}

TEST_F(Hints, CursorHintsShowWithTipsOffAndHintTwoOnlyWithTipsOffOrTipSevenSeen)
{
    StartPlaying({}, true);
    // Hint 4: a piece held above 15 s on the first level, nothing placed yet.
    g_bPieceHeld = true;
    g_bPieceFits = true;
    g_nPieceHeldTime = 15001;
    EXPECT_TRUE(Play()->UpdateHints());
    EXPECT_TRUE(g_bCursorHint4Shown);
    EXPECT_EQ(4, HintPopupFrame());
    EXPECT_EQ(g_dwGameClock, g_nLastTipTime);
    // Hint 1 comes first when the held piece fits nowhere; not while a popup is up.
    ClearPopup();
    g_bPieceFits = false;
    EXPECT_TRUE(Play()->UpdateHints());
    EXPECT_TRUE(g_bCursorHint1Shown);
    EXPECT_EQ(1, HintPopupFrame());
    EXPECT_FALSE(Play()->ShowCursorHint(2));
    ClearPopup();
    // After a piece fell into the water, hint 1 is not shown any more.
    g_bCursorHint1Shown = false;
    g_PlayerProgress.AddWaterDrop();
    EXPECT_FALSE(Play()->UpdateHints());
    EXPECT_FALSE(g_bCursorHint1Shown);
}

TEST_F(Hints, CursorHintTwoNeedsTipsOffOrTipSevenSeen)
{
    StartPlaying({7});
    // The first level's belt is full to beyond the right edge: it backs up at once.
    ASSERT_TRUE(g_PieceBelts[kMainBelt].IsLastPieceOffscreen());
    g_bCursorHint3Shown = g_bCursorHint4Shown = true;
    g_bPieceHeld = false;
    struct
    {
        bool bTipsOff, bTip7Seen, bShown;
    } const cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bTipsOff * 2 + c.bTip7Seen);
        g_CurrentUser.SetDisableTips(c.bTipsOff);
        g_CurrentUser.Tip[7] = c.bTip7Seen ? 1 : 0;
        g_bCursorHint2Shown = false;
        g_nBeltBackedUpTime = 15000;
        Play()->UpdateHints();
        EXPECT_EQ(c.bShown, g_bCursorHint2Shown);
        EXPECT_EQ(c.bShown ? 2 : -1, HintPopupFrame());
        ClearPopup();
        DropScheduledTip();
    }
    // Out of play the watch starts again from 0.
    g_nPlaySubState = PLAYSUB_RESET;
    Play()->UpdateHints();
    EXPECT_EQ(0, g_nBeltBackedUpTime);
}

TEST_F(Hints, HintsThreeAndFourShowAgainInASecondGameOfTheRun)
{
    StartPlaying({}, true);
    for (int nGame = 1; nGame <= 2; ++nGame)
    {
        SCOPED_TRACE(nGame);
        EXPECT_FALSE(g_bCursorHint3Shown);
        EXPECT_FALSE(g_bCursorHint4Shown);
        // Above 20 s in play with nothing placed: hint 3.
        for (int i = 0; i < 400 && !g_bCursorHint3Shown; ++i)
            Frame(100);
        EXPECT_TRUE(g_bCursorHint3Shown);
        EXPECT_GT(Play()->GetSubTime(), 20000u);
        ClearPopup();
        g_bPieceHeld = true;
        g_bPieceFits = true;
        g_nPieceHeldTime = 15001;
        EXPECT_TRUE(Play()->UpdateHints());
        EXPECT_TRUE(g_bCursorHint4Shown);
        // Shown once a game.
        ClearPopup();
        EXPECT_FALSE(Play()->UpdateHints());
        g_bPieceHeld = false;
        EXPECT_FALSE(Play()->UpdateHints());
        // The next game of the run starts with both hints to show again.
        ResetNewGame();
    }
}

TEST_F(Hints, TheFirstRuleThatHoldsWinsAndRuleEightHoldsTipTwelveBackEvenWhenRefused)
{
    StartPlaying({8, 6, 11, 12});
    DropScheduledTip();
    // Level 1, loading: tip 8 before tip 6.
    g_nLastTipTime = g_dwGameClock - 6000;
    EXPECT_TRUE(Play()->UpdateHints());
    EXPECT_EQ(8, Play()->GetHintId());
    EXPECT_EQ(g_dwGameClock + 175, Play()->GetHintTime());
    // Nothing else while one is scheduled.
    EXPECT_FALSE(Play()->UpdateHints());
    DropScheduledTip();
    g_CurrentUser.SetTipShown(8);

    g_nLastTipTime = g_dwGameClock - 6000;
    // Level 6 with two cities: tip 11 wins over tip 12 and holds 12 back; refused while the
    // left button is held, the flag is set all the same.
    g_nLevel = 6;
    g_CityMgr.GetCity(3)->SetUnlocked(false);
    HoldLeftButton(true);
    EXPECT_FALSE(Play()->UpdateHints());
    EXPECT_TRUE(g_bHint11Shown);
    EXPECT_EQ(0, Play()->GetHintId());
    HoldLeftButton(false);
    g_CurrentUser.SetTipShown(11);
    g_CityMgr.GetCity(3)->SetUnlocked(true);
    while (g_PlayerProgress.GetBargeLevel() < 2 && g_PlayerProgress.UpgradeBarge())
        ;
    ASSERT_EQ(2u, g_PlayerProgress.GetBargeLevel());
    EXPECT_FALSE(Play()->UpdateHints()); // 12 held back for the level
    g_bHint11Shown = false;
    EXPECT_TRUE(Play()->UpdateHints());
    EXPECT_EQ(12, Play()->GetHintId());
}

TEST_F(Hints, AScheduledTipBlocksSplashesForItsDelayPlus50msOfRealTime)
{
    StartPlaying({kNoRuleTip});
    ASSERT_TRUE(Play()->ScheduleHint(kNoRuleTip, 10, 20, 200));
    const DWORD dwDeadline = g_dwPlayClickBlockDeadline;
    EXPECT_EQ(timeGetTime() + 250, dwDeadline);
    GameWaterTestAccess::ResetSplashes();
    LeftDown(400, 300);
    LeftUp(400, 300);
    EXPECT_EQ(0, GameWaterTestAccess::GetSplashes().nCount);
    // The game clock alone does not end it.
    GameFrame(1000);
    LeftDown(400, 300);
    LeftUp(400, 300);
    EXPECT_EQ(0, GameWaterTestAccess::GetSplashes().nCount);
    DropScheduledTip();
    Frames(11, 25);
    LeftDown(400, 300);
    LeftUp(400, 300);
    EXPECT_EQ(1, GameWaterTestAccess::GetSplashes().nCount);
}
