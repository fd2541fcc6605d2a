#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"

namespace
{
// The back end's 32-bit surfaces until something is read.
DDDisplayFormat g_format = {0, 0, 0, 16, 8, 0};

void MaskToLossShift(DWORD dwMask, int* pnLoss, int* pnShift)
{
    int nCount = 0, nLowest = -1;
    for (int bit = 0; bit < 32; ++bit)
    {
        if (dwMask & ((DWORD)1 << bit))
        {
            ++nCount;
            if (nLowest < 0)
                nLowest = bit;
        }
    }
    *pnLoss = 8 - nCount;
    *pnShift = nLowest;
}
} // namespace

void DDSetDisplayFormatFromMasks(DWORD dwRedMask, DWORD dwGreenMask, DWORD dwBlueMask)
{
    MaskToLossShift(dwRedMask, &g_format.nRedLoss, &g_format.nRedShift);
    MaskToLossShift(dwGreenMask, &g_format.nGreenLoss, &g_format.nGreenShift);
    MaskToLossShift(dwBlueMask, &g_format.nBlueLoss, &g_format.nBlueShift);
}

const DDDisplayFormat& DDGetDisplayFormat()
{
    return g_format;
}
