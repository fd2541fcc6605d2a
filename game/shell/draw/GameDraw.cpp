// The shell's text drawing onto the engine's pages.
#include "game/shell/draw/GameDraw.h"

#include "framework/CZorText.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/CTextDrawer.h"
#include "orv32/CImage.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"

namespace
{
// Not owned. NoteTextDrawn forwards records only while this is set.
CTextDrawLog* s_pTextLog = nullptr;

const int kDrawerTextMode = 1;
// The offset is used for both x and y: (2, 2) on the back page and (1, 1) on images.
const int kBackPageShadowOffset = 2;
const int kImageShadowOffset = 1;

// One text through a text drawer on the surface; nothing is drawn without a surface.
void DrawWithTextDrawer(CDirectSurf* pSurface, const char* pszText, const char* pszFont, int nSize, DWORD dwColour,
                        int nFormat, int nLeft, int nTop, int nRight, int nBottom, int nShadowOffset, bool bVertical)
{
    // A fresh drawer is used for each call. Init fails on a null surface, so nothing is drawn, yet
    // the public callers still return true.
    CTextDrawer drawer;
    if (!drawer.Init(pSurface, &g_ZorText))
        return;
    // With centring off, bits 2-3 of nFormat choose top or bottom.
    if (bVertical)
        drawer.SetCentreVertically(false);
    drawer.SetFontName(pszFont);
    drawer.SetAlignment(nFormat);
    drawer.SetSize(nSize);
    // The caller passes 0xRRGGBB and the drawer stores 0x00BBGGRR. For example, 0xFF8000 becomes
    // SetColor(255, 128, 0), which stores 0x000080FF.
    drawer.SetColor((dwColour >> 16) & 0xFF, (dwColour >> 8) & 0xFF, dwColour & 0xFF);
    drawer.SetMode(kDrawerTextMode);
    // A zero offset keeps Init's (0, 0) shadow.
    if (nShadowOffset)
        drawer.SetShadowOffset(nShadowOffset, nShadowOffset);
    drawer.SetRect(nLeft, nTop, nRight, nBottom);
    // The drawer's result is dropped. Callers learn only about their own argument checks.
    drawer.DrawText(pszText);
}

CDirectSurf* BackPageSurface()
{
    // The back page is virtual page 1. The result is null when there is no engine object or page
    // manager.
    CVirtPage* pPage = g_pOrv && g_pOrv->GetPageMgr() ? g_pOrv->GetPageMgr()->GetVirtPage1() : nullptr;
    return pPage ? pPage->GetSurface() : nullptr;
}
} // namespace

void SetTextDrawLog(CTextDrawLog* pLog)
{
    s_pTextLog = pLog;
}

void NoteTextDrawn(const TextDrawRecord& record)
{
    if (s_pTextLog)
        s_pTextLog->OnTextDrawn(record);
}

bool DrawTextOnBothPages(const char* pszText, int nLeft, int nTop, int nRight, int nBottom, const char* pszFont,
                         int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY,
                         DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    // The text is logged before the engine check, so a log sees it even when nothing is drawn. The
    // size logged is nCharHeight as given, with no 26.6 scaling.
    NoteTextDrawn({pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharHeight, dwColour});
    if (!IsEngineValid())
        return false;
    // Page 1 is drawn, then page 2. A failure on page 2 returns false with the text already on
    // page 1.
    CVirtPage* apPages[] = {g_pOrv->GetPageMgr()->GetVirtPage1(), g_pOrv->GetPageMgr()->GetVirtPage2()};
    for (CVirtPage* pPage : apPages)
    {
        if (!pPage || !pPage->GetSurface())
            return false;
        // The renderer may move the edges; each page gets the caller's rectangle.
        int l = nLeft, t = nTop, r = nRight, b = nBottom;
        if (!g_ZorText.DrawToSurface(pPage->GetSurface(), pszText, l, t, r, b, pszFont, nCharWidth, nCharHeight,
                                     dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing,
                                     nStyle, nExtraSpacing))
            return false;
    }
    return true;
}

bool DrawTextOnSurface(CDirectSurf* pSurf, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                       const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha,
                       int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing,
                       UINT nStyle, int nExtraSpacing)
{
    // Here a null surface is rejected before logging, so unlike the two-page path nothing is
    // recorded.
    if (!pSurf)
        return false;
    NoteTextDrawn({pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharHeight, dwColour});
    return g_ZorText.DrawToSurface(pSurf, pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharWidth, nCharHeight,
                                   dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing,
                                   nStyle, nExtraSpacing);
}

bool DrawTextOnImage(CImage* pImage, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                     const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
                     int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                     int nExtraSpacing)
{
    // A null image fails at once. A null surface from the image is left to DrawTextOnSurface to
    // reject.
    return pImage && DrawTextOnSurface(pImage->GetSurface(), pszText, nLeft, nTop, nRight, nBottom, pszFont,
                                       nCharWidth, nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour,
                                       nShadowAlpha, nLineSpacing, nStyle, nExtraSpacing);
}

bool DrawTextOnBackPage(const char* pszText, const char* pszFont, int nSize, DWORD dwColour, int nFormat, int nLeft,
                        int nTop, int nRight, int nBottom, bool bShadow, bool bVertical)
{
    // The arguments are checked before the surface is looked up. A missing back page still returns
    // true, because only the helper sees it.
    if (!pszText || !pszText[0] || !pszFont)
        return false;
    DrawWithTextDrawer(BackPageSurface(), pszText, pszFont, nSize, dwColour, nFormat, nLeft, nTop, nRight, nBottom,
                       bShadow ? kBackPageShadowOffset : 0, bVertical);
    return true;
}

bool DrawTextOnBackPageAlt(const char* pszText, const char* pszFont, int nSize, DWORD dwColour, int nFormat,
                           int nLeft, int nTop, int nRight, int nBottom, bool bShadow, bool bVertical)
{
    // This forwards unchanged to DrawTextOnBackPage.
    return DrawTextOnBackPage(pszText, pszFont, nSize, dwColour, nFormat, nLeft, nTop, nRight, nBottom, bShadow,
                              bVertical);
}

bool DrawTextDrawerOnImage(CImage* pImage, const char* pszText, const char* pszFont, int nSize, DWORD dwColour,
                           int nFormat, int nLeft, int nTop, int nRight, int nBottom, bool bShadow, bool bVertical)
{
    if (!pImage || !pszText || !pszText[0] || !pszFont)
        return false;
    // Images get a one-pixel shadow offset, where the back page gets two.
    DrawWithTextDrawer(pImage->GetSurface(), pszText, pszFont, nSize, dwColour, nFormat, nLeft, nTop, nRight, nBottom,
                       bShadow ? kImageShadowOffset : 0, bVertical);
    return true;
}

bool DrawTextDrawerOnImageAlt(CImage* pImage, const char* pszText, const char* pszFont, int nSize, DWORD dwColour,
                              int nFormat, int nLeft, int nTop, int nRight, int nBottom, bool bShadow, bool bVertical)
{
    // This forwards unchanged to DrawTextDrawerOnImage.
    return DrawTextDrawerOnImage(pImage, pszText, pszFont, nSize, dwColour, nFormat, nLeft, nTop, nRight, nBottom,
                                 bShadow, bVertical);
}
