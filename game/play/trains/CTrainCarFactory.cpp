/*
 * Maps the four car type numbers to new objects of the matching car classes with plain new, and
 * any other number to null.
 */
#include "game/play/trains/CTrainCarFactory.h"

#include "game/play/trains/CTrainCarGrid.h"

CTrainCarBase* CTrainCarFactory(int nType)
{
    switch (nType)
    {
    case kCarTypeEngine:
        return new CTrainCarEngine();
    case kCarTypeCaboose:
        return new CTrainCarCaboose();
    case kCarTypeGrid:
        return new CTrainCarGrid();
    case kCarTypeBox:
        return new CTrainCarBox();
    default:
        return nullptr;
    }
}
