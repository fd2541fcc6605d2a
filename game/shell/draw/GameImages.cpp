// Image copies, blends, page fades and tiled screens.
#include "game/shell/draw/GameImages.h"

#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"

namespace
{
// Opaque copies only wait for the device; keyed copies also skip pixels of the source's colour
// key.
const DWORD kOpaqueBlt = DDBLT_WAIT;
const DWORD kKeyedBlt = DDBLT_WAIT | DDBLT_KEYSRC;
const BYTE kOpaque = 255;

// Every blit and copy below checks this first, so a null image, or an image with no surface, gives
// false before any surface is touched.
bool HaveSurfaces(CImage* pDest, CImage* pSource)
{
    return pDest && pSource && pDest->GetSurface() && pSource->GetSurface();
}

RECT WholeOf(CImage* pImage)
{
    return {0, 0, pImage->GetWidth(), pImage->GetHeight()};
}

// The source's rectangle on the destination when its hot spot lands on (x, y).
RECT PlacedAt(CImage* pSource, int x, int y)
{
    // For a 32x16 source with its hot spot at (8, 4), placed at (100, 50), this gives the
    // rectangle {92, 46, 124, 62}.
    int nLeft = x - pSource->GetHotspotX(), nTop = y - pSource->GetHotspotY();
    return {nLeft, nTop, nLeft + pSource->GetWidth(), nTop + pSource->GetHeight()};
}

bool BltPlaced(CImage* pDest, CImage* pSource, int x, int y, DWORD dwFlags)
{
    if (!HaveSurfaces(pDest, pSource))
        return false;
    RECT rcDest = PlacedAt(pSource, x, y), rcSource = WholeOf(pSource);
    // DirectDraw's Blt reports success as DD_OK, not as 1.
    return pDest->GetSurface()->Blt(&rcDest, pSource->GetSurface(), &rcSource, dwFlags, nullptr) == DD_OK;
}

bool BltRect(CImage* pDest, const RECT* pDestRect, CImage* pSource, const RECT* pSourceRect, DWORD dwFlags)
{
    if (!HaveSurfaces(pDest, pSource) || !pDestRect || !pSourceRect)
        return false;
    return pDest->GetSurface()->Blt(pDestRect, pSource->GetSurface(), pSourceRect, dwFlags, nullptr) == DD_OK;
}

bool FadeBothPages(const RECT* pRect, int nPercent)
{
    if (!IsEngineValid())
        return false;
    // The fade is applied to both virtual pages so that whichever one is shown next matches the
    // other.
    CVirtPage* apPages[] = {g_pOrv->GetPageMgr()->GetVirtPage1(), g_pOrv->GetPageMgr()->GetVirtPage2()};
    bool bAll = true;
    for (CVirtPage* pPage : apPages)
        bAll = pPage && pPage->GetSurface() && pPage->GetSurface()->FadeToBlack(nPercent, pRect) == 1 && bAll;
    return bAll;
}
} // namespace

bool CopyImageOnto(CImage* pDest, CImage* pSource, int x, int y)
{
    return BltPlaced(pDest, pSource, x, y, kOpaqueBlt);
}

bool CopyImageOntoTransparent(CImage* pDest, CImage* pSource, int x, int y)
{
    return BltPlaced(pDest, pSource, x, y, kKeyedBlt);
}

bool CopyImage(CImage* pDest, CImage* pSource, int nDirect)
{
    if (!HaveSurfaces(pDest, pSource))
        return false;
    // Only exactly 1 picks the direct path; 0 and any other value use the image's own copy.
    if (nDirect != 1)
        return pDest->CopyImage(pSource) == 1;
    CDirectSurf* pDestSurf = pDest->GetSurface();
    CDirectSurf* pSourceSurf = pSource->GetSurface();
    // The destination's alpha is set before the blit, so wherever the source does not reach, the
    // old pixels stay and are made opaque.
    pDestSurf->FillAlphaByte(kOpaque);
    RECT rcDest = {0, 0, pDestSurf->GetWidth(), pDestSurf->GetHeight()};
    RECT rcSource = {0, 0, pSourceSurf->GetWidth(), pSourceSurf->GetHeight()};
    // BltClipped reports success as 1, unlike the device's DD_OK.
    return pDestSurf->BltClipped(&rcDest, pSourceSurf, &rcSource) == 1;
}

bool CopyImageSurface(CImage* pDest, CImage* pSource)
{
    return HaveSurfaces(pDest, pSource) && pDest->GetSurface()->BltSurface(pSource->GetSurface()) == DD_OK;
}

bool BlendImageOnto(CImage* pDest, CImage* pSource, int x, int y, BYTE nTransparency)
{
    if (!HaveSurfaces(pDest, pSource))
        return false;
    RECT rcDest = PlacedAt(pSource, x, y), rcSource = WholeOf(pSource);
    int nResult = pDest->GetSurface()->BltTranslucent(&rcDest, pSource->GetSurface(), &rcSource, nTransparency);
    // Fully opaque becomes a plain blit, which answers with a device code.
    return nTransparency == 0 ? nResult == DD_OK : nResult == 1;
}

bool BltImageRect(CImage* pDest, const RECT* pDestRect, CImage* pSource, const RECT* pSourceRect)
{
    return BltRect(pDest, pDestRect, pSource, pSourceRect, kOpaqueBlt);
}

bool BltImageRectTransparent(CImage* pDest, const RECT* pDestRect, CImage* pSource, const RECT* pSourceRect)
{
    return BltRect(pDest, pDestRect, pSource, pSourceRect, kKeyedBlt);
}

bool CopyImageEx(CImage* pDest, CImage* pSource, bool bBltAgain, bool bFillOpacity)
{
    if (!HaveSurfaces(pDest, pSource))
        return false;
    // Only this copy decides the result: the alpha fill and the second blit that follow may fail
    // unnoticed.
    bool bCopied = pDest->CopyImage(pSource) == 1;
    if (bFillOpacity)
        pDest->GetSurface()->FillAlphaByte(kOpaque);
    if (bBltAgain)
        pDest->GetSurface()->BltSurface(pSource->GetSurface());
    return bCopied;
}

bool FadePages(int nPercent)
{
    return FadeBothPages(nullptr, nPercent);
}

bool FadePagesRect(const RECT* pRect, int nPercent)
{
    // A null rectangle is refused here because FadeBothPages takes null to mean the whole page.
    return pRect && FadeBothPages(pRect, nPercent);
}

int TileImageOverScreen(CImage* pImage)
{
    // The size check also keeps the loops below from stepping by zero and never ending.
    if (!g_pOrv || !g_pOrv->GetFixedMgr() || !pImage || pImage->GetWidth() <= 0 || pImage->GetHeight() <= 0)
        return 0;
    int nTiles = 0;
    // Cells start at multiples of the image size, and the last row and column may overhang the
    // screen: a 100-wide image on a 640-wide screen gets tiles at x = 0, 100, ..., 600.
    for (int y = 0; y < kGameHeight; y += pImage->GetHeight())
        for (int x = 0; x < kGameWidth; x += pImage->GetWidth())
            nTiles += g_pOrv->GetFixedMgr()->CreateTileByImage(x, y, pImage, 0) ? 1 : 0;
    return nTiles;
}

int TileImageSetOverScreen(const char* pszSetName, int nFrame)
{
    if (!g_pOrv || !g_pOrv->GetImageMgr() || !pszSetName)
        return 0;
    // A missing set or frame gives a null image, which TileImageOverScreen turns into 0.
    return TileImageOverScreen(g_pOrv->GetImageMgr()->GetImage(pszSetName, nFrame));
}

CImageSet* FindGameImageSet(const char* pszName)
{
    // The engine is checked before its image manager is asked for.
    if (!IsEngineValid() || !g_pOrv->GetImageMgr() || !pszName)
        return nullptr;
    return g_pOrv->GetImageMgr()->FindImageSet(pszName);
}

CImage* FindGameImage(const char* pszSet, int nFrame)
{
    if (!IsEngineValid() || !g_pOrv->GetImageMgr() || !pszSet)
        return nullptr;
    return g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame);
}
