// The PCX file as the kit and the surface loaders read it: a 128-byte header, byte
// run-length coded lines (one per plane and row, rows from the top, each line the width
// rounded up to even) and, for one-plane images, a 768-byte palette of red, green, blue
// ending the file. Every reader stays inside the bytes it is given. Stateless; any thread.
#pragma once

#include "platform/WinTypes.h"

const DWORD kKitPcxHeaderSize = 128;
const DWORD kKitPcxPaletteSize = 768;

struct KitPcxHeader
{
    DWORD dwWidth;
    DWORD dwHeight;
    DWORD nPlanes; // 1 (palette indexes) or 3 (red, green and blue lines)
};

// False for data shorter than the header, a plane count other than 1 or 3, or a size that
// the kit refuses (KitSizeAllowed).
bool KitPcxReadHeader(const BYTE* pData, DWORD dwSize, KitPcxHeader* pHeader);
// Decodes the coded data between the header and dwDataEnd into a new buffer (the caller
// frees it with free()) of height x planes lines of width values, rows from the top, each
// row's planes in turn. Null when the data cannot hold the picture, ends early, or memory
// runs out; dwDataEnd must not pass the data.
BYTE* KitPcxDecodePlanes(const BYTE* pData, DWORD dwDataEnd, const KitPcxHeader& header);
// One row of a three-plane picture (its red, green and blue lines of dwWidth values, one
// after the other) as dwWidth pixels of three bytes: blue, green, red when bBgr, else red,
// green, blue.
void KitPcxInterleaveRow(const BYTE* pPlaneRow, DWORD dwWidth, bool bBgr, BYTE* pOut);
