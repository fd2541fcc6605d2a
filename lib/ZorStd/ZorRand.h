// Random numbers shared by the game: RandInRange and RandPercent over one process-wide
// pseudo-random source. The game shell seeds it at start-up; tests seed it or install a
// scripted source. Not locked: main thread only (checked in debug builds).
#pragma once

#include "platform/WinTypes.h"

// A source hands out non-negative numbers from 0 to 0x7FFFFFFF.
typedef INT (*ZorRandSourceFn)();

// Restarts the built-in generator from the seed; equal seeds give equal sequences.
void ZorRandSeed(DWORD dwSeed);

// Replaces the built-in generator (null restores it). Values outside 0..0x7FFFFFFF are
// folded into that range.
void ZorSetRandSource(ZorRandSourceFn pfnSource);

// One number from 0 to 0x7FFFFFFF from the current source.
INT ZorRand();

// A number from nLow to nHigh, both included, from one draw. The full 32-bit range gives only
// its two ends (odd draws nLow, even nHigh); other spans wider than a draw spread it over
// the span. Reversed bounds (nHigh below nLow) are a caller error and give some value from nLow on.
INT RandInRange(INT nLow, INT nHigh);

// True with a chance of nPercent in 100: never for 0 or less, always for 100 or more.
bool RandPercent(INT nPercent);
