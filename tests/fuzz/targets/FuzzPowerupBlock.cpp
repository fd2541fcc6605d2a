// The power-ups' block of a loaded game's body: the bytes are read as the save body reads
// them (with the game's logics registered on a running engine), the manager and its icons
// run a few frames as the play screen runs them, then the block is written again and the
// manager cleared.
#include "game/play/powerups/CPowerupMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "tests/fuzz/support/FuzzPlay.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzPlayEngine engine;
    if (!engine.IsStarted())
        return 0;
    g_nPlaySubState = 2;
    if (g_PowerupMgr.Load(pData, pData + nSize))
    {
        engine.RunGameFrames(3, 250, [] { g_PowerupMgr.Update(); });
        g_PowerupMgr.OnCellCovered(0, 0, 0);
        BYTE abAgain[kPowerupBlockSize];
        g_PowerupMgr.Save(abAgain, abAgain + sizeof(abAgain));
    }
    g_PowerupMgr.Init();
    g_nPlaySubState = 0;
    return 0;
}
