// A number drawn as styled text on both screen pages.
#include "game/shell/widgets/CTextNumberLabel.h"

#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"

#include <cstdio>
#include <cstring>

void CTextNumberLabel::Clear()
{
    m_dwFlags = 0;
    m_nValue = 0;
    // The style is zeroed byte by byte, font name included.
    memset(&m_style, 0, sizeof(m_style));
    m_nLeft = m_nTop = m_nRight = m_nBottom = 0;
    m_nBackX = m_nBackY = 0;
    m_pBackground = nullptr;
    m_szSuffix[0] = '\0';
    m_szPrefix[0] = '\0';
}

bool CTextNumberLabel::Init(const TextStyle& style, int nLeft, int nTop, int nRight, int nBottom, DWORD dwFlags)
{
    // Term clears the background, suffix and prefix, so they must be set again after Init.
    Term();
    m_nValue = kCounterUnsetValue;
    m_style = style;
    // Forces a terminator into the font name copied from the caller's style.
    m_style.szFont[kTextStyleFontSize - 1] = '\0';
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nRight = nRight;
    m_nBottom = nBottom;
    m_dwFlags = dwFlags;
    return true;
}

bool CTextNumberLabel::SetBackground(int nX, int nY, const char* pszImageSetName, int nFrame)
{
    m_nBackX = nX;
    m_nBackY = nY;
    m_pBackground = FindGameImage(pszImageSetName, nFrame);
    return m_pBackground != nullptr;
}

void CTextNumberLabel::SetValue(int nValue, bool bForce)
{
    if (nValue == m_nValue && !bForce)
        return;
    m_nValue = nValue;
    Draw();
}

void CTextNumberLabel::StampBackground()
{
    // Nothing without a background or a valid engine.
    if (!m_pBackground || !IsEngineValid())
        return;
    g_pOrv->GetFixedMgr()->CreateTileByImage(m_nBackX, m_nBackY, m_pBackground, 0);
    // Drawn at once, so that the text goes over it.
    g_pOrv->DrawFixed();
}

bool CTextNumberLabel::Draw()
{
    // Hidden returns before the background is stamped, so nothing at all is drawn.
    if (m_dwFlags & TNLF_HIDDEN)
        return true;
    StampBackground();
    char szNumber[kCounterTextSize];
    // Separators come from the counter's shared formatter; prefix and suffix here are the label's
    // own texts, not 'P' and 'S'.
    if (m_dwFlags & TNLF_THOUSANDS)
        CSpriteNumCounter::FormatThousands(szNumber, (int)sizeof(szNumber), m_nValue);
    else
        snprintf(szNumber, sizeof(szNumber), "%i", m_nValue);
    // Room for a full prefix, number and suffix: each affix holds at most 31 characters and the
    // number fewer than 40.
    char szText[kLabelAffixSize + kCounterTextSize + kLabelAffixSize];
    snprintf(szText, sizeof(szText), "%s%s%s", (m_dwFlags & TNLF_PREFIX) ? m_szPrefix : "", szNumber,
             (m_dwFlags & TNLF_SUFFIX) ? m_szSuffix : "");
    // Opacities are cast to BYTE, keeping the low 8 bits: 0x1FF becomes 0xFF.
    return DrawTextOnBothPages(szText, m_nLeft, m_nTop, m_nRight, m_nBottom, m_style.szFont, 0, m_style.nSize,
                               m_style.dwColour, (BYTE)m_style.dwOpacity, m_style.nShadowX, m_style.nShadowY,
                               m_style.dwShadowColour, (BYTE)m_style.dwShadowOpacity, 0, m_style.dwFlags, 0);
}

void CTextNumberLabel::Erase()
{
    // Redraws only the background; without one Erase does nothing.
    if (!(m_dwFlags & TNLF_NOERASE))
        StampBackground();
}

void CTextNumberLabel::SetSuffix(const char* pszText)
{
    // The text is copied into the label, so the caller's string need not outlive the call.
    snprintf(m_szSuffix, sizeof(m_szSuffix), "%s", pszText ? pszText : "");
}

void CTextNumberLabel::SetPrefix(const char* pszText)
{
    snprintf(m_szPrefix, sizeof(m_szPrefix), "%s", pszText ? pszText : "");
}
