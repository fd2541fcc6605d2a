// The shell's text drawing onto the engine's pages.
#include "game/shell/GameDraw.h"

#include "game/shell/ShellGlobals.h"
#include "orv32/CImage.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"

namespace
{
// Only one log is held at a time, and null means drawn text is not reported.
CTextDrawLog* s_pTextLog = nullptr;
}

// Packs the arguments into a TextDrawRecord for the log and does nothing without one.
void LogText(const char* pszText, int nLeft, int nTop, int nRight, int nBottom, const char* pszFont, int nSize,
             DWORD dwColour)
{
    if (s_pTextLog)
        s_pTextLog->OnTextDrawn({pszText, nLeft, nTop, nRight, nBottom, pszFont, nSize, dwColour});
}

void SetTextDrawLog(CTextDrawLog* pLog)
{
    s_pTextLog = pLog;
}

// Lets other drawing code report its text into the same log.
void ReportTextDrawn(const TextDrawRecord& record)
{
    if (s_pTextLog)
        s_pTextLog->OnTextDrawn(record);
}

bool DrawTextOnBothPages(const char* pszText, int nLeft, int nTop, int nRight, int nBottom, const char* pszFont,
                         int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY,
                         DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    // The text is logged before the engine check, so it is recorded even when nothing can be
    // drawn. DrawTextOnImage, by contrast, logs only after its image check.
    LogText(pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharHeight, dwColour);
    if (!IsEngineValid())
        return false;
    CVirtPage* apPages[] = {g_pOrv->GetPageMgr()->GetVirtPage1(), g_pOrv->GetPageMgr()->GetVirtPage2()};
    for (CVirtPage* pPage : apPages)
    {
        // A missing page or surface returns false at once. If that happens on page 2, page 1 has
        // already been drawn.
        if (!pPage || !pPage->GetSurface())
            return false;
        // The renderer may move the edges; each page gets the caller's rectangle.
        int l = nLeft, t = nTop, r = nRight, b = nBottom;
        g_ZorText.DrawToSurface(pPage->GetSurface(), pszText, l, t, r, b, pszFont, nCharWidth, nCharHeight, dwColour,
                                nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing, nStyle,
                                nExtraSpacing);
    }
    // True means both pages were drawn to, and the renderer's own results are not looked at.
    return true;
}

bool DrawTextOnImage(CImage* pImage, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                     const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
                     int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                     int nExtraSpacing)
{
    if (!pImage || !pImage->GetSurface())
        return false;
    LogText(pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharHeight, dwColour);
    // Unlike the page version, the rectangle goes straight through and the renderer's result is
    // returned.
    return g_ZorText.DrawToSurface(pImage->GetSurface(), pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharWidth,
                                   nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha,
                                   nLineSpacing, nStyle, nExtraSpacing);
}
