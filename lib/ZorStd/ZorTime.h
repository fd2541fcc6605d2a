// Wall-clock time counted from 1601-01-01 00:00:00 UTC in whole seconds, and the short
// busy wait on the millisecond tick. The wall clock can be replaced for tests.
// Safe on any thread; a replaced clock must itself be callable from any thread.
#pragma once

#include "platform/WinTypes.h"

// A wall-clock source: whole seconds since 1970-01-01 00:00:00 UTC.
typedef int64_t (*ZorWallClockFn)();

// Replaces the host's wall clock (null restores it).
void ZorSetWallClock(ZorWallClockFn pfnClock);

// 100-nanosecond intervals since 1601; the sub-second part is always 0.
int64_t GetFileTimeNow();
// GetFileTimeNow() / 10,000,000.
int64_t GetSecondsSince1601();
// GetFileTimeNow() / 10,000: always a multiple of 1000.
int64_t GetMillisecondsSince1601();

// Spins on GetTickCount without yielding until more than dwMilliseconds have passed and
// returns the tick read then; BusyWait(0) waits for the next millisecond. Waits across the
// 32-bit wrap of the tick like any other.
DWORD BusyWait(DWORD dwMilliseconds);
