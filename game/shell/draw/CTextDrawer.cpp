// One styled text drawn into one surface.
#include "game/shell/draw/CTextDrawer.h"

#include "framework/CZorText.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

namespace
{
const char* const kDefaultFont = "Arial";
const int kDefaultSize = 10;
const BYTE kDefaultShadowAlpha = 63;
// Sizes are whole points; the renderer takes 26.6 fixed point.
const int kPointScale = 64;
} // namespace

// Clears the two pointers first, because Init(nullptr, nullptr) takes its failure branch and does
// not touch them. That branch zeroes every other setting, so a new drawer draws nothing until a
// later Init succeeds.
CTextDrawer::CTextDrawer()
{
    m_bInitialised = false;
    m_pTarget = nullptr;
    m_pText = nullptr;
    Init(nullptr, nullptr);
}

// Term only drops the flag. The drawer owns neither the surface nor the renderer, so nothing is
// released.
CTextDrawer::~CTextDrawer()
{
    Term();
}

bool CTextDrawer::Init(CDirectSurf* pTarget, CZorText* pText)
{
    // A failed Init keeps m_pTarget and m_pText from any earlier success. Clearing m_bInitialised
    // is what stops DrawText and DrawTextEx.
    if (!pTarget || !pText)
    {
        m_bInitialised = false;
        m_nTargetWidth = m_nTargetHeight = 0;
        m_szFontName[0] = 0;
        m_nSize = m_nMode = 0;
        m_nLeft = m_nTop = m_nRight = m_nBottom = 0;
        m_dwColour = m_dwColour2 = m_dwShadowColour = 0;
        m_nShadowX = m_nShadowY = 0;
        m_bWrapOnChars = m_bCentreVertically = m_bInkExtents = m_bClip = false;
        m_nAlpha = m_nShadowAlpha = 0;
        m_nAlignment = 0;
        return false;
    }
    m_pTarget = pTarget;
    m_pText = pText;
    // The target size is read once here. DrawTextEx clamps against these cached values, so a later
    // change to the surface's size is not seen until Init runs again.
    m_nTargetWidth = pTarget->GetWidth();
    m_nTargetHeight = pTarget->GetHeight();
    SetFontName(kDefaultFont);
    m_nSize = kDefaultSize;
    m_nMode = 1;
    // The edges are inclusive, so a 640x480 surface gives (0, 0, 639, 479).
    SetRect(0, 0, m_nTargetWidth - 1, m_nTargetHeight - 1);
    SetColor(255, 255, 255);
    SetColor2(0, 0, 0);
    SetShadowOffset(0, 0);
    m_bWrapOnChars = false;
    m_nAlpha = 255;
    m_nShadowAlpha = kDefaultShadowAlpha;
    SetShadowColor(0, 0, 0);
    // Vertical centring is on, so StyleBits reads only bits 0-1 and 32 of 17. 17 & 3 is 1 (centre)
    // and 17 & 32 is 0, so the defaults give style 0.
    m_nAlignment = kTextAlignDefault;
    m_bCentreVertically = true;
    m_bInkExtents = true;
    m_bClip = false;
    m_bInitialised = true;
    return true;
}

void CTextDrawer::Term()
{
    m_bInitialised = false;
}

void CTextDrawer::SetFontName(const char* pszName)
{
    CopyTextUtf8(m_szFontName, kTextFontNameSize, pszName);
}

void CTextDrawer::SetRect(int nLeft, int nTop, int nRight, int nBottom)
{
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nRight = nRight;
    m_nBottom = nBottom;
}

DWORD CTextDrawer::PackColour(int r, int g, int b)
{
    // Each channel is masked to 8 bits before shifting. PackColour(255, 128, 0) is 0x000080FF, and
    // a channel of 256 becomes 0.
    return (DWORD)(r & 0xFF) | ((DWORD)(g & 0xFF) << 8) | ((DWORD)(b & 0xFF) << 16);
}

void CTextDrawer::SetColor(int r, int g, int b)
{
    m_dwColour = PackColour(r, g, b);
}

void CTextDrawer::SetColor2(int r, int g, int b)
{
    m_dwColour2 = PackColour(r, g, b);
}

void CTextDrawer::SetShadowColor(int r, int g, int b)
{
    m_dwShadowColour = PackColour(r, g, b);
}

UINT CTextDrawer::StyleBits(int nAlignment, bool bCentreVertically, bool bWrapOnChars, bool bInkExtents, bool bClip)
{
    UINT nStyle = 0;
    // Centre (1) and the unnamed value 3 add no horizontal bit.
    switch (nAlignment & 3)
    {
    case kTextAlignLeft:
        nStyle |= kTextStyleLeft;
        break;
    case kTextAlignRight:
        nStyle |= kTextStyleRight;
        break;
    default:
        break;
    }
    // Bits 2-3 count only when vertical centring is off. VCentre (4) and 12 add no vertical bit.
    if (!bCentreVertically)
    {
        switch (nAlignment & 12)
        {
        case kTextAlignTop:
            nStyle |= kTextStyleTop;
            break;
        case kTextAlignBottom:
            nStyle |= kTextStyleBottom;
            break;
        default:
            break;
        }
    }
    if (nAlignment & kTextAlignNoWrap)
        nStyle |= kTextStyleNoWrap;
    if (bWrapOnChars)
        nStyle |= kTextStyleWrapOnChars;
    // The flag is inverted: ink extents are the default, so the layout bit is set only when they
    // are turned off.
    if (!bInkExtents)
        nStyle |= kTextStyleLayoutExtents;
    if (bClip)
        nStyle |= kTextStyleClip;
    return nStyle;
}

bool CTextDrawer::DrawText(const char* pszText)
{
    if (!m_bInitialised)
        return false;
    return DrawTextEx(pszText, 0, 0, m_dwColour);
}

bool CTextDrawer::DrawTextEx(const char* pszText, int dx, int dy, DWORD dwColour)
{
    if (!m_bInitialised || !m_pTarget || !m_pText)
        return false;
    // Only the low edges are held at 0 and the high edges at size - 1. For example, (0, 0, 639,
    // 479) moved by dx = -5 gives left -5, clamped to 0, and right 634.
    int nLeft = m_nLeft + dx, nTop = m_nTop + dy, nRight = m_nRight + dx, nBottom = m_nBottom + dy;
    if (nLeft < 0)
        nLeft = 0;
    if (nTop < 0)
        nTop = 0;
    if (nRight > m_nTargetWidth - 1)
        nRight = m_nTargetWidth - 1;
    if (nBottom > m_nTargetHeight - 1)
        nBottom = m_nTargetHeight - 1;
    UINT nStyle = StyleBits(m_nAlignment, m_bCentreVertically, m_bWrapOnChars, m_bInkExtents, m_bClip);
    // The draw is logged before rendering, with the clamped rectangle and the 26.6 size (10 points
    // logs as 640). It is logged even when the renderer then fails.
    NoteTextDrawn({pszText, nLeft, nTop, nRight, nBottom, m_szFontName, m_nSize * kPointScale, dwColour});
    return m_pText->DrawToSurface(m_pTarget, pszText, nLeft, nTop, nRight, nBottom, m_szFontName, 0,
                                  m_nSize * kPointScale, dwColour, m_nAlpha, m_nShadowX, m_nShadowY,
                                  m_dwShadowColour, m_nShadowAlpha, 0, nStyle, 0);
}
