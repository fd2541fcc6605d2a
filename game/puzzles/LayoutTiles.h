// The tiles a cargo layout's blocked cells are drawn with, shared by the grid car and the
// puzzle editor: a cell of value v shows frame v of the car tile set, and a value the set
// has no frame of shows the plain blocker, so that every blocked cell looks blocked.
// Stateless; main thread (the image sets are the engine's).
#pragma once

#include "platform/WinTypes.h"

class CImageSet;

extern const char* const kCarTileSet; // "GAME_TRAINS_OVERLAYS_TILES"
// The frame of a blocked cell without edges, and of any value without a frame of its own.
const int kPlainBlockerTile = 1;

// The frame of pTiles that draws a cell of nValue; 0 for an empty cell, a null set, or a
// set with neither the value's frame nor the plain blocker's.
int GetLayoutTileFrame(const CImageSet* pTiles, BYTE nValue);
