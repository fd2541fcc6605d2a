// Stand-ins for what the shell uses of the gameplay subsystem until it lands: the logic
// registration (the no-op logic and the logo screen's three), the no-op logic itself, the
// station's track layout and the pieces' size classes.
// Main thread only.
#pragma once

class COrv;
class CDynamic;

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
