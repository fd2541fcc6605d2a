// The play screen: its life, its sub-states and its frame.
#include "game/play/screen/CPlayState.h"

#include <cstdint>
#include <cstdio>

#include "framework/CZorGuiMgr.h"
#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CRuleMode.h"
#include "game/play/rules/CTokens.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/dialogs/EndLevelParts.h"
#include "game/play/screen/FixedImages.h"
#include "game/play/water/GameWater.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/dialogs/GameOverDialog.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/water/TimingOverlay.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/widgets/CCheatCodeMgr.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "lib/ZorStd/ZorTime.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CSprite.h"
#include "platform/WinCursor.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"

namespace
{
// The screen's background, its picture and the mode pictures of the side panel.
const char kPlayBackground[] = "Play";
const char kPlayScreenSet[] = "PLAY_SCREEN";
const int kPlayScreenX = 400, kPlayScreenY = 300;
// The mode picture and its label use frame g_nGameMode + 1.
const char kModeSet[] = "GAME_MODE";
const int kModeX = 81, kModeY = 111;
const char kModeLabelSet[] = "GAME_LABELS_MODE";
const int kModeLabelX = 83, kModeLabelY = 112;
// The ambient loop and its sound group (the group that survives the screen's end).
const char kAmbientSound[] = "GAME_AMBIENT";
// Term stops every sound except this group, so the ambient loop is left to fade out over
// kAmbientFadeOut instead of being cut off.
const DWORD kAmbientGroup = 2;
const DWORD kAmbientFadeOut = 500;
// The level set-up's first values.
const int kLevelBestPayout = 25;
// The city fades its water in over this after a failed level or a city purchase.
const DWORD kCityWaterFade = 3000;

// Each counter's digits stand one against the next (no spacing); the field width has no effect
// on the normal layout, which centres the value on x.
struct CounterLayout
{
    const char* pszDigits;
    int x, y, nFieldWidth;
    DWORD dwFlags;
    int nBackX, nBackY, nBackFrame;
};
// Entry i lays out Counter(i) in Init, and DrawScreen draws the counters in this order. Init then
// gives the level, score, goal and sales counters their first values through their PLAYCOUNTER_
// indices.
const CounterLayout kCounters[] = {
    {"GAME_NUMBERS_SCORE", 83, 204, 10, SNCF_PREFIX | SNCF_THOUSANDS | SNCF_CENTRED, 89, 203, 1},
    {"GAME_NUMBERS_SCORE", 83, 267, 4, SNCF_THOUSANDS | SNCF_CENTRED, 107, 266, 2},
    {"GAME_NUMBERS_GOAL", 83, 333, 7, SNCF_PREFIX | SNCF_THOUSANDS | SNCF_CENTRED, 82, 332, 3},
    {"GAME_NUMBERS_GOAL", 83, 378, 7, SNCF_PREFIX | SNCF_THOUSANDS | SNCF_CENTRED, 87, 378, 4},
};
const int kPlayCounters = sizeof(kCounters) / sizeof(kCounters[0]);

// The play screen's controls: picture buttons, then the window's two sprite buttons.
struct PlayControl
{
    int nId, x, y;
    const char* pszSet;
    UINT nCommand;
};
const PlayControl kButtons[] = {
    {kCtrlQuit, 84, 502, "PLAY_BUTTONS_QUIT", kCmdQuitBox},
    {kCtrlMenu, 84, 538, "PLAY_BUTTONS_MENU", kCmdPlayMenu},
    {kCtrlHelp, 84, 574, "PLAY_BUTTONS_HELP", kCmdHelp},
};
// UpdateWindowButtons enables and shows these only in full screen.
const PlayControl kWindowButtons[] = {
    {kCtrlMinimize, 783, 6, "GAME_BUTTONS_PLAYMINIMIZE", kCmdMinimize},
    {kCtrlClose, 794, 6, "GAME_BUTTONS_PLAYCLOSE", kCmdQuitConfirm},
};

CSpriteNumCounter& Counter(int n)
{
    return g_PlayCounters[n];
}

// Example: with the clock at 0xFFFFFFF0 and a due time that wrapped to 0x10, the signed difference
// is -32, so the time is not yet due. 32 ms later the difference is 0 and the time is due.
bool DueBy(DWORD dwTime)
{
    // A signed difference: the game clock's wrap does not make a due time lie ahead.
    return (int32_t)(g_dwGameClock - dwTime) >= 0;
}
} // namespace

// Null when the engine is down, when it has no sound manager, or when no sound has the ambient
// name.
CSound* CPlayState::FindAmbient()
{
    return IsEngineValid() && g_pOrv->GetSoundMgr() ? g_pOrv->GetSoundMgr()->FindSound(kAmbientSound) : nullptr;
}

// Null outside Init..Term: Init stores the state once the base Init succeeds, and Term and the
// destructor clear it.
CPlayState* GetPlayState()
{
    return (CPlayState*)g_pPlayState;
}

CZorGameState* CreatePlayState()
{
    return new CPlayState;
}

// ResetMembers leaves m_nSubTime and the snapshot countdown alone, so they start at 0 here.
CPlayState::CPlayState() : m_nSubTime(0), m_nSnapshotCountdown(0)
{
    ResetMembers();
}

CPlayState::~CPlayState()
{
    // The global is cleared only while it still names this object, so destroying any other
    // instance leaves the registered one in place.
    if (g_pPlayState == this)
        g_pPlayState = nullptr;
}

void CPlayState::ResetMembers()
{
    m_nSub = m_nNextSub = 0;
    m_nNextSubTime = 0;
    m_nNextCmd = 0;
    m_nNextCmdTime = 0;
    m_nHintTime = 0;
    m_nHintId = m_nHintX = m_nHintY = 0;
}

void CPlayState::Reset()
{
    CBaseState::Reset();
    ResetMembers();
}

void CPlayState::Post(UINT nId, LPARAM lParam)
{
    // PostMessage queues the command and returns, so the change it asks for runs later from the
    // window's message loop, never inside the caller.
    PostMessage(GameWindowHandle(), WM_COMMAND, nId, lParam);
}

// ---- New game, Init, Term ----

void ResetNewGame()
{
    // Sets up a fresh game: the level from the start level (at least 1), no money, full retries,
    // and a new GUID (empty when one cannot be made) with its start time. It also counts one more
    // play for the current user. SetSub_Reset later fills the belt only while the level is 1 and
    // the retries still equal kNewGameRetries.
    if (g_nStartLevel < 1)
        g_nStartLevel = 1;
    g_bGameCheated = false;
    g_bDebugKeys = false;
    g_GameStartTime = GetFileTimeNow();
    if (!MakeGuidString(g_szGameGuid, true))
        g_szGameGuid[0] = 0;
    g_dwGameClock = 0;
    g_nPlayTime = 0;
    g_bGameEnded = false;
    g_bGameActive = true;
    g_bKeyThisFrame = g_bLButtonThisFrame = g_bRButtonThisFrame = false;
    g_nLevel = g_nStartLevel;
    g_nMoney = 0;
    g_nRetries = kNewGameRetries;
    g_nLevelSales = 0;
    g_nBadPlacements = g_nBonusSingles = g_nBestPayout = g_nRotations = g_nSinglesPlaced = g_nPiecesPlacedLevel = 0;
    g_bMorePowerups = false;
    g_bRetryLevel = false;
    g_bContinueGame = false;
    g_bSpaceThisFrame = false;
    g_bCityContinues = true;
    // The per-game cursor hints start again with every game.
    g_bCursorHint3Shown = g_bCursorHint4Shown = false;
    g_UserList.EnsureCurrentUser();
    g_CurrentUser.NumPlays++;
}

bool CPlayState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    LogPrintf("CPlayState::Init() - Enter\n");
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    g_pPlayState = this;
    const bool bResuming = g_bResumePlay;
    // Resuming clears the continue flag, so the game is first reset as new and the loaded data is
    // then read over it.
    if (bResuming)
        g_bContinueGame = false;
    if (!g_bContinueGame)
        ResetNewGame();

    g_bGameEnded = false;
    g_bGameActive = true;
    g_bKeyThisFrame = g_bLButtonThisFrame = g_bRButtonThisFrame = false;
    m_nSnapshotCountdown = 0;
    g_bSpaceThisFrame = false;
    g_nSlowFpsCount = 0;
    g_CheatCodeMgr.Init(GameWindowHandle());

    // A continued game keeps its tokens: Reset would zero them, while Init only rebinds the
    // counter and the icon.
    if (!g_bContinueGame)
    {
        g_LevelState.Set(1, g_nGameMode);
        g_TokenCounter.Reset();
        g_NextPiece.Init();
        g_PlayerProgress.NewGame();
    }
    else
        g_TokenCounter.Init();

    g_PieceBelts[kMainBelt].Init(false);
    for (int i = 0; i < kPlayCounters; ++i)
    {
        const CounterLayout& c = kCounters[i];
        Counter(i).Init(c.pszDigits, c.x, c.y, c.nFieldWidth, c.dwFlags);
        Counter(i).SetBackground(c.nBackX, c.nBackY, "GAME_NUMBERS_ERASE", c.nBackFrame);
    }
    Counter(PLAYCOUNTER_LEVEL).SetValue(g_nLevel, false);
    Counter(PLAYCOUNTER_SCORE).SetValue(g_nMoney, false);
    Counter(PLAYCOUNTER_GOAL).SetValue(g_LevelState.GetGoal(), false);
    Counter(PLAYCOUNTER_SALES).SetValue(0, false);

    ShowScreenBackground(kPlayBackground);
    ShowFixedImage(kModeX, kModeY, kModeSet, g_nGameMode + 1, true);
    CreateControls();
    g_LevelState.Set(g_nLevel, g_nGameMode);

    // The city table and the game water are rebuilt only for a new or resumed game; a continued
    // game keeps them. The wait cursor covers this set-up.
    if (!g_bContinueGame)
    {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        g_CityMgr.InitTable();
        ReleaseGameWater();
        InitGameWater();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }

    if (bResuming)
    {
        // On failure play never starts: the sub-state is left at none and Init still returns true,
        // so the state stays up while the title and the error box follow.
        if (!ReadLoadedGame())
        {
            // ReadLoadedGame has asked for the title and the load-error box.
            SetSub(PLAYSUB_NONE);
            g_bResumePlay = false;
            LogPrintf("Load game data failure...\n");
            return true;
        }
        // A game snapshotted at the end dialog (SetSub_EndDialog takes that snapshot) comes back
        // there, and SetSub builds the level sign again.
        if (m_nSub == PLAYSUB_ENDDIALOG)
        {
            g_bResumedAtLevelEnd = true;
            SetSub(PLAYSUB_ENDDIALOG);
        }
    }
    g_bContinueGame = false;
    // Only a new or continued game starts its level from the reset sub-state; a resumed game goes
    // on in the sub-state that reading it left.
    if (!bResuming)
    {
        SetSub(PLAYSUB_RESET);
        g_nGamesStartedThisRun++;
    }

    // One full draw, one logic pass and a draw of the fixed and dynamic objects, so the screen is
    // complete before the first Update.
    DrawScreen();
    g_PlayGuiMgr.Draw(true);
    if (IsEngineValid())
    {
        g_pOrv->DoLogics(1);
        g_pOrv->DrawFixed();
        g_pOrv->DrawDynamics();
    }
    UpdateGameWater();

    if (CSound* pAmbient = FindAmbient())
    {
        pAmbient->SetGroupMask(kAmbientGroup);
        pAmbient->PlayThrottled(g_nEffectsVolume, 0, 0, TRUE);
    }
    LogPrintf("CPlayState::Init() - Exit\n");
    return true;
}

void CPlayState::Term()
{
    LogPrintf("CPlayState::Term() - Enter\n");
    g_bTerminating = true;
    // A game still in progress is saved on the way out. A fresh snapshot is taken only in play,
    // with nothing flying and a vehicle loading, but the game manager's snapshot is written either
    // way. The wait cursor shows only for a continued game.
    if (!g_bGameEnded && g_pPlayState)
    {
        if (g_bContinueGame)
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
        TakeSnapshot(true);
        LogPrintf("CPlayState::Term() - Auto-saving the game data...\n");
        if (g_pGameMgr)
            g_pGameMgr->WriteSnapshot();
    }
    if (IsEngineValid())
    {
        StopAllTrainArrivingSounds();
        if (g_pOrv->GetSoundMgr())
            g_pOrv->GetSoundMgr()->StopAllExceptGroup(kAmbientGroup);
        CSound* pAmbient = FindAmbient();
        if (pAmbient && pAmbient->IsPlaying())
            pAmbient->FadeVolume(0, kAmbientFadeOut, TRUE);
        g_pOrv->GetFixedMgr()->DeleteAll();
        g_pOrv->GetDynamicMgr()->Clear();
    }
    CBaseState::Term();
    // Cheating is carried into the game's flag before the cheat manager is cleared below.
    if (g_CheatCodeMgr.IsCheated())
        g_bGameCheated = true;
    // The current user's profile, including the play counted at the new game, is copied back into
    // the stored list entry of the same name.
    if (CUserProfile* pStored = g_UserList.FindByName(g_CurrentUser.GetName()))
        pStored->CopyFrom(g_CurrentUser);
    g_CheatCodeMgr.Clear();
    g_PlayGuiMgr.RemoveAll();
    g_PieceBelts[kMainBelt].Init(false);
    g_PieceBelts[kSinglePieceQueue].Init(false);
    g_TrainMgr.Clear();
    g_bResumePlay = false;
    ResetMembers();
    ClearFixedImages();
    if (g_pPlayState == this)
        g_pPlayState = nullptr;
    g_nPlaySubState = 0;
    // The next play screen starts at level 1 unless the start level is set again before it.
    g_nStartLevel = 1;
    g_bTerminating = false;
    LogPrintf("CPlayState::Term() - Exit\n");
}

// ---- Sub-states ----

bool CPlayState::SetSub(int nSub)
{
    // m_nSub is set before the handler runs, so the handler and what it calls see the new
    // sub-state. A handler may move on by itself, as PLAYSUB_CITYDONE does, and a failure then
    // does not overwrite the newer sub-state. An unknown value fails and leaves PLAYSUB_NONE, and
    // m_nSubTime restarts at 0 on every change.
    m_nSub = nSub;
    m_nSubTime = 0;
    bool bOk = true;
    switch (nSub)
    {
    case PLAYSUB_RESET:
        bOk = SetSub_Reset();
        break;
    case PLAYSUB_PLAY:
        bOk = SetSub_Play();
        break;
    case PLAYSUB_CITYDONE:
        // Straight on: SetSub(12) leaves the sub-state at 12.
        return SetSub(PLAYSUB_RESUME);
    case PLAYSUB_IDLE:
    case PLAYSUB_EXIT:
        break;
    case PLAYSUB_ENDDIALOG:
        bOk = SetSub_EndDialog();
        break;
    case PLAYSUB_GAMEOVEREND:
        bOk = SetSub_GameOverEnd();
        break;
    case PLAYSUB_ENDLEVEL:
        bOk = SetSub_EndLevel();
        break;
    case PLAYSUB_NEXTLEVEL:
        bOk = SetSub_NextLevel();
        break;
    case PLAYSUB_GAMEOVER:
        bOk = SetSub_GameOver();
        break;
    case PLAYSUB_RESUME:
        // Play begins kResumeDelay after the resume, posted through RunScheduled.
        ScheduleSub(PLAYSUB_PLAY, kResumeDelay);
        break;
    default:
        bOk = false;
        break;
    }
    if (!bOk && m_nSub == nSub)
        m_nSub = PLAYSUB_NONE;
    return bOk;
}

void CPlayState::ScheduleSub(int nSub, DWORD dwDelayMs)
{
    // Only one change waits at a time, so a new call replaces any earlier one. The due time may
    // wrap, which DueBy allows for.
    m_nNextSub = nSub;
    m_nNextSubTime = g_dwGameClock + dwDelayMs;
}

bool CPlayState::SetSub_Reset()
{
    // Sets up the level in g_nLevel for the game mode: its rules and penalties, the level counts,
    // the city, the belt and the station. Then it shows the city sign or schedules the resume. The
    // token total and the money at this point are recorded as the level's start values.
    LogPrintf("CPlayState::SetSub_Reset() - ENTER (Level = %i\n", g_nLevel);
    g_LevelState.Set(g_nLevel, g_nGameMode);
    StopAllTrainArrivingSounds();
    g_nLevelSales = 0;
    g_nBestPayout = kLevelBestPayout;
    g_bPlaying = false;
    g_bContinueGame = false;
    g_bPieceHeld = false;
    g_nPiecesPlacedLevel = 0;
    g_nWaterPenalty = g_LevelState.GetWaterPenaltyStart();
    g_nUnfilledPenalty = g_LevelState.GetUnfilledPenaltyStart();
    g_PieceBelts[kMainBelt].Resume();
    g_PieceBelts[kMainBelt].ClearSpawnCountdown();
    g_PlayerProgress.ClearLevelEfficiency();
    g_nTokensAtLevelStart = g_TokenCounter.GetTotal();
    g_bHint11Shown = false;
    g_nBeltBackedUpTime = 0;
    g_nLastTipTime = g_dwGameClock;
    g_bCursorHint2Shown = false;

    RemoveSpritesById(kFlyingObjectId, false);
    // The thumbs-up sprite is made only when none exists, so it carries over from earlier levels.
    if (IsEngineValid() && !SpriteExistsById(kThumbsUpId))
        g_pOrv->GetDynamicMgr()->CreateByLogicName(kThumbsUpId, 0, 0, 0, kThumbsUpLogic, 0);
    SetUpCity();
    // From level 2 on, the next-piece picker also offers the piece type of city 2.
    if (g_nLevel == 2)
        if (CCity* pCity2 = g_CityMgr.GetCity(2))
            g_NextPiece.EnableType(pCity2->GetPieceType());

    RemoveSpritesById(kBeltPieceId, true);
    g_bRetryLevel = false;
    g_nMoneyAtLevelStart = g_nMoney;
    Counter(PLAYCOUNTER_LEVEL).SetValue(g_nLevel, false);
    Counter(PLAYCOUNTER_GOAL).SetValue(g_LevelState.GetGoal(), false);
    Counter(PLAYCOUNTER_SALES).SetValue(0, false);
    if (g_pGameMgr)
    {
        g_pGameMgr->SetLastLevel(g_nLevel, g_nGameMode);
        g_pGameMgr->RaiseMaxLevel(g_nLevel, g_nGameMode);
    }
    g_RuleMode.Set(g_nGameMode);
    g_PowerupMgr.Init();
    g_TrainMgr.SetupStation(g_LevelState.GetTrackLayout(), (int)g_PlayerProgress.GetBargeLevel());
    CPieceBelt& belt = g_PieceBelts[kMainBelt];
    belt.ResetQueueCount();
    belt.SetSpeedParams(kBeltSpeedParamA, kBeltSpeedParamB, kBeltSpeedParamC);
    g_nBeltGap = kLevelBeltGap;
    // The belt starts full only while level 1 is played with the retries untouched.
    if (g_nLevel == 1 && g_nRetries == kNewGameRetries)
        belt.Fill();
    ShowCitySignOrGoOn();
    return true;
}

void CPlayState::SetUpCity()
{
    // There are three cases. A city that does not continue fades its water in and is marked as
    // continuing again. Level 1 applies its water at once. Any later level moves to the next
    // unlocked city.
    if (!g_bCityContinues)
    {
        g_CityMgr.ApplyCurrentWater(kCityWaterFade);
        g_bCityContinues = true;
    }
    else if (g_nLevel == 1)
        g_CityMgr.ApplyCurrentWater(0);
    else
        g_CityMgr.NextUnlocked();
}

void CPlayState::ShowCitySignOrGoOn()
{
    CCity* pCity = g_CityMgr.GetCurrent();
    // The sign is shown once per city in this run, and never for a city the current user has
    // already seen; when it is created, nothing is scheduled here. Otherwise CITYDONE is
    // scheduled, which leads through RESUME to play.
    if (pCity && !pCity->IsSignShown() && !g_CurrentUser.IsCityShown(pCity->GetNumber()))
    {
        pCity->SetSignShown(true);
        // Without the sign's logic nothing would ever close it: the level goes on instead.
        if (IsEngineValid() &&
            g_pOrv->GetDynamicMgr()->CreateByLogicName(kCitySignId, 0, 0, kCitySignDepth, kCitySignLogic, 0))
            return;
    }
    ScheduleSub(PLAYSUB_CITYDONE, kCityDoneDelay);
}

bool CPlayState::SetSub_Play()
{
    // m_nSub is already PLAYSUB_PLAY here, so TakeSnapshot passes its first test; passing false
    // for bRequireIdle saves the level's start whatever the trains are doing.
    g_bPlaying = true;
    g_TrainMgr.Start();
    TakeSnapshot(false);
    return true;
}

void CPlayState::CreateDialogSign(int nId, int nDepth, const char* pszLogic)
{
    if (!IsEngineValid())
        return;
    // Flagged at once, so that a sign deleted before its first call still frees its motion.
    if (CSprite* pSign = g_pOrv->GetDynamicMgr()->CreateByLogicName(nId, 0, 0, nDepth, pszLogic, 0))
        pSign->AddFlags(kObjectNotifyDelete);
}

bool CPlayState::SetSub_EndDialog()
{
    // SnapshotGame is called directly because TakeSnapshot accepts only the play sub-state; this
    // lets a saved game resume at this dialog (see Init).
    g_bPlaying = false;
    if (g_pGameMgr)
        g_pGameMgr->SnapshotGame();
    CreateDialogSign(kLevelSignId, kLevelSignDepth, kLevelSignLogic);
    return true;
}

// The finished game as the score-name box and the leaderboards take it: the money is the
// score, with the level reached, every token earned, the average efficiency in thousandths
// of a per cent, the game's GUID and its start.
void CPlayState::RecordFinishedGame()
{
    g_FinishedGame.nScore = g_nMoney;
    g_FinishedGame.nLevel = g_nLevel;
    g_FinishedGame.nTokens = g_TokenCounter.GetTotal();
    // Within 0..100 per cent, so that the conversion to thousandths always fits.
    const float fEfficiency = g_PlayerProgress.GetAverageEfficiency();
    // Example: an average of 87.5 becomes 87500 and 130 becomes 100000. Zero, a negative value or
    // NaN, for which the test is false, gives 0.
    g_FinishedGame.nEfficiency = fEfficiency > 0 ? (int)((fEfficiency < 100.0f ? fEfficiency : 100.0f) * 1000.0f) : 0;
    // snprintf cuts the GUID to fit the field and always ends it with a null.
    snprintf(g_FinishedGame.szGameGuid, sizeof(g_FinishedGame.szGameGuid), "%s", g_szGameGuid);
    g_FinishedGame.nGameStart = g_GameStartTime;
}

bool CPlayState::SetSub_GameOverEnd()
{
    g_bPlaying = false;
    g_bGameEnded = true;
    RecordFinishedGame();
    // The save is deleted so that a finished game cannot be resumed. Custom puzzle games get a
    // message box instead of the score-name screen.
    if (g_pGameMgr)
    {
        g_pGameMgr->DeleteSaveGame();
        g_pGameMgr->SetLastLevel(g_nLevel, g_nGameMode);
    }
    if (g_bCustomPuzzleGame)
        ShowOkBoxById("ZIS_MSG_GAMEOVER_CUSTOM_PUZZLES", true, kBoxContextCustomGameOver);
    else
        Post(kCmdScoreName);
    return true;
}

bool CPlayState::SetSub_EndLevel()
{
    StopAllTrainArrivingSounds();
    g_bPlaying = false;
    g_PowerupMgr.RemoveAll();
    RemoveSpritesById(kPowerupPieceId, true);
    for (int nId : kTrainSpriteIds)
        RemoveSpritesById(nId, true);
    // Pieces riding the belt stay, and the belt's pieces are then exploded from kExplodeStartDelay
    // on, kExplodeInterval apart and up to kExplodeMax. The end dialog follows after
    // kEndDialogDelay.
    RemoveSpritesByIdExceptState(kBeltPieceId, kBeltPieceRiding, true);
    RemoveSpritesById(kHintPopupId, true);
    RemoveSpritesById(kHintPopup2Id, true);
    g_PieceBelts[kMainBelt].ExplodePieces(g_dwGameClock + kExplodeStartDelay, kExplodeInterval, kExplodeMax);
    ScheduleSub(PLAYSUB_ENDDIALOG, kEndDialogDelay);
    return true;
}

bool CPlayState::SetSub_NextLevel()
{
    // A retry replays the same level; otherwise the level rises by one, held at kMaxPlayLevel.
    if (!g_bRetryLevel)
        g_nLevel = g_nLevel < kMaxPlayLevel ? g_nLevel + 1 : kMaxPlayLevel;
    // With the continue flag set, the game leaves for the upgrade state; otherwise the next level
    // resets after kNextLevelDelay.
    if (g_bContinueGame)
        Post(kCmdChangeState, STATE_UPGRADE);
    else
        ScheduleSub(PLAYSUB_RESET, kNextLevelDelay);
    return true;
}

bool CPlayState::SetSub_GameOver()
{
    g_bPlaying = false;
    g_bGameEnded = true;
    EndLevelDialogOnButton(0);
    // A city sign still waiting for its resume button would lead back into play.
    CloseCitySign();
    // The save is deleted at once, so a game over can never be resumed.
    if (g_pGameMgr)
        g_pGameMgr->DeleteSaveGame();
    CreateDialogSign(kGameOverSignId, kGameOverSignDepth, kGameOverSignLogic);
    return true;
}

// ---- The frame ----

bool CPlayState::Update()
{
    // Once the score is in nothing more runs here; Resume sets PLAYSUB_EXIT.
    if (m_nSub == PLAYSUB_EXIT)
        return true;
    // Copies the sub-state for code outside this class; its value at the top of the frame decides
    // whether the trains update below.
    g_nPlaySubState = m_nSub;
    UpdateCounters();
    UpdateHints();
    CheckHintDue();
    if (g_bDebugKeys && (GetAsyncKeyState(VK_SHIFT) & 0x8000))
    {
        char szExtra[64];
        snprintf(szExtra, sizeof(szExtra), ", Diff=%s, MorePowerups=%s", g_nGameMode == kModeExpert ? "EXPERT" : "CASUAL",
                 g_bMorePowerups ? "ON" : "OFF");
        DrawFps(szExtra);
    }
    // Both times stop at their largest value instead of wrapping: a saved game holds them as
    // they stand, and the loader takes the play time up to INT32_MAX.
    if (m_nSub == PLAYSUB_PLAY)
        g_nPlayTime = AddSaturated(g_nPlayTime, (int)g_dwGameFrameDelta);
    m_nSubTime = AddSaturated(m_nSubTime, g_dwGameFrameDelta);

    g_PieceBelts[kMainBelt].Update();
    g_NextPiece.Update();
    g_TokenCounter.Update();
    g_PowerupMgr.Update();
    UpdateGameWater();
    if (g_nPlaySubState == PLAYSUB_PLAY)
        g_TrainMgr.Update();
    // The level ends when every vehicle has gone, but not while a sub-state change is pending.
    // ENDLEVEL then leaves the play sub-state, so this fires only once.
    if (m_nSub == PLAYSUB_PLAY && g_TrainMgr.AreAllVehiclesInState(kVehicleGone) && m_nNextSub == 0)
        SetSub(PLAYSUB_ENDLEVEL);
    // The belt stops feeding once every vehicle is leaving.
    if (m_nSub == PLAYSUB_PLAY && g_TrainMgr.AreAllVehiclesLeaving())
        g_PieceBelts[kMainBelt].Pause();

    g_PlayGuiMgr.Update();
    g_PlayGuiMgr.Draw(false);
    RunEngineFrame();
    // A periodic snapshot, kept only when play is idle enough for TakeSnapshot(true).
    if (CountdownElapsed(m_nSnapshotCountdown, kSnapshotPeriod))
        TakeSnapshot(true);
    // Due changes are posted, not run, so they take effect after this frame.
    RunScheduled();
    // The per-frame input flags are cleared only after every update above has read them.
    g_bKeyThisFrame = g_bLButtonThisFrame = g_bRButtonThisFrame = g_bSpaceThisFrame = false;
    if (g_bShowFps)
        DrawFrameRateLine();
    if (g_bDebugOverlay)
        DrawTimingOverlay();
    CheckSlowFrameRate();
    return true;
}

void CPlayState::UpdateCounters()
{
    Counter(PLAYCOUNTER_SCORE).SetValue(g_nMoney, false);
    Counter(PLAYCOUNTER_SALES).SetValue(g_nLevelSales, false);
}

void CPlayState::RunScheduled()
{
    // Each pending item is cleared once it is posted, so it is sent only once.
    if (m_nNextSub != 0 && DueBy(m_nNextSubTime))
    {
        Post(kCmdSetPlaySub, m_nNextSub);
        m_nNextSub = 0;
        m_nNextSubTime = 0;
    }
    if (m_nNextCmd != 0 && DueBy(m_nNextCmdTime))
    {
        Post(m_nNextCmd, 0);
        m_nNextCmd = 0;
        m_nNextCmdTime = 0;
    }
}

void CPlayState::CheckSlowFrameRate()
{
    // Checked only while a vehicle is loading, water effects are still on, and the slow-rate
    // command has not yet been sent.
    if (g_bDisableWaterEffects || g_bDidSlowFps || !g_TrainMgr.IsAnyVehicleInState(kVehicleLoading))
        return;
    if (!CountdownElapsed(g_nSlowFpsCountdown, kSlowFpsSamplePeriod))
        return;
    int nFps = g_pGameMgr ? g_pGameMgr->GetFps() : 0;
    // Counts slow samples in a row, and one sample at kSlowFps or above resets the count. A
    // missing game manager reads as 0 fps, which counts as slow. The command is posted once, after
    // kSlowFpsSamples + 1 slow samples in a row.
    g_nSlowFpsCount = nFps < kSlowFps ? g_nSlowFpsCount + 1 : 0;
    if (g_nSlowFpsCount > kSlowFpsSamples)
    {
        g_bDidSlowFps = true;
        Post(kCmdSlowFps);
    }
}

bool CPlayState::TakeSnapshot(bool bRequireIdle)
{
    // Snapshots happen only in play; with bRequireIdle, also only when nothing is flying and some
    // vehicle is loading. The result is true only when the game manager exists and took the
    // snapshot.
    if (m_nSub != PLAYSUB_PLAY)
        return false;
    if (bRequireIdle && (SpriteExistsById(kFlyingObjectId) || !g_TrainMgr.IsAnyVehicleInState(kVehicleLoading)))
        return false;
    return g_pGameMgr && g_pGameMgr->SnapshotGame();
}

bool CPlayState::IsPlaying() const
{
    return g_bPlaying;
}

// ---- Boxes over the screen ----

bool CPlayState::Suspend(int nPushedId)
{
    StopAllTrainArrivingSounds();
    // Opening the score-name box records any cheat before the score is entered.
    if (nPushedId == STATE_SCORENAME && g_CheatCodeMgr.IsCheated())
        g_bGameCheated = true;
    return true;
}

bool CPlayState::Resume(int nPoppedId)
{
    // When any other box closes, the screen gets a full repaint, with true passed to Redraw as
    // bNoPresent.
    if (nPoppedId != STATE_SCORENAME)
    {
        Redraw(true);
        return true;
    }
    // The score is in: nothing on this screen runs any more; the scores screen follows.
    m_nSub = PLAYSUB_EXIT;
    Post(kCmdScores);
    return true;
}

// ---- Drawing ----

void CPlayState::DrawScreen()
{
    ShowFixedImage(kPlayScreenX, kPlayScreenY, kPlayScreenSet, 1, true);
    // A full draw shows the water without moving the next regular step.
    SaveGameWaterStepTime();
    UpdateGameWater();
    RestoreGameWaterStepTime();
    for (int i = 0; i < kPlayCounters; ++i)
        Counter(i).Draw();
    g_CityMgr.DrawInterface();
    // This also clears the token counter's change mark, so its Update does not draw it again.
    g_TokenCounter.Refresh();
    ShowFixedImage(kModeLabelX, kModeLabelY, kModeLabelSet, g_nGameMode + 1, true);
}

bool CPlayState::Redraw(bool bNoPresent)
{
    ShowScreenBackground(kPlayBackground);
    // The mode picture stands in the background page too.
    ShowFixedImage(kModeX, kModeY, kModeSet, g_nGameMode + 1, true);
    DrawScreen();
    g_PlayGuiMgr.Draw(true);
    if (IsEngineValid())
    {
        g_pOrv->DrawFixed();
        g_pOrv->DrawDynamics();
    }
    PresentBackPage(bNoPresent);
    return true;
}

bool CPlayState::RecreateImageSets()
{
    // When the base fails, nothing here is redrawn; of the two paths, only this one updates the
    // window buttons.
    if (!CBaseState::RecreateImageSets())
        return false;
    g_TrainMgr.RedrawOverlays();
    EndLevelDialogRedrawBody();
    GameOverDialogRedrawBody();
    UpdateWindowButtons();
    return true;
}

bool CPlayState::RestoreImageSets()
{
    if (!CBaseState::RestoreImageSets())
        return false;
    g_TrainMgr.RefreshOverlays();
    EndLevelDialogRedrawBody();
    GameOverDialogRedrawBody();
    return true;
}

void CPlayState::CreateControls()
{
    // The old controls are removed first so that a second Init does not add them twice; with the
    // engine down, the manager is left empty.
    g_PlayGuiMgr.RemoveAll();
    g_PlayGuiMgr.Init(GameWindowHandle(), 0);
    if (!IsEngineValid())
        return;
    for (const PlayControl& c : kButtons)
    {
        CZorGuiOrv32ButtonCtrl* pButton = new CZorGuiOrv32ButtonCtrl;
        // A button that fails to be created or added is deleted here; one the manager took is not.
        if (!pButton->CreateByName(c.nId, c.x, c.y, (int)c.nCommand, g_pOrv, c.pszSet, 0, kPlayButtonFlags) ||
            !g_PlayGuiMgr.AddCtrl(pButton, true))
            delete pButton;
    }
    for (const PlayControl& c : kWindowButtons)
    {
        CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
        if (!pButton->CreateByName(c.nId, c.x, c.y, kWindowButtonDepth, (int)c.nCommand, g_pOrv, c.pszSet,
                                   kPlayButtonFlags) ||
            !g_PlayGuiMgr.AddCtrl(pButton, true))
            delete pButton;
    }
    // The window buttons are shown or hidden for the current screen mode right away.
    UpdateWindowButtons();
}

void CPlayState::UpdateWindowButtons()
{
    // In a window, both window buttons are disabled and their sprites hidden; in full screen they
    // are enabled and shown. A button that is not found is skipped.
    const bool bFullScreen = IsEngineValid() && g_pOrv->IsFullScreen();
    for (const PlayControl& c : kWindowButtons)
    {
        CZorGuiOrv32SpriteButtonCtrl* pButton = (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl(c.nId);
        if (!pButton)
            continue;
        if (bFullScreen)
            pButton->Enable();
        else
            pButton->Disable();
        if (CSprite* pSprite = pButton->GetSprite())
            bFullScreen ? pSprite->RemoveDrawFlags(kDrawHidden) : pSprite->AddDrawFlags(kDrawHidden);
    }
}
