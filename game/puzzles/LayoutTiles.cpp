// The tile of a layout cell.
#include "game/puzzles/LayoutTiles.h"

#include "orv32/CImageSet.h"

const char* const kCarTileSet = "GAME_TRAINS_OVERLAYS_TILES";

int GetLayoutTileFrame(const CImageSet* pTiles, BYTE nValue)
{
    if (!pTiles || nValue == 0)
        return 0;
    if (pTiles->GetFrame(nValue))
        return nValue;
    // Frame 0 means draw nothing, and CCreateCar::Draw places no tile for a cell whose frame is 0.
    return pTiles->GetFrame(kPlainBlockerTile) ? kPlainBlockerTile : 0;
}
