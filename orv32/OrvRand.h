// The engine's own random numbers: one engine-wide 32-bit linear congruential generator
// (state * 214013 + 2531011), seeded from the millisecond tick at its first draw unless a
// seed was given. Animations pick their frame sounds with it. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The next number, 0..0x7FFF: bits 16..30 of the new state.
int OrvRand();
// Sets the state; the tick no longer seeds it.
void OrvRandSeed(DWORD dwSeed);
