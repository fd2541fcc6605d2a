// The game-wide values of a running game: level, money, sales, retries, the frame's input
// flags, the counters the gameplay parts share, and the debug switches. Owned by the play
// screen (CPlayState), which resets them at a new game and level by level; read and written
// across the gameplay parts. Values the shell also reads keep the shell's names and live
// there (CPlayStateBase.h: g_nGameMode, g_bGameActive, g_nPlaySubState, g_nLastTipTime,
// g_bCustomPuzzleGame, g_bResumePlay, g_nGamesStartedThisRun (the play screens started
// with a level set-up since the program started); ShellOptions.h: g_bDidSlowFps, g_bDisableWaterEffects;
// ShellHighScores.h: g_bGameCheated). Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The levels of a game, and the cap of the debug keys.
const int kMaxPlayLevel = 999;
const int kMaxDebugLevel = 9999;
// Retries at a new game.
const int kNewGameRetries = 3;
// The gap between belt pieces every level set-up gives.
const int kLevelBeltGap = 20;
// The game's GUID text: 11 hexadecimal groups joined by '-' and a terminator.
const int kGameGuidSize = 64;

extern int g_nLevel;              // 1..999 in play (the debug keys reach 9999)
extern int g_nMoney;              // the score; never below 0, saturates at INT32_MAX
extern int g_nLevelSales;         // money earned this level; never below 0, saturates
extern int g_nRetries;            // retries left
extern int g_nStartLevel;         // the level a new game starts at; at least 1
extern int g_nPlayTime;           // ms spent in the playing sub-state this game; saturates
extern int g_nMoneyAtLevelStart;  // g_nMoney when the level was set up
extern int g_nTokensAtLevelStart; // token total when the level was set up
extern int g_nBadPlacements;      // placements this game that walled in new single holes; saturates
extern int g_nSinglesPlaced;      // SINGLE pieces placed this game
extern int g_nPiecesPlacedLevel;  // pieces other than SINGLE placed this level
extern int g_nBonusSingles;       // single pieces awarded onto the single-piece queue
extern int g_nRotations;          // pieces turned this game
extern int g_nBestPayout;         // largest placement payout this level (25 at set-up)
extern int g_nWaterPenalty;       // charged for the next piece dropped into the water
extern int g_nUnfilledPenalty;    // charged for the next cell filled when a car leaves
extern int g_nBeltGap;            // pixels between pieces on the belt (20 at set-up)
extern int g_nBeltBackedUpTime;   // ms the newest belt piece has waited beyond x 799; saturates
extern bool g_bPieceHeld;         // a piece is held by the mouse
extern int g_nPieceHeldTime;      // ms the current piece has been held
extern bool g_bPieceFits;         // the held piece fits somewhere in a loading car
extern int g_nLastPieceX;         // screen centre of the piece a grid car placed last (not saved)
extern int g_nLastPieceY;
extern int64_t g_GameStartTime;   // start of the game, 100-ns units since 1601
extern char g_szGameGuid[kGameGuidSize];
extern bool g_bPlaying;           // the level runs in its playing sub-state (saving possible)
extern bool g_bGameEnded;         // the game ended or was abandoned: no auto-save
extern bool g_bContinueGame;      // the next play screen continues the running game
extern bool g_bRetryLevel;        // the next next-level step keeps the level number
extern bool g_bCityContinues;     // the next level set-up moves on to the next owned city
extern bool g_bResumedAtLevelEnd; // the loaded game stood at its end-of-level dialog
extern bool g_bMorePowerups;      // power-ups appear with a higher chance
extern bool g_bDebugKeys;         // the debug keys work
extern bool g_bShowFps;           // the frame-rate line is drawn
extern bool g_bDebugOverlay;      // the timing overlay is drawn
extern bool g_bTerminating;       // the play screen's Term runs
// Input of the current frame, set by the play screen's handlers, cleared at the end of
// every play update.
extern bool g_bKeyThisFrame;
extern bool g_bLButtonThisFrame;
extern bool g_bRButtonThisFrame;
extern bool g_bSpaceThisFrame;
// Hint bookkeeping: cursor hints 1 and 2 and tip 11 per level, 3 and 4 per game.
extern bool g_bCursorHint1Shown;
extern bool g_bCursorHint2Shown;
extern bool g_bCursorHint3Shown;
extern bool g_bCursorHint4Shown;
extern bool g_bHint11Shown;
// The slow-frame-rate check: slow samples in a row, and ms to the next sample.
extern int g_nSlowFpsCount;
extern DWORD g_nSlowFpsCountdown;
// The hint the debug key 'P' schedules next: 1 at program start, never reset.
extern int g_nDebugHint;

// a + b for the game's counts, sums and times: at most INT32_MAX (and at least INT32_MIN),
// never overflowing.
int AddSaturated(int a, int b);
// a + b for the game's unsigned times: at most UINT32_MAX, never wrapping.
DWORD AddSaturated(DWORD a, DWORD b);
// a - b floored at 0: 0 when a is not above b.
int SubtractFloored(int a, int b);
