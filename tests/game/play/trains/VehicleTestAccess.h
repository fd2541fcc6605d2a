// The tests' way into a vehicle: puts it in a state as if it had got there, for tests and
// benchmarks that need a train in a given part of its rhythm without running it there, and
// reads the counters of its settling.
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
    // The settle step of the full-car and time-bonus sequence, and the time-bonus bursts
    // still to pay.
    static DWORD GetStep(const CVehicle& vehicle) { return vehicle.m_dwStep; }
    static int GetBurstsLeft(const CVehicle& vehicle) { return vehicle.m_nBurstsLeft; }
};
