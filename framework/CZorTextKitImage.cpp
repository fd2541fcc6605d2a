// The text renderer on pictures of the image kit. The glyph blender draws into 32-bit
// pixels; a kit picture holds 24 bits or palette indexes, rows from the bottom up. The
// picture goes through a 32-bit copy in the same row order, and only the rows that the text
// changed are written back.
#include "framework/CZorText.h"

#include "lib/ImageKit/CKitImage.h"
#include "lib/ImageKit/KitPixelRows.h"

#include <cstring>
#include <new>

// Kit rows are blue, green, red, alpha bytes: read as words on a little-endian host they
// are the renderer's 0xAARRGGBB pixels.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "kit rows are read as 0xAARRGGBB words");

namespace
{
// A buffer released on every path.
struct Pixels
{
    DWORD* p = nullptr;
    ~Pixels() { delete[] p; }
};
} // namespace

bool CZorText::DrawOnKitImage(CKitImage* pImage, const char* pszText, int& nLeft, int& nTop, int& nRight,
                              int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour,
                              BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha,
                              int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    if (!pszText || !pImage || !pImage->IsValid() || pImage->GetWidth() < 1 || pImage->GetHeight() < 1)
        return false;
    const DWORD dwWidth = pImage->GetWidth(), dwHeight = pImage->GetHeight();
    const size_t nPixels = (size_t)dwWidth * dwHeight;
    // The copy, then the rows as they were, to find the changed ones.
    Pixels copy, before;
    copy.p = new (std::nothrow) DWORD[nPixels];
    before.p = new (std::nothrow) DWORD[nPixels];
    if (!copy.p || !before.p)
        return false;
    for (DWORD y = 0; y < dwHeight; ++y)
        KitReadRowBgra(*pImage, y, (BYTE*)(copy.p + (size_t)y * dwWidth));
    memcpy(before.p, copy.p, nPixels * sizeof(DWORD));

    ZorImage32 image = {copy.p, (int)dwWidth, (int)dwHeight, (int)dwWidth, true};
    bool bDrawn = DrawCommon(&image, nullptr, nullptr, pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharWidth,
                             nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha,
                             nLineSpacing, nStyle, nExtraSpacing);
    for (DWORD y = 0; y < dwHeight; ++y)
    {
        const size_t nRow = (size_t)y * dwWidth;
        if (memcmp(copy.p + nRow, before.p + nRow, dwWidth * sizeof(DWORD)) != 0)
            KitWriteRowBgra(*pImage, y, (const BYTE*)(copy.p + nRow));
    }
    return bDrawn;
}

bool CZorText::Draw(CKitImage* pImage, const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom,
                    const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
                    int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                    int nExtraSpacing)
{
    return DrawOnKitImage(pImage, pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharWidth, nCharHeight, dwColour,
                          nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing, nStyle,
                          nExtraSpacing);
}

bool CZorText::DrawTextIdToImage(CKitImage* pImage, const char* pszTextId, int& nLeft, int& nTop, int& nRight,
                                 int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour,
                                 BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha,
                                 int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    return DrawOnKitImage(pImage, TextOfId(pszTextId), nLeft, nTop, nRight, nBottom, pszFont, nCharWidth,
                          nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha,
                          nLineSpacing, nStyle, nExtraSpacing);
}
