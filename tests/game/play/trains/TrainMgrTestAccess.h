// The tests' way into the station: vehicle records the test sets up itself and has the
// station count, without building trains.
#pragma once

#include "game/play/trains/CTrainMgr.h"

class CTrainMgrTestAccess
{
public:
    // The station's own vehicle record at the index (0..kMaxVehicles - 1); Clear empties it.
    static CVehicle& GetVehicleRecord(CTrainMgr& station, int nIndex) { return station.m_aVehicles[nIndex]; }
    // The vehicles the station counts, held within 0..kMaxVehicles.
    static void SetVehicleCount(CTrainMgr& station, int nCount)
    {
        station.m_nVehicleCount = nCount < 0 ? 0 : (nCount > kMaxVehicles ? kMaxVehicles : nCount);
    }
};
