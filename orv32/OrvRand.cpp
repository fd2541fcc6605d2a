/*
 * Keeps one engine-wide generator state. The first draw seeds it from the tick count unless a seed
 * was set, and each draw advances it.
 */
#include "orv32/OrvRand.h"

#include "platform/WinClock.h"

namespace
{
const DWORD kRandMultiplier = 214013;
const DWORD kRandIncrement = 2531011;

DWORD s_dwState = 0;
bool s_bSeeded = false;
} // namespace

int OrvRand()
{
    if (!s_bSeeded)
        OrvRandSeed(GetTickCount());
    s_dwState = s_dwState * kRandMultiplier + kRandIncrement;
    return (int)((s_dwState >> 16) & 0x7FFF);
}

void OrvRandSeed(DWORD dwSeed)
{
    s_dwState = dwSeed;
    s_bSeeded = true;
}
