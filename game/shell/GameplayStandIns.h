// Stand-ins for what the shell uses of the gameplay subsystem until it lands: the logic
// registration (the no-op logic and the logo screen's three) and the no-op logic itself.
// Main thread only.
#pragma once

class COrv;
class CDynamic;
class CBaseState;

// The play screen while it exists (a game is in progress), else null.
extern CBaseState* g_pPlayState;

// Registers "DoNothing", "LogoBallLogic", "LogoStarLogic" and "LogoUrlLogic".
void RegisterGameLogics(COrv* pOrv);
// Leaves its object alone; 1.
int DoNothing(CDynamic* pObject);
