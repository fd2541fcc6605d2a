/*
 * Loads one FreeType face and uses it to measure and draw lines of code points. The FreeType
 * library handle is started on the first load and shared by all fonts; a count of open faces stops
 * it from being closed under a face. Measure and Draw walk the line with a 26.6 pen. CharIndex
 * turns code points into glyph indices, Metrics and Kerning cache per-size data in m_Metrics, and
 * Bitmap caches coverage rendered at sub-pixel offsets in m_Bitmaps. BlendAll passes each coverage
 * to ZorBlendCoverage once per target. Every cache key holds the current size, so SetSize must
 * succeed before glyphs are looked up.
 */
#include "framework/CZorFont.h"

#include "framework/ZorUtf8.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/CPixelWorld.h"
#include "platform/CZorLogSink.h"

#include FT_GLYPH_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

FT_Library CZorFont::s_pLibrary = nullptr;
bool CZorFont::s_bStarted = false;
// Counts faces opened by Open and not yet released by Unload; DoneFreeType refuses while it is
// above zero.
int CZorFont::s_nLoadedFaces = 0;

namespace
{
// Unhinted loading keeps outlines at their scaled positions instead of grid-fitting them, so
// hinted and unhinted results are cached under different keys.
FT_Int32 LoadFlags(bool bHinted)
{
    return bHinted ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING;
}

// The value occurring most often in pValues[0 .. n); on a tie the one seen first.
int MostFrequent(const int* pValues, int n)
{
    // Quadratic count: for each value not seen before index i, count its copies from i on.
    // Example: {3, 5, 5, 3} gives 3 and 5 two each, and 3 wins because the later tie is not
    // strictly greater. With n of 0 the result is 0.
    int nBest = 0, nBestCount = 0;
    for (int i = 0; i < n; ++i)
    {
        bool bSeen = false;
        for (int j = 0; j < i && !bSeen; ++j)
            bSeen = pValues[j] == pValues[i];
        if (bSeen)
            continue;
        int nCount = 0;
        for (int j = i; j < n; ++j)
            nCount += pValues[j] == pValues[i];
        if (nCount > nBestCount)
        {
            nBest = pValues[i];
            nBestCount = nCount;
        }
    }
    return nBest;
}

// A glyph's bitmap may span at most this many times the pixel size each way. An outline
// is scaled by the pixel size over the face's units per em, so a face claiming a tiny em
// would render an ordinary letter to a bitmap of hundreds of megabytes.
const long long kMaxGlyphEms = 8;

// The outline glyph loaded in pSlot rendered to 8-bit coverage (an FT_BitmapGlyph the
// caller releases with FT_Done_Glyph); null when FreeType fails or the bitmap would pass
// kMaxGlyphEms times the face's current pixel size.
FT_Glyph RenderSlot(FT_GlyphSlot pSlot, FT_Size pSize)
{
    // The slot's glyph is copied and the first handle released, so only the copy is measured,
    // rasterised and returned.
    FT_Glyph pFirst = nullptr, pGlyph = nullptr;
    if (FT_Get_Glyph(pSlot, &pFirst) != 0)
        return nullptr;
    FT_Error err = FT_Glyph_Copy(pFirst, &pGlyph);
    FT_Done_Glyph(pFirst);
    if (err != 0)
        return nullptr;
    FT_BBox box;
    // The box is taken in whole pixels and checked before rasterising, so an oversized glyph is
    // never allocated.
    FT_Glyph_Get_CBox(pGlyph, FT_GLYPH_BBOX_PIXELS, &box);
    // With no size the ppem is 0 and is raised to 1, so the limit becomes 8 pixels. At 13 ppem the
    // limit is 104 pixels a side.
    long long nPpem = pSize ? std::max(pSize->metrics.x_ppem, pSize->metrics.y_ppem) : 0;
    long long nMaxSide = kMaxGlyphEms * std::max(nPpem, 1LL);
    // With its last argument 1, FT_Glyph_To_Bitmap replaces pGlyph with the bitmap glyph on
    // success. Either way, the handle left in pGlyph is the one released on failure.
    if ((long long)box.xMax - box.xMin > nMaxSide || (long long)box.yMax - box.yMin > nMaxSide ||
        FT_Glyph_To_Bitmap(&pGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0)
    {
        FT_Done_Glyph(pGlyph);
        return nullptr;
    }
    return pGlyph;
}

// Reports whether the surface's device surface carries the primary or 3D-device caps bit.
// ZorTargetFromSurfaceBits receives this for the locked surface bits.
bool IsGLBacked(CDirectSurf* pSurf)
{
    IDirectDrawSurface* pDevice = pSurf ? pSurf->GetSurface() : nullptr;
    return pDevice && (pDevice->GetCapsBits() & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE)) != 0;
}
} // namespace

CZorFont::CZorFont()
    : m_bLoaded(false), m_pFace(nullptr), m_dGamma(0.0), m_pLog(nullptr), m_nSizeWidth(0), m_nSizeHeight(0)
{
    // Identity gamma until a face is loaded, so Gamma() and GetGammaTable() are usable on an empty
    // font.
    for (int i = 0; i < 256; ++i)
        m_Gamma[i] = (BYTE)i;
    memset(m_aCharIndex, 0, sizeof(m_aCharIndex));
}

CZorFont::~CZorFont()
{
    Unload();
}

bool CZorFont::InitFreeType()
{
    // Repeated calls are harmless. After a failure the handle is reset to null, so a later call
    // tries again.
    if (s_bStarted)
        return true;
    if (FT_Init_FreeType(&s_pLibrary) != 0)
    {
        s_pLibrary = nullptr;
        return false;
    }
    s_bStarted = true;
    return true;
}

bool CZorFont::DoneFreeType()
{
    // Only closes when started and no face is open.
    if (!s_bStarted || s_nLoadedFaces > 0)
        return false;
    FT_Done_FreeType(s_pLibrary);
    s_pLibrary = nullptr;
    s_bStarted = false;
    return true;
}

bool CZorFont::LoadFromMemory(const BYTE* pData, long nSize, int nFaceIndex, int nGamma)
{
    // FT_New_Memory_Face reads from these bytes without copying them, so they must stay valid
    // until Unload.
    if (!pData || nSize <= 0)
        return false;
    return Open(pData, nSize, nullptr, nFaceIndex, nGamma);
}

bool CZorFont::LoadFromFile(const char* pszPath, int nFaceIndex, int nGamma)
{
    if (!pszPath)
        return false;
    return Open(nullptr, 0, pszPath, nFaceIndex, nGamma);
}

bool CZorFont::Open(const BYTE* pData, long nSize, const char* pszPath, int nFaceIndex, int nGamma)
{
    // A gamma that is not positive has no table (a negative one would divide 0 by 0).
    if (nGamma <= 0)
        return false;
    if (!InitFreeType())
        return false;
    // The old face and every cache keyed by its glyph indices go before the new face opens. If the
    // open then fails, the font is left unloaded rather than restored.
    Unload();
    FT_Face pFace = nullptr;
    FT_Error err = pData ? FT_New_Memory_Face(s_pLibrary, pData, (FT_Long)nSize, nFaceIndex, &pFace)
                         : FT_New_Face(s_pLibrary, pszPath, nFaceIndex, &pFace);
    if (err != 0 || !pFace)
        return false;
    m_pFace = pFace;
    // Counted only once a face really exists, matching the decrement in Unload.
    ++s_nLoadedFaces;
    SetGamma(nGamma);
    if (m_pLog)
        m_pLog->Printf("Load font family = %s xMin=%i yMin=%i xMax=%i yMax=%i maxAdvance=%i\n", GetFamilyName(),
                       (int)pFace->bbox.xMin, (int)pFace->bbox.yMin, (int)pFace->bbox.xMax,
                       (int)pFace->bbox.yMax, (int)pFace->max_advance_width);
    // Set last, so every early return leaves the font unloaded.
    m_bLoaded = true;
    return true;
}

void CZorFont::Unload()
{
    // Glyph indices, metrics and bitmaps all belong to the face being released. The size is zeroed
    // so the next SetSize calls FreeType on the new face.
    m_Metrics.Clear();
    m_Bitmaps.Clear();
    memset(m_aCharIndex, 0, sizeof(m_aCharIndex));
    m_nSizeWidth = m_nSizeHeight = 0;
    if (m_pFace)
    {
        FT_Done_Face(m_pFace);
        m_pFace = nullptr;
        --s_nLoadedFaces;
    }
    m_bLoaded = false;
}

void CZorFont::SetGamma(int nGamma)
{
    if (nGamma <= 0)
        return;
    // Each coverage value i maps to 255 × (i/255)^(1/gamma), truncated. With gamma 3000 the
    // exponent is 1/3, so 64 becomes 160 while 0 and 255 stay fixed.
    m_dGamma = nGamma / 1000.0;
    for (int i = 0; i < 256; ++i)
        m_Gamma[i] = (BYTE)(int)(255.0 * pow(i / 255.0, 1.0 / m_dGamma));
}

const char* CZorFont::GetFamilyName() const
{
    return m_pFace && m_pFace->family_name ? m_pFace->family_name : "";
}

const char* CZorFont::GetStyleName() const
{
    // An empty style name is reported as null, like a missing one.
    return m_pFace && m_pFace->style_name && m_pFace->style_name[0] ? m_pFace->style_name : nullptr;
}

int CZorFont::GetHeight() const
{
    if (!m_bLoaded || !m_pFace->size)
        return 0;
    // The descender is negative in FreeType, so this sums the parts above and below the baseline.
    return (int)(m_pFace->size->metrics.ascender - m_pFace->size->metrics.descender);
}

int CZorFont::GetLineSpacing() const
{
    if (!m_bLoaded || !m_pFace->size)
        return 0;
    // Integer 110% of FreeType's height, truncated. A height of 960 (15 px) gives 1056.
    return (int)(m_pFace->size->metrics.height * 11 / 10);
}

int CZorFont::GetAscender() const
{
    return m_bLoaded && m_pFace->size ? (int)m_pFace->size->metrics.ascender : 0;
}

bool CZorFont::SetSize(int nCharWidth, int nCharHeight)
{
    if (!m_bLoaded)
        return false;
    // The cached size is only trusted when a height has been set. The first call, or one after
    // Unload or a failure, always reaches FreeType.
    if (nCharWidth == m_nSizeWidth && nCharHeight == m_nSizeHeight && m_nSizeHeight != 0)
        return true;
    // Cleared before the call, so a refused size leaves no size recorded.
    m_nSizeWidth = m_nSizeHeight = 0;
    // Sizes are 26.6 points at 72 dpi, so points equal pixels: 13 × 64 gives 13 pixels per em.
    if (FT_Set_Char_Size(m_pFace, nCharWidth, nCharHeight, 72, 72) != 0)
        return false;
    m_nSizeWidth = nCharWidth;
    m_nSizeHeight = nCharHeight;
    return true;
}

int CZorFont::ScaleX(long nUnits) const
{
    // Requires a loaded face. The integer x_ppem and a 64-bit product keep large font units from
    // overflowing.
    long long nPpem = m_pFace->size ? m_pFace->size->metrics.x_ppem : 0;
    long long nEm = m_pFace->units_per_EM ? m_pFace->units_per_EM : 1;
    // Example: xMin −200 units, em 2048, 13 ppem gives 64 × −200 × 13 / 2048 = −81 after
    // truncation toward zero.
    return (int)(64LL * nUnits * nPpem / nEm);
}

const CZorGlyphCache::Entry* CZorFont::Metrics(DWORD nGlyph, bool bHinted)
{
    // The key's fifth field (0 here, 1 in Bitmap, 2 in Kerning) keeps the three kinds of record
    // apart within the caches.
    CZorGlyphCache::Key key = {nGlyph, m_nSizeWidth, m_nSizeHeight, (BYTE)bHinted, 0, 0, 0, 0};
    CZorGlyphCache::Entry* pEntry = m_Metrics.Find(key);
    if (!pEntry)
    {
        // The entry is added before loading and only bOk is set on success. Later lookups of the
        // same key read that entry instead of loading again.
        pEntry = m_Metrics.Add(key);
        // Bitmap leaves a translation only while it loads, but metrics must never be shifted, so
        // the transform is cleared here too.
        FT_Set_Transform(m_pFace, nullptr, nullptr);
        if (FT_Load_Glyph(m_pFace, nGlyph, LoadFlags(bHinted)) == 0)
        {
            const FT_GlyphSlot pSlot = m_pFace->glyph;
            pEntry->bOk = true;
            pEntry->bOutline = pSlot->format == FT_GLYPH_FORMAT_OUTLINE;
            // All values stay in 26.6 units as FreeType gives them.
            pEntry->nBearingX = (int)pSlot->metrics.horiBearingX;
            pEntry->nBearingY = (int)pSlot->metrics.horiBearingY;
            pEntry->nWidth = (int)pSlot->metrics.width;
            pEntry->nHeight = (int)pSlot->metrics.height;
            pEntry->nAdvanceX = (int)pSlot->advance.x;
        }
    }
    return pEntry->bOk ? pEntry : nullptr;
}

const CZorGlyphCache::Entry* CZorFont::Bitmap(DWORD nGlyph, bool bHinted, int nFracX, int nFracY)
{
    // Callers pass fractions from FloorMod64 (0 to 63), so each glyph and size has at most 64 × 64
    // cached translations.
    CZorGlyphCache::Key key = {nGlyph, m_nSizeWidth, m_nSizeHeight, (BYTE)bHinted, 1, 0, (BYTE)nFracX, (BYTE)nFracY};
    CZorGlyphCache::Entry* pEntry = m_Bitmaps.Find(key);
    if (pEntry)
        return pEntry->bOk ? pEntry : nullptr;
    pEntry = m_Bitmaps.Add(key);
    // A 26.6 translation is applied to the outline while it loads, which renders the glyph at a
    // sub-pixel position.
    FT_Vector delta = {nFracX, nFracY};
    FT_Set_Transform(m_pFace, nullptr, &delta);
    FT_Error err = FT_Load_Glyph(m_pFace, nGlyph, LoadFlags(bHinted));
    // Cleared at once so later loads, including Metrics, are not shifted.
    FT_Set_Transform(m_pFace, nullptr, nullptr);
    if (err != 0)
        return nullptr;
    FT_GlyphSlot pSlot = m_pFace->glyph;
    // Non-outline glyphs count as loaded but carry no coverage; callers check bOutline before
    // drawing.
    if (pSlot->format != FT_GLYPH_FORMAT_OUTLINE)
    {
        pEntry->bOk = true;
        return pEntry;
    }
    FT_Glyph pGlyph = RenderSlot(pSlot, m_pFace->size);
    if (!pGlyph)
        return nullptr;
    const FT_BitmapGlyph pBitmapGlyph = (FT_BitmapGlyph)pGlyph;
    const FT_Bitmap& bitmap = pBitmapGlyph->bitmap;
    int nCols = (int)bitmap.width, nRows = (int)bitmap.rows;
    int nSrcPitch = bitmap.pitch;
    if (nCols > 0 && nRows > 0)
    {
        // Rows are copied to a tight pitch of nCols bytes, dropping any padding in FreeType's
        // pitch, because callers use nCols as the pitch.
        pEntry->pBits = new BYTE[(size_t)nCols * (size_t)nRows];
        for (int row = 0; row < nRows; ++row)
            memcpy(pEntry->pBits + (size_t)row * nCols, bitmap.buffer + (long long)row * nSrcPitch, nCols);
    }
    // A blank glyph such as a space has no bits and zero size but is still reported as loaded.
    pEntry->nCols = pEntry->pBits ? nCols : 0;
    pEntry->nRows = pEntry->pBits ? nRows : 0;
    pEntry->nLeft = pBitmapGlyph->left;
    pEntry->nTop = pBitmapGlyph->top;
    pEntry->bOutline = true;
    pEntry->bOk = true;
    // The cache keeps its own copy, so the rendered glyph is released here.
    FT_Done_Glyph(pGlyph);
    return pEntry;
}

DWORD CZorFont::CharIndex(DWORD nCodePoint)
{
    // Only the first 256 code points are cached; higher ones ask FreeType on every call.
    if (nCodePoint >= kCharIndexCache)
        return FT_Get_Char_Index(m_pFace, nCodePoint);
    DWORD& nIndex = m_aCharIndex[nCodePoint];
    // Because 0 also means "not looked up", a code point the face lacks is looked up again on
    // every call.
    if (nIndex == 0)
        nIndex = FT_Get_Char_Index(m_pFace, nCodePoint); // 0 again when the face has none
    return nIndex;
}

FT_Vector CZorFont::Kerning(DWORD nPrev, DWORD nGlyph)
{
    // Kerning shares m_Metrics with glyph metrics and puts the previous glyph in the key. The x
    // and y values are stored in the bearing fields.
    CZorGlyphCache::Key key = {nGlyph, m_nSizeWidth, m_nSizeHeight, 0, 2, nPrev, 0, 0};
    CZorGlyphCache::Entry* pEntry = m_Metrics.Find(key);
    if (!pEntry)
    {
        pEntry = m_Metrics.Add(key);
        FT_Vector kern = {0, 0};
        if (FT_Get_Kerning(m_pFace, nPrev, nGlyph, FT_KERNING_DEFAULT, &kern) != 0)
            kern.x = kern.y = 0;
        pEntry->nBearingX = (int)kern.x;
        pEntry->nBearingY = (int)kern.y;
        pEntry->bOk = true;
    }
    FT_Vector kern = {pEntry->nBearingX, pEntry->nBearingY};
    return kern;
}

int CZorFont::MeasureGlyphs(const DWORD* pCodePoints, int nCount, int nCharWidth, int nCharHeight, int nX,
                            int nY, UINT nFlags, int nExtraSpacing, GlyphBox* pBoxes)
{
    // SetSize also checks m_bLoaded. The face's size metrics below are only valid once a size has
    // been set.
    if (!m_bLoaded || !SetSize(nCharWidth, nCharHeight))
        return -1;
    const bool bHinted = (nFlags & kFlagHinted) != 0;
    const bool bKerning = FT_HAS_KERNING(m_pFace);
    const FT_Size_Metrics& sm = m_pFace->size->metrics;
    const int nAsc = (int)sm.ascender, nDesc = (int)sm.descender;
    // Scaled once for the whole line; it is used for the face-box edges of every glyph.
    const int nBoxLeft = ScaleX(m_pFace->bbox.xMin), nBoxRight = ScaleX(m_pFace->bbox.xMax);
    // The pen is in 26.6, so nExtraSpacing, which is added to it, is in 1/64 pixels.
    int nPenX = nX * 64, nPenY = nY * 64;
    FT_UInt nPrev = 0;
    for (int i = 0; i < nCount; ++i)
    {
        GlyphBox& box = pBoxes[i];
        box.bDrawn = false;
        // Control characters do not advance the pen and do not reset nPrev, so kerning runs from
        // the last drawn glyph across them.
        if (pCodePoints[i] < kFirstDrawn)
            continue;
        FT_UInt nGlyph = CharIndex(pCodePoints[i]);
        if (nPrev && bKerning)
        {
            FT_Vector kern = Kerning(nPrev, nGlyph);
            nPenX += (int)kern.x;
            nPenY += (int)kern.y;
        }
        const CZorGlyphCache::Entry* m = Metrics(nGlyph, bHinted);
        if (!m)
            return i;
        box.bDrawn = true;
        // Division by 64 truncates toward zero, so pixel edges left of or above the origin round
        // toward it.
        box.nLeft = (nPenX + m->nBearingX) / 64;
        box.nRight = (nPenX + m->nBearingX + m->nWidth) / 64;
        box.nLeftFace = (nPenX + nBoxLeft) / 64;
        box.nRightFace = (nPenX + nBoxRight) / 64;
        // The ink top, measured down from the line top. Example: ascender 768, pen y 0 and bearing
        // 640 give 128, which is 2 pixels below the line top.
        box.nInkTop26 = nAsc + nPenY - m->nBearingY;
        box.nInkBottom26 = box.nInkTop26 + m->nHeight;
        if (nFlags & kFlagInkVertical)
        {
            box.nTop = box.nInkTop26 / 64;
            box.nBottom = box.nInkBottom26 / 64;
        }
        else
        {
            box.nTop = nPenY / 64;
            // The line box spans from the pen's top down through the ascender and the negative
            // descender.
            box.nBottom = (nAsc + nPenY - nDesc) / 64;
        }
        nPenX += m->nAdvanceX + nExtraSpacing;
        nPrev = nGlyph;
    }
    return nCount;
}

bool CZorFont::Measure(const DWORD* pCodePoints, int& nLeft, int& nTop, int& nRight, int& nBottom,
                       int nCharWidth, int nCharHeight, int nX, int nY, UINT nFlags, int nExtraSpacing,
                       int* pModeTop, int* pModeBottom)
{
    // With null or empty text Measure fails without touching the outputs.
    int nCount = pCodePoints ? Zor_CodePointLen(pCodePoints) : 0;
    if (nCount == 0 || !m_bLoaded)
        return false;
    GlyphBox* pBoxes = new GlyphBox[nCount];
    bool bOk = MeasureGlyphs(pCodePoints, nCount, nCharWidth, nCharHeight, nX, nY, nFlags, nExtraSpacing,
                             pBoxes) == nCount;
    if (bOk)
    {
        nLeft = nTop = INT_MAX;
        nRight = nBottom = INT_MIN;
        const bool bOwn = (nFlags & kFlagOwnBearing) != 0;
        // Ink tops and bottoms are gathered only when a mode output is wanted.
        int* pTops = (pModeTop || pModeBottom) ? new int[nCount] : nullptr;
        int* pBottoms = pTops ? new int[nCount] : nullptr;
        int nDrawn = 0;
        for (int i = 0; i < nCount; ++i)
        {
            const GlyphBox& b = pBoxes[i];
            if (!b.bDrawn)
                continue;
            // First and last mean array positions. When the text starts or ends with a control
            // character, no drawn glyph takes the face-box edge on that side.
            int gl = (!bOwn && i == 0) ? b.nLeftFace : b.nLeft;
            int gr = (!bOwn && i == nCount - 1) ? b.nRightFace : b.nRight;
            nLeft = gl < nLeft ? gl : nLeft;
            nTop = b.nTop < nTop ? b.nTop : nTop;
            nRight = gr > nRight ? gr : nRight;
            nBottom = b.nBottom > nBottom ? b.nBottom : nBottom;
            if (pTops)
            {
                pTops[nDrawn] = b.nInkTop26;
                pBottoms[nDrawn] = b.nInkBottom26;
            }
            ++nDrawn;
        }
        if (pModeTop)
            *pModeTop = MostFrequent(pTops, nDrawn);
        if (pModeBottom)
            *pModeBottom = MostFrequent(pBottoms, nDrawn);
        delete[] pTops;
        delete[] pBottoms;
    }
    delete[] pBoxes;
    return bOk;
}

void CZorFont::BlendAll(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, void* pSurfBits,
                        const ZorCoverage& glyph, DWORD dwColour, BYTE nAlpha, UINT nFlags, const ZorClip& clip)
{
    const bool bTwoLevel = (nFlags & kFlagTwoLevel) != 0;
    if (pImage)
        ZorBlendCoverage(ZorTargetFromImage(*pImage), glyph, dwColour, nAlpha, m_Gamma, bTwoLevel, clip);
    if (pPort)
        ZorBlendCoverage(ZorTargetFromWorld(pPort), glyph, dwColour, nAlpha, m_Gamma, bTwoLevel, clip);
    // The caller must have locked the surface and passed its bits. If the surface also has a
    // system-memory copy, that copy is locked, blended into without the GL flag, and unlocked
    // here, so both images show the same text.
    if (pSurf && pSurfBits)
    {
        ZorBlendCoverage(ZorTargetFromSurfaceBits(pSurf, pSurfBits, IsGLBacked(pSurf)), glyph, dwColour, nAlpha,
                         m_Gamma, bTwoLevel, clip);
        if (pSurf->SysMemCopy_GetSurface())
        {
            void* pCopy = pSurf->LockSysMemCopy(nullptr);
            if (pCopy)
            {
                ZorBlendCoverage(ZorTargetFromSurfaceBits(pSurf, pCopy, false), glyph, dwColour, nAlpha, m_Gamma,
                                 bTwoLevel, clip);
                pSurf->UnlockSysMemCopy();
            }
        }
    }
}

bool CZorFont::DrawGlyph(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, void* pSurfBits,
                         FT_GlyphSlot pSlot, DWORD dwColour, BYTE nAlpha, UINT nFlags, int nInkHeight,
                         int nInkTop, const ZorClip& clip)
{
    // The glyph must already be loaded in pSlot, at the face's current size.
    if (!pSlot)
        return false;
    if (pSlot->format != FT_GLYPH_FORMAT_OUTLINE)
        return true;
    FT_Glyph pGlyph = RenderSlot(pSlot, m_pFace->size);
    if (!pGlyph)
        return false;
    const FT_BitmapGlyph pBitmapGlyph = (FT_BitmapGlyph)pGlyph;
    ZorCoverage glyph = {pBitmapGlyph->bitmap.buffer, (int)pBitmapGlyph->bitmap.width,
                         (int)pBitmapGlyph->bitmap.rows, pBitmapGlyph->bitmap.pitch, pBitmapGlyph->left,
                         nInkTop + nInkHeight - pBitmapGlyph->top};
    // An empty bitmap, or one with a negative pitch, draws nothing but still returns true.
    if (glyph.nPitch > 0)
        BlendAll(pImage, pPort, pSurf, pSurfBits, glyph, dwColour, nAlpha, nFlags, clip);
    FT_Done_Glyph(pGlyph);
    return true;
}

bool CZorFont::Draw(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, const DWORD* pCodePoints, int nX,
                    int nY, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, UINT nFlags,
                    int nExtraSpacing, int nClipLeft, int nClipTop, int nClipRight, int nClipBottom)
{
    if (!pImage && !pPort && !pSurf)
        return false;
    int nInkLeft, nInkTop, nInkRight, nInkBottom, nModeTop = 0, nModeBottom = 0;
    // Measuring at the origin with ink bounds and each glyph's own bearing makes nInkTop and
    // nInkBottom ink offsets from the line top. The most frequent glyph top and bottom come back
    // in 26.6.
    if (!Measure(pCodePoints, nInkLeft, nInkTop, nInkRight, nInkBottom, nCharWidth, nCharHeight, 0, 0,
                 kFlagInkVertical | kFlagOwnBearing, 0, &nModeTop, &nModeBottom))
        return false;
    // Only control characters: Measure leaves top at INT_MAX and bottom at INT_MIN.
    if (nInkBottom < nInkTop)
        return true; // only control characters: nothing to draw
    const int nInkHeight = nInkBottom - nInkTop;
    int nPenX = nX * 64, nBaseY = nY * 64;
    if (nFlags & (kFlagBaseBottom | kFlagBaseTop))
    {
        // The bottom mode wins when both flags are set. Example: a mode of 650 has a fraction of
        // 10, so nBaseY grows by 10; a mode of 680 has a fraction of 40, so nBaseY shrinks by 40.
        int r = FloorMod64((nFlags & kFlagBaseBottom) ? nModeBottom : nModeTop);
        nBaseY += r < 32 ? r : -r;
    }
    void* pSurfBits = nullptr;
    if (pSurf)
    {
        // The surface is locked once for the whole line and unlocked after the loop, even when a
        // glyph fails.
        pSurfBits = pSurf->Lock(nullptr);
        if (!pSurfBits)
            return false;
    }
    const bool bHinted = (nFlags & kFlagHinted) != 0;
    const bool bKerning = FT_HAS_KERNING(m_pFace);
    const int nAsc = GetAscender();
    const ZorClip clip = {nClipLeft, nClipTop, nClipRight, nClipBottom};
    bool bOk = true;
    FT_UInt nPrev = 0;
    // Stops at the zero terminator or at the first glyph that fails.
    for (int i = 0; bOk && pCodePoints[i]; ++i)
    {
        if (pCodePoints[i] < kFirstDrawn)
            continue;
        FT_UInt nGlyph = CharIndex(pCodePoints[i]);
        const CZorGlyphCache::Entry* m = Metrics(nGlyph, bHinted);
        if (!m)
        {
            bOk = false;
            break;
        }
        const int nAdvance = m->nAdvanceX;
        if (i == 0)
            nPenX -= (nFlags & kFlagOwnBearing) ? m->nBearingX : ScaleX(m_pFace->bbox.xMin);
        if (nPrev && bKerning)
        {
            FT_Vector kern = Kerning(nPrev, nGlyph);
            nPenX += (int)kern.x;
            // Vertical kerning moves the baseline for the rest of the line, not just for this
            // glyph.
            nBaseY += (int)kern.y;
        }
        const int nTransY = (nY + nInkBottom) * 64 - nAsc - nBaseY;
        // Each 26.6 position is split with floor semantics. The fraction goes to Bitmap as a
        // sub-pixel translation and the whole pixels are added to the bitmap's position. Example:
        // 645 is 10 pixels plus 5/64, and −3 is −1 pixel plus 61/64.
        const CZorGlyphCache::Entry* b = Bitmap(nGlyph, bHinted, FloorMod64(nPenX), FloorMod64(nTransY));
        if (!b)
        {
            bOk = false;
            break;
        }
        if (b->bOutline && b->pBits)
        {
            const int nLeft = b->nLeft + FloorDiv64(nPenX);
            const int nTop = b->nTop + FloorDiv64(nTransY);
            // nInkTop + nY + nInkHeight equals nY + nInkBottom. The pitch is nCols because cached
            // rows are tight.
            ZorCoverage glyph = {b->pBits, b->nCols, b->nRows, b->nCols, nLeft, (nInkTop + nY + nInkHeight) - nTop};
            BlendAll(pImage, pPort, pSurf, pSurfBits, glyph, dwColour, nAlpha, nFlags, clip);
        }
        // The advance comes from untranslated metrics, so sub-pixel offsets do not accumulate into
        // the pen.
        nPenX += nAdvance + nExtraSpacing;
        nPrev = nGlyph;
    }
    if (pSurf)
        pSurf->Unlock();
    return bOk;
}

BYTE* CZorFont::RenderGlyph(DWORD nCodePoint, int nCharWidth, int nCharHeight, int& nWidth, int& nRows, int& nLeft,
                            int& nTop, int& nPitch, UINT nFlags)
{
    if (!SetSize(nCharWidth, nCharHeight))
        return nullptr;
    const CZorGlyphCache::Entry* b =
        Bitmap(CharIndex(nCodePoint), (nFlags & kFlagHinted) != 0, 0, 0);
    if (!b || !b->bOutline)
        return nullptr;
    nWidth = b->nCols;
    nRows = b->nRows;
    nLeft = b->nLeft;
    nTop = b->nTop;
    nPitch = b->nCols;
    size_t nBytes = (size_t)b->nCols * (size_t)b->nRows;
    // At least one byte is allocated, so a blank glyph still returns non-null with zero width and
    // rows.
    BYTE* pCopy = new BYTE[nBytes ? nBytes : 1];
    if (nBytes)
        memcpy(pCopy, b->pBits, nBytes);
    return pCopy;
}

bool CZorFont::MeasureUtf8(const char* pszText, int& nLeft, int& nTop, int& nRight, int& nBottom, int nCharWidth,
                           int nCharHeight, int nX, int nY, UINT nFlags, int nExtraSpacing)
{
    // Null when the text is ill-formed. The converted array is released here with array delete
    // after use.
    DWORD* pCodePoints = Zor_Utf8ToCodePoints(pszText, nullptr);
    if (!pCodePoints)
        return false;
    bool bOk = Measure(pCodePoints, nLeft, nTop, nRight, nBottom, nCharWidth, nCharHeight, nX, nY, nFlags,
                       nExtraSpacing, nullptr, nullptr);
    delete[] pCodePoints;
    return bOk;
}

bool CZorFont::DrawUtf8(ZorImage32* pImage, CPixelWorld* pPort, CDirectSurf* pSurf, const char* pszText, int nX,
                        int nY, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, UINT nFlags,
                        int nExtraSpacing, int nClipLeft, int nClipTop, int nClipRight, int nClipBottom)
{
    // Same conversion and ownership as MeasureUtf8.
    DWORD* pCodePoints = Zor_Utf8ToCodePoints(pszText, nullptr);
    if (!pCodePoints)
        return false;
    bool bOk = Draw(pImage, pPort, pSurf, pCodePoints, nX, nY, nCharWidth, nCharHeight, dwColour, nAlpha, nFlags,
                    nExtraSpacing, nClipLeft, nClipTop, nClipRight, nClipBottom);
    delete[] pCodePoints;
    return bOk;
}
