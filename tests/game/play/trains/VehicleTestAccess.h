// The tests' way into a vehicle: puts it in a state as if it had got there, for tests and
// benchmarks that need a train in a given part of its rhythm without running it there.
#pragma once

#include "game/play/trains/CVehicle.h"

class CVehicleTestAccess
{
public:
    // Stores the state and marks the vehicle active, without the state's entry action.
    static void ForceState(CVehicle& vehicle, int nState)
    {
        vehicle.m_nState = nState;
        vehicle.m_nActive = 1;
    }
};
