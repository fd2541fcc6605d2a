// The engine the car-block target reads blocks in and its seed writer writes them from:
// the car bodies of the three directions (blank frames 1..4 of the body size), the tiles,
// the car-number digits and an idle car logic. Header only; main thread.
#pragma once

#include "game/play/trains/CTrainCarBase.h"
#include "tests/fuzz/support/FuzzEngine.h"

const int kFuzzCarWidth = 482;
const int kFuzzCarHeight = 350;

inline bool AddTrainCarSets(CFuzzEngine& engine)
{
    const char* const apszSets[] = {"GAME_TRAINS_NORTH_CARS", "GAME_TRAINS_EAST_CARS", "GAME_TRAINS_WEST_CARS",
                                    "GAME_TRAINS_EAST_ENGINE", "GAME_TRAINS_WEST_BOX", "GAME_TRAINS_EAST_CABOOSE"};
    for (const char* pszSet : apszSets)
        if (!engine.AddImageSet(pszSet, 4, kFuzzCarWidth, kFuzzCarHeight, 1))
            return false;
    if (!engine.AddImageSet("GAME_TRAINS_OVERLAYS_TILES", 3, 26, 26, 1) ||
        !engine.AddImageSet("GAME_NUMBERS_TRAINCARS", 13, 14, 20, 0))
        return false;
    engine.AddIdleLogic(TRAIN_CAR_LOGIC_NAME);
    return true;
}
