// Where a cargo grid reports each cell a placed piece covers, for the power-ups waiting on
// cells of the loading cars. The power-up manager installs its handler; until then (and in
// tests that install none) a report goes nowhere. Main thread only.
#pragma once

// Called with the vehicle index and the covered cell; true when a power-up was collected.
typedef bool (*PowerupCellCoveredFn)(int nVehicle, int nColumn, int nRow);

// Installs the handler (null removes it).
void SetPowerupCellCoveredHandler(PowerupCellCoveredFn pfnHandler);
// Hands the report to the handler; false without one.
bool ReportPowerupCellCovered(int nVehicle, int nColumn, int nRow);
