/*
 * Keeps the display format as a per-channel loss and shift, derives both from channel masks, and
 * uses them to convert between 8-bit channels and 16-bit pixels. Setting the format rebuilds the
 * blend tables, which read it back through DDGetDisplayFormat. The palette search does not depend
 * on the format.
 */
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"

#include "orv32/libs/DDrawMgr/DDBlendTables.h"

namespace
{
// The back end's 32-bit surfaces until something is read.
DDDisplayFormat g_format = {0, 0, 0, 16, 8, 0};

// This counts the set bits and finds the lowest one. The 565 green mask 0x07E0 has six bits
// starting at bit 5, which gives loss 2 and shift 5. An empty mask gives loss 8 and shift -1.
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

// Shifts by a format value that may be out of range (an empty or odd mask) without
// undefined behaviour: such a shift moves everything out.
inline DWORD ShiftLeft(DWORD v, int n)
{
    return (n < 0 || n > 31) ? 0 : v << n;
}

inline DWORD ShiftRight(DWORD v, int n)
{
    return (n < 0 || n > 31) ? 0 : v >> n;
}
} // namespace

void DDSetDisplayFormatFromMasks(DWORD dwRedMask, DWORD dwGreenMask, DWORD dwBlueMask)
{
    MaskToLossShift(dwRedMask, &g_format.nRedLoss, &g_format.nRedShift);
    MaskToLossShift(dwGreenMask, &g_format.nGreenLoss, &g_format.nGreenShift);
    MaskToLossShift(dwBlueMask, &g_format.nBlueLoss, &g_format.nBlueShift);
    // The rebuild comes after all three channels are stored, because it reads them.
    DDRebuildBlendTables();
}

const DDDisplayFormat& DDGetDisplayFormat()
{
    return g_format;
}

bool DDIsFormat555()
{
    const DDDisplayFormat& f = g_format;
    return f.nRedLoss == 3 && f.nGreenLoss == 3 && f.nBlueLoss == 3 && f.nRedShift == 10 &&
           f.nGreenShift == 5;
}

bool DDIsFormat565()
{
    const DDDisplayFormat& f = g_format;
    return f.nRedLoss == 3 && f.nGreenLoss == 2 && f.nBlueLoss == 3 && f.nRedShift == 11 &&
           f.nGreenShift == 5;
}

WORD MakePixel16(BYTE red, BYTE green, BYTE blue)
{
    const DDDisplayFormat& f = g_format;
    // On 565, red 255 becomes 31 << 11, green 255 becomes 63 << 5 and blue 255 becomes 31, giving
    // 0xFFFF.
    DWORD v = ShiftLeft(ShiftRight(red, f.nRedLoss), f.nRedShift) |
              ShiftLeft(ShiftRight(green, f.nGreenLoss), f.nGreenShift) | ShiftRight(blue, f.nBlueLoss);
    return (WORD)v;
}

// The low bits dropped by packing come back as zeros, and the BYTE casts discard the higher
// channels. On 565, 0xFFFF unpacks to 248, 252, 248.
void UnpackPixel16(WORD wPixel, BYTE* pRed, BYTE* pGreen, BYTE* pBlue)
{
    const DDDisplayFormat& f = g_format;
    *pRed = (BYTE)ShiftLeft(ShiftRight(wPixel, f.nRedShift), f.nRedLoss);
    *pGreen = (BYTE)ShiftLeft(ShiftRight(wPixel, f.nGreenShift), f.nGreenLoss);
    *pBlue = (BYTE)ShiftLeft(wPixel, f.nBlueLoss);
}

int FindNearestPaletteIndex(const BYTE* pPalette, BYTE red, BYTE green, BYTE blue)
{
    auto distance = [&](int k) {
        const BYTE* e = pPalette + k * kPaletteEntryBytes;
        int dr = red - e[0], dg = green - e[1], db = blue - e[2];
        return dr * dr + dg * dg + db * db;
    };
    // Entry 0 is the starting best, and only a strictly smaller distance replaces it. An exact
    // match after entry 0 ends the search at once.
    int nBest = distance(0), nResult = 0;
    for (int k = 1; k < kPaletteEntries; ++k)
    {
        int d = distance(k);
        if (d < nBest)
        {
            if (d == 0)
                return k;
            nBest = d;
            nResult = k;
        }
    }
    return nResult;
}
