// PID sprites: the bytes are read as a run-length sprite for 8-bit and for 16-bit targets,
// then drawn in every draw mode onto 8- and 16-bit surfaces, whole and in part, mirrored
// and flipped, across the surface edges, as the engine draws run-length sprites.
#include "orv32/libs/DDrawMgr/CPidImage.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace
{
// Tables large enough for every mode, filled with a pattern.
struct Tables
{
    std::vector<BYTE> bytes = std::vector<BYTE>(16 * 4096 * 2);
    std::vector<WORD> colorMap = std::vector<WORD>(kPidColorMapEntries);
    PidDrawTable table;

    Tables()
    {
        for (size_t n = 0; n < bytes.size(); ++n)
            bytes[n] = (BYTE)(n * 7 + (n >> 8));
        for (size_t n = 0; n < colorMap.size(); ++n)
            colorMap[n] = (WORD)(n * 13);
        table = {0, (DWORD)bytes.size(), bytes.data()};
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static Tables s_tables;
    CFuzzEngine engine(ORVF_NOSOUND, 16);
    if (!engine.IsStarted())
        return 0;
    CDirectSurf* apSurfaces[] = {engine.AddSurface(48, 40, 8), engine.AddSurface(48, 40, 16)};
    CPidImage::SetColorMap(s_tables.colorMap.data());
    for (int nDepth : {8, 16})
    {
        CPidImage pid;
        if (!pid.LoadFromMemory(pData, (DWORD)nSize, nDepth))
            continue;
        const int w = pid.GetWidth();
        const int h = pid.GetHeight();
        for (DWORD dwMode = 0; dwMode <= 12; ++dwMode)
        {
            pid.SetDrawMode(dwMode, &s_tables.table);
            pid.SetLevel((int)dwMode * 40 - 100);
            for (CDirectSurf* pSurf : apSurfaces)
            {
                if (!pSurf)
                    continue;
                pid.BlitAt(pSurf, 3, 2, FALSE, FALSE);
                pid.BlitAt(pSurf, -w / 2, 40 - h / 2, TRUE, TRUE);
                RECT rcSrc = {w / 4, h / 4, w - 1, h - 1};
                RECT rcDst = {-5, 7, 30, 60};
                pid.Blit(&rcDst, pSurf, &rcSrc, TRUE, FALSE);
            }
        }
    }
    CPidImage::SetColorMap(nullptr);
    return 0;
}
