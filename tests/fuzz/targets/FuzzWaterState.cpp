// Water state: the bytes are restored as the saved state of a water surface of the seeds'
// size (kFuzzWaterWidth x kFuzzWaterHeight), then the surface is stepped for a few frames
// and painted into 16- and 32-bit pixel buffers, as a screen with water goes on.
#include "framework/ZorWaterMgr.h"
#include "tests/fuzz/support/FuzzWater.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    ZorWaterMgr water;
    if (nSize > 0x7FFFFFFF || !water.Init(kFuzzWaterWidth, kFuzzWaterHeight, kFuzzWaterDamping, 0x204080) ||
        !water.LoadState(pData, (int)nSize))
        return 0;
    const int nWidth = kFuzzWaterWidth + 8;
    const int nHeight = kFuzzWaterHeight + 4;
    std::vector<DWORD> pixels32((size_t)nWidth * nHeight);
    std::vector<WORD> pixels16((size_t)(nWidth + 2) * nHeight);
    for (int nFrame = 0; nFrame < 4; ++nFrame)
    {
        water.Update(0, 0, kFuzzWaterWidth - 1, kFuzzWaterHeight - 1, true);
        water.Render(pixels32.data(), nWidth, nHeight, 0, 0, 0, 0, 0, nWidth - 1, nHeight - 1, 32);
        water.Render(pixels16.data(), nWidth, nHeight, 3, 1, 4, 2, 1, nWidth - 3, nHeight - 1, 16);
    }
    std::vector<BYTE> again((size_t)water.GetStateSize());
    water.SaveState(again.data(), (int)again.size());
    return 0;
}
