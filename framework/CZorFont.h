// One font face and its gamma table: measures and draws one line of code points with
// anti-aliased glyphs into a 32-bit image buffer, a 32-bit pixel world and/or a drawing
// surface. Owns its face (released by Unload) and a cache of glyph metrics and coverage;
// bytes given to LoadFromMemory stay the caller's and must outlive the face. The FreeType
// library is one process-wide handle shared by all fonts. Main thread only.
#pragma once

#include "framework/CZorGlyphCache.h"
#include "framework/ZorGlyphBlend.h"
#include "platform/WinTypes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

class CDirectSurf;
class CPixelWorld;
class CZorLogSink;

class CZorFont
{
public:
    // Flags of Measure and Draw.
    enum
    {
        kFlagInkVertical = 1, // Measure: vertical bounds from the glyphs' ink, not the line
        kFlagOwnBearing = 2,  // first and last glyph by their own bearing, not the face's box
        kFlagHinted = 4,
        kFlagBaseBottom = 8,  // Draw: baseline by the most frequent glyph bottom
        kFlagBaseTop = 16,    // Draw: ... by the most frequent glyph top (8 wins)
        kFlagTwoLevel = 32,   // coverage thresholded at 128
    };
    // Gamma in thousandths used when a font element names none.
    enum { kDefaultGamma = 3000 };
    // Code points below this are neither measured nor drawn.
    enum { kFirstDrawn = 32 };

    // The measured box of one code point of a line (MeasureGlyphs), whole pixels.
    struct GlyphBox
    {
        bool bDrawn;         // false for a code point below kFirstDrawn
        int nLeft, nRight;   // by the glyph's own bearing
        int nLeftFace;       // by the face's box (the first glyph's rule)
        int nRightFace;      // by the face's box (the last glyph's rule)
        int nTop, nBottom;   // by the ink or the line metrics, as the flags say
        int nInkTop26, nInkBottom26;
    };

    CZorFont();
    ~CZorFont();

    static bool InitFreeType();
    // False when the library is not started, or while a face is still loaded (closing the
    // library under a face would leave the face dangling).
    static bool DoneFreeType();

    // Both refuse a gamma that is not positive, null data, a size below 1, a null path.
    bool LoadFromMemory(const BYTE* pData, long nSize, int nFaceIndex, int nGamma);
    bool LoadFromFile(const char* pszPath, int nFaceIndex, int nGamma);
    void Unload();
    bool IsLoaded() const { return m_bLoaded; }

    // nGamma in thousandths; a value that is not positive leaves the table alone.
    void SetGamma(int nGamma);
    BYTE Gamma(BYTE nIndex) const { return m_Gamma[nIndex]; }
    const BYTE* GetGammaTable() const { return m_Gamma; }
    double GetGammaValue() const { return m_dGamma; }

    // Empty text when not loaded; GetStyleName gives null when the face has none.
    const char* GetFamilyName() const;
    const char* GetStyleName() const;
    // 26.6 metrics of the current size (the last Measure or Draw); 0 when not loaded.
    int GetHeight() const;
    int GetLineSpacing() const;
    int GetAscender() const;

    void SetLog(CZorLogSink* pLog) { m_pLog = pLog; }

    // Bounds of one line (whole pixels, edges as FreeType truncates them). A line of only
    // control characters succeeds with left = top = INT_MAX, right = bottom = INT_MIN.
    // The mode outputs (may be null) receive the most frequent glyph top and bottom, 26.6.
    bool Measure(const DWORD* pCodePoints, int& nLeft, int& nTop, int& nRight, int& nBottom,
                 int nCharWidth, int nCharHeight, int nX, int nY, UINT nFlags, int nExtraSpacing,
                 int* pModeTop, int* pModeBottom);

    // Measures every code point of pCodePoints[0 .. nCount) from pen (nX, nY) into pBoxes
    // (nCount records). Returns how many code points measured before one failed to load
    // (nCount when none failed), or -1 when the font is not loaded or the size is refused.
    int MeasureGlyphs(const DWORD* pCodePoints, int nCount, int nCharWidth, int nCharHeight, int nX,
                      int nY, UINT nFlags, int nExtraSpacing, GlyphBox* pBoxes);

    // Draws the line with its top at nY and its first glyph's ink (or the face's left edge)
    // at nX. Pixels outside the inclusive clip are left alone. At least one target.
    bool Draw(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, const DWORD* pCodePoints,
              int nX, int nY, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, UINT nFlags,
              int nExtraSpacing, int nClipLeft, int nClipTop, int nClipRight, int nClipBottom);

    // Renders the glyph loaded in pSlot and blends it into every target given (the surface
    // must be locked by the caller, its memory in pSurfBits). Non-outline glyphs succeed
    // without drawing; false when rendering fails or when the glyph's bitmap would be many
    // times the pixel size (a face claiming a tiny em), which is then not rendered at all.
    bool DrawGlyph(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, void* pSurfBits,
                   FT_GlyphSlot pSlot, DWORD dwColour, BYTE nAlpha, UINT nFlags, int nInkHeight,
                   int nInkTop, const ZorClip& clip);

    // A new copy (array delete, rows x pitch bytes) of one glyph's coverage at a zero
    // translation; null on failure.
    BYTE* RenderGlyph(DWORD nCodePoint, int nCharWidth, int nCharHeight, int& nWidth, int& nRows,
                      int& nLeft, int& nTop, int& nPitch, UINT nFlags);
    // UTF-8 forms of Measure and Draw; false for ill-formed text.
    bool MeasureUtf8(const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom,
                     int nCharWidth, int nCharHeight, int nX, int nY, UINT nFlags, int nExtraSpacing);
    bool DrawUtf8(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, const char* pszText, int nX,
                  int nY, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, UINT nFlags,
                  int nExtraSpacing, int nClipLeft, int nClipTop, int nClipRight, int nClipBottom);

    // Floor division and modulo by 64 (for negative 26.6 values as well).
    static int FloorDiv64(int v) { return v >= 0 ? v / 64 : -((-(long long)v + 63) / 64); }
    static int FloorMod64(int v) { return v - FloorDiv64(v) * 64; }

private:
    CZorFont(const CZorFont&) = delete;
    CZorFont& operator=(const CZorFont&) = delete;

    bool Open(const BYTE* pData, long nSize, const char* pszPath, int nFaceIndex, int nGamma);
    bool SetSize(int nCharWidth, int nCharHeight);
    // A font-unit x value in 26.6 pixels at the current size.
    int ScaleX(long nUnits) const;
    // Metrics of glyph nGlyph at the current size; null when it cannot be loaded.
    const CZorGlyphCache::Entry* Metrics(DWORD nGlyph, bool bHinted);
    // Coverage of glyph nGlyph translated by (nFracX, nFracY) / 64 pixels; null on failure.
    const CZorGlyphCache::Entry* Bitmap(DWORD nGlyph, bool bHinted, int nFracX, int nFracY);
    DWORD CharIndex(DWORD nCodePoint);
    // Kerning from glyph nPrev to nGlyph at the current size, 26.6.
    FT_Vector Kerning(DWORD nPrev, DWORD nGlyph);
    void BlendAll(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, void* pSurfBits,
                  const ZorCoverage& glyph, DWORD dwColour, BYTE nAlpha, UINT nFlags, const ZorClip& clip);

    bool m_bLoaded;
    FT_Face m_pFace;
    double m_dGamma;
    BYTE m_Gamma[256];
    CZorLogSink* m_pLog;
    int m_nSizeWidth;  // the size set on the face, 0 when none
    int m_nSizeHeight;
    CZorGlyphCache m_Metrics; // metrics and kerning: small and hot
    CZorGlyphCache m_Bitmaps;
    // Glyph indices of the first code points (0 = not looked up yet).
    enum { kCharIndexCache = 256 };
    DWORD m_aCharIndex[kCharIndexCache];

    static FT_Library s_pLibrary;
    static bool s_bStarted;
    static int s_nLoadedFaces;
};
