// Single-byte pixel access for the engine's dots and pixel stamps: the byte at a pixel's
// first byte (y * pitch + x * bytes per pixel) of a page's surface, and of its
// system-memory copy when it keeps one. Positions outside the page are refused. Main
// thread only.
#pragma once

#include "platform/WinTypes.h"

class CVirtPage;

// FALSE when the page has no surface, the point lies outside it or the lock fails.
BOOL OrvPokePageByte(CVirtPage* pPage, int nX, int nY, BYTE nValue);
BOOL OrvPeekPageByte(CVirtPage* pPage, int nX, int nY, BYTE* pnValue);
