// The display's pixel format as per-channel loss (8 minus the mask's bit count) and shift
// (the mask's lowest set bit, -1 for an empty mask): one process-wide set, written when
// the primary surface is made and when the display mode changes, read by the 16-bit
// packing and the blend paths. Main thread only.
#pragma once

#include "platform/WinTypes.h"

struct DDDisplayFormat
{
    int nRedLoss, nGreenLoss, nBlueLoss;
    int nRedShift, nGreenShift, nBlueShift;
};

// Recomputes the six values from three channel masks.
void DDSetDisplayFormatFromMasks(DWORD dwRedMask, DWORD dwGreenMask, DWORD dwBlueMask);
const DDDisplayFormat& DDGetDisplayFormat();
