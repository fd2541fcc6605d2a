// The three process-wide blend tables of the 16-bit translucent blits, kernels and fades:
// for level a (0..32, the first value's weight in 32nds), first value i and second value
// j (0..31), T[(a * 32 + i) * 32 + j] = (i * a + (32 - a) * j) >> 5 moved into the
// channel's place in a display pixel (green one bit further left on RGB565). Rebuilt
// whenever the display format is set. Main thread only.
#pragma once

#include "platform/WinTypes.h"

const int kBlendLevels = 33;      // levels 0..32
const int kBlendValues = 32;      // five-bit channel values
const int kBlendSlice = kBlendValues * kBlendValues; // entries of one level
const int kBlendTableEntries = kBlendLevels * kBlendSlice;

struct DDBlendTables
{
    const WORD* pRed;
    const WORD* pGreen;
    const WORD* pBlue;
};

// Rebuilds the tables from the current display format.
void DDRebuildBlendTables();
// The tables (built from the current format on first use).
DDBlendTables DDGetBlendTables();
