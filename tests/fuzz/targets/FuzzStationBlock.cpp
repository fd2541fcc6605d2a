// The station's block of a loaded game's body: the bytes are read as the save body reads
// them (the station, its vehicles and their cars, with the train's logics registered on a
// running engine), then the station runs a few frames as the play screen runs it, is
// written again and cleared.
#include "game/play/trains/CTrainMgr.h"
#include "tests/fuzz/support/FuzzPlay.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzPlayEngine engine;
    if (!engine.IsStarted())
        return 0;
    if (g_TrainMgr.Load(pData, pData + nSize))
    {
        engine.RunGameFrames(3, 40, [] { g_TrainMgr.Update(); });
        g_TrainMgr.GetNearestVehicle(400, 300);
        g_TrainMgr.GetMinTimeLeft();
        std::vector<BYTE> again(nSize + 4096);
        g_TrainMgr.Save(again.data(), again.data() + again.size());
    }
    g_TrainMgr.Clear();
    return 0;
}
