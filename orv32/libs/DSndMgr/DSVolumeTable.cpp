/*
 * Precomputes percent-to-attenuation in a 101-entry table and converts attenuation back to percent
 * arithmetically.
 */
#include "orv32/libs/DSndMgr/DSVolumeTable.h"

#include "orv32/libs/DSndMgr/DSoundTypes.h"

#include <cmath>
#include <cstdlib>

namespace
{
LONG g_alVolumeTable[DS_VOLUME_STEPS];
}

void BuildVolumeTable()
{
    g_alVolumeTable[0] = DSBVOLUME_MIN;
    for (int v = 1; v < DS_VOLUME_STEPS - 1; ++v)
        g_alVolumeTable[v] = (LONG)(-1000.0 * log2(100.0 / v));
    g_alVolumeTable[DS_VOLUME_STEPS - 1] = 0;
}

LONG VolumePercentToDb(int nPercent)
{
    if (nPercent < 0)
        nPercent = 0;
    if (nPercent > DS_VOLUME_STEPS - 1)
        nPercent = DS_VOLUME_STEPS - 1;
    return g_alVolumeTable[nPercent];
}

int VolumeDbToPercent(LONG lDb)
{
    if (lDb == 0)
        return 100;
    // Hundredths are dropped first, so -1050 and -1000 both become 10 dB and give 50.
    LONG lWholeDb = labs(lDb) / 100;
    return (int)(100.0 * pow(2.0, -lWholeDb / 10.0));
}
