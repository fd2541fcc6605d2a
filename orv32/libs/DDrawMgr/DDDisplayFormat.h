// The display's pixel format as per-channel loss (8 minus the mask's bit count) and shift
// (the mask's lowest set bit, -1 for an empty mask): one process-wide set, written when
// the primary surface is made and when the display mode changes, read by the 16-bit
// packing, the nearest-colour search and the blend tables (which a new format rebuilds).
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

struct DDDisplayFormat
{
    int nRedLoss, nGreenLoss, nBlueLoss;
    int nRedShift, nGreenShift, nBlueShift;
};

// Palettes handed to the converters: 256 entries of red, green, blue and one unread byte.
const int kPaletteEntries = 256;
const int kPaletteEntryBytes = 4;

// Recomputes the six values from three channel masks and rebuilds the blend tables.
void DDSetDisplayFormatFromMasks(DWORD dwRedMask, DWORD dwGreenMask, DWORD dwBlueMask);
const DDDisplayFormat& DDGetDisplayFormat();

// The two 16-bit formats that the 16-bit blends and fades handle.
bool DDIsFormat555();
bool DDIsFormat565();

// Packs 8-bit channels into a 16-bit pixel of the display format (blue is not shifted;
// the result keeps the low 16 bits).
WORD MakePixel16(BYTE red, BYTE green, BYTE blue);
// The reverse: each channel moved back to the top of its byte.
void UnpackPixel16(WORD wPixel, BYTE* pRed, BYTE* pGreen, BYTE* pBlue);

// The palette entry nearest to the colour by squared distance; ties keep the lower index.
int FindNearestPaletteIndex(const BYTE* pPalette, BYTE red, BYTE green, BYTE blue);
