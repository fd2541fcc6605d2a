// The process-wide table from volume percent (0..100) to attenuation in hundredths of a
// decibel, and its inverse. Built by every sound manager's constructor; read on the main
// thread only. Every halving of the percentage costs 10 dB.
#pragma once

#include "platform/WinTypes.h"

#define DS_VOLUME_STEPS 101

// Fills the table: 0 -> DSBVOLUME_MIN, 100 -> 0, v -> -1000 * log2(100 / v) truncated.
void BuildVolumeTable();
// Percentages outside 0..100 count as the nearest end.
LONG VolumePercentToDb(int nPercent);
// 100 * 2^(-(whole decibels) / 10) truncated; 0 dB is 100. Not the exact inverse (19 -> 20).
int VolumeDbToPercent(LONG lDb);
