// The tests' way into the water: the record of the splashes asked for (clicks on the sea,
// dropped pieces), which the game itself never reads.
#pragma once

#include "game/play/water/GameWater.h"

class GameWaterTestAccess
{
public:
    // The splashes since start (or since ResetSplashes) and the last one.
    static const GameWaterSplash& GetSplashes() { return CGameWaterSplashes::s_record; }
    static void ResetSplashes() { CGameWaterSplashes::s_record = GameWaterSplash{0, 0, 0, 0}; }
};
