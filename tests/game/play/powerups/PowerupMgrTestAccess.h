// The tests' way into the power-ups: the riding power-up's program-wide cool-down set to a
// known value.
#pragma once

#include "game/play/powerups/CPowerupMgr.h"

class CPowerupMgrTestAccess
{
public:
    // The belt pieces still to come before one may carry a time power-up (0: the next may).
    static void SetRideCooldown(int nValue) { CPowerupMgr::s_nRideCooldown = nValue; }
};
