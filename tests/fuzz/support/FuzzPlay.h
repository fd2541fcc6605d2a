// The engine as the play blocks' targets use it: started with the game's logics registered
// and the engine's global pointing at it, and frames that move the game clock, run one play
// subsystem's update and then the engine's frame, as the play screen does. Header only;
// one at a time, main thread.
#pragma once

#include "game/play/screen/GameLogics.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "tests/fuzz/support/FuzzEngine.h"

class CFuzzPlayEngine : public CFuzzEngine
{
public:
    CFuzzPlayEngine() : CFuzzEngine(ORVF_NOSOUND, 32)
    {
        if (!IsStarted())
            return;
        g_pOrv = Orv();
        RegisterGameLogics(Orv());
    }
    ~CFuzzPlayEngine()
    {
        g_dwGameClock = 0;
        g_pOrv = nullptr;
    }

    // nFrames frames of dwMs of game time, each running pfnUpdate before the engine's frame.
    void RunGameFrames(int nFrames, DWORD dwMs, void (*pfnUpdate)())
    {
        for (int i = 0; i < nFrames; ++i)
        {
            g_dwGameClock += dwMs;
            g_dwGameFrameDelta = dwMs;
            pfnUpdate();
            Frame();
        }
    }
};
