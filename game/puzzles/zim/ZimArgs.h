// The argument parsers that every image-script command shares. Each reads its tokens from
// the line at the line position and advances it, consuming the tokens even when it fails;
// outputs change only on success. Stateless; any thread.
#pragma once

#include "platform/WinTypes.h"

// "true" 1, "false" 0 (any case); any other token fails.
bool ParseBool(const char* pszLine, int& nLinePos, bool& bOut);
// "COLOR" 1, "BACKGROUND" 2, "TRANSPARENT" 3, "WRAP" 4, "REPEAT" 5, "MIRROR" 6 (any case):
// the kit's overflow methods (KIT_OM_).
bool ParseOverflowMethod(const char* pszLine, int& nLinePos, int& nOut);
// "NEAREST_NEIGHBOUR" 1 ... "CATROM" 16 (any case): the kit's interpolation methods
// (KIT_IM_).
bool ParseFilterName(const char* pszLine, int& nLinePos, int& nOut);
// Three numbers, red, green and blue, each clamped to 0..255; fails unless all three are
// there.
bool ParseColor(const char* pszLine, int& nLinePos, BYTE& r, BYTE& g, BYTE& b);
// Four numbers x1 y1 x2 y2; only when all four are there they are stored, put in order
// (x1 <= x2, y1 <= y2) and limited: x1, y1 raised to the minimums, x2, y2 lowered to the
// maximums. A rectangle wholly outside the limits then has x1 > x2 or y1 > y2.
bool ParseRect(const char* pszLine, int& nLinePos, int& x1, int& y1, int& x2, int& y2, int nMinX, int nMinY,
               int nMaxX, int nMaxY);
