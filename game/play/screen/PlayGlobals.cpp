// The play screen's game values and the gameplay's global objects. The objects are defined
// here in the game's order, so they are built in it and destroyed in the reverse.
#include "game/play/screen/PlayGlobals.h"

#include "game/shell/core/CStartValues.h"

#include <climits>

#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/dialogs/CUpgradeState.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CRuleMode.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/trains/CTrainMgr.h"

// Starts at 1, the first level of the play range.
int g_nLevel = 1;
int g_nMoney = 0;
int g_nLevelSales = 0;
// A new game starts with kNewGameRetries, which is 3.
int g_nRetries = kNewGameRetries;
int g_nStartLevel = 1;
int g_nPlayTime = 0;
int g_nMoneyAtLevelStart = 0;
int g_nTokensAtLevelStart = 0;
int g_nBadPlacements = 0;
int g_nSinglesPlaced = 0;
int g_nPiecesPlacedLevel = 0;
int g_nBonusSingles = 0;
int g_nRotations = 0;
int g_nBestPayout = 0;
int g_nWaterPenalty = 0;
int g_nUnfilledPenalty = 0;
int g_nBeltGap = 0;
int g_nBeltBackedUpTime = 0;
bool g_bPieceHeld = false;
int g_nPieceHeldTime = 0;
bool g_bPieceFits = false;
int g_nLastPieceX = 0;
int g_nLastPieceY = 0;
// 0 until a game sets it; 100-ns counts since 1601 need more than 32 bits, hence int64_t.
int64_t g_GameStartTime = 0;
// Has no initialiser. As an object of static storage it starts zero-filled, and it is
// kGameGuidSize bytes long.
char g_szGameGuid[kGameGuidSize];
bool g_bPlaying = false;
bool g_bGameEnded = false;
bool g_bContinueGame = false;
bool g_bRetryLevel = false;
bool g_bCityContinues = false;
bool g_bResumedAtLevelEnd = false;
bool g_bMorePowerups = false;
bool g_bDebugKeys = false;
bool g_bShowFps = false;
bool g_bDebugOverlay = false;
bool g_bTerminating = false;
bool g_bKeyThisFrame = false;
bool g_bLButtonThisFrame = false;
bool g_bRButtonThisFrame = false;
bool g_bSpaceThisFrame = false;
bool g_bCursorHint1Shown = false;
bool g_bCursorHint2Shown = false;
bool g_bCursorHint3Shown = false;
bool g_bCursorHint4Shown = false;
bool g_bHint11Shown = false;
int g_nSlowFpsCount = 0;
// Unsigned, unlike its companion count; 0 until the check schedules a sample.
DWORD g_nSlowFpsCountdown = 0;
// Starts at 1, unlike the other counters here.
int g_nDebugHint = 1;

namespace
{
// Every plain value above, put back by CStartValues::RestoreAll; a new one joins the list.
const StartValue s_aPlayValues[] = {
    MakeStartValue(g_nLevel),
    MakeStartValue(g_nMoney),
    MakeStartValue(g_nLevelSales),
    MakeStartValue(g_nRetries),
    MakeStartValue(g_nStartLevel),
    MakeStartValue(g_nPlayTime),
    MakeStartValue(g_nMoneyAtLevelStart),
    MakeStartValue(g_nTokensAtLevelStart),
    MakeStartValue(g_nBadPlacements),
    MakeStartValue(g_nSinglesPlaced),
    MakeStartValue(g_nPiecesPlacedLevel),
    MakeStartValue(g_nBonusSingles),
    MakeStartValue(g_nRotations),
    MakeStartValue(g_nBestPayout),
    MakeStartValue(g_nWaterPenalty),
    MakeStartValue(g_nUnfilledPenalty),
    MakeStartValue(g_nBeltGap),
    MakeStartValue(g_nBeltBackedUpTime),
    MakeStartValue(g_bPieceHeld),
    MakeStartValue(g_nPieceHeldTime),
    MakeStartValue(g_bPieceFits),
    MakeStartValue(g_nLastPieceX),
    MakeStartValue(g_nLastPieceY),
    MakeStartValue(g_GameStartTime),
    MakeStartValue(g_szGameGuid),
    MakeStartValue(g_bPlaying),
    MakeStartValue(g_bGameEnded),
    MakeStartValue(g_bContinueGame),
    MakeStartValue(g_bRetryLevel),
    MakeStartValue(g_bCityContinues),
    MakeStartValue(g_bResumedAtLevelEnd),
    MakeStartValue(g_bMorePowerups),
    MakeStartValue(g_bDebugKeys),
    MakeStartValue(g_bShowFps),
    MakeStartValue(g_bDebugOverlay),
    MakeStartValue(g_bTerminating),
    MakeStartValue(g_bKeyThisFrame),
    MakeStartValue(g_bLButtonThisFrame),
    MakeStartValue(g_bRButtonThisFrame),
    MakeStartValue(g_bSpaceThisFrame),
    MakeStartValue(g_bCursorHint1Shown),
    MakeStartValue(g_bCursorHint2Shown),
    MakeStartValue(g_bCursorHint3Shown),
    MakeStartValue(g_bCursorHint4Shown),
    MakeStartValue(g_bHint11Shown),
    MakeStartValue(g_nSlowFpsCount),
    MakeStartValue(g_nSlowFpsCountdown),
    MakeStartValue(g_nDebugHint),
};
// The array above and this object are in the same anonymous namespace of this file. The array is
// initialised first, so the object never sees an unbuilt list.
const CStartValues s_playStart(s_aPlayValues);
} // namespace


// The objects, in the game's order.
CZorGuiMgr g_PlayGuiMgr;
CCityMgr g_CityMgr;
// Built from index 0 upward, after g_CityMgr; destroyed from the last index down, before
// g_CityMgr.
CPieceBelt g_PieceBelts[kPieceBelts];
CRuleMode g_RuleMode;
CPlayerProgress g_PlayerProgress;
CLevel g_LevelState;
CPowerupMgr g_PowerupMgr;
CNextPiece g_NextPiece;
CTrainMgr g_TrainMgr;
CTokens g_TokenCounter;
// A second manager of the same class as g_PlayGuiMgr. It is built last and so destroyed first.
CZorGuiMgr g_UpgradeGuiMgr;

// Saturating int addition. Widening to 64 bits makes the true sum exact, and it is then clamped.
int AddSaturated(int a, int b)
{
    int64_t n = (int64_t)a + b;
    // Example: INT32_MAX + 1 = 2147483648 gives INT32_MAX, and INT32_MIN + (-1) gives INT32_MIN. A
    // sum in range is returned unchanged.
    return n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : (int)n);
}

DWORD AddSaturated(DWORD a, DWORD b)
{
    // UINT32_MAX - b cannot wrap, so comparing a with it shows overflow before it happens.
    // Example: a = 4294967290, b = 10 gives UINT32_MAX.
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

// The early return covers every case where a - b would be zero or negative. Example: 5 - 7 gives
// 0.
int SubtractFloored(int a, int b)
{
    if (a <= b)
        return 0;
    // With a negative b the difference can pass INT32_MAX. Example: INT32_MAX - (-1) = 2147483648
    // is clamped to INT32_MAX.
    int64_t n = (int64_t)a - b;
    return n > INT32_MAX ? INT32_MAX : (int)n;
}
