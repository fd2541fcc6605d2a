// One styled text drawn into one surface: the font, size, colours, alpha, shadow,
// alignment and rectangle are set up front, then DrawText hands them all to the text
// renderer. A plain object, usually on the stack; neither the surface nor the renderer is
// owned. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDirectSurf;
class CZorText;

// Alignment bits: horizontal in bits 0-1, vertical in bits 2-3 (read only while centring
// vertically is off), and no wrapping.
const int kTextAlignLeft = 0;
const int kTextAlignCentre = 1;
const int kTextAlignRight = 2;
const int kTextAlignTop = 0;
const int kTextAlignVCentre = 4;
const int kTextAlignBottom = 8;
const int kTextAlignNoWrap = 32;
const int kTextAlignDefault = 17;

// The renderer's style bits the alignment turns into.
const UINT kTextStyleTop = 0x1;
const UINT kTextStyleBottom = 0x2;
const UINT kTextStyleLeft = 0x4;
const UINT kTextStyleRight = 0x8;
const UINT kTextStyleNoWrap = 0x10;
const UINT kTextStyleWrapOnChars = 0x20;
const UINT kTextStyleLayoutExtents = 0x400;
const UINT kTextStyleClip = 0x800;

const int kTextFontNameSize = 256;

class CTextDrawer
{
public:
    CTextDrawer();
    ~CTextDrawer();

    // False when either is null; otherwise every setting takes its default: "Arial", 10
    // points, white, opaque, no shadow offset, shadow black at alpha 63, centred, the
    // whole surface as the rectangle.
    bool Init(CDirectSurf* pTarget, CZorText* pText);
    void Term();

    void SetFontName(const char* pszName);
    void SetSize(int nPoints) { m_nSize = nPoints; }
    void SetMode(int nMode) { m_nMode = nMode; }
    // Inclusive edges.
    void SetRect(int nLeft, int nTop, int nRight, int nBottom);
    void SetColor(int r, int g, int b);
    void SetColor2(int r, int g, int b);
    void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
    void SetShadowOffset(int dx, int dy)
    {
        m_nShadowX = dx;
        m_nShadowY = dy;
    }
    void SetAlpha(BYTE nAlpha) { m_nAlpha = nAlpha; }
    void SetShadowAlpha(BYTE nAlpha) { m_nShadowAlpha = nAlpha; }
    void SetShadowColor(int r, int g, int b);
    void SetCentreVertically(bool b) { m_bCentreVertically = b; }
    void SetWrapOnChars(bool b) { m_bWrapOnChars = b; }
    void SetInkExtents(bool b) { m_bInkExtents = b; }
    void SetClip(bool b) { m_bClip = b; }

    // DrawTextEx with no offset in the text colour; false when not initialised.
    bool DrawText(const char* pszText);
    // The rectangle moved by (dx, dy) and clamped to the surface; the colour is
    // 0x00BBGGRR. The renderer's result; false when not initialised.
    bool DrawTextEx(const char* pszText, int dx, int dy, DWORD dwColour);

    // The renderer's style bits for the settings.
    static UINT StyleBits(int nAlignment, bool bCentreVertically, bool bWrapOnChars, bool bInkExtents, bool bClip);
    // r, g, b as 0x00BBGGRR.
    static DWORD PackColour(int r, int g, int b);

    bool IsInitialised() const { return m_bInitialised; }
    const char* GetFontName() const { return m_szFontName; }

private:
    bool m_bInitialised;
    CDirectSurf* m_pTarget;
    int m_nTargetWidth;
    int m_nTargetHeight;
    CZorText* m_pText;
    char m_szFontName[kTextFontNameSize];
    int m_nSize;
    int m_nMode;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
    DWORD m_dwColour;
    DWORD m_dwColour2;
    int m_nShadowX, m_nShadowY;
    bool m_bWrapOnChars;
    BYTE m_nAlpha;
    BYTE m_nShadowAlpha;
    DWORD m_dwShadowColour;
    int m_nAlignment;
    bool m_bCentreVertically;
    bool m_bInkExtents;
    bool m_bClip;
};
