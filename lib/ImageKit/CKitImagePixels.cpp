// CKitImage: one pixel's colour and alpha by position (rows from the bottom), the nearest
// palette entry, and whole rows as four-byte pixels.
#include "lib/ImageKit/CKitImage.h"

#include "lib/ImageKit/KitPixelRows.h"

bool CKitImage::IsInside(long x, long y) const
{
    // The sign checks come first, so the DWORD casts only ever see non-negative values.
    return IsValid() && x >= 0 && y >= 0 && (DWORD)x < m_dwWidth && (DWORD)y < m_dwHeight;
}

RGBQUAD CKitImage::GetPixelColor(long x, long y, bool bGetAlpha) const
{
    RGBQUAD c = {0, 0, 0, 0};
    if (!IsInside(x, y))
        return c;
    const BYTE* p = GetBits((DWORD)y);
    // At 8 bits the byte at x is a palette index and the colour comes from its 4-byte entry; at 24
    // bits the pixel is the 3 bytes at x x 3.
    p = m_dwBpp == 8 ? m_abPalette + p[x] * 4 : p + (size_t)x * 3;
    c.rgbBlue = p[0];
    c.rgbGreen = p[1];
    c.rgbRed = p[2];
    if (bGetAlpha)
        c.rgbReserved = AlphaGet((DWORD)x, (DWORD)y);
    return c;
}

void CKitImage::SetPixelColor(long x, long y, RGBQUAD color, bool bSetAlpha)
{
    if (!IsInside(x, y))
        return;
    BYTE* p = GetBits((DWORD)y);
    // An 8-bit image stores the nearest palette entry, so the colour read back may differ from the
    // one written.
    if (m_dwBpp == 8)
        p[x] = GetNearestIndex(color);
    else
    {
        p += (size_t)x * 3;
        p[0] = color.rgbBlue;
        p[1] = color.rgbGreen;
        p[2] = color.rgbRed;
    }
    // AlphaSet does nothing without a plane, so bSetAlpha alone never adds one.
    if (bSetAlpha)
        AlphaSet((DWORD)x, (DWORD)y, color.rgbReserved);
}

BYTE CKitImage::GetNearestIndex(RGBQUAD color) const
{
    if (m_dwBpp != 8)
        return 0;
    int nBest = 0;
    long nBestDistance = 0x7FFFFFFF;
    // The search stops at an exact match (distance 0); the strict < keeps the lowest index among
    // equal distances.
    for (int i = 0; i < 256 && nBestDistance > 0; ++i)
    {
        const BYTE* p = m_abPalette + i * 4;
        long db = (long)p[0] - color.rgbBlue, dg = (long)p[1] - color.rgbGreen, dr = (long)p[2] - color.rgbRed;
        long nDistance = db * db + dg * dg + dr * dr;
        if (nDistance < nBestDistance)
        {
            nBestDistance = nDistance;
            nBest = i;
        }
    }
    return (BYTE)nBest;
}

void KitReadRowBgra(const CKitImage& image, DWORD nRow, BYTE* pOut)
{
    const BYTE* pRow = image.GetBits(nRow);
    const BYTE* pAlpha = image.AlphaGetPointer(nRow);
    const BYTE* pPalette = image.GetPalette();
    DWORD w = image.GetWidth();
    bool b8 = image.GetBpp() == 8;
    for (DWORD x = 0; x < w; ++x, pOut += 4)
    {
        const BYTE* p = b8 ? pPalette + pRow[x] * 4 : pRow + (size_t)x * 3;
        pOut[0] = p[0];
        pOut[1] = p[1];
        pOut[2] = p[2];
        // Without a plane each pixel is given alpha 255.
        pOut[3] = pAlpha ? pAlpha[x] : 255;
    }
}

void KitWriteRowBgra(CKitImage& image, DWORD nRow, const BYTE* pIn)
{
    BYTE* pRow = image.GetBits(nRow);
    BYTE* pAlpha = image.AlphaGetPointer(nRow);
    DWORD w = image.GetWidth();
    bool b8 = image.GetBpp() == 8;
    // Neighbouring pixels often share a colour: the last palette match is kept.
    RGBQUAD last = {0, 0, 0, 0};
    // The index for black is found up front so that last and nLastIndex agree from the first
    // pixel; only a change of blue, green or red starts a new search, and the fourth byte is never
    // compared.
    BYTE nLastIndex = b8 ? image.GetNearestIndex(last) : 0;
    for (DWORD x = 0; x < w; ++x, pIn += 4)
    {
        if (b8)
        {
            if (pIn[0] != last.rgbBlue || pIn[1] != last.rgbGreen || pIn[2] != last.rgbRed)
            {
                last = RGBQUAD{pIn[0], pIn[1], pIn[2], 0};
                nLastIndex = image.GetNearestIndex(last);
            }
            pRow[x] = nLastIndex;
        }
        else
        {
            BYTE* p = pRow + (size_t)x * 3;
            p[0] = pIn[0];
            p[1] = pIn[1];
            p[2] = pIn[2];
        }
        if (pAlpha)
            pAlpha[x] = pIn[3];
    }
}
