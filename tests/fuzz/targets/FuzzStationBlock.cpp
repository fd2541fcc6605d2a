// The station's block of a loaded game's body: the bytes are read as the save body reads
// them (the station, its vehicles and their cars, with the train's logics registered on a
// running engine), then the station runs a few frames as the play screen runs it, is
// written again and cleared.
#include "game/play/CTrainMgr.h"
#include "game/play/GameLogics.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted())
        return 0;
    g_pOrv = engine.Orv();
    RegisterGameLogics(engine.Orv());
    if (g_TrainMgr.Load(pData, pData + nSize))
    {
        for (int i = 0; i < 3; ++i)
        {
            g_dwGameClock += 40;
            g_dwGameFrameDelta = 40;
            g_TrainMgr.Update();
            engine.Frame();
        }
        g_TrainMgr.GetNearestVehicle(400, 300);
        g_TrainMgr.GetMinTimeLeft();
        std::vector<BYTE> again(nSize + 4096);
        g_TrainMgr.Save(again.data(), again.data() + again.size());
    }
    g_TrainMgr.Clear();
    g_dwGameClock = 0;
    g_pOrv = nullptr;
    return 0;
}
