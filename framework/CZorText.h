// The text renderer: a registry of named fonts loaded from the "font" elements of the info
// files (owning every font), and the layout that splits, wraps, aligns and draws UTF-8 text
// in a rectangle with an optional shadow. One global instance in the game; Init once, Term
// makes it initialisable again. The info set and the font source are not owned. Main
// thread only.
#pragma once

#include "framework/CZorTextFont.h"
#include "framework/ZorGlyphBlend.h"
#include "lib/ZorStd/CZorBaseList.h"
#include "platform/WinTypes.h"

class CDirectSurf;
class CPixelWorld;
class CZorFont;
class CZorInfo;
class CZorLogSink;
class CZorRez;


class CZorText
{
public:
    // Style bits of the draw operations.
    enum
    {
        kStyleTop = 0x1,          // vertical alignment (neither 0x1 nor 0x2: centred)
        kStyleBottom = 0x2,
        kStyleLeft = 0x4,         // horizontal alignment (neither 0x4 nor 0x8: centred)
        kStyleRight = 0x8,
        kStyleNoWrap = 0x10,
        kStyleWrapChars = 0x20,   // wrap at any character instead of at blanks
        kStyleBounds = 0x40,      // the rectangle arguments receive the laid-out bounds
        kStyleHinted = 0x80,
        kStyleBaseBottom = 0x100,
        kStyleBaseTop = 0x200,
        kStyleLineMetrics = 0x400, // first and last line's vertical extent from the line metrics
        kStyleClip = 0x800,
        kStyleFaceBox = 0x1000,   // first and last glyph by the face's box
        kStyleTwoLevel = 0x2000,
    };

    // The font folder the game names for system fonts, and the folder that stands in for it.
    static const char* const kSystemFontFolder;
    static const char* const kHostFontFolder;

    // One laid-out line; owns its code points.
    class CLine : public CZorBaseListElem
    {
    public:
        // Copies nLength code points (the whole zero-terminated array when nLength < 0).
        CLine(const DWORD* pCodePoints, int nLength = -1);
        // From UTF-8; an ill-formed text gives an empty line.
        explicit CLine(const char* pszText);
        ~CLine();
        CLine* Next() const { return static_cast<CLine*>(m_pNext); }

        DWORD* m_pText;
        int m_nLength;
        int m_nLeft, m_nTop, m_nRight, m_nBottom; // bounds measured while wrapping
        bool m_bInk;                              // the bounds hold at least one glyph

    private:
        CLine(const CLine&) = delete;
        CLine& operator=(const CLine&) = delete;
    };

    CZorText();
    CZorText(CZorInfo* pInfo, CZorRez* pFontSource, const char* pszFontFolder, bool bLoadFonts);
    ~CZorText();

    // False when already initialised. The folder (may be null) gets a trailing backslash
    // unless it ends in a slash or backslash; the system font folder becomes the host's.
    bool Init(CZorInfo* pInfo, CZorRez* pFontSource, const char* pszFontFolder, bool bLoadFonts);
    // One pass over the "font" elements: the default ones (true) or the others (false).
    // True without an info set; false when it has no "font" element.
    bool LoadFontsFromInfoFile(bool bLoadDefaultFonts);
    // Loads a font and appends it to the registry; null when it cannot be read or opened.
    CZorTextFont* AddFont(const char* pszFile, const char* pszName, bool bSystem, int nFaceIndex, bool bFromDisk,
                          bool bWrapOnChars, int nGamma);
    // The first font whose name equals pszName ignoring case; null when none.
    CZorTextFont* FindFont(const char* pszName) const;
    CZorTextFont* GetDefaultFont() const { return m_pDefaultFont; }
    CZorTextFont* GetFirstFont() const { return static_cast<CZorTextFont*>(m_Fonts.GetFirst()); }
    CZorInfo* GetInfo() const { return m_pInfo; }
    // The source given to Init that fonts are read from (not owned; may be null).
    CZorRez* GetFontSource() const { return m_pFontSource; }
    const char* GetFontFolder() const { return m_pszFontFolder; }
    bool IsInitialised() const { return m_bInitialised; }
    void SetLog(CZorLogSink* pLog) { m_pLog = pLog; }
    void Term();

    // Font "file" values of info files name a file in the folder or archive root only.
    static bool IsSafeFontFileName(const char* pszFile);

    // The draw operations: true when the text was laid out (and drawn into the target).
    // Rectangle edges are inclusive; with kStyleBounds they receive the laid-out bounds.
    // Colours 0x00BBGGRR; sizes 26.6 points (width 0: the height); extra spacing 26.6.
    bool Draw(ZorImage32* pImage, const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom,
              const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
              int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
              int nExtraSpacing);
    bool Draw(CPixelWorld* pPort, const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom,
              const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
              int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
              int nExtraSpacing);
    bool DrawToSurface(CDirectSurf* pSurf, const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom,
                       const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha,
                       int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing,
                       UINT nStyle, int nExtraSpacing);
    // Text-id forms: the "val" of the "text" element whose "id" is pszTextId (case
    // ignored); false without an info set, for a null id or an unknown one.
    // DrawTextIdToImage draws into a 32-bit pixel buffer described by a ZorImage32, not
    // into an image-kit picture: a 24-bit kit picture goes through a 32-bit copy of the
    // same row order and back.
    bool DrawTextIdToImage(ZorImage32* pImage, const char* pszTextId, int& nLeft, int& nTop, int& nRight,
                           int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour,
                           BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha,
                           int nLineSpacing, UINT nStyle, int nExtraSpacing);
    bool DrawTextIdToGrafPort(CPixelWorld* pPort, const char* pszTextId, int& nLeft, int& nTop, int& nRight,
                              int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour,
                              BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha,
                              int nLineSpacing, UINT nStyle, int nExtraSpacing);
    bool DrawTextIdToSurface(CDirectSurf* pSurf, const char* pszTextId, int& nLeft, int& nTop, int& nRight,
                             int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour,
                             BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha,
                             int nLineSpacing, UINT nStyle, int nExtraSpacing);

    // The shared routine; at most one target, none to lay out and measure only.
    bool DrawCommon(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, const char* pszText, int& nLeft,
                    int& nTop, int& nRight, int& nBottom, const char* pszFont, int nCharWidth, int nCharHeight,
                    DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour,
                    BYTE nShadowAlpha, int nLineSpacing, UINT nStyle, int nExtraSpacing);

    // Splits code points into lines at CR and LF (a CR LF or LF CR pair is one break); the
    // break character starts the next line. Appends the lines to pLines (owned by the caller).
    static void SplitLines(const DWORD* pCodePoints, int nCount, CZorBaseList* pLines);
    // Wraps one line of pLines to nWidth pixels (at blanks, or anywhere with bWrapChars),
    // inserting what does not fit as a new line after it; stores the line's bounds.
    static void WrapLine(CZorBaseList* pLines, CLine* pLine, CZorFont* pFont, int nCharWidth, int nCharHeight,
                         int nWidth, UINT nStyle, bool bWrapChars, int nExtraSpacing);

private:
    CZorText(const CZorText&) = delete;
    CZorText& operator=(const CZorText&) = delete;

    const char* TextOfId(const char* pszTextId) const;
    void ReleaseFonts();

    CZorBaseList m_Fonts;
    CZorInfo* m_pInfo;
    CZorRez* m_pFontSource;
    CZorTextFont* m_pDefaultFont;
    char* m_pszFontFolder;
    bool m_bInitialised;
    CZorLogSink* m_pLog;
};
