// PCX, shared by the kit's decoder and the surface loaders: header, planes and the decoder
// into a kit image (one plane: 8 bits with the file's palette; three planes: 24 bits).
#include "lib/ImageKit/KitPcx.h"

#include "lib/ImageKit/KitCodecs.h"
#include "lib/ImageKit/KitRle.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The plane count sits at this byte of the header.
const DWORD kPlanesOffset = 65;

inline int ReadI16(const BYTE* p)
{
    // Header values are signed 16-bit little-endian.
    return (int16_t)(p[0] | (p[1] << 8));
}
} // namespace

bool KitPcxReadHeader(const BYTE* pData, DWORD dwSize, KitPcxHeader* pHeader)
{
    if (!pData || dwSize < kKitPcxHeaderSize)
        return false;
    // Bounds are inclusive: a file with x from 0 to 639 is 640 wide.
    int nWidth = ReadI16(pData + 8) - ReadI16(pData + 4) + 1;
    int nHeight = ReadI16(pData + 10) - ReadI16(pData + 6) + 1;
    DWORD nPlanes = pData[kPlanesOffset];
    if ((nPlanes != 1 && nPlanes != 3) || nWidth < 1 || nHeight < 1 || !KitSizeAllowed(nWidth, nHeight))
        return false;
    pHeader->dwWidth = (DWORD)nWidth;
    pHeader->dwHeight = (DWORD)nHeight;
    pHeader->nPlanes = nPlanes;
    return true;
}

BYTE* KitPcxDecodePlanes(const BYTE* pData, DWORD dwDataEnd, const KitPcxHeader& header)
{
    if (dwDataEnd < kKitPcxHeaderSize)
        return nullptr;
    // Coded lines are padded to even length: width 5 gives 6.
    DWORD nLine = (header.dwWidth + 1) & ~1u;
    uint64_t nLines = (uint64_t)header.dwHeight * header.nPlanes;
    DWORD dwCoded = dwDataEnd - kKitPcxHeaderSize;
    // The decision is made before allocating, so a short file cannot cause a large allocation.
    if (!RleCanHold(dwCoded, nLines * nLine))
        return nullptr;
    // Each decoded line keeps only the width values, dropping the padding byte.
    BYTE* pPlanes = (BYTE*)malloc((size_t)nLines * header.dwWidth);
    if (pPlanes &&
        !RleDecodeLines(pData + kKitPcxHeaderSize, dwCoded, nLine, header.dwWidth, (DWORD)nLines, pPlanes))
    {
        free(pPlanes);
        pPlanes = nullptr;
    }
    return pPlanes;
}

void KitPcxInterleaveRow(const BYTE* pPlaneRow, DWORD dwWidth, bool bBgr, BYTE* pOut)
{
    const BYTE* pR = pPlaneRow;
    const BYTE* pG = pR + dwWidth;
    const BYTE* pB = pG + dwWidth;
    for (DWORD x = 0; x < dwWidth; ++x, pOut += 3)
    {
        pOut[0] = bBgr ? pB[x] : pR[x];
        pOut[1] = pG[x];
        pOut[2] = bBgr ? pR[x] : pB[x];
    }
}

bool KitDecodePcx(CKitImage& image, const BYTE* pData, DWORD dwSize)
{
    KitPcxHeader header;
    if (!KitPcxReadHeader(pData, dwSize, &header))
        return false;
    DWORD dwDataEnd = dwSize;
    if (header.nPlanes == 1)
    {
        // One-plane files end in the palette, so the coded data stops where the palette starts.
        if (dwSize < kKitPcxHeaderSize + kKitPcxPaletteSize)
            return false;
        dwDataEnd = dwSize - kKitPcxPaletteSize;
    }
    BYTE* pPlanes = KitPcxDecodePlanes(pData, dwDataEnd, header);
    if (!pPlanes)
        return false;
    DWORD w = header.dwWidth, h = header.dwHeight;
    bool bOk = image.Create(w, h, header.nPlanes == 1 ? 8 : 24);
    if (bOk && header.nPlanes == 1)
    {
        const BYTE* pRgb = pData + dwDataEnd;
        BYTE* pPalette = image.GetPalette();
        for (int i = 0; i < 256; ++i)
        {
            // The file's red, green, blue entries become the kit's blue, green, red, zero.
            pPalette[i * 4 + 0] = pRgb[i * 3 + 2];
            pPalette[i * 4 + 1] = pRgb[i * 3 + 1];
            pPalette[i * 4 + 2] = pRgb[i * 3 + 0];
            pPalette[i * 4 + 3] = 0;
        }
        for (DWORD y = 0; y < h; ++y)
            memcpy(image.GetBits(h - 1 - y), pPlanes + (size_t)y * w, w);
    }
    else if (bOk)
    {
        for (DWORD y = 0; y < h; ++y)
            KitPcxInterleaveRow(pPlanes + (size_t)y * 3 * w, w, true, image.GetBits(h - 1 - y));
    }
    free(pPlanes);
    return bOk;
}
