// The layout half of the text renderer: lines, wrapping, alignment, shadow and bounds.
#include "framework/CZorFont.h"
#include "framework/CZorText.h"
#include "framework/CZorTextFont.h"
#include "framework/ZorUtf8.h"
#include "platform/CRect.h"

#include <climits>
#include <cstring>

namespace
{
// Breaks are CR and LF only. Wrapping at blanks cuts only at code point 32, never at tabs or other
// spaces.
const DWORD kCR = 13;
const DWORD kLF = 10;
const DWORD kBlank = 32;

bool IsBreak(DWORD c)
{
    return c == kCR || c == kLF;
}

// Bounds over a run of glyphs; bInk false while it holds none.
struct Bounds
{
    int nLeft, nTop, nRight, nBottom;
    bool bInk;

    // The extreme starting values let the first Add take the glyph's edges as they are. Width is
    // right minus left, with no plus one.
    void Clear()
    {
        nLeft = nTop = INT_MAX;
        nRight = nBottom = INT_MIN;
        bInk = false;
    }
    void Add(int l, int t, int r, int b)
    {
        nLeft = l < nLeft ? l : nLeft;
        nTop = t < nTop ? t : nTop;
        nRight = r > nRight ? r : nRight;
        nBottom = b > nBottom ? b : nBottom;
        bInk = true;
    }
    // A line without ink counts one pixel wide.
    int Width() const { return bInk ? nRight - nLeft : 1; }
};

// One line's measure, as Measure would give it for the first nTake code points, from the
// boxes of the whole line and their running bounds.
bool PrefixBounds(const CZorFont::GlyphBox* pBoxes, const Bounds* pRunning, int nMeasured, int nTake, bool bOwn,
                  Bounds& out)
{
    // Fails for an empty prefix or for one longer than MeasureGlyphs measured. Otherwise it
    // re-adds the prefix's last drawn glyph, which now ends the line. With face boxes (!bOwn),
    // that glyph's right edge comes from the face box and the first glyph's left edge does too.
    // For a prefix of 3 the result is running[1] plus glyph 2 with that right edge.
    if (nTake < 1 || nTake > nMeasured)
        return false;
    const int nLast = nTake - 1;
    const CZorFont::GlyphBox& b = pBoxes[nLast];
    // An undrawn last glyph adds nothing, so the running bounds up to it are the answer.
    if (!b.bDrawn)
    {
        out = pRunning[nLast];
        return true;
    }
    // A one-glyph prefix starts from empty bounds, and the first-glyph left rule applies to it.
    if (nLast > 0)
        out = pRunning[nLast - 1];
    else
        out.Clear();
    int nLeft = (!bOwn && nLast == 0) ? b.nLeftFace : b.nLeft;
    out.Add(nLeft, b.nTop, bOwn ? b.nRight : b.nRightFace, b.nBottom);
    return true;
}
} // namespace

CZorText::CLine::CLine(const DWORD* pCodePoints, int nLength)
    : m_pText(nullptr), m_nLength(0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0), m_bInk(false)
{
    // Always allocates nLength + 1 and writes the terminator, even for an empty line. WrapLine
    // relies on this when it writes a terminator at its cut.
    if (nLength < 0)
        nLength = Zor_CodePointLen(pCodePoints);
    m_pText = new DWORD[(size_t)nLength + 1];
    if (nLength > 0)
        memcpy(m_pText, pCodePoints, sizeof(DWORD) * (size_t)nLength);
    m_pText[nLength] = 0;
    m_nLength = nLength;
}

CZorText::CLine::CLine(const char* pszText)
    : m_pText(nullptr), m_nLength(0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0), m_bInk(false)
{
    int nCount = 0;
    // The count includes the terminator, so the length is nCount - 1. When conversion fails, a
    // one-element array makes an empty line.
    m_pText = Zor_Utf8ToCodePoints(pszText, &nCount);
    if (!m_pText)
    {
        m_pText = new DWORD[1];
        m_pText[0] = 0;
        nCount = 1;
    }
    m_nLength = nCount - 1;
}

CZorText::CLine::~CLine()
{
    delete[] m_pText;
}

void CZorText::SplitLines(const DWORD* pCodePoints, int nCount, CZorBaseList* pLines)
{
    int i = 0;
    while (i < nCount)
    {
        // The first code point of each line is never tested as a break. The break that ended the
        // previous line is therefore kept as the new line's first code point.
        int nStart = i++;
        while (i < nCount && !IsBreak(pCodePoints[i]))
            ++i;
        pLines->AddTail(new CLine(pCodePoints + nStart, i - nStart));
        // Of a CR LF or LF CR pair the first is passed over; the break starts the next line.
        if (i + 1 < nCount && IsBreak(pCodePoints[i]) && IsBreak(pCodePoints[i + 1]) &&
            pCodePoints[i] != pCodePoints[i + 1])
            ++i;
    }
}

void CZorText::WrapLine(CZorBaseList* pLines, CLine* pLine, CZorFont* pFont, int nCharWidth, int nCharHeight,
                        int nWidth, UINT nStyle, bool bWrapChars, int nExtraSpacing)
{
    const int n = pLine->m_nLength;
    // An empty line keeps the zero bounds and no ink set by the constructor.
    if (n <= 0)
        return;
    const bool bOwn = (nStyle & kStyleFaceBox) == 0;
    const UINT nFlags = bOwn ? CZorFont::kFlagOwnBearing : 0;
    // The whole line is measured once, and the running bounds per code point let each trial cut be
    // measured without measuring the glyphs again.
    CZorFont::GlyphBox* pBoxes = new CZorFont::GlyphBox[n];
    Bounds* pRunning = new Bounds[n];
    int nMeasured = pFont->MeasureGlyphs(pLine->m_pText, n, nCharWidth, nCharHeight, 0, 0, nFlags, nExtraSpacing,
                                         pBoxes);
    Bounds run;
    run.Clear();
    for (int i = 0; i < nMeasured; ++i)
    {
        const CZorFont::GlyphBox& b = pBoxes[i];
        // Undrawn glyphs copy the previous bounds. Right edges here are the glyph's own;
        // PrefixBounds swaps in the face-box right for the last glyph of a prefix.
        if (b.bDrawn)
            run.Add((!bOwn && i == 0) ? b.nLeftFace : b.nLeft, b.nTop, b.nRight, b.nBottom);
        pRunning[i] = run;
    }

    // Starts with the whole line and moves the cut left until the prefix fits. Each trial stores
    // its bounds on the line. At blanks, for "ab cd" too wide, nCut goes from 5 to 4 and then back
    // to the blank at 2, so "ab" is tried next.
    int nCut = n;
    bool bMoved = false;
    for (;;)
    {
        Bounds piece;
        if (!PrefixBounds(pBoxes, pRunning, nMeasured, nCut, bOwn, piece))
            break;
        pLine->m_nLeft = piece.nLeft;
        pLine->m_nTop = piece.nTop;
        pLine->m_nRight = piece.nRight;
        pLine->m_nBottom = piece.nBottom;
        pLine->m_bInk = piece.bInk;
        // kStyleNoWrap stops after the whole line is measured. An inkless prefix counts 1 wide, so
        // it fits any width of at least 1.
        if ((nStyle & kStyleNoWrap) || piece.Width() <= nWidth)
            break;
        --nCut;
        bMoved = true;
        if (!bWrapChars)
        {
            while (nCut > 0 && pLine->m_pText[nCut] != kBlank)
                --nCut;
        }
        // Nothing fits, or no blank comes before the cut: the line is left uncut, so a word or
        // glyph wider than the box stays on one line.
        if (nCut == 0)
            break;
    }
    delete[] pRunning;
    delete[] pBoxes;

    if (!bMoved || nCut == 0)
        return;
    // At blanks, the run of blanks after the cut is dropped: "ab   cd" gives "ab" and "cd". If
    // only blanks follow the cut, no new line is made.
    int nRest = nCut;
    if (!bWrapChars)
    {
        while (nRest < n && pLine->m_pText[nRest] == kBlank)
            ++nRest;
    }
    // The rest is inserted right after this line, so the caller's walk reaches it next and wraps
    // it in turn.
    if (nRest < n)
        pLines->InsertAfter(pLine, new CLine(pLine->m_pText + nRest, n - nRest));
    // Cuts in place: nCut < n, so the terminator lands inside the buffer and the buffer keeps its
    // size.
    pLine->m_pText[nCut] = 0;
    pLine->m_nLength = nCut;
}

bool CZorText::DrawCommon(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, const char* pszText,
                          int& nLeft, int& nTop, int& nRight, int& nBottom, const char* pszFont, int nCharWidth,
                          int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY,
                          DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                          int nExtraSpacing)
{
    // With both sizes zero there is no size to lay out at.
    if (!pszText || (nCharWidth == 0 && nCharHeight == 0))
        return false;
    // Normalises the rectangle so that either corner order works: (100, 0, 20, 50) becomes left
    // 20, top 0, right 100, bottom 50.
    RECT rc = {nLeft < nRight ? nLeft : nRight, nTop < nBottom ? nTop : nBottom, nLeft < nRight ? nRight : nLeft,
               nTop < nBottom ? nBottom : nTop};
    const bool bBounds = (nStyle & kStyleBounds) != 0;
    // The bounds outputs start empty and are widened line by line. The early false returns below
    // leave them at these extreme values.
    if (bBounds)
    {
        nLeft = nTop = INT_MAX;
        nRight = nBottom = INT_MIN;
    }
    // An absent or unknown font name falls back to the default font.
    CZorTextFont* pEntry = pszFont ? FindFont(pszFont) : nullptr;
    if (!pEntry)
        pEntry = m_pDefaultFont;
    if (!pEntry || !pEntry->GetFont())
        return false;
    CZorFont* pFont = pEntry->GetFont();
    int nCount = 0;
    DWORD* pCodePoints = Zor_Utf8ToCodePoints(pszText, &nCount);
    if (!pCodePoints)
        return false;

    CZorBaseList lines;
    // nCount includes the terminator. An empty text gives no lines, so the call returns false.
    SplitLines(pCodePoints, nCount - 1, &lines);
    delete[] pCodePoints;
    const bool bWrapChars = pEntry->GetWrapOnChars() || (nStyle & kStyleWrapChars);
    int nLines = 0;
    // The walk follows Next after each WrapLine, so pieces inserted by wrapping are wrapped and
    // counted as well. The width is right minus left: 10 to 110 gives 100.
    for (CLine* pLine = static_cast<CLine*>(lines.GetFirst()); pLine; pLine = pLine->Next(), ++nLines)
        WrapLine(&lines, pLine, pFont, nCharWidth, nCharHeight, rc.right - rc.left, nStyle, bWrapChars,
                 nExtraSpacing);

    bool bOk = nLines > 0;
    CLine* pFirst = static_cast<CLine*>(lines.GetFirst());
    CLine* pLast = static_cast<CLine*>(lines.GetLast());
    // Unless kStyleLineMetrics is set, the first and last lines are measured by ink vertically, so
    // the text's top and bottom follow its ink.
    const UINT nEdgeFlags = ((nStyle & kStyleLineMetrics) ? 0 : CZorFont::kFlagInkVertical) |
                            ((nStyle & kStyleFaceBox) ? 0 : CZorFont::kFlagOwnBearing);
    int nFirstL = 0, nFirstT = 0, nFirstR = 0, nFirstB = 0, nLastL = 0, nLastT = 0, nLastR = 0, nLastB = 0;
    if (bOk)
        bOk = pFont->Measure(pFirst->m_pText, nFirstL, nFirstT, nFirstR, nFirstB, nCharWidth, nCharHeight, 0, 0,
                             nEdgeFlags, nExtraSpacing, nullptr, nullptr);
    if (bOk && pLast != pFirst)
        bOk = pFont->Measure(pLast->m_pText, nLastL, nLastT, nLastR, nLastB, nCharWidth, nCharHeight, 0, 0,
                             nEdgeFlags, nExtraSpacing, nullptr, nullptr);
    else
        nLastT = nFirstT, nLastB = nFirstB, nLastL = nFirstL;

    if (bOk)
    {
        // The font's metrics are 26.6, so /64 gives pixels: 1152 gives 18. A nonzero nLineSpacing
        // is used as it is given.
        const int nSpacing = nLineSpacing ? nLineSpacing : pFont->GetLineSpacing() / 64;
        const int nHeight = pFont->GetHeight() / 64;
        // A line without ink keeps its edges where they are.
        const int nTopAdjust = (pFirst->m_bInk && nFirstL != INT_MAX) ? pFirst->m_nTop - nFirstT : 0;
        const int nBottomAdjust = (pLast->m_bInk && nLastL != INT_MAX) ? pLast->m_nBottom - nLastB : 0;
        // Example: 3 lines, spacing 20, height 24, bottom adjust 2 and shadow 1 give 60 + (24 -
        // 20) - 2 + 1 = 63.
        const int nTextHeight = nLines * nSpacing + (nHeight - nSpacing) - nBottomAdjust + nShadowY;
        int y0;
        // With a top of 0, a bottom of 100, a height of 63 and a top adjust of 3, centring puts y0
        // at (100 - 63 + 3) / 2 = 20.
        if (nStyle & kStyleTop)
            y0 = rc.top + nTopAdjust;
        else if (nStyle & kStyleBottom)
            y0 = rc.bottom - nTextHeight;
        else
            y0 = ((rc.bottom - rc.top) - nTextHeight + nTopAdjust) / 2 + rc.top;
        if (bBounds)
        {
            nTop = y0 - nTopAdjust;
            nBottom = y0 + nTextHeight;
        }

        UINT nFontFlags = ((nStyle & kStyleFaceBox) ? 0 : CZorFont::kFlagOwnBearing);
        if (nStyle & kStyleHinted)
            nFontFlags |= CZorFont::kFlagHinted;
        if (nStyle & kStyleBaseBottom)
            nFontFlags |= CZorFont::kFlagBaseBottom;
        if (nStyle & kStyleBaseTop)
            nFontFlags |= CZorFont::kFlagBaseTop;
        if (nStyle & kStyleTwoLevel)
            nFontFlags |= CZorFont::kFlagTwoLevel;
        const bool bClip = (nStyle & kStyleClip) != 0;
        // Without kStyleClip the clip is unbounded, so glyphs can be drawn outside the rectangle.
        const int nClipL = bClip ? rc.left : INT_MIN, nClipT = bClip ? rc.top : INT_MIN;
        const int nClipR = bClip ? rc.right : INT_MAX, nClipB = bClip ? rc.bottom : INT_MAX;
        // With no target the loop only places the lines and widens the bounds.
        const bool bTarget = pImage || pPort || pSurf;
        int nIndex = 0;
        for (CLine* pLine = pFirst; pLine; pLine = pLine->Next(), ++nIndex)
        {
            const int y = y0 + nIndex * nSpacing;
            Bounds stored = {pLine->m_nLeft, pLine->m_nTop, pLine->m_nRight, pLine->m_nBottom, pLine->m_bInk};
            // Each line's width comes from the bounds WrapLine stored, plus the shadow offset.
            // With left 0, right 100 and w 41, centring gives x = 29.
            const int w = stored.Width() + nShadowX;
            int x;
            if (nStyle & kStyleLeft)
                x = rc.left;
            else if (nStyle & kStyleRight)
                x = rc.right - w;
            else
                x = (rc.right - rc.left - w) / 2 + rc.left;
            if (bBounds)
            {
                nLeft = x < nLeft ? x : nLeft;
                nRight = x + w > nRight ? x + w : nRight;
            }
            if (!bTarget)
                continue;
            // The shadow is drawn first so that the text lies over it.
            if (nShadowX || nShadowY)
                pFont->Draw(pImage, pPort, pSurf, pLine->m_pText, x + nShadowX, y + nShadowY, nCharWidth,
                            nCharHeight, dwShadowColour, nShadowAlpha, nFontFlags, nExtraSpacing, nClipL, nClipT,
                            nClipR, nClipB);
            pFont->Draw(pImage, pPort, pSurf, pLine->m_pText, x, y, nCharWidth, nCharHeight, dwColour, nAlpha,
                        nFontFlags, nExtraSpacing, nClipL, nClipT, nClipR, nClipB);
        }
    }

    // Every line is freed on every path once the list is built, including when a measure fails.
    while (CZorBaseListElem* pElem = lines.GetFirst())
    {
        lines.Remove(pElem);
        delete static_cast<CLine*>(pElem);
    }
    return bOk;
}

// Each target form passes its target in its own slot of DrawCommon and leaves the other two null.
bool CZorText::Draw(ZorImage32* pImage, const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom,
                    const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
                    int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                    int nExtraSpacing)
{
    return DrawCommon(pImage, nullptr, nullptr, pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharWidth,
                      nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing,
                      nStyle, nExtraSpacing);
}

bool CZorText::Draw(CPixelWorld* pPort, const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom,
                    const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
                    int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                    int nExtraSpacing)
{
    return DrawCommon(nullptr, pPort, nullptr, pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharWidth,
                      nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing,
                      nStyle, nExtraSpacing);
}

bool CZorText::DrawToSurface(CDirectSurf* pSurf, const char* pszText, int& nLeft, int& nTop, int& nRight,
                             int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour,
                             BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha,
                             int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    return DrawCommon(nullptr, nullptr, pSurf, pszText, nLeft, nTop, nRight, nBottom, pszFont, nCharWidth,
                      nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour, nShadowAlpha, nLineSpacing,
                      nStyle, nExtraSpacing);
}

bool CZorText::DrawTextIdToImage(ZorImage32* pImage, const char* pszTextId, int& nLeft, int& nTop, int& nRight,
                                 int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour,
                                 BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha,
                                 int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    // An unresolved id returns false before DrawCommon runs, so the rectangle arguments are left
    // untouched even with kStyleBounds.
    const char* pszText = TextOfId(pszTextId);
    return pszText && DrawCommon(pImage, nullptr, nullptr, pszText, nLeft, nTop, nRight, nBottom, pszFont,
                                 nCharWidth, nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour,
                                 nShadowAlpha, nLineSpacing, nStyle, nExtraSpacing);
}

bool CZorText::DrawTextIdToGrafPort(CPixelWorld* pPort, const char* pszTextId, int& nLeft, int& nTop, int& nRight,
                                    int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight,
                                    DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour,
                                    BYTE nShadowAlpha, int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    const char* pszText = TextOfId(pszTextId);
    return pszText && DrawCommon(nullptr, pPort, nullptr, pszText, nLeft, nTop, nRight, nBottom, pszFont,
                                 nCharWidth, nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour,
                                 nShadowAlpha, nLineSpacing, nStyle, nExtraSpacing);
}

bool CZorText::DrawTextIdToSurface(CDirectSurf* pSurf, const char* pszTextId, int& nLeft, int& nTop, int& nRight,
                                   int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight,
                                   DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour,
                                   BYTE nShadowAlpha, int nLineSpacing, UINT nStyle, int nExtraSpacing)
{
    const char* pszText = TextOfId(pszTextId);
    return pszText && DrawCommon(nullptr, nullptr, pSurf, pszText, nLeft, nTop, nRight, nBottom, pszFont,
                                 nCharWidth, nCharHeight, dwColour, nAlpha, nShadowX, nShadowY, dwShadowColour,
                                 nShadowAlpha, nLineSpacing, nStyle, nExtraSpacing);
}
