// Anti-aliased text into an image with a per-pixel opacity: the text is drawn in white into
// a kit image, its brightness becomes the opacity, and the text is drawn again in its real
// colours over black before the kit image replaces the image's pixels.
#include "game/shell/draw/GameDraw.h"

#include "framework/CZorText.h"
#include "game/shell/core/GameEngine.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/CImage.h"
#include "orv32/COrv.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"

#include <cstring>

namespace
{
const DWORD kWhite = 0xFFFFFF;
const BYTE kOpaque = 255;
// The display's type code for a surface made from a decoded kit image; the size argument
// must be non-zero but is not read for it.
const int kKitImageTypeCode = 10;
const DWORD kKitImageSize = 1;
const DWORD kNoColourKey = 0xFFFFFFFF;

struct TextPlacement
{
    const char* pszText;
    RECT rc;
    UINT nFlags;
};

// Zero colour bytes; the opacity channel is left alone.
void PaintBlack(CKitImage& kit)
{
    memset(kit.GetBits(0), 0, (size_t)kit.GetEffWidth() * kit.GetHeight());
}

bool DrawOnKit(CKitImage& kit, const TextPlacement& text, const char* pszFont, int nSize, DWORD dwColour,
               BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha)
{
    int l = text.rc.left, t = text.rc.top, r = text.rc.right, b = text.rc.bottom;
    return g_ZorText.Draw(&kit, text.pszText, l, t, r, b, pszFont, 0, nSize, dwColour, nAlpha, nShadowX, nShadowY,
                          dwShadowColour, nShadowAlpha, 0, text.nFlags, 0);
}

// The working kit image with the texts replaces the surface's pixels.
bool DrawTextsWithAlpha(const TextPlacement* pTexts, int nTexts, CDirectSurf* pSurf, const TextStyle* pStyle)
{
    if (!pSurf || !pStyle)
        return false;
    const int nWidth = pSurf->GetWidth(), nHeight = pSurf->GetHeight();
    CKitImage kit;
    if (nWidth < 1 || nHeight < 1 || !kit.Create((DWORD)nWidth, (DWORD)nHeight, 24) || !kit.AlphaCreate())
        return false;
    // A style filled by its owner may lack the terminator.
    char szFont[kTextStyleFontSize + 1];
    memcpy(szFont, pStyle->szFont, kTextStyleFontSize);
    szFont[kTextStyleFontSize] = '\0';

    // The coverage: white text over black, brightness into opacity.
    PaintBlack(kit);
    for (int i = 0; i < nTexts; ++i)
        DrawOnKit(kit, pTexts[i], szFont, pStyle->nSize, kWhite, kOpaque, pStyle->nShadowX, pStyle->nShadowY, kWhite,
                  kOpaque);
    GreyFromColorRange(&kit, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, nWidth - 1, nHeight - 1);

    // The colours.
    PaintBlack(kit);
    for (int i = 0; i < nTexts; ++i)
    {
        NoteTextDrawn({pTexts[i].pszText, (int)pTexts[i].rc.left, (int)pTexts[i].rc.top, (int)pTexts[i].rc.right,
                       (int)pTexts[i].rc.bottom, szFont, pStyle->nSize, pStyle->dwColour});
        DrawOnKit(kit, pTexts[i], szFont, pStyle->nSize, pStyle->dwColour, (BYTE)pStyle->dwOpacity,
                  pStyle->nShadowX, pStyle->nShadowY, pStyle->dwShadowColour, (BYTE)pStyle->dwShadowOpacity);
    }

    CDirectDrawMgr* pDisplay = g_pOrv ? g_pOrv->GetDirectDrawMgr() : nullptr;
    if (!pDisplay)
        return false;
    COffscreenSurf* pTemp =
        pDisplay->CreateOffscreenSurfaceFromMemory((const BYTE*)&kit, kKitImageTypeCode, kKitImageSize, 0, kNoColourKey);
    if (!pTemp)
        return false;
    RECT rc = {0, 0, nWidth, nHeight};
    pSurf->Blt(&rc, pTemp, &rc, DDBLT_WAIT, nullptr);
    pDisplay->DeleteSurface(pTemp);
    return true;
}

// The image's pixels are made opaque first, so that a failure leaves an opaque image.
bool DrawTextsWithAlphaOnImage(const TextPlacement* pTexts, int nTexts, CImage* pImage, const TextStyle* pStyle)
{
    if (!pImage || !pStyle || !pImage->GetSurface())
        return false;
    pImage->GetSurface()->FillAlphaByte(kOpaque);
    return DrawTextsWithAlpha(pTexts, nTexts, pImage->GetSurface(), pStyle);
}

// The whole surface as the text's rectangle.
TextPlacement WholeSurface(const char* pszText, CDirectSurf* pSurf, const TextStyle* pStyle)
{
    TextPlacement text = {pszText, {0, 0, 0, 0}, pStyle ? (UINT)pStyle->dwFlags : 0};
    if (pSurf)
        text.rc = {0, 0, pSurf->GetWidth() - 1, pSurf->GetHeight() - 1};
    return text;
}
} // namespace

bool DrawTextOnImageAlpha(const char* pszText, CImage* pImage, const TextStyle* pStyle)
{
    if (!pszText || !pImage)
        return false;
    TextPlacement text = WholeSurface(pszText, pImage->GetSurface(), pStyle);
    return DrawTextsWithAlphaOnImage(&text, 1, pImage, pStyle);
}

bool DrawTextOnSurfaceAlpha(const char* pszText, CDirectSurf* pSurf, const TextStyle* pStyle)
{
    if (!pszText)
        return false;
    TextPlacement text = WholeSurface(pszText, pSurf, pStyle);
    return DrawTextsWithAlpha(&text, 1, pSurf, pStyle);
}

bool DrawThreeTextsOnImageAlpha(const char* pszText1, const char* pszText2, const char* pszText3,
                                const RECT* pRect1, const RECT* pRect2, const RECT* pRect3, UINT nFlags1,
                                UINT nFlags2, UINT nFlags3, CImage* pImage, const TextStyle* pStyle)
{
    const char* apszTexts[] = {pszText1, pszText2, pszText3};
    const RECT* apRects[] = {pRect1, pRect2, pRect3};
    const UINT anFlags[] = {nFlags1, nFlags2, nFlags3};
    TextPlacement texts[3];
    int nTexts = 0;
    for (int i = 0; i < 3; ++i)
        if (apszTexts[i] && apRects[i])
            texts[nTexts++] = {apszTexts[i], *apRects[i], anFlags[i]};
    return DrawTextsWithAlphaOnImage(texts, nTexts, pImage, pStyle);
}

bool GreyFromColorRange(CKitImage* pImage, int kr, int kg, int kb, int ar, int ag, int ab, int dr, int dg, int db,
                        int rlo, int glo, int blo, int rhi, int ghi, int bhi, int nLeft, int nTop, int nRight,
                        int nBottom)
{
    if (!pImage || !pImage->IsValid() || !pImage->AlphaIsValid() || pImage->GetBpp() != 24)
        return false;
    if (dr == 0 || dg == 0 || db == 0)
        return false;
    const int nWidth = (int)pImage->GetWidth(), nHeight = (int)pImage->GetHeight();
    if (nLeft < 0)
        nLeft = 0;
    if (nTop < 0)
        nTop = 0;
    if (nRight > nWidth - 1)
        nRight = nWidth - 1;
    if (nBottom > nHeight - 1)
        nBottom = nHeight - 1;
    for (int y = nTop; y <= nBottom; ++y)
    {
        // The kit stores rows from the bottom up.
        DWORD nRow = (DWORD)(nHeight - 1 - y);
        const BYTE* pPixel = pImage->GetBits(nRow);
        BYTE* pAlpha = pImage->AlphaGetPointer(nRow);
        for (int x = nLeft; x <= nRight; ++x)
        {
            int b = pPixel[x * 3], g = pPixel[x * 3 + 1], r = pPixel[x * 3 + 2];
            if (r < rlo || r > rhi || g < glo || g > ghi || b < blo || b > bhi)
                continue;
            // 64-bit: factors and addends are the caller's and may be large.
            int64_t nGrey = (((int64_t)r * kr + ar) / dr + ((int64_t)g * kg + ag) / dg + ((int64_t)b * kb + ab) / db) / 3;
            pAlpha[x] = (BYTE)(nGrey < 0 ? 0 : nGrey > 255 ? 255 : nGrey);
        }
    }
    return true;
}
