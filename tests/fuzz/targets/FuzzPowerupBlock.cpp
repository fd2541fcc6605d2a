// The power-ups' block of a loaded game's body: the bytes are read as the save body reads
// them (with the game's logics registered on a running engine), the manager and its icons
// run a few frames as the play screen runs them, then the block is written again and the
// manager cleared.
#include "game/play/CPowerupMgr.h"
#include "game/play/GameLogics.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted())
        return 0;
    g_pOrv = engine.Orv();
    RegisterGameLogics(engine.Orv());
    g_nPlaySubState = 2;
    if (g_PowerupMgr.Load(pData, pData + nSize))
    {
        for (int i = 0; i < 3; ++i)
        {
            g_dwGameClock += 250;
            g_dwGameFrameDelta = 250;
            g_PowerupMgr.Update();
            engine.Frame();
        }
        g_PowerupMgr.OnCellCovered(0, 0, 0);
        BYTE abAgain[kPowerupBlockSize];
        g_PowerupMgr.Save(abAgain, abAgain + sizeof(abAgain));
    }
    g_PowerupMgr.Init();
    g_nPlaySubState = 0;
    g_dwGameClock = 0;
    g_pOrv = nullptr;
    return 0;
}
