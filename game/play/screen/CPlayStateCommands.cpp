// The play screen's commands, keys and mouse.
#include <cstdio>

#include "framework/CZorGameStateMgr.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/water/GameWater.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/dialogs/GameOverDialog.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/water/TimingOverlay.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CGameplayState.h"
#include "game/shell/boxes/CMenuState.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/COptionsState.h"
#include "game/shell/boxes/CQuitState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/widgets/CCheatCodeMgr.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"
#include "platform/WinWindow.h"

namespace
{
// Box texts, headers and sizes.
const char kEndGameHeader[] = "GAME_MESSAGEBOXHEADERS_ENDCONFIRMATION";
const char kEndGameText[] = "MSG_ENDCONFIRMATION";
const char kQuitHeader[] = "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION";
const char kQuitText[] = "MSG_QUITCONFIRMATION_PLAY";
const int kConfirmBodySize = 15;
// What the commands add and award.
const int kPowerupTimeMs = 10000;
const int kDebugTokens = 19;
const int kDebugManyTokens = 49;
const int kDebugSingles = 5;
const int kDebugMoney = 5000;
const int kDebugMoneyShift = 125000;
const int kDebugLevelShift = 10;
const int kDebugLevelControl = 20;
const int kDebugTimeCut = 10000;
const int kDebugTimeCutShift = 900000;
const int kWaterPressPercent = 25;
const int kTokenFlashFirst = 500;
const int kTokenFlashExtension = 50;
const char kWaterDumpFile[] = "water.dat";
// The splash radii of a left and a right click.
const int kLeftSplashMin = 8, kLeftSplashMax = 16;
const int kRightSplashMin = 20, kRightSplashMax = 32;
// The character codes of the keys.
const UINT kKeyEscape = 27, kKeySpace = 32, kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30;
// The frame-rate line: font, size, colour (0xRRGGBB) and its margins in the window.
const char kFpsLineFont[] = "ARIAL";
const int kFpsLineSize = 14;
const DWORD kFpsLineColour = 0xFFFFFF;

// Reads the key's state at the moment of the call rather than from the message. The high bit
// 0x8000 of GetAsyncKeyState means the key is down now, so Shift and Control count as held only
// while they are pressed.
bool IsHeld(int nVirtKey)
{
    return (GetAsyncKeyState(nVirtKey) & 0x8000) != 0;
}

// Unlike Post, SendMessage handles the command before this returns, so the box or save it starts
// happens within the current handler.
void Send(UINT nId, LPARAM lParam = 0)
{
    SendMessage(GameWindowHandle(), WM_COMMAND, nId, lParam);
}

// Takes the vehicle nearest the mouse and returns its loading car. Null when there is no vehicle
// or it has no loading car. The 'C' and 'I' debug keys rely on this null to do nothing.
CTrainCarGrid* CarNearMouse()
{
    CVehicle* pVehicle = g_TrainMgr.GetNearestVehicle(g_nMouseX, g_nMouseY);
    return pVehicle ? pVehicle->GetLoadingCar() : nullptr;
}

// Used by both the menu choice and the 'R' key: clears the user's record of seen tips and switches
// tips back on.
void ReenableTips()
{
    g_CurrentUser.ResetTips();
    g_CurrentUser.SetDisableTips(false);
}
} // namespace

void CPlayState::RunTwoUpdates()
{
    Update();
    Update();
}

// ---- Commands ----

bool CPlayState::OnCommand(UINT, UINT nId, LPARAM lParam)
{
    // Game commands are tried first and debug commands only when those decline. False from both
    // tells the caller the command was not the play screen's.
    return OnGameCommand(nId, lParam) || OnDebugCommand(nId);
}

// Always adds exactly one token and flashes its icon; bPowerup only picks which sound plays.
void CPlayState::AddToken(bool bPowerup)
{
    g_TokenCounter.Add(1);
    g_TokenCounter.FlashIcon(kTokenFlashFirst, kTokenFlashExtension);
    if (bPowerup)
        PlaySoundPowerupAddToken();
    else
        PlaySoundTokenAdd();
}

// The singles go onto the single-piece belt and are also added to the g_nBonusSingles tally. bOne
// picks the cue for a single award or the cue for a bonus batch.
void CPlayState::AwardSingles(int nCount, bool bOne)
{
    g_PieceBelts[kSinglePieceQueue].AddPieces(nCount);
    g_nBonusSingles = AddSaturated(g_nBonusSingles, nCount);
    if (bOne)
        PlaySoundSinglePieceAwarded();
    else
        PlaySoundSingleBonus();
}

bool CPlayState::OnGameCommand(UINT nId, LPARAM lParam)
{
    // lParam carries a different value per command: an amount of money, a count of singles, a
    // vehicle index, a sub-state number or a menu value.
    const int nValue = (int)lParam;
    switch (nId)
    {
    // The three money commands each raise both the total money and the level's sales by the same
    // amount. They differ only in the cue and whether it plays first.
    case kCmdAddMoney:
        g_nMoney = AddSaturated(g_nMoney, nValue);
        g_nLevelSales = AddSaturated(g_nLevelSales, nValue);
        return true;
    case kCmdPowerupCash:
        g_nMoney = AddSaturated(g_nMoney, nValue);
        g_nLevelSales = AddSaturated(g_nLevelSales, nValue);
        PlaySoundPowerupAddCash();
        return true;
    case kCmdPerfectionBonus:
        PlaySoundPerfectionLand();
        g_nMoney = AddSaturated(g_nMoney, nValue);
        g_nLevelSales = AddSaturated(g_nLevelSales, nValue);
        return true;
    // Penalties take the amount from both totals here, but from the level's sales only in the case
    // below, leaving the money as it is.
    case kCmdPenaltyBoth:
        g_nMoney = SubtractFloored(g_nMoney, nValue);
        g_nLevelSales = SubtractFloored(g_nLevelSales, nValue);
        return true;
    case kCmdPenaltyLevel:
        g_nLevelSales = SubtractFloored(g_nLevelSales, nValue);
        return true;
    case kCmdSingleAwarded:
        AwardSingles(1, true);
        return true;
    case kCmdSingleBonus:
        AwardSingles(nValue, false);
        return true;
    case kCmdPowerupTime:
        // No vehicle with that index, or no loading car on it, makes the command a silent no-op
        // with no cue.
        if (CVehicle* pVehicle = g_TrainMgr.GetVehicle(nValue))
            if (CTrainCarGrid* pCar = pVehicle->GetLoadingCar())
            {
                // The time counts only while the car's timer runs; the cue plays either way.
                pCar->AddTime(kPowerupTimeMs);
                PlaySoundPowerupAddTime();
            }
        return true;
    case kCmdAddToken:
        AddToken(false);
        return true;
    case kCmdPowerupToken:
        AddToken(true);
        return true;
    case kCmdSetPlaySub:
    case kCmdSetPlaySub2:
        // The step to the next level asked for again while the screen still stands in the
        // first one, until the next level's set-up or the move to the upgrade screen (the
        // same request posted twice), would step the level twice: it is dropped.
        if (nValue == PLAYSUB_NEXTLEVEL && m_nSub == PLAYSUB_NEXTLEVEL)
            return true;
        // Per SetSub, a value outside 1..12 or 4 leaves the screen with no sub-state (0).
        SetSub(nValue);
        return true;
    case kCmdPlayIdle:
        SetSub(PLAYSUB_IDLE);
        return true;
    case kCmdSchedulePlaySub:
        // Schedules only when nothing is pending, so a first request keeps its time. A direct
        // ScheduleSub call would instead replace it.
        if (m_nNextSub == 0)
            ScheduleSub(nValue, kScheduledSubDelay);
        return true;
    case kCmdEndLevelNow:
        // Tests the global play sub-state rather than m_nSub; outside play the request is ignored.
        if (g_nPlaySubState == PLAYSUB_PLAY)
            SetSub(PLAYSUB_ENDLEVEL);
        return true;
    case kCmdPlayMenu:
        RunTwoUpdates();
        CMenuState::Show(true);
        return true;
    case kCmdQuitBox:
        CQuitState::Show(true);
        return true;
    case kCmdEndGame:
        ShowEndGameBox();
        return true;
    case kCmdQuitConfirm:
        ShowQuitConfirmBox();
        return true;
    case kCmdMinimize:
        // Posted rather than sent, so the window minimizes after this command has returned.
        PostMessage(GameWindowHandle(), WM_SYSCOMMAND, kSysCmdMinimize, 0);
        return true;
    case kCmdHelp:
        // Help is ignored in the exit sub-state. Otherwise the tip page goes back to 1 before the
        // gameplay box shows.
        if (m_nSub != PLAYSUB_EXIT)
        {
            RunTwoUpdates();
            g_nCurrentTipPage = 1;
            CGameplayState::Show(true);
        }
        return true;
    case kCmdSaveAndQuit:
        SaveAndQuit();
        return true;
    case kCmdMenuChoice:
        return OnMenuChoice(nValue);
    case kCmdBoxClosed:
        // lParam carries only the box's context here; the box's result is read from g_BoxParams.
        return OnBoxClosed(nValue, g_BoxParams.nResult);
    case kCmdCitySignResume:
    case kCmdCitySignOther:
        CitySignOnButton(nId);
        return true;
    case kCmdLevelEndButton1:
    case kCmdLevelEndButton2:
    case kCmdLevelEndButton3:
    case kCmdLevelEndButton4:
    case kCmdLevelEndButton5:
        EndLevelDialogOnButton(nId);
        return true;
    case kCmdGameOverButton:
        GameOverDialogOnButton(nId);
        return true;
    case kCmdHintDue:
        ShowScheduledHint();
        return true;
    case kCmdDisableWater:
        g_bDisableWaterEffects = true;
        return true;
    case kCmdSlowFps:
        ShowYesNoBoxByIds("ZIS_MSG_SLOW_FPS_TITLE", "ZIS_MSG_SLOW_FPS_BODY", true, kBoxContextSlowFps);
        return true;
    case kCmdToggleAmbient:
        if (CSound* pAmbient = FindAmbient())
        {
            if (pAmbient->IsPlaying())
                pAmbient->StopAll();
            else
                pAmbient->PlayThrottled(g_nEffectsVolume, 0, 0, TRUE);
        }
        return true;
    // These are claimed with no effect, so they never fall through to the debug commands or count
    // as unhandled.
    case kCmdPlaySwallowed:
    case kCmdTipsClosed:
    case kCmdPlayAccept1:
    case kCmdPlayAccept2:
        return true;
    default:
        return false;
    }
}

// Cheat commands. Most play the cheat cue every time, but the fps and overlay toggles play it only
// when switching on.
bool CPlayState::OnDebugCommand(UINT nId)
{
    switch (nId)
    {
    case kCmdDebugKeys:
        g_bDebugKeys = !g_bDebugKeys;
        PlaySoundCheat();
        return true;
    case kCmdMorePowerups:
        g_bMorePowerups = !g_bMorePowerups;
        PlaySoundCheat();
        return true;
    case kCmdDebugSound:
        PlaySoundCheat();
        return true;
    case kCmdDebugTokens:
        PlaySoundCheat();
        g_TokenCounter.Add(kDebugTokens);
        // Adds 19 at once and then posts one more through AddToken. That makes 20 tokens, with the
        // flash and sound arriving in a later frame.
        Post(kCmdAddToken);
        return true;
    case kCmdShowFps:
        g_bShowFps = !g_bShowFps;
        if (g_bShowFps)
            PlaySoundCheat();
        return true;
    case kCmdDebugOverlay:
        g_bDebugOverlay = !g_bDebugOverlay;
        if (g_bDebugOverlay)
            PlaySoundCheat();
        return true;
    case kCmdBlitAuto:
    case kCmdBlit0:
    case kCmdBlit1:
    case kCmdBlit3:
    case kCmdBlit4:
    {
        static const int kLevels[] = {-1, 0, 1, 3, 4};
        // Indexes by the offset from kCmdBlitAuto, so the five blit ids must be consecutive in the
        // order auto, 0, 1, 3, 4. For example, kCmdBlit3 gives offset 3 and level 3, and auto
        // gives -1.
        CDirectSurf::SelectLowFuncs(kLevels[nId - kCmdBlitAuto]);
        PlaySoundCheat();
        return true;
    }
    case kCmdFillCar:
    case kCmdFillCarButFew:
    {
        PlaySoundCheat();
        CVehicle* pVehicle = g_TrainMgr.GetNearestVehicle(g_nMouseX, g_nMouseY);
        // The cheat cue has already played even when no vehicle is found.
        if (pVehicle && nId == kCmdFillCar)
            pVehicle->FillLoadingCar();
        else if (pVehicle)
            pVehicle->FillLoadingCarButOne();
        return true;
    }
    case kCmdDebugSingles:
        PlaySoundCheat();
        g_PieceBelts[kSinglePieceQueue].AddPieces(kDebugSingles);
        return true;
    case kCmdAllDepart:
        // All vehicles are sent off only while playing; otherwise nothing, not even the cue.
        if (m_nSub == PLAYSUB_PLAY)
        {
            PlaySoundCheat();
            g_TrainMgr.SetAllStates(kVehicleDeparting);
        }
        return true;
    case kCmdDebugGameOver:
        PlaySoundCheat();
        SetSub(PLAYSUB_GAMEOVER);
        return true;
    default:
        return false;
    }
}

// The value is matched against both command ids (cast to int) and menu constants. Unknown values
// are still reported as handled.
bool CPlayState::OnMenuChoice(int nValue)
{
    switch (nValue)
    {
    case (int)kCmdMenuEndGame:
        ShowEndGameBox();
        break;
    case kMenuQuitConfirm:
        ShowQuitConfirmBox();
        break;
    case kMenuTips:
        Send(kCmdHelp);
        break;
    case (int)kCmdMenuOptions:
        COptionsState::Show(true);
        break;
    case (int)kCmdMenuQuitGame:
        CQuitState::Show(true);
        break;
    case (int)kCmdMenuReenableTips:
        ReenableTips();
        break;
    default:
        break;
    }
    return true;
}

bool CPlayState::OnBoxClosed(int nContext, int nResult)
{
    switch (nContext)
    {
    // Yes is ignored once the game is over or exiting, so no second game over can be scheduled.
    // The click block (750 ms, real time) outlasts the 500 ms delay, so play clicks stay blocked
    // until the game over has come.
    case kBoxContextEndGame:
        if (nResult == (int)kCmdBoxYes && m_nSub != PLAYSUB_GAMEOVEREND && m_nSub != PLAYSUB_GAMEOVER &&
            m_nSub != PLAYSUB_EXIT)
        {
            ScheduleSub(PLAYSUB_GAMEOVER, kScheduledSubDelay);
            BlockPlayClicksFor(kEndGameClickBlock);
        }
        return true;
    case kBoxContextSendCommand:
        Send(kCmdSendBoxCommand);
        return true;
    case kBoxContextSaveConfirm:
        // Either yes code saves. Sending, not posting, runs the save at once.
        if (nResult == (int)kCmdBoxYes || nResult == kCmdBoxYes2)
            Send(kCmdSaveAndQuit);
        return true;
    case kBoxContextCustomGameOver:
        // The title follows, and the game manager sees the closed box too.
        Post(kCmdReenterTitle);
        return false;
    case kBoxContextSlowFps:
        // The same effect as kCmdDisableWater: accepting the slow-frame-rate question turns water
        // effects off for good.
        if (nResult == (int)kCmdBoxYes)
            g_bDisableWaterEffects = true;
        return true;
    default:
        return false;
    }
}

// The two confirmation boxes share everything but context, header and text. Their results come
// back through OnBoxClosed, where only the end-game context has a case of its own.
void CPlayState::ShowEndGameBox()
{
    CMessageBoxState::ShowById(kBoxContextEndGame, kEndGameHeader, kEndGameText, kCmdBoxYes, kCmdBoxNo, 0, 0, true,
                               kConfirmBodySize, true);
}

void CPlayState::ShowQuitConfirmBox()
{
    CMessageBoxState::ShowById(kBoxContextQuit, kQuitHeader, kQuitText, kCmdBoxYes, kCmdBoxNo, 0, 0, true,
                               kConfirmBodySize, true);
}

void CPlayState::SaveAndQuit()
{
    RunTwoUpdates();
    // A missing game manager counts as a failed write. On failure the play screen stays up and
    // only the error box shows; on success the state goes to the title.
    if (g_pGameMgr && g_pGameMgr->WriteSnapshot())
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    else
        ShowOkBoxById("ERROR_SAVEGAME", false, kBoxContextNone);
}

void CPlayState::AskSaveAndQuit()
{
    // Checks g_bPlaying, not the sub-state.
    if (!g_bPlaying)
    {
        ShowOkBoxById("CANTSAVERIGHTNOW", true, kBoxContextNone);
        return;
    }
    // The wording depends on whether a save already exists, but both answers come back under the
    // same context and are handled alike.
    bool bExists = g_pGameMgr && g_pGameMgr->SaveGameExists();
    ShowYesNoBoxById(bExists ? "MSG_SAVECONFIRM2" : "MSG_SAVECONFIRM", true, kBoxContextSaveConfirm);
}

// ---- Keys ----

bool CPlayState::OnKeyDown(UINT nChar, UINT)
{
    // In the exit sub-state keys are swallowed entirely, before even the cheat-code manager sees
    // them.
    if (m_nSub == PLAYSUB_EXIT)
        return true;
    g_bKeyThisFrame = true;
    g_CheatCodeMgr.OnKey(nChar);
    if (nChar == kKeyEscape)
        Post(kCmdPlayMenu);
    // Space returns early, so it never reaches the debug keys.
    if (nChar == kKeySpace)
    {
        g_bSpaceThisFrame = true;
        return true;
    }
    // Debug keys work only after kCmdDebugKeys has toggled them on.
    if (g_bDebugKeys)
        OnDebugKey(nChar);
    return true;
}

void CPlayState::OnDebugKey(UINT nChar)
{
    const bool bShift = IsHeld(VK_SHIFT), bControl = IsHeld(VK_CONTROL);
    switch (nChar)
    {
    case kKeyUp:
    case kKeyRight:
    {
        // Shift wins over Control. Without either, Right steps 1 and Up steps 0. For example,
        // level 5 with Shift+Right gives 15 and then a reset into that level. Up with no modifier
        // keeps the level and ends it.
        int nStep = bShift ? kDebugLevelShift : (bControl ? kDebugLevelControl : (nChar == kKeyRight ? 1 : 0));
        // Caps the level at kMaxDebugLevel instead of passing it.
        g_nLevel = g_nLevel + nStep < kMaxDebugLevel ? g_nLevel + nStep : kMaxDebugLevel;
        SetSub(nChar == kKeyUp ? PLAYSUB_ENDLEVEL : PLAYSUB_RESET);
        break;
    }
    case kKeyLeft:
        if (m_nSub == PLAYSUB_PLAY)
            SetSub(PLAYSUB_GAMEOVER);
        break;
    // Marking the game ended first means Term skips the auto-save when the title is entered.
    case 'x':
        g_bGameEnded = true;
        Post(kCmdReenterTitle);
        break;
    case 'w':
        Post(kCmdMorePowerups);
        break;
    case 'S':
    {
        int nAmount = bShift ? kDebugMoneyShift : kDebugMoney;
        g_nMoney = AddSaturated(g_nMoney, nAmount);
        g_nLevelSales = AddSaturated(g_nLevelSales, nAmount);
        break;
    }
    // Tries the tip's standard place first and falls back to (400, 300) for a tip without one. The
    // counter then moves on, so each press tries the next tip.
    case 'P':
        if (!ScheduleStandardHint(g_nDebugHint, 0))
            ScheduleHint(g_nDebugHint, 400, 300, 0);
        g_nDebugHint++;
        break;
    case 'F':
        Post(kCmdFillCar);
        break;
    case 'T':
        Post(kCmdFillCarButFew);
        break;
    case 'I':
        ShowCarInfo();
        break;
    case 'A':
        g_CityMgr.NextUnlocked();
        break;
    case 'M':
        // Shift adds 49 directly; the posted token makes 50. Without Shift it is just the one.
        if (bShift)
            g_TokenCounter.Add(kDebugManyTokens);
        Post(kCmdAddToken);
        break;
    case 'B':
        g_PlayerProgress.UpgradeBarge();
        break;
    case 'U':
        // The continue flag is set before the upgrade state is asked for.
        g_bContinueGame = true;
        Post(kCmdChangeState, STATE_UPGRADE);
        break;
    case 'C':
        // Only a running timer is cut. Shift cuts a further 900000 ms, for 910000 ms in all.
        if (CTrainCarGrid* pCar = CarNearMouse())
            if (pCar->IsTimerRunning())
            {
                pCar->SubtractTime(kDebugTimeCut);
                if (bShift)
                    pCar->SubtractTime(kDebugTimeCutShift);
            }
        break;
    case 'R':
        ReenableTips();
        break;
    case 'W':
        SaveGameWaterState(kWaterDumpFile);
        break;
    case 'Z':
        GameOverDialogRedrawBody();
        break;
    case 'J':
        PressCarsIntoGameWater(kWaterPressPercent);
        break;
    default:
        break;
    }
}

void CPlayState::ShowCarInfo()
{
    CTrainCarGrid* pCar = CarNearMouse();
    if (!pCar)
        return;
    char szText[256];
    int nEmpty = pCar->CountEmptyCells(), nSingles = pCar->CountSingleHoles();
    // The last figure is empties minus singles; for example, 12 empty cells with 4 single holes
    // gives 8.
    snprintf(szText, sizeof(szText), "Percent Full: %i%%\nNum Empties: %i\nNum Singles: %i\nNum Non-Single-Empties: %i",
             pCar->GetPercentFull(), nEmpty, nSingles, nEmpty - nSingles);
    ShowOkBox(szText, false, kBoxContextNone);
}

// ---- Mouse ----

bool CPlayState::OnMouseMove(WORD wFlags, int x, int y)
{
    // Mouse moves and left releases are ignored in the exit sub-state. The left press handler
    // below has no such check.
    if (m_nSub != PLAYSUB_EXIT)
        g_PlayGuiMgr.OnMouseMove(wFlags, x, y);
    return true;
}

bool CPlayState::OnLButtonUp(WORD wFlags, int x, int y)
{
    if (m_nSub != PLAYSUB_EXIT)
        g_PlayGuiMgr.OnLButtonUp(wFlags, x, y);
    return true;
}

bool CPlayState::OnLButtonDown(WORD wFlags, int x, int y)
{
    // Set before the GUI sees the press and cleared only when the GUI consumes it. A blocked press
    // therefore still reaches the piece logic.
    g_bLButtonThisFrame = true;
    if (g_PlayGuiMgr.OnLButtonDown(wFlags, x, y))
    {
        g_bLButtonThisFrame = false;
        return true;
    }
    if (g_dwPlayClickBlockDeadline != 0)
    {
        // The block keeps the press from splashing; the piece logic still sees it.
        if (IsPlayClickBlocked())
            return true;
        // A nonzero deadline means a block was set; once it has passed, it is cleared so later
        // clicks skip the check.
        g_dwPlayClickBlockDeadline = 0;
    }
    // Splashes only when no piece is held, the click is at least one pixel right of the water's
    // left edge, and it is not below the splash bottom. x is made relative to the water; a left
    // click gets a radius from 8 to 16.
    if (!g_bPieceHeld && x - kWaterLeft >= 1 && y <= kWaterSplashBottom)
        SplashGameWater(x - kWaterLeft, y, RandInRange(kLeftSplashMin, kLeftSplashMax));
    return true;
}

bool CPlayState::OnRButtonDown(WORD wFlags, int x, int y)
{
    g_bRButtonThisFrame = true;
    // Unlike the left press, the exit sub-state is checked here and no click block applies. A
    // right splash is larger, 20 to 32.
    if (m_nSub == PLAYSUB_EXIT || g_PlayGuiMgr.OnRButtonDown(wFlags, x, y))
        return true;
    if (!g_bPieceHeld && x - kWaterLeft >= 1 && y <= kWaterSplashBottom)
        SplashGameWater(x - kWaterLeft, y, RandInRange(kRightSplashMin, kRightSplashMax));
    return true;
}

// ---- The frame-rate line ----

void CPlayState::DrawFrameRateLine()
{
    char szLine[128];
    // Fps reads 0 without a game manager. The trailing spaces pad the line when the text gets
    // shorter.
    snprintf(szLine, sizeof(szLine), "Fps=%i Blit=%s Video=%s        ", g_pGameMgr ? g_pGameMgr->GetFps() : 0,
             BlitLevelName(CurrentBlitLevel()), VideoModeName());
    RECT rc;
    // When the client rectangle cannot be read, the game's own size is used.
    if (!GetClientRect(GameWindowHandle(), &rc))
        rc = RECT{0, 0, kGameWidth, kGameHeight};
    // The right and bottom bounds are the client area less 2 pixels.
    DrawTextOnBackPage(szLine, kFpsLineFont, kFpsLineSize, kFpsLineColour, 0, 2, 20, rc.right - 2, rc.bottom - 2, true,
                       false);
}
