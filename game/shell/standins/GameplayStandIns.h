// Stand-ins for what the shell uses of the gameplay subsystem until it lands: the logic
// registration (the no-op logic and the logo screen's three), the no-op logic itself, the
// station's track layout and the pieces' size classes.
// Main thread only.
#pragma once

#include "game/shell/core/CPlayStateBase.h"
#include "platform/WinTypes.h"

class COrv;
class CDynamic;

// Games started in this run; the title offers the content download once one was.
extern int g_nGamesStartedThisRun;
// A game of a custom puzzle is being set up, and a game is in progress.
extern bool g_bCustomPuzzleGame;
extern bool g_bGameActive;

// Registers "DoNothing", "LogoBallLogic", "LogoStarLogic" and "LogoUrlLogic".
void RegisterGameLogics(COrv* pOrv);
// Leaves its object alone; 1.
int DoNothing(CDynamic* pObject);

// The station's track layout 1..4; the stand-in keeps what was last set (1 at start).
int GetStationTrackLayout();
void SetStationTrackLayout(int nLayout);
// 0 for piece type 0, 1 for types 1..7, 2 for 8..12, 3 for 13 and up.
int GetPieceSizeClass(int nPieceType);

// Set: the play screen continues the game in progress instead of starting a new one.
// The new-game command clears it.
extern bool g_bResumePlay;

// The play screen's sub-state (kept by the play screen; 2 while playing).
extern int g_nPlaySubState;
// The game clock when the last popup tip opened; the play screen spaces its tips by it.
extern DWORD g_nLastTipTime;
