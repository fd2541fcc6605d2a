// TGA, our own reader: true-colour images of 24 or 32 bits, uncompressed (type 2) or
// run-length coded (type 10), rows stored from either end. Thirty-two-bit images keep
// their fourth byte as an alpha plane. Everything else is refused.
#include "lib/ImageKit/KitCodecs.h"

#include <cstring>

namespace
{
const DWORD kHeaderSize = 18;
const BYTE kTypeTrueColor = 2;
const BYTE kTypeTrueColorRle = 10;
const BYTE kDescTopDown = 0x20;
const BYTE kDescRightToLeft = 0x10;
const BYTE kRlePacket = 0x80;

inline DWORD Word(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8);
}
} // namespace

bool KitDecodeTga(CKitImage& image, const BYTE* pData, DWORD dwSize)
{
    if (dwSize < kHeaderSize)
        return false;
    BYTE nIdLength = pData[0];
    BYTE nMapType = pData[1];
    BYTE nType = pData[2];
    DWORD nMapLength = Word(pData + 5);
    BYTE nMapEntryBits = pData[7];
    DWORD nWidth = Word(pData + 12);
    DWORD nHeight = Word(pData + 14);
    BYTE nBpp = pData[16];
    BYTE nDesc = pData[17];
    if ((nType != kTypeTrueColor && nType != kTypeTrueColorRle) || nMapType > 1 || (nBpp != 24 && nBpp != 32) ||
        !KitSizeAllowed(nWidth, nHeight))
        return false;

    // A colour map may come with a true-colour image; it is skipped.
    uint64_t nPos = (uint64_t)kHeaderSize + nIdLength;
    if (nMapType == 1)
        nPos += (uint64_t)nMapLength * ((nMapEntryBits + 7u) / 8u);
    if (nPos > dwSize)
        return false;
    const BYTE* p = pData + nPos;
    uint64_t nLeft = dwSize - nPos;
    DWORD nPixelBytes = nBpp / 8;
    uint64_t nPixels = (uint64_t)nWidth * nHeight;
    // Refuse before allocating: raw data must be all there, and one run-length byte
    // pair can stand for at most 128 pixels.
    if (nType == kTypeTrueColor ? nLeft < nPixels * nPixelBytes : nLeft * 128 < nPixels)
        return false;
    if (!image.Create(nWidth, nHeight, 24) || (nBpp == 32 && !image.AlphaCreate()))
        return false;

    bool bTopDown = (nDesc & kDescTopDown) != 0;
    bool bRightToLeft = (nDesc & kDescRightToLeft) != 0;
    BYTE abPixel[4] = {0, 0, 0, 255};
    DWORD nRun = 0;   // pixels left in the current packet
    bool bRepeat = false;
    for (uint64_t i = 0; i < nPixels; ++i)
    {
        if (nType == kTypeTrueColorRle && nRun == 0)
        {
            if (nLeft < 1)
                return false;
            BYTE h = *p++;
            --nLeft;
            bRepeat = (h & kRlePacket) != 0;
            nRun = (h & 0x7F) + 1u;
            if (bRepeat)
            {
                if (nLeft < nPixelBytes)
                    return false;
                memcpy(abPixel, p, nPixelBytes);
                p += nPixelBytes;
                nLeft -= nPixelBytes;
            }
        }
        if (nType == kTypeTrueColor || !bRepeat)
        {
            if (nLeft < nPixelBytes)
                return false;
            memcpy(abPixel, p, nPixelBytes);
            p += nPixelBytes;
            nLeft -= nPixelBytes;
        }
        if (nRun)
            --nRun;
        DWORD y = (DWORD)(i / nWidth), x = (DWORD)(i % nWidth);
        DWORD nRow = bTopDown ? nHeight - 1 - y : y; // the kit counts rows from the bottom
        DWORD nCol = bRightToLeft ? nWidth - 1 - x : x;
        BYTE* pDst = image.GetBits(nRow) + nCol * 3;
        pDst[0] = abPixel[0];
        pDst[1] = abPixel[1];
        pDst[2] = abPixel[2];
        if (nBpp == 32)
            image.AlphaSet(nCol, nRow, abPixel[3]);
    }
    return true;
}
