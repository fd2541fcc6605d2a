// The fix-up pass over a layout: the 16 x 12 cells are copied into an 18 x 14 grid whose
// outer ring repeats the nearest edge cell, the rule passes "FIXUP1" to "FIXUP9" run over
// it in order, and the low 8 bits of each value come back as the cell's tile frame. Used by
// the puzzle editor after every change and by the tool that builds the shipped database.
// Stateless; main thread (the rules object is not shared across threads).
#pragma once

#include "platform/WinTypes.h"

class CZorFixup;

// The grid the passes see, ring included.
const int kFixupGridWidth = 18;
const int kFixupGridHeight = 14;
const int kFixupPassCount = 9;

// Rewrites the kPictureMaskSize cells in place. Passes the rules do not define change
// nothing, so empty rules leave every cell as it was. Nothing for a null cell pointer.
void ApplyTileFixups(CZorFixup& rules, BYTE* pCells);
