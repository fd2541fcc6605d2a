/*
 * Keeps one installed cell-covered handler and forwards each report to it, returning false when
 * none is installed.
 */
#include "game/play/powerups/PowerupSeam.h"

namespace
{
PowerupCellCoveredFn s_pfnCellCovered = nullptr;
} // namespace

void SetPowerupCellCoveredHandler(PowerupCellCoveredFn pfnHandler)
{
    s_pfnCellCovered = pfnHandler;
}

bool ReportPowerupCellCovered(int nVehicle, int nColumn, int nRow)
{
    return s_pfnCellCovered ? s_pfnCellCovered(nVehicle, nColumn, nRow) : false;
}
