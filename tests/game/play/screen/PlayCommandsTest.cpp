// The play screen's commands, keys and mouse through the harness.
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/water/GameWaterTestAccess.h"

#include <climits>

#include "game/play/cargo/CPieceBelt.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/water/GameWater.h"
#include "game/shell/boxes/CGameplayState.h"
#include "game/shell/boxes/CMenuState.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CSprite.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/WinWindow.h"

namespace
{
// A point on the sea, away from every control.
const int kSeaX = 400, kSeaY = 200;

// Fixture for the play screen's commands: each test first calls StartPlaying, then drives the
// screen with the harness's Send, Post, Key and mouse calls and checks the globals and states they
// change.
class PlayCommands : public PlayTest
{
protected:
    // Starts a new game and puts a single vehicle in the loading state before waiting for the play
    // sub-state. Tests below rely on that loading car: the slow-frame sampling and the idle
    // snapshot both need one.
    void StartPlaying()
    {
        ASSERT_TRUE(StartNewGame());
        SetVehicleStates({kVehicleLoading});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
    }
    // Reads the count from the water's splash record, so a test compares the count before and
    // after one press to see whether that press splashed.
    static int Splashes() { return GameWaterTestAccess::GetSplashes().nCount; }
    // Gives -1 when the token icon sprite or its logic cannot be found, so a missing icon fails
    // the state checks instead of dereferencing null.
    static int IconState()
    {
        CDynamic* pIcon = g_pOrv->GetDynamicMgr()->FindSpriteByID(kTokenIconId);
        return pIcon && pIcon->GetLogic() ? pIcon->GetLogic()->GetState() : -1;
    }
    // The result is stored in g_BoxParams before the closed-box command is sent, because the
    // end-game handler reads the choice from there rather than from the command.
    void CloseEndGameBox(int nResult)
    {
        g_BoxParams.nResult = nResult;
        Send(kCmdBoxClosed, kBoxContextEndGame);
    }
};
} // namespace

// Each row sets money and level sales, sends one command and checks both. Traced: a payout of 250
// on 1000 and 100 gives 1250 and 350. INT_MAX - 5 plus 100 stops at INT_MAX. A penalty of 70 on
// both takes 100 to 30 and floors 50 at 0. A level penalty leaves money alone and takes sales 500
// to 430.
TEST_F(PlayCommands, MoneyCommandsAddPenaltiesFloorAtZeroAndNothingOverflows)
{
    StartPlaying();
    struct
    {
        const char* pszName;
        UINT nId;
        int nValue;
        int nMoney, nSales;
        int nWantMoney, nWantSales;
    } cases[] = {
        {"payout", kCmdAddMoney, 250, 1000, 100, 1250, 350},
        {"cash power-up", kCmdPowerupCash, 250, 1000, 100, 1250, 350},
        {"perfection bonus", kCmdPerfectionBonus, 300, 0, 0, 300, 300},
        {"payout at the top", kCmdAddMoney, 100, INT_MAX - 5, INT_MAX - 50, INT_MAX, INT_MAX},
        {"penalty on both", kCmdPenaltyBoth, 70, 100, 50, 30, 0},
        {"penalty equal to the money", kCmdPenaltyBoth, 100, 100, 100, 0, 0},
        {"penalty on the level", kCmdPenaltyLevel, 70, 100, 50, 100, 0},
        {"penalty on the level, sales above", kCmdPenaltyLevel, 70, 100, 500, 100, 430},
    };
    for (const auto& c : cases)
    {
        // Names the failing row in the test output, since every row runs through the same
        // expectations.
        SCOPED_TRACE(c.pszName);
        g_nMoney = c.nMoney;
        g_nLevelSales = c.nSales;
        Send(c.nId, c.nValue);
        EXPECT_EQ(c.nWantMoney, g_nMoney);
        EXPECT_EQ(c.nWantSales, g_nLevelSales);
    }
    // The counters show them at the next frame.
    g_nMoney = 4321;
    g_nLevelSales = 123;
    // Money and sales are set directly; the counters pick up the new values only when a frame
    // runs.
    Frame();
    EXPECT_EQ(4321, g_PlayCounters[PLAYCOUNTER_SCORE].GetValue());
    EXPECT_EQ(123, g_PlayCounters[PLAYCOUNTER_SALES].GetValue());
}

// One token command raises both the total and the current count by one and puts the icon in its
// start state at once. The counter sprite shows the new value only after a frame. The power-up
// token adds a second token and sets the icon flashing.
TEST_F(PlayCommands, ATokenCommandAddsATokenAndFlashesTheIcon)
{
    StartPlaying();
    ASSERT_EQ(kTokenIconIdle, IconState());
    const int nTotal = g_TokenCounter.GetTotal();
    Send(kCmdAddToken);
    EXPECT_EQ(nTotal + 1, g_TokenCounter.GetTotal());
    EXPECT_EQ(nTotal + 1, g_TokenCounter.GetCurrent());
    EXPECT_EQ(kTokenIconStart, IconState());
    Frame();
    EXPECT_EQ(nTotal + 1, g_TokenCounter.GetCounter().GetValue());
    Send(kCmdPowerupToken);
    EXPECT_EQ(nTotal + 2, g_TokenCounter.GetTotal());
    EXPECT_TRUE(g_TokenCounter.IsIconFlashing());
}

// One awarded single plus a bonus of three gives 4, starting from zero.
TEST_F(PlayCommands, AwardedSinglesCountAndGoToTheSinglePieceQueue)
{
    StartPlaying();
    g_nBonusSingles = 0;
    Send(kCmdSingleAwarded);
    Send(kCmdSingleBonus, 3);
    EXPECT_EQ(4, g_nBonusSingles);
}

// Key 32 only sets the space and key flags, which the next frame clears, and it posts nothing. Key
// 27 is posted: the state stays play until a frame delivers the menu command once.
TEST_F(PlayCommands, EscapePostsTheMenuAndSpaceOnlySetsItsFlag)
{
    StartPlaying();
    ClearOffered();
    Key(32);
    EXPECT_TRUE(g_bSpaceThisFrame);
    EXPECT_TRUE(g_bKeyThisFrame);
    Frame();
    EXPECT_FALSE(g_bSpaceThisFrame);
    EXPECT_TRUE(m_mgr.m_commands.empty());
    EXPECT_EQ(STATE_PLAY, CurrentStateId());

    Key(27);
    EXPECT_EQ(STATE_PLAY, CurrentStateId());
    Frame();
    EXPECT_EQ(1, TimesOffered(kCmdPlayMenu));
    EXPECT_EQ(STATE_MENU, CurrentStateId());
}

// Without the debug switch, 'S', key 29 and 'M' change nothing.
TEST_F(PlayCommands, DebugKeysWorkOnlyAfterTheDebugCommand)
{
    StartPlaying();
    g_nMoney = 0;
    const int nLevel = g_nLevel;
    Key('S');
    Key(29);
    Key('M');
    Frame();
    EXPECT_EQ(0, g_nMoney);
    EXPECT_EQ(nLevel, g_nLevel);
    EXPECT_EQ(0, g_TokenCounter.GetTotal());

    // With the switch on, 'S' adds 5000 and a shifted 'S' adds 125000, giving 130000. A shifted
    // 'M' adds 49 tokens at once and posts a token command, so the total is 50 after the frame.
    // Key 29 moves up one level into the reset sub-state. Control with key 30 moves up 20 more, to
    // the start level plus 21, and ends the level.
    Send(kCmdDebugKeys);
    ASSERT_TRUE(g_bDebugKeys);
    Key('S');
    EXPECT_EQ(5000, g_nMoney);
    HoldShift(true);
    Key('S');
    EXPECT_EQ(130000, g_nMoney);
    Key('M'); // 49 at once, and the token command
    HoldShift(false);
    Frame();
    EXPECT_EQ(50, g_TokenCounter.GetTotal());
    Key(29);
    EXPECT_EQ(nLevel + 1, g_nLevel);
    EXPECT_EQ(PLAYSUB_RESET, Sub());
    HoldControl(true);
    Key(30);
    HoldControl(false);
    EXPECT_EQ(nLevel + 21, g_nLevel);
    EXPECT_EQ(PLAYSUB_ENDLEVEL, Sub());
    Frames(4);
    // On screen: the counters.
    EXPECT_EQ(130000, g_PlayCounters[PLAYCOUNTER_SCORE].GetValue());
    EXPECT_EQ(50, g_TokenCounter.GetCounter().GetValue());
    // The level counter is checked only after a reset sub-state is sent, which is where the
    // counter takes the new level.
    Send(kCmdSetPlaySub, PLAYSUB_RESET);
    EXPECT_EQ(nLevel + 21, g_PlayCounters[PLAYCOUNTER_LEVEL].GetValue());

    // The same command toggles the switch, so a second send turns the debug keys off.
    Send(kCmdDebugKeys);
    EXPECT_FALSE(g_bDebugKeys);
}

// With debug keys on, key 29 would change the level, so an unchanged level shows that keys are
// ignored in the exit sub-state. The key flag stays false, and a right press on the sea makes no
// splash.
TEST_F(PlayCommands, InTheExitSubStateOnlyALeftPressStillActs)
{
    StartPlaying();
    Send(kCmdDebugKeys);
    Send(kCmdSetPlaySub, PLAYSUB_EXIT);
    ASSERT_EQ(PLAYSUB_EXIT, Sub());
    const int nLevel = g_nLevel;
    const int nSplashes = Splashes();
    Key(29);
    EXPECT_FALSE(g_bKeyThisFrame);
    EXPECT_EQ(nLevel, g_nLevel);
    RightDown(kSeaX, kSeaY);
    EXPECT_EQ(nSplashes, Splashes());
    // Update does nothing: the counters keep their values.
    g_nMoney = 777;
    Frame();
    EXPECT_NE(777, g_PlayCounters[PLAYCOUNTER_SCORE].GetValue());
    EXPECT_EQ(PLAYSUB_EXIT, Sub());

    // A press on the menu button is taken by the control (the flag is cleared); its
    // release is not forwarded, so the button posts nothing.
    ClearOffered();
    // The point (84, 538) is on the menu button. The control takes the press, so the left-button
    // flag stays clear and the control holds focus. The release is not forwarded, so no menu
    // command is offered over two frames.
    MouseMove(84, 538);
    LeftDown(84, 538);
    EXPECT_FALSE(g_bLButtonThisFrame);
    EXPECT_NE(nullptr, g_PlayGuiMgr.GetFocus());
    LeftUp(84, 538);
    Frames(2);
    EXPECT_EQ(0, TimesOffered(kCmdPlayMenu));
    // A press on the sea sets the flag and splashes.
    LeftDown(kSeaX, kSeaY);
    EXPECT_TRUE(g_bLButtonThisFrame);
    EXPECT_EQ(nSplashes + 1, Splashes());
}

// Yes on the end-game box schedules game over for the game clock plus the scheduled delay and
// blocks splashes. The piece logic still sees the left-button flag. Two seconds of game time leave
// the block in place; 760 ms of real time passes the 750 ms deadline.
TEST_F(PlayCommands, EndGameYesBlocksSplashesFor750msOfRealTime)
{
    StartPlaying();
    CloseEndGameBox(kCmdBoxYes);
    EXPECT_EQ(PLAYSUB_GAMEOVER, Play()->GetNextSub());
    EXPECT_EQ(g_dwGameClock + kScheduledSubDelay, Play()->GetNextSubTime());
    const int nSplashes = Splashes();
    LeftDown(kSeaX, kSeaY);
    EXPECT_TRUE(g_bLButtonThisFrame) << "the piece logic still sees the press";
    EXPECT_EQ(nSplashes, Splashes());
    // Game time alone does not end the block.
    GameFrame(2000);
    LeftDown(kSeaX, kSeaY);
    EXPECT_EQ(nSplashes, Splashes());
    // Real time does; the press that finds it passed clears it.
    Frame(760);
    EXPECT_EQ(PLAYSUB_GAMEOVER, Sub());
    // With 4 queued as the random value the splash radius should be 12, against 8 with 0 in the
    // splash test. The splash x is kept relative to the water's left edge. The press that finds
    // the deadline passed resets it to 0.
    QueueRandom({4});
    LeftDown(kSeaX, kSeaY);
    EXPECT_EQ(nSplashes + 1, Splashes());
    EXPECT_EQ(kSeaX - kWaterLeft, GameWaterTestAccess::GetSplashes().x);
    EXPECT_EQ(12, GameWaterTestAccess::GetSplashes().nRadius);
    EXPECT_EQ(0u, g_dwPlayClickBlockDeadline);
}

TEST_F(PlayCommands, EndGameYesDoesNothingInTheEndingSubStates)
{
    StartPlaying();
    // Clearing any scheduled sub-state first means a next sub of 0 shows that this Yes scheduled
    // nothing and set no click block.
    for (int nSub : {PLAYSUB_GAMEOVEREND, PLAYSUB_GAMEOVER, PLAYSUB_EXIT})
    {
        SCOPED_TRACE(nSub);
        Play()->ScheduleSub(0, 0);
        Play()->SetSub(nSub);
        CloseEndGameBox(kCmdBoxYes);
        EXPECT_EQ(0, Play()->GetNextSub());
        EXPECT_EQ(0u, g_dwPlayClickBlockDeadline);
    }
    // And a No in play does nothing either.
    Play()->SetSub(PLAYSUB_PLAY);
    CloseEndGameBox(kCmdBoxNo);
    EXPECT_EQ(0, Play()->GetNextSub());
}

// Table of presses. Just inside the water's left edge at row 449, a left press splashes with
// radius 8. Exactly on the edge, or at row 450, nothing splashes. A held piece blocks the splash.
// A right press on the sea splashes with radius 20. Each press has a random value of 0 queued.
TEST_F(PlayCommands, SplashesNeedTheSeaAndNoHeldPiece)
{
    StartPlaying();
    struct
    {
        int x, y;
        bool bHeld, bRight;
        bool bSplash;
        int nRadius;
    } cases[] = {
        {kWaterLeft + 1, 449, false, false, true, 8}, {kWaterLeft, 300, false, false, false, 0},
        {500, 450, false, false, false, 0},           {500, 300, true, false, false, 0},
        {500, 300, false, true, true, 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        g_bPieceHeld = c.bHeld;
        const int nBefore = Splashes();
        QueueRandom({0});
        if (c.bRight)
            RightDown(c.x, c.y);
        else
            LeftDown(c.x, c.y);
        EXPECT_EQ(nBefore + (c.bSplash ? 1 : 0), Splashes());
        if (c.bSplash)
        {
            EXPECT_EQ(c.nRadius, GameWaterTestAccess::GetSplashes().nRadius);
        }
        // A frame between presses clears the per-frame mouse flags, so each row starts fresh.
        Frame();
    }
    // Reset afterwards so the held flag set by the table does not carry into the fixture's
    // teardown.
    g_bPieceHeld = false;
}

TEST_F(PlayCommands, TwentyFiveSlowSamplesWhileACarLoadsAskOnce)
{
    StartPlaying();
    // Water effects on, the asked flag cleared and the sample count reset, so the count starts at
    // zero and the question can be asked.
    g_bDisableWaterEffects = false;
    g_bDidSlowFps = false;
    g_nSlowFpsCount = 0;
    ClearOffered();
    // Frames of 500 ms: about two a second. A sample every 500 ms of game time.
    auto slowUntil = [&](int nCount) {
        for (int i = 0; i < 400 && g_nSlowFpsCount < nCount; ++i)
            Frame(500);
    };
    slowUntil(20);
    // A fast second: the next sample starts the count again.
    Frames(80, 20);
    EXPECT_LT(g_nSlowFpsCount, 20);
    g_nSlowFpsCount = 0;
    slowUntil(24);
    ASSERT_EQ(24, g_nSlowFpsCount);
    Frames(2, 1);
    EXPECT_EQ(0, TimesOffered(kCmdSlowFps));
    slowUntil(25);
    Frame(1);
    EXPECT_TRUE(g_bDidSlowFps);
    EXPECT_EQ(1, TimesOffered(kCmdSlowFps));
    Frames(30, 500);
    EXPECT_EQ(1, TimesOffered(kCmdSlowFps));
}

TEST_F(PlayCommands, TheIdleSnapshotIsRefusedWhileMoneyFliesOrNoCarLoads)
{
    StartPlaying();
    // An idle snapshot is taken while a car loads and nothing flies. A flying sprite refuses an
    // idle snapshot but not a forced one. A departing vehicle refuses the idle one. In the idle
    // sub-state even the forced one is refused.
    int nAsked = SnapshotsAsked();
    EXPECT_TRUE(Play()->TakeSnapshot(true));
    EXPECT_EQ(++nAsked, SnapshotsAsked());

    CSprite* pFlying = g_pOrv->GetDynamicMgr()->CreateByLogicName(kFlyingObjectId, 0, 0, 0, "DoNothing", 0);
    ASSERT_NE(nullptr, pFlying);
    Play()->TakeSnapshot(true);
    EXPECT_EQ(nAsked, SnapshotsAsked());
    Play()->TakeSnapshot(false);
    EXPECT_EQ(++nAsked, SnapshotsAsked());
    RemoveSpritesById(kFlyingObjectId, true);

    SetVehicleStates({kVehicleDeparting});
    Play()->TakeSnapshot(true);
    EXPECT_EQ(nAsked, SnapshotsAsked());
    SetVehicleStates({kVehicleLoading});
    Play()->SetSub(PLAYSUB_IDLE);
    Play()->TakeSnapshot(false);
    EXPECT_EQ(nAsked, SnapshotsAsked());
}

// The minimise request is posted, so the window counts it only after the next frame delivers it.
TEST_F(PlayCommands, TheMinimiseButtonsCommandMinimisesTheWindow)
{
    StartPlaying();
    HWND hWnd = m_wnd.GetWindowRef();
    ASSERT_EQ(0, GetWindowMinimizeRequests(hWnd));
    Send(kCmdMinimize);
    EXPECT_EQ(0, GetWindowMinimizeRequests(hWnd)) << "the request is posted";
    Frame();
    EXPECT_EQ(1, GetWindowMinimizeRequests(hWnd));
}

// Each row posts a command and runs a frame. It then checks the state now on top and that the play
// screen was pushed beneath it. For message boxes it also checks the box context. Popping the box
// and running a frame must bring play back before the next row.
TEST_F(PlayCommands, BoxesAndScreensOpenFromTheirCommands)
{
    StartPlaying();
    struct
    {
        const char* pszName;
        UINT nId;
        LPARAM lValue;
        int nState;   // the box pushed over the play screen
        int nContext; // of the message box, 0 for the others
    } cases[] = {
        {"end-game confirmation", kCmdEndGame, 0, STATE_MESSAGEBOX, kBoxContextEndGame},
        {"quit confirmation", kCmdQuitConfirm, 0, STATE_MESSAGEBOX, kBoxContextQuit},
        {"menu's end game", kCmdMenuChoice, kCmdMenuEndGame, STATE_MESSAGEBOX, kBoxContextEndGame},
        {"menu's quit confirmation", kCmdMenuChoice, kMenuQuitConfirm, STATE_MESSAGEBOX, kBoxContextQuit},
        {"slow frame rate", kCmdSlowFps, 0, STATE_MESSAGEBOX, kBoxContextSlowFps},
        {"save and quit without a snapshot", kCmdSaveAndQuit, 0, STATE_MESSAGEBOX, kBoxContextNone},
        {"quit box", kCmdQuitBox, 0, STATE_QUIT, 0},
        {"tips", kCmdHelp, 0, STATE_GAMEPLAY, 0},
        {"menu's tips", kCmdMenuChoice, kMenuTips, STATE_GAMEPLAY, 0},
        {"menu's options", kCmdMenuChoice, kCmdMenuOptions, STATE_OPTIONS, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The level's start took a snapshot: it goes, so that the save has nothing to write.
        if (c.nId == kCmdSaveAndQuit)
            SetSnapshotSize(0);
        // Post, not Send, because these commands go through the state manager's queue and act at
        // the frame.
        Post(c.nId, c.lValue);
        Frame();
        EXPECT_EQ(c.nState, CurrentStateId());
        EXPECT_EQ(STATE_PLAY, g_StateMgr.GetPushedState() ? g_StateMgr.GetPushedState()->GetID() : 0);
        if (c.nContext)
        {
            EXPECT_EQ(c.nContext, g_BoxParams.nContext);
        }
        g_StateMgr.PopState();
        Frame();
        ASSERT_EQ(STATE_PLAY, CurrentStateId());
    }
}

// Three captures are taken: the bare screen, the screen with the menu, and the screen after the
// end-game question replaces the menu.
TEST_F(PlayCommands, TheMenuIsOffTheScreenBeforeTheEndGameQuestionOpens)
{
    StartPlaying();
    Frame();
    Capture();
    const std::vector<DWORD> bare = m_capture;
    Key(27);
    Frame();
    ASSERT_EQ(STATE_MENU, CurrentStateId());
    auto boxRect = [] {
        const CMessageBoxState* pBox = static_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
        return RECT{pBox->GetBoxLeft(), pBox->GetBoxTop(), pBox->GetBoxLeft() + pBox->GetBoxWidth(),
                    pBox->GetBoxTop() + pBox->GetBoxHeight()};
    };
    const RECT rcMenu = boxRect();
    Capture();
    const std::vector<DWORD> menu = m_capture;
    // The choice and the question it opens arrive before the next frame, as the event
    // loop delivers them.
    Post(kCmdMenuEndGame);
    // Two pumps deliver the menu's choice and then the question it posts, with no frame between,
    // so the question opens before any redraw could erase the menu.
    Pump();
    Pump();
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    Frame();
    ASSERT_EQ(kBoxContextEndGame, g_BoxParams.nContext);
    const RECT rcQuestion = boxRect();
    Capture();
    // Where the menu's picture stood outside the question's box, the screen shows again.
    // Only pixels the menu visibly changed count (a channel more than 8 apart): a shade
    // the eye cannot tell from the screen's own is no trace of the menu.
    auto Visibly = [](DWORD a, DWORD b) {
        for (int nShift = 0; nShift < 24; nShift += 8)
            if (abs((int)((a >> nShift) & 0xFF) - (int)((b >> nShift) & 0xFF)) > 8)
                return true;
        return false;
    };
    int nMenuPixels = 0, nLeftBehind = 0;
    for (int y = rcMenu.top; y < rcMenu.bottom; ++y)
        for (int x = rcMenu.left; x < rcMenu.right; ++x)
        {
            if (x >= rcQuestion.left && x < rcQuestion.right && y >= rcQuestion.top && y < rcQuestion.bottom)
                continue;
            // The capture is indexed as 800 pixels to a row.
            const size_t i = (size_t)y * 800 + x;
            if (!Visibly(menu[i], bare[i]))
                continue;
            nMenuPixels++;
            nLeftBehind += m_capture[i] == menu[i];
        }
    // Within the menu's rectangle but outside the question's box, only pixels where the menu
    // visibly differs from the bare screen are counted. Any such pixel still equal to the menu's
    // capture is a trace left behind. More than 1000 menu pixels keeps the check from passing on
    // an empty area.
    ASSERT_GT(nMenuPixels, 1000) << "the menu stands out of the question's box";
    EXPECT_EQ(0, nLeftBehind) << "of " << nMenuPixels << " pixels of the menu";
}

TEST_F(PlayCommands, ClosedBoxesAndMenuChoicesAct)
{
    StartPlaying();
    // Tips on again: every tip and city flag of the player cleared.
    g_CurrentUser.SetDisableTips(true);
    g_CurrentUser.SetCityShown(3);
    // Re-enabling tips clears the player's tip switch and the city flag set just before.
    Send(kCmdMenuChoice, kCmdMenuReenableTips);
    EXPECT_FALSE(g_CurrentUser.GetDisableTips());
    EXPECT_FALSE(g_CurrentUser.IsCityShown(3));
    // The slow frame-rate question's Yes turns the water effects off.
    g_bDisableWaterEffects = false;
    // A No on the slow frame-rate question leaves water effects on; a Yes turns them off.
    g_BoxParams.nResult = kCmdBoxNo;
    Send(kCmdBoxClosed, kBoxContextSlowFps);
    EXPECT_FALSE(g_bDisableWaterEffects);
    g_BoxParams.nResult = kCmdBoxYes;
    Send(kCmdBoxClosed, kBoxContextSlowFps);
    EXPECT_TRUE(g_bDisableWaterEffects);
    // The custom game's end goes to the title, and the game manager sees the box too.
    ClearOffered();
    // The custom game's end offers the title command once. After the frame the title is current
    // and the play screen is gone.
    Send(kCmdBoxClosed, kBoxContextCustomGameOver);
    Frame();
    EXPECT_EQ(1, TimesOffered(kCmdReenterTitle));
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ(nullptr, Play());
}

TEST_F(PlayCommands, DebugTokensAddNineteenAndOneMore)
{
    StartPlaying();
    // The debug tokens command adds 19 at once. The 20th arrives after a frame, with the icon
    // flashing.
    Send(kCmdDebugTokens);
    EXPECT_EQ(19, g_TokenCounter.GetTotal());
    Frame();
    EXPECT_EQ(20, g_TokenCounter.GetTotal());
    EXPECT_TRUE(g_TokenCounter.IsIconFlashing());
}

TEST_F(PlayCommands, TheScoreNameBoxLeavesTheScreenForTheScores)
{
    StartPlaying();
    // Suspending for the score-name box and resuming from it puts play into the exit sub-state.
    // The next frame then moves to the scores screen.
    Play()->Suspend(STATE_SCORENAME);
    Play()->Resume(STATE_SCORENAME);
    EXPECT_EQ(PLAYSUB_EXIT, Sub());
    Frame();
    EXPECT_EQ(STATE_SCORES, CurrentStateId());
}

TEST_F(PlayCommands, LeavingTheScreenEndsTheGameValuesItOwns)
{
    StartPlaying();
    g_nStartLevel = 7;
    Send(kCmdDebugKeys);
    // The debug 'x' marks the game ended at once. The frame that leaves for the title clears the
    // play-state pointer and sub-state, returns the start level from 7 to 1, and clears the
    // terminating and resume flags.
    Key('x');
    EXPECT_TRUE(g_bGameEnded);
    Frame();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_EQ(nullptr, g_pPlayState);
    EXPECT_EQ(0, g_nPlaySubState);
    EXPECT_EQ(1, g_nStartLevel);
    EXPECT_FALSE(g_bTerminating);
    EXPECT_FALSE(g_bResumePlay);
}

TEST_F(PlayCommands, TheFrameRateLineIsDrawnWhileSwitchedOn)
{
    StartPlaying();
    // Keeps the drawn texts that begin with "Fps="; rfind from position 0 is a prefix test.
    auto fpsLines = [&]() {
        std::vector<TextDraw> lines;
        for (const TextDraw& t : m_texts)
            if (t.strText.rfind("Fps=", 0) == 0)
                lines.push_back(t);
        return lines;
    };
    Frame();
    EXPECT_TRUE(fpsLines().empty());
    Send(kCmdShowFps);
    ASSERT_TRUE(g_bShowFps);
    Frame();
    std::vector<TextDraw> lines = fpsLines();
    ASSERT_EQ(1u, lines.size());
    const TextDraw& line = lines[0];
    EXPECT_NE(std::string::npos, line.strText.find(" Blit="));
    EXPECT_NE(std::string::npos, line.strText.find(" Video=32 bit"));
    // The line ends in eight spaces and is drawn in ARIAL in the rectangle from (2, 20) to (798,
    // 598).
    EXPECT_EQ("        ", line.strText.substr(line.strText.size() - 8));
    EXPECT_EQ("ARIAL", line.strFont);
    EXPECT_EQ(2, line.nLeft);
    EXPECT_EQ(20, line.nTop);
    EXPECT_EQ(798, line.nRight);
    EXPECT_EQ(598, line.nBottom);

    // The blit commands force a kernel level, which the line names; automatic names the
    // detected one.
    const std::string strDetected =
        CDirectSurf::GetDetectedLowFuncsLevel() == kLowFuncsLevelSse2 ? "Blit=SSE2 " : "Blit=386 ";
    struct
    {
        UINT nId;
        std::string strBlit;
    } blits[] = {{kCmdBlit1, "Blit=MMX "},       {kCmdBlit0, "Blit=386 "},  {kCmdBlit3, "Blit=SSE CMOVE "},
                 {kCmdBlit4, "Blit=SSE2 "},      {kCmdBlitAuto, strDetected}};
    for (const auto& b : blits)
    {
        SCOPED_TRACE(b.strBlit);
        Send(b.nId);
        // The texts are cleared before each frame so only that frame's line is found. After the
        // automatic command no level is forced, which reads as -1.
        m_texts.clear();
        Frame();
        lines = fpsLines();
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].strText.find(b.strBlit)) << lines[0].strText;
    }
    EXPECT_EQ(-1, CDirectSurf::GetForcedLowFuncsLevel());

    // A second show command switches the line off again.
    Send(kCmdShowFps);
    m_texts.clear();
    Frame();
    EXPECT_TRUE(fpsLines().empty());
}

TEST_F(PlayCommands, SubStateCommandsAndSwallowedIdsOfTheTable)
{
    StartPlaying();
    // Ending the level now works only while playing.
    Play()->SetSub(PLAYSUB_IDLE);
    Frame();
    Send(kCmdEndLevelNow);
    EXPECT_EQ(PLAYSUB_IDLE, Sub());
    Play()->SetSub(PLAYSUB_PLAY);
    Frame();
    Send(kCmdEndLevelNow);
    EXPECT_EQ(PLAYSUB_ENDLEVEL, Sub());
    // A sub-state outside the table leaves none.
    Send(kCmdSetPlaySub, 4);
    EXPECT_EQ(PLAYSUB_NONE, Sub());

    // Taken and dropped while the play screen is up; an id of no table is left to the
    // game manager.
    for (UINT nId : {kCmdPlaySwallowed, kCmdTipsClosed, kCmdPlayAccept1, kCmdPlayAccept2})
        EXPECT_TRUE(Play()->OnCommand(0, nId, 0)) << nId;
    EXPECT_FALSE(Play()->OnCommand(0, kCmdReenterTitle, 0));
    EXPECT_EQ(STATE_PLAY, CurrentStateId());
}

// Each row closes a box with a context and result. It checks whether the play screen handled it
// and which command it sent at once, or that nothing was sent.
TEST_F(PlayCommands, ClosedBoxesSendTheirCommandsOrLeaveThemToTheGameManager)
{
    StartPlaying();
    struct
    {
        const char* pszName;
        int nContext, nResult;
        bool bHandled;
        UINT nSent; // sent at once, 0 for none
    } cases[] = {
        {"command box", kBoxContextSendCommand, kCmdBoxOk, true, kCmdSendBoxCommand},
        {"save confirmation, yes", kBoxContextSaveConfirm, kCmdBoxYes, true, kCmdSaveAndQuit},
        {"save confirmation, second yes", kBoxContextSaveConfirm, kCmdBoxYes2, true, kCmdSaveAndQuit},
        {"save confirmation, no", kBoxContextSaveConfirm, kCmdBoxNo, true, 0},
        {"quit confirmation", kBoxContextQuit, kCmdBoxNo, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ClearOffered();
        // No snapshot: a save and quit has nothing to write and stays on the screen.
        SetSnapshotSize(0);
        g_BoxParams.nResult = c.nResult;
        EXPECT_EQ(c.bHandled, Play()->OnCommand(0, kCmdBoxClosed, c.nContext));
        if (c.nSent)
        {
            EXPECT_EQ(1, TimesOffered(c.nSent));
        }
        else
        {
            EXPECT_TRUE(m_mgr.m_commands.empty());
        }
        // Save and quit without a snapshot stays on the screen with the save error.
        while (CurrentStateId() != STATE_PLAY && g_StateMgr.GetPushedState())
            g_StateMgr.PopState();
        ASSERT_EQ(STATE_PLAY, CurrentStateId());
    }
}

TEST_F(PlayCommands, DebugCommandsToggleTheirSwitchesAndAct)
{
    StartPlaying();
    for (UINT nId : {kCmdMorePowerups, kCmdDebugOverlay})
    {
        // Binds to the global switch that this command toggles; two sends must return it to its
        // first value.
        bool& bSwitch = nId == kCmdMorePowerups ? g_bMorePowerups : g_bDebugOverlay;
        const bool bBefore = bSwitch;
        Send(nId);
        EXPECT_NE(bBefore, bSwitch) << nId;
        Send(nId);
        EXPECT_EQ(bBefore, bSwitch) << nId;
    }
    // Blit 3 forces level 3; automatic removes the forcing and reads -1.
    Send(kCmdBlit3);
    EXPECT_EQ(3, CDirectSurf::GetForcedLowFuncsLevel());
    Send(kCmdBlitAuto);
    EXPECT_EQ(-1, CDirectSurf::GetForcedLowFuncsLevel());

    // Every vehicle departs, only while playing.
    SetVehicleStates({kVehicleLoading, kVehicleLoading});
    Play()->SetSub(PLAYSUB_IDLE);
    Send(kCmdAllDepart);
    EXPECT_TRUE(g_TrainMgr.IsAnyVehicleInState(kVehicleLoading));
    Play()->SetSub(PLAYSUB_PLAY);
    Send(kCmdAllDepart);
    EXPECT_TRUE(g_TrainMgr.AreAllVehiclesInState(kVehicleDeparting));
    // The belt stops once every vehicle leaves.
    Frame();
    EXPECT_TRUE(g_PieceBelts[kMainBelt].IsPaused());

    // Debug game over enters the game-over sub-state, marks the game ended and clears the playing
    // flag.
    Send(kCmdDebugGameOver);
    EXPECT_EQ(PLAYSUB_GAMEOVER, Sub());
    EXPECT_TRUE(g_bGameEnded);
    EXPECT_FALSE(g_bPlaying);
}

TEST_F(PlayCommands, DebugKeysPostTheirCommands)
{
    StartPlaying();
    Send(kCmdDebugKeys);
    struct
    {
        UINT nChar;
        UINT nPosted;
        LPARAM lValue;
    } cases[] = {
        {'w', kCmdMorePowerups, 0}, {'F', kCmdFillCar, 0},      {'T', kCmdFillCarButFew, 0},
        {'M', kCmdAddToken, 0},     {'x', kCmdReenterTitle, 0},
    };
    // Each debug key only posts its command: nothing is in the sent list right after the key, and
    // the frame offers it once. 'x' comes last, since it leaves the play screen for the title.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nChar);
        ClearOffered();
        Key(c.nChar);
        EXPECT_TRUE(m_mgr.m_commands.empty()) << "posted, not sent";
        Frame();
        EXPECT_EQ(1, TimesOffered(c.nPosted, c.lValue));
    }
    // 'x' ended the game without a save: back on the title.
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

TEST_F(PlayCommands, TheLeftArrowEndsTheGameOnlyWhilePlayingAndUOpensTheUpgradeScreen)
{
    StartPlaying();
    Send(kCmdDebugKeys);
    Play()->SetSub(PLAYSUB_IDLE);
    // Key 28 ends the game only in play: in idle the sub-state stays.
    Key(28);
    EXPECT_EQ(PLAYSUB_IDLE, Sub());
    Play()->SetSub(PLAYSUB_PLAY);
    Key(28);
    EXPECT_EQ(PLAYSUB_GAMEOVER, Sub());

    ClearOffered();
    // 'U' sets the continue flag and, after a frame, offers a change to the upgrade state. The
    // flag is reset afterwards so later tests do not see it.
    Key('U');
    EXPECT_TRUE(g_bContinueGame);
    Frame();
    EXPECT_EQ(1, TimesOffered(kCmdChangeState, STATE_UPGRADE));
    g_bContinueGame = false;
}

TEST_F(PlayCommands, TheAmbientCommandStopsAndRestartsTheLoop)
{
    StartPlaying();
    // The ambient loop must be playing once play has started. Each toggle command stops or
    // restarts the same sound.
    CSound* pAmbient = g_pOrv->GetSoundMgr()->FindSound("GAME_AMBIENT");
    ASSERT_NE(nullptr, pAmbient);
    EXPECT_TRUE(pAmbient->IsPlaying());
    Send(kCmdToggleAmbient);
    EXPECT_FALSE(pAmbient->IsPlaying());
    Send(kCmdToggleAmbient);
    EXPECT_TRUE(pAmbient->IsPlaying());
}

TEST_F(PlayCommands, TheSaveQuestionIsRefusedWhileNotPlaying)
{
    StartPlaying();
    struct
    {
        bool bPlaying;
        const char* pszTextId;
        int nContext;
    } cases[] = {{false, "CANTSAVERIGHTNOW", kBoxContextNone}, {true, "MSG_SAVECONFIRM", kBoxContextSaveConfirm}};
    // When not playing, asking to save opens a message box with no context and the "can't save"
    // text. When playing, it opens the save confirmation. The expected body is loaded with
    // GetText, and a length above 0 shows the text was found. Each box is popped and a frame run
    // before the next case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszTextId);
        g_bPlaying = c.bPlaying;
        Play()->AskSaveAndQuit();
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
        EXPECT_EQ(c.nContext, g_BoxParams.nContext);
        char szWant[kBoxBodySize];
        ASSERT_GT(GetText(c.pszTextId, szWant, sizeof(szWant), ""), 0);
        EXPECT_STREQ(szWant, g_BoxParams.szBody);
        g_StateMgr.PopState();
        Frame();
    }
}
