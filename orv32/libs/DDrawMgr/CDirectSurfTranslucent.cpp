// CDirectSurf: translucent blits, alpha-plane blends, fades to black and the choice of
// the kernel object that does the per-pixel alpha work.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "orv32/libs/DDrawMgr/CDirectSurfLowFuncs.h"
#include "orv32/libs/DDrawMgr/DDBlendTables.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/DDRowKernels.h"
#include "orv32/libs/DDrawMgr/DDSimd.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <cstdlib>
#include <cstring>

// The one kernel object shared by every surface. It is made by SelectLowFuncs and is read by
// BlendByPlane through s_pLowFuncs.
CDirectSurfLowFuncs* CDirectSurf::s_pLowFuncs = nullptr;
// Starts at kLevelUnset, so the first SelectLowFuncs(kLevelKeep) is treated as automatic and
// builds the object.
int CDirectSurf::s_nLowFuncsLevel = -3;
int CDirectSurf::s_nForcedLowFuncsLevel = -1;
BOOL CDirectSurf::s_bLowFuncs32 = 0;
// Counts BltBlend calls that got past the invisible early return, including calls that later fail.
int CDirectSurf::s_nBltBlendCalls = 0;
int CDirectSurf::s_nBltAlphaPlaneCalls = 0;

namespace
{
// The stored level before any kernel object exists.
const int kLevelUnset = -3;
// kLevelKeep reuses the current kernel object when one exists; any other level is also stored as
// the forced level.
const int kLevelKeep = -2;
const int kLevelAuto = -1;

// 16-bit destinations draw nothing from this transparency up, and become a plain fast
// blit up to kOpaque16 (the blend tables have 32 steps).
const int kInvisible16 = 248;
// For t from 8 to 247, the 16-bit blend level (t + 1) >> 3 runs from 1 to 31.
const int kOpaque16 = 7;

// Scratch rows: one pair for each of the translucent blit, the alpha-plane blit and the
// device-surface blend. Wider rows are worked in strips that fit.
const int kScratchRowBytes = 12800;
// These buffers are file-wide statics shared by all surfaces, so only one blit of each kind can
// use its pair at a time.
BYTE g_scratch[3][2][kScratchRowBytes];
enum ScratchPair
{
    kScratchTranslucent,
    kScratchAlphaPlane,
    kScratchBlend,
};

int Width(const RECT& rc)
{
    return (int)(rc.right - rc.left);
}

int Height(const RECT& rc)
{
    return (int)(rc.bottom - rc.top);
}

bool Inside(const RECT& rc, int nWidth, int nHeight)
{
    return rc.left >= 0 && rc.top >= 0 && rc.right <= nWidth && rc.bottom <= nHeight && rc.left <= rc.right &&
           rc.top <= rc.bottom;
}

inline BYTE* RowAt(BYTE* pBits, int nPitch, int y, int x, int nBytes)
{
    return pBits + (ptrdiff_t)y * nPitch + (ptrdiff_t)x * nBytes;
}

// The channel layout of the 16-bit display formats.
struct Layout16
{
    int nRedShift, nGreenShift;
};

// Returns false for any 16-bit layout other than 555 or 565. Callers then refuse the blit with 0.
bool CurrentLayout16(Layout16* pLayout)
{
    if (DDIsFormat555())
        *pLayout = {10, 5};
    else if (DDIsFormat565())
        *pLayout = {11, 6};
    else
        return false;
    return true;
}
} // namespace

// ---- Kernel object -------------------------------------------------------------------

void CDirectSurf::SelectLowFuncs(int nLevel)
{
    // Trace: the first call with kLevelKeep turns into kLevelAuto, builds the object and stores
    // level 0. Later kLevelKeep calls return early. A call with kLevelAuto then differs from the
    // stored 0, so it remakes the object.
    if (nLevel != kLevelKeep)
        s_nForcedLowFuncsLevel = nLevel;
    if (s_nLowFuncsLevel == kLevelUnset && nLevel == kLevelKeep)
        nLevel = kLevelAuto;
    if (s_pLowFuncs && ((nLevel == kLevelKeep && s_nLowFuncsLevel != kLevelUnset) || nLevel == s_nLowFuncsLevel))
        return;
    // Every level makes the same kernel class; the level decides only whether it is made anew.
    s_nLowFuncsLevel = 0;
    delete s_pLowFuncs;
    s_pLowFuncs = new CDirectSurfLowFuncs;
    // Remembers whether the new kernel object handles 32-bit mirrors.
    s_bLowFuncs32 = s_pLowFuncs->SupportsMirrorDepth(32);
}

int CDirectSurf::GetDetectedLowFuncsLevel()
{
    // Reports the level that the SIMD support offers. It does not change the kernel object.
    return DDOfferedSimdLevel() >= kSimdSse2 ? kLowFuncsLevelSse2 : kLowFuncsLevelPortable;
}

void CDirectSurf::SetAlphaPlane(BYTE* pPlane)
{
    // The surface owns the plane and releases it with free, so planes must come from malloc.
    // Passing the current pointer again keeps it.
    if (m_pAlphaPlane != pPlane)
        free(m_pAlphaPlane);
    m_pAlphaPlane = pPlane;
}

// ---- Shared steps ----------------------------------------------------------------------

bool CDirectSurf::RectsFit(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect) const
{
    // The blends do no scaling, so both rectangles must have the same size and each must lie
    // inside its own surface.
    if (!pDstRect || !pSrc || !pSrcRect)
        return false;
    if (Width(*pDstRect) != Width(*pSrcRect) || Height(*pDstRect) != Height(*pSrcRect))
        return false;
    return Inside(*pDstRect, GetWidth(), GetHeight()) && Inside(*pSrcRect, pSrc->GetWidth(), pSrc->GetHeight());
}

BYTE* CDirectSurf::LockSourceForMix()
{
    // A source with a system-memory copy is read from that copy rather than from its surface.
    return (BYTE*)(m_pSysMemCopy ? LockSysMemCopy(nullptr) : Lock(nullptr));
}

void CDirectSurf::UnlockSourceForMix()
{
    if (m_pSysMemCopy)
        UnlockSysMemCopy();
    else
        Unlock();
}

// ---- BltTranslucent ---------------------------------------------------------------------

int CDirectSurf::BltTranslucent(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, BYTE t)
{
    bool b16 = m_nBitsPerPixel == 16;
    // A transparency of 255, or 248 and above on 16 bits, draws nothing but still counts as
    // success. This check comes before the null checks.
    if (t == 255 || (b16 && t >= kInvisible16))
        return 1;
    if (!pDstRect || !pSrc)
        return 0;
    // A transparency of 0, or up to 7 on 16 bits, becomes a plain fast blit that keeps the
    // source's colour key.
    if (t == 0 || (b16 && t <= kOpaque16))
    {
        DWORD dwFlags = DDBLTFAST_WAIT | (pSrc->HasColorKey() ? DDBLTFAST_SRCCOLORKEY : 0);
        return (int)BltFast((int)pDstRect->left, (int)pDstRect->top, pSrc, pSrcRect, dwFlags);
    }
    DDSCAPS caps = {0};
    if (m_pSurface && m_pSurface->GetCaps(&caps) == DD_OK &&
        ((caps.dwCaps & DDSCAPS_BACKBUFFER) || (m_pSurface->GetCapsBits() & DDSCAPS_3DDEVICE)))
    {
        // The device draws the source with opacity (256 - t) / 255 itself. So it does on a
        // render target, whose lock hands out a cleared overlay rather than its pixels (a
        // mix with that overlay would darken the source twice).
        DDBLTFX fx;
        memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        // Example: t = 64 gives a constant of 192. This path returns before RectsFit, so the
        // device itself checks the rectangles.
        fx.dwAlphaDestConst = 256 - (DWORD)t;
        return (int)BltDevice(pDstRect, pSrc, pSrcRect, DDBLT_ALPHADESTCONSTOVERRIDE, &fx);
    }
    if (!RectsFit(pDstRect, pSrc, pSrcRect) || pSrc->m_nBitsPerPixel != m_nBitsPerPixel)
        return 0;
    Layout16 layout = {0, 0};
    int nBytes = m_nBytesPerPixel;
    // Only 24-bit, 32-bit and 16-bit 555 or 565 surfaces are mixed here; any other format returns
    // 0.
    if (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32 && !(b16 && CurrentLayout16(&layout)))
        return 0;

    // Read before the lock: when a copy takes part, the changed rectangle is pushed from it after
    // unlocking.
    bool bCopy = CopyTakesPart();
    BYTE* pDstBits = (BYTE*)LockAny(nullptr);
    if (!pDstBits)
        return 0;
    int nDstPitch = GetPitch();
    BYTE* pSrcBits = pSrc->LockSourceForMix();
    if (!pSrcBits)
    {
        UnlockAny(nullptr, FALSE);
        return 0;
    }
    int nSrcPitch = pSrc->GetPitch();

    const RECT& rd = *pDstRect;
    const RECT& rs = *pSrcRect;
    // w weights the destination and o weights the source, and together they sum to 256. Example: t
    // = 64 gives w = 65 and o = 191. Destination 200 and source 100 then mix to (13000 + 19100) >>
    // 8 = 125.
    int w = t + 1, o = 255 - t;
    bool bKeyed = pSrc->HasColorKey() != 0;
    DWORD dwKey = pSrc->GetColorKey();
    // A picture with its own alpha is mixed by it: its clear pixels stay clear.
    bool bSourceAlpha = pSrc->HasAlphaChannel() != 0;
    BYTE* pScratchA = g_scratch[kScratchTranslucent][0];
    BYTE* pScratchB = g_scratch[kScratchTranslucent][1];
    // Pixels per strip: 3200 at 32 bits, 4266 at 24 bits and 6400 at 16 bits.
    int nStrip = kScratchRowBytes / nBytes;
    int nWidth = Width(rd);
    bool bSameBits = pSrcBits == pDstBits;
    for (int y = 0; y < Height(rd); ++y)
    {
        for (int x0 = 0; x0 < nWidth; x0 += nStrip)
        {
            int n = nWidth - x0 < nStrip ? nWidth - x0 : nStrip;
            BYTE* d = RowAt(pDstBits, nDstPitch, (int)rd.top + y, (int)rd.left + x0, nBytes);
            // Within one surface the source row goes through a scratch row, so that the
            // mix never reads pixels it has just written.
            const BYTE* s = RowAt(pSrcBits, nSrcPitch, (int)rs.top + y, (int)rs.left + x0, nBytes);
            if (bSameBits)
            {
                memcpy(pScratchB, s, (size_t)n * nBytes);
                s = pScratchB;
            }
            if (m_nBitsPerPixel == 32)
            {
                // The key is a pixel value, as every keyed copy takes it: its bits 23..0
                // are the colour's red, green and blue.
                DDTranslucentRow32(d, s, n, w, o, bKeyed, dwKey & 0x00FFFFFF, bSourceAlpha);
            }
            else if (m_nBitsPerPixel == 24)
            {
                DWORD dwKey24 = dwKey & 0xFFFFFF;
                for (int i = 0; i < n; ++i, d += 3, s += 3)
                {
                    // The three bytes are put together low byte first, in the same order as the
                    // key's low 24 bits.
                    if (bKeyed && (DWORD)(s[0] | (s[1] << 8) | (s[2] << 16)) == dwKey24)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        d[c] = (BYTE)((d[c] * w + s[c] * o) >> 8);
                }
            }
            else
            {
                DDBlendTables tables = DDGetBlendTables();
                // Picks the table slice for destination weight w: t = 64 gives w = 65 and slice 8.
                // Each channel index is slice, then destination value times kBlendValues, then
                // source value.
                int nBase = (w >> 3) * kBlendSlice;
                WORD wKey = (WORD)dwKey;
                // The destination pixels are read from this copy in scratch row A while pd writes
                // the results.
                memcpy(pScratchA, d, (size_t)n * 2);
                WORD* pd = (WORD*)d;
                const WORD* pa = (const WORD*)pScratchA;
                const WORD* ps = (const WORD*)s;
                for (int i = 0; i < n; ++i)
                {
                    WORD sp = ps[i], dp = pa[i];
                    if (bKeyed && sp == wKey)
                        continue;
                    int ir = nBase + ((dp >> layout.nRedShift) & 31) * kBlendValues + ((sp >> layout.nRedShift) & 31);
                    int ig = nBase + ((dp >> layout.nGreenShift) & 31) * kBlendValues +
                             ((sp >> layout.nGreenShift) & 31);
                    int ib = nBase + (dp & 31) * kBlendValues + (sp & 31);
                    pd[i] = (WORD)(tables.pRed[ir] | tables.pGreen[ig] | tables.pBlue[ib]);
                }
            }
        }
    }
    // The destination is unlocked before the source, and the copy is pushed only after both
    // unlocks.
    UnlockAny(nullptr, FALSE);
    pSrc->UnlockSourceForMix();
    if (bCopy)
        UpdateFromSysMemCopy(pDstRect);
    return 1;
}

// ---- Alpha-plane blends -------------------------------------------------------------------

int CDirectSurf::BlendByPlane(const RECT& rcDst, BYTE* pDstBits, int nDstPitch, CDirectSurf* pSrc,
                              const RECT& rcSrc, const BYTE* pSrcBits, int nSrcPitch, BYTE t, BYTE* pScratchA,
                              BYTE* pScratchB)
{
    // Global opacity of the source; when t is 0 the kernels without "Global" are called and only
    // the plane weights the pixels.
    int nGlobal = 255 - t;
    int nBytes = m_nBytesPerPixel;
    int nWidth = Width(rcDst), nHeight = Height(rcDst);
    int nPlaneWidth = pSrc->GetWidth();
    // The plane holds one byte per source pixel, in rows as wide as the source surface. Here it is
    // set to the source rectangle's top-left pixel.
    const BYTE* pAlpha = pSrc->m_pAlphaPlane + (ptrdiff_t)nPlaneWidth * rcSrc.top + rcSrc.left;
    int nStrip = kScratchRowBytes / nBytes;
    Layout16 layout = {0, 0};
    if (m_nBitsPerPixel == 16 && !CurrentLayout16(&layout))
        return 0;
    DDBlendTables tables = DDGetBlendTables();
    bool b565 = layout.nRedShift == 11;
    // Rows wider than a scratch row are worked as strips of columns.
    for (int x0 = 0; x0 < nWidth; x0 += nStrip)
    {
        int n = nWidth - x0 < nStrip ? nWidth - x0 : nStrip;
        // Steps from the end of a strip's row in the plane to the start of the next row. Example:
        // a 640-wide source and a 300-pixel strip give 340.
        int nAlphaSkip = nPlaneWidth - n;
        const BYTE* pa = pAlpha + x0;
        int nDstX = ((int)rcDst.left + x0) * nBytes, nSrcX = ((int)rcSrc.left + x0) * nBytes;
        int nLeft = (int)rcDst.left + x0;
        // Each kernel call covers every row of the strip, from rcDst.top to rcDst.bottom.
        if (m_nBitsPerPixel == 32)
        {
            if (t != 0)
                s_pLowFuncs->BlendRow32Global(nDstX, nSrcX, (int)rcSrc.top, nLeft, nLeft + n, (int)rcDst.top,
                                              (int)rcDst.bottom, pDstBits, pSrcBits, pScratchA, pScratchB, nGlobal,
                                              n * nBytes, pa, nAlphaSkip, nDstPitch, nSrcPitch);
            else
                s_pLowFuncs->BlendRow32(nDstX, nSrcX, (int)rcSrc.top, nLeft, nLeft + n, (int)rcDst.top,
                                        (int)rcDst.bottom, pDstBits, pSrcBits, pScratchA, pScratchB, n * nBytes, pa,
                                        nAlphaSkip, nDstPitch, nSrcPitch);
        }
        else if (m_nBitsPerPixel == 24)
        {
            if (t != 0)
                s_pLowFuncs->BlendRow24Global(nDstX, nSrcX, (int)rcSrc.top, nLeft, nLeft + n, (int)rcDst.top,
                                              (int)rcDst.bottom, pDstBits, pSrcBits, pScratchA, pScratchB, nGlobal,
                                              n * nBytes, pa, nAlphaSkip, nDstPitch, nSrcPitch);
            else
                s_pLowFuncs->BlendRow24(nDstX, nSrcX, (int)rcSrc.top, nLeft, nLeft + n, (int)rcDst.top,
                                        (int)rcDst.bottom, pDstBits, pSrcBits, pScratchA, pScratchB, n * nBytes, pa,
                                        nAlphaSkip, nDstPitch, nSrcPitch);
        }
        else
        {
            WORD* pd = (WORD*)RowAt(pDstBits, nDstPitch, (int)rcDst.top, nLeft, 2);
            const WORD* ps = (const WORD*)RowAt((BYTE*)pSrcBits, nSrcPitch, (int)rcSrc.top, (int)rcSrc.left + x0, 2);
            // These skips count 16-bit pixels, not bytes: for example, a pitch of 1280 bytes and n
            // = 300 give 340.
            int nDstSkip = nDstPitch / 2 - n, nSrcSkip = nSrcPitch / 2 - n;
            int l = (int)rcDst.left, tp = (int)rcDst.top, r = (int)rcDst.right, b = (int)rcDst.bottom;
            if (b565 && t != 0)
                s_pLowFuncs->BlendRow565Global(l, tp, r, b, pd, ps, pScratchA, nGlobal, pa, nAlphaSkip, nDstSkip,
                                               nSrcSkip, n, nHeight, tables.pRed, tables.pGreen, tables.pBlue);
            else if (b565)
                s_pLowFuncs->BlendRow565(l, tp, r, b, pd, ps, pScratchA, pa, nAlphaSkip, nDstSkip, nSrcSkip, n,
                                         nHeight, tables.pRed, tables.pGreen, tables.pBlue);
            else if (t != 0)
                s_pLowFuncs->BlendRow555Global(l, tp, r, b, pd, ps, pScratchA, nGlobal, pa, nAlphaSkip, nDstSkip,
                                               nSrcSkip, n, nHeight, tables.pRed, tables.pGreen, tables.pBlue);
            else
                s_pLowFuncs->BlendRow555(l, tp, r, b, pd, ps, pScratchA, pa, nAlphaSkip, nDstSkip, nSrcSkip, n,
                                         nHeight, tables.pRed, tables.pGreen, tables.pBlue);
        }
    }
    return 1;
}

int CDirectSurf::BltAlphaPlane(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, BYTE t)
{
    if (!pSrc)
        return 0;
    // A source without a plane is handed to BltTranslucent, including its invisible and opaque
    // shortcuts.
    if (!pSrc->m_pAlphaPlane)
        return BltTranslucent(pDstRect, pSrc, pSrcRect, t);
    if (t == 255 || (m_nBitsPerPixel == 16 && t >= kInvisible16))
        return 1;
    ++s_nBltAlphaPlaneCalls;
    if (!RectsFit(pDstRect, pSrc, pSrcRect) || pSrc->m_nBitsPerPixel != m_nBitsPerPixel)
        return 0;
    Layout16 layout;
    if (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32 && !(m_nBitsPerPixel == 16 && CurrentLayout16(&layout)))
        return 0;
    // Ensures a kernel object exists before BlendByPlane dereferences s_pLowFuncs.
    SelectLowFuncs(kLevelKeep);

    bool bCopy = CopyTakesPart();
    BYTE* pDstBits = (BYTE*)LockAny(nullptr);
    if (!pDstBits)
        return 0;
    int nDstPitch = GetPitch();
    BYTE* pSrcBits = pSrc->LockSourceForMix();
    if (!pSrcBits)
    {
        UnlockAny(nullptr, FALSE);
        return 0;
    }
    // The plane blit gets its own scratch pair, so it does not share rows with BltTranslucent or
    // BltBlend.
    int nResult = BlendByPlane(*pDstRect, pDstBits, nDstPitch, pSrc, *pSrcRect, pSrcBits, pSrc->GetPitch(), t,
                               g_scratch[kScratchAlphaPlane][0], g_scratch[kScratchAlphaPlane][1]);
    UnlockAny(nullptr, FALSE);
    pSrc->UnlockSourceForMix();
    if (bCopy)
        UpdateFromSysMemCopy(pDstRect);
    return nResult;
}

int CDirectSurf::BltBlend(const RECT* pDstRect, IDirectDrawSurface* pDstSurface, CDirectSurf* pSrc,
                          IDirectDrawSurface* pSrcSurface, const RECT* pSrcRect, BYTE t)
{
    if (t == 255 || (m_nBitsPerPixel == 16 && t >= kInvisible16))
        return 1;
    ++s_nBltBlendCalls;
    // This blend needs both device surfaces and a source plane. A null rectangle means the
    // surface's full rectangle.
    if (!pSrc || !pDstSurface || !pSrcSurface || !pSrc->m_pAlphaPlane)
        return 0;
    RECT rcDst = pDstRect ? *pDstRect : m_rcFull;
    RECT rcSrc = pSrcRect ? *pSrcRect : pSrc->m_rcFull;
    if (!RectsFit(&rcDst, pSrc, &rcSrc) || pSrc->m_nBitsPerPixel != m_nBitsPerPixel)
        return 0;
    Layout16 layout;
    if (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32 && !(m_nBitsPerPixel == 16 && CurrentLayout16(&layout)))
        return 0;
    SelectLowFuncs(kLevelKeep);

    // The given device surfaces are locked directly, with no system-memory copy. Both are unlocked
    // through the same interfaces.
    BYTE* pDstBits = (BYTE*)LockDeviceSurface(pDstSurface, nullptr);
    if (!pDstBits)
        return 0;
    int nDstPitch = GetPitch();
    BYTE* pSrcBits = (BYTE*)pSrc->LockDeviceSurface(pSrcSurface, nullptr);
    if (!pSrcBits)
    {
        pDstSurface->Unlock(nullptr);
        return 0;
    }
    int nResult = BlendByPlane(rcDst, pDstBits, nDstPitch, pSrc, rcSrc, pSrcBits, pSrc->GetPitch(), t,
                               g_scratch[kScratchBlend][0], g_scratch[kScratchBlend][1]);
    pDstSurface->Unlock(nullptr);
    pSrcSurface->Unlock(nullptr);
    return nResult;
}

// ---- FadeToBlack -----------------------------------------------------------------------

int CDirectSurf::FadeToBlack(int nPercent, const RECT* pRect)
{
    // nPercent is the brightness that remains: 100 leaves the surface as it is.
    if (nPercent < 0 || nPercent > 100)
        return 0;
    RECT rc = pRect ? *pRect : m_rcFull;
    if (!Inside(rc, GetWidth(), GetHeight()))
        return 0;
    const int kFullLevel = kBlendLevels - 1;
    // With the 32 table levels, 50 percent gives level 16. Any value from 99 up gives 31, the full
    // level, which returns at once.
    int nLevel = nPercent * kBlendLevels / 100;
    if (nLevel > kFullLevel)
        nLevel = kFullLevel;
    Layout16 layout = {0, 0};
    if (m_nBitsPerPixel == 16 ? !CurrentLayout16(&layout) : (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32))
        return 0;
    if (nLevel == kFullLevel)
        return 1; // all of the brightness remains

    if (m_pSurface && (m_pSurface->GetCapsBits() & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE)))
    {
        // Surfaces that stand for the screen cannot be read back through a lock: black
        // is laid over them with the matching opacity instead.
        DDBLTFX fx;
        memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        // The fill's top byte is the black's opacity. Example: level 16 gives ((31 - 16) * 255 +
        // 15) / 31 = 123.
        fx.dwFillColor = (DWORD)(((kFullLevel - nLevel) * 255 + kFullLevel / 2) / kFullLevel) << 24;
        return m_pSurface->Blt(&rc, nullptr, nullptr, DDBLT_COLORFILL, &fx) == DD_OK ? 1 : 0;
    }

    bool bCopy = CopyTakesPart();
    BYTE* pBits = (BYTE*)LockAny(nullptr);
    if (!pBits)
        return 0;
    int nPitch = GetPitch();
    int nWidth = Width(rc);
    DDBlendTables tables = DDGetBlendTables();
    // Selects the table slice for this level; the destination index then uses source value 0,
    // which is black.
    int nBase = nLevel * kBlendSlice;
    for (int y = (int)rc.top; y < (int)rc.bottom; ++y)
    {
        BYTE* d = RowAt(pBits, nPitch, y, (int)rc.left, m_nBytesPerPixel);
        if (m_nBitsPerPixel == 32)
        {
            DDFadeRow32(d, nWidth, nLevel);
        }
        else if (m_nBitsPerPixel == 24)
        {
            for (int i = 0; i < nWidth * 3; ++i)
                d[i] = (BYTE)((d[i] * nLevel) >> 5);
        }
        else
        {
            // The second table value 0 is black: each channel becomes channel * level / 32.
            WORD* p = (WORD*)d;
            for (int i = 0; i < nWidth; ++i)
            {
                WORD v = p[i];
                p[i] = (WORD)(tables.pRed[nBase + ((v >> layout.nRedShift) & 31) * kBlendValues] |
                              tables.pGreen[nBase + ((v >> layout.nGreenShift) & 31) * kBlendValues] |
                              tables.pBlue[nBase + (v & 31) * kBlendValues]);
            }
        }
    }
    UnlockAny(nullptr, FALSE);
    if (bCopy)
        UpdateFromSysMemCopy(pRect);
    return 1;
}
