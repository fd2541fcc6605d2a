// Internal to the surface image loaders: the depth a load converts to, the caps changes of
// system-memory images, reading a whole file, and the fill of a surface from decoded rows.
// Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include <cstdlib>

// Row orders of the surface fills.
const int kRowsTopDown = 0;
const int kRowsBottomUp = DIRSURF_ROWS_BOTTOM_UP;
// The depth of every surface the display back end makes, and so the display's depth
// before the manager has recorded one.
const int kDeviceDepth = 32;

// nDepthArg of 1 or more, else the display's depth.
int DDTargetDepth(const CDirectDrawMgr* pMgr, int nDepthArg);
// Video memory removed, system memory added.
DWORD DDSysMemCaps(DWORD dwCaps);
// The file's bytes in a buffer to free(); false when it cannot be opened, is empty, is
// too large for memory or cannot be read whole.
bool DDReadWholeFile(const char* pszPath, BYTE** ppData, DWORD* pdwSize);

// The file form of every loader: reads the file whole and hands it to fnMemory(data, size).
template <typename Fn>
int DDLoadFromFile(const char* pszPath, Fn fnMemory)
{
    BYTE* pData = nullptr;
    DWORD dwSize = 0;
    if (!DDReadWholeFile(pszPath, &pData, &dwSize))
        return 0;
    int nResult = fnMemory(pData, dwSize);
    free(pData);
    return nResult;
}

// Fills a surface from decoded rows of nSrcBits (8 or 24): a plain row copy when the
// surface has that depth, else the converter with the palette (256 entries of red, green,
// blue, 0; null when none is needed). nStride is the bytes between source rows (0 =
// packed); 8-bit rows that carry padding are packed first, since the 8-bit converters read
// packed rows. 1 / 0.
int DDFillSurface(CDirectSurf* pSurf, const BYTE* pRows, int nSrcBits, int nStride, const BYTE* pPalette,
                  int nOrder);
