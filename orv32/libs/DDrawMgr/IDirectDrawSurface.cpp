/*
 * Implements the surface operations over a page of 32-bit pixels whose pitch equals the width. Blt
 * checks the rectangles and passes colour fills to Fill and copies to Copy, which picks one of
 * three paths: showing the primary surface, compositing onto screen targets and back buffers, or a
 * plain or keyed copy onto a memory page. Three kinds of state are shared across these calls.
 * m_bOpaque is kept by NoteWritten. m_bPageStale is set by PresentFrom and cleared by SyncPage,
 * which must run before any read or partial write. The span cache is dropped by every call that
 * may change the pixels. Writes to the primary surface are presented at once through the owner's
 * presenter.
 */
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/DDSpanCache.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Empty rectangles (left == right) pass; inverted ones fail. On a 640x480 page {0,0,640,480}
// passes but {0,0,641,480} fails.
bool RectInside(const DDRect& rc, int nWidth, int nHeight)
{
    return rc.left >= 0 && rc.top >= 0 && rc.right <= nWidth && rc.bottom <= nHeight &&
           rc.left <= rc.right && rc.top <= rc.bottom;
}

// A null rectangle stands for the whole surface.
DDRect ToRect(const RECT* pRect, int nWidth, int nHeight)
{
    DDRect rc = {0, 0, nWidth, nHeight};
    if (pRect)
    {
        rc.left = pRect->left;
        rc.top = pRect->top;
        rc.right = pRect->right;
        rc.bottom = pRect->bottom;
    }
    return rc;
}

// The test is strict, so rectangles that only touch edges (a.right == b.left) do not overlap, and
// an empty rectangle never overlaps anything.
bool Overlap(const DDRect& a, const DDRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
} // namespace

// Frees the same resources as Release; free of a null pointer does nothing, so an already released
// record is handled.
IDirectDrawSurface::~IDirectDrawSurface()
{
    DropSpans();
    m_world.Destroy();
    free(m_pPixels);
    free(m_pLockBuf);
}

// Brings a record back to its empty state. m_pOwner and m_pNextRecord are left alone, so the
// record stays linked in the owner's list.
void IDirectDrawSurface::Reset()
{
    DropSpans();
    m_world.Destroy();
    free(m_pPixels);
    free(m_pLockBuf);
    m_pPixels = nullptr;
    m_pLockBuf = nullptr;
    memset(&m_desc, 0, sizeof(m_desc));
    m_dwCaps = 0;
    m_bChanged = 0;
    m_bColorKey = 0;
    m_bReleased = 0;
    m_bLocked = 0;
    m_bOpaque = 0;
    m_bPageStale = 0;
    m_dwColorKey = 0;
    m_pBackBuffer = nullptr;
}

bool IDirectDrawSurface::IsScreenTarget() const
{
    return (m_dwCaps & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE)) != 0;
}

bool IDirectDrawSurface::IsCompositeDest() const
{
    return IsScreenTarget() || (m_dwCaps & DDSCAPS_BACKBUFFER) != 0;
}

// calloc zeroes the page, so a new surface starts as alpha-0 black, which is not opaque. On a
// failed lock-buffer allocation the page stays allocated until Release or Reset frees it.
bool IDirectDrawSurface::AllocatePixels()
{
    size_t nPixels = (size_t)m_desc.dwWidth * (size_t)m_desc.dwHeight;
    if (nPixels == 0)
        nPixels = 1; // a surface of no area still owns a valid (unused) page
    if (!Is32())
    {
        size_t nBytes = (size_t)m_desc.lPitch * (size_t)m_desc.dwHeight;
        // Rows of lPitch bytes, rounded down to whole DWORDs plus one. For example, pitch 32 and
        // height 3 give 96 bytes, which is 25 DWORDs.
        m_pPixels = (DWORD*)calloc(nBytes / sizeof(DWORD) + 1, sizeof(DWORD));
        return m_pPixels != nullptr;
    }
    m_pPixels = (DWORD*)calloc(nPixels, sizeof(DWORD));
    if (!m_pPixels)
        return false;
    // Only screen targets get a lock buffer, of the same size as the page, because Lock hands it
    // out in place of the page.
    if (IsScreenTarget())
    {
        m_pLockBuf = (DWORD*)calloc(nPixels, sizeof(DWORD));
        if (!m_pLockBuf)
            return false;
    }
    return true;
}

// Every call is counted by CountCopy. After a DropSpans, copy 1 returns null and sets
// m_nSourceUses to 1, copy 2 builds the runs, and copy 3 with the same key finds them cached. A
// failed MayBuild or Build also returns null but keeps the cache object.
const DDSpanCache* IDirectDrawSurface::SpansFor(bool bKeyed, DWORD dwKey)
{
    DDSpanCache::CountCopy();
    if (m_pSpans && m_pSpans->Matches(bKeyed, dwKey))
    {
        m_pSpans->Touch();
        return m_pSpans;
    }
    // Not at the first copy: a page that is drawn into and then copied once per frame
    // would pay for the runs without using them again.
    if (m_nSourceUses < 1)
    {
        ++m_nSourceUses;
        return nullptr;
    }
    if (!m_pSpans)
        m_pSpans = new (std::nothrow) DDSpanCache;
    if (!m_pSpans || !m_pSpans->MayBuild() || !m_pSpans->Build(Page(), bKeyed, dwKey))
        return nullptr;
    return m_pSpans;
}

// Resetting the use count restarts the two-copy delay after each change to the pixels.
void IDirectDrawSurface::DropSpans()
{
    delete m_pSpans;
    m_pSpans = nullptr;
    m_nSourceUses = 0;
}

// The pitch is given in pixels and equals the width, which holds only for 32-bit pages.
DDPage IDirectDrawSurface::Page() const
{
    DDPage page = {m_pPixels, (int)m_desc.dwWidth, (int)m_desc.dwHeight, (int)m_desc.dwWidth};
    return page;
}

// The runs are dropped before the m_bReleased test, so a repeated call still clears them. m_dwCaps
// is kept, so a released primary surface still reports IsPrimary.
void IDirectDrawSurface::Release()
{
    DropSpans();
    if (m_bReleased)
        return;
    m_bReleased = 1;
    if (m_pBackBuffer)
    {
        m_pBackBuffer->Release();
        m_pBackBuffer = nullptr;
    }
    if (IsPrimary() && m_pOwner)
        m_pOwner->GetPresenter().Term();
    m_world.Destroy();
    free(m_pPixels);
    free(m_pLockBuf);
    m_pPixels = nullptr;
    m_pLockBuf = nullptr;
}

// The pitch is passed as the width in pixels. m_bChanged is cleared even when the presenter is not
// ready.
void IDirectDrawSurface::Present(const DDRect* pDirty)
{
    SyncPage();
    if (m_pOwner && m_pOwner->GetPresenter().IsReady())
        m_pOwner->GetPresenter().Present(m_pPixels, (int)m_desc.dwWidth, pDirty);
    m_bChanged = 0;
}

// Callers check m_pOwner and IsReady first. The window now holds src's pixels, but this page does
// not, so reading them back is deferred to SyncPage.
void IDirectDrawSurface::PresentFrom(const DDPage& src, bool bOpaque)
{
    m_pOwner->GetPresenter().Present(src.pBits, src.nPitch, nullptr);
    m_bPageStale = 1;
    m_bOpaque = bOpaque ? 1 : 0;
    m_bChanged = 0;
}

// The flag is cleared before reading back, so a surface without pixels or owner is not retried.
void IDirectDrawSurface::SyncPage() const
{
    if (!m_bPageStale)
        return;
    m_bPageStale = 0;
    if (m_pPixels && m_pOwner)
        m_pOwner->GetPresenter().ReadBack(m_pPixels, (int)m_desc.dwWidth);
}

// An opaque write sets the flag only when it covers the whole page, and a partial opaque write
// leaves the flag as it was. On a 640x480 page, an opaque write to {0,0,320,480} keeps the old
// value, while any non-opaque write clears it.
void IDirectDrawSurface::NoteWritten(const DDRect& rc, bool bOpaque)
{
    bool bWhole = rc.left <= 0 && rc.top <= 0 && rc.right >= GetWidth() && rc.bottom >= GetHeight();
    if (!bOpaque)
        m_bOpaque = 0;
    else if (bWhole)
        m_bOpaque = 1;
}

// ANDing every pixel with 0xFF000000 keeps that value only if each alpha byte is 255; one
// 0x80FFFFFF pixel turns it into 0x80000000. A page of no pixels counts as opaque.
void IDirectDrawSurface::CheckOpaque()
{
    m_bOpaque = 0;
    if (m_bReleased || !m_pPixels || !Is32())
        return;
    SyncPage();
    size_t n = (size_t)GetWidth() * (size_t)GetHeight();
    DWORD dwAll = 0xFF000000;
    for (size_t i = 0; i < n; ++i)
        dwAll &= m_pPixels[i];
    m_bOpaque = dwAll == 0xFF000000;
}

// The page is synced before drawing because a partial fill must land on the real pixels. On a
// screen target, alpha 0x80 does not call NoteWritten, so the flag is unchanged.
HRESULT IDirectDrawSurface::Fill(const DDRect& rc, DWORD dwValue)
{
    DropSpans();
    SyncPage();
    // A screen target takes alpha 0 as opaque, as a coloured quad does; a partly
    // transparent fill keeps an opaque page opaque.
    DWORD dwAlpha = dwValue >> 24;
    if (!IsScreenTarget())
        NoteWritten(rc, dwAlpha == 255);
    else if (dwAlpha == 0 || dwAlpha == 255)
        NoteWritten(rc, true);
    if (IsScreenTarget())
    {
        // The primary surface presents just the filled rectangle and returns early, because
        // Present has already cleared m_bChanged.
        DDFillBlend(Page(), rc, dwValue);
        if (IsPrimary())
        {
            Present(&rc);
            return DD_OK;
        }
    }
    else
    {
        DDFillStore(Page(), rc, dwValue);
    }
    m_bChanged = 1;
    return DD_OK;
}

// The destination rectangle is checked before the fill-or-copy choice, so an invalid destination
// refuses even a fill. A fill never looks at pSrc.
HRESULT IDirectDrawSurface::Blt(const RECT* pDstRect, IDirectDrawSurface* pSrc, const RECT* pSrcRect,
                                DWORD dwFlags, const DDBLTFX* pFx)
{
    if (m_bReleased)
        return DDERR_INVALIDOBJECT;
    if (!Is32() || (pSrc && !pSrc->Is32()))
        return DDERR_INVALIDPIXELFORMAT;
    DDRect rcDst = ToRect(pDstRect, GetWidth(), GetHeight());
    if (!RectInside(rcDst, GetWidth(), GetHeight()))
        return DDERR_INVALIDRECT;

    // With both flags set, DDBLT_COLORFILL wins and dwFillColor is used. A raster operation is
    // accepted only as blackness (0) or whiteness (0xFFFFFFFF, opaque white).
    if (dwFlags & (DDBLT_COLORFILL | DDBLT_ROP))
    {
        if (!pFx)
            return DDERR_GENERIC;
        DWORD dwValue = pFx->dwFillColor;
        if (!(dwFlags & DDBLT_COLORFILL))
        {
            if (pFx->dwROP == DDROP_BLACKNESS)
                dwValue = 0;
            else if (pFx->dwROP == DDROP_WHITENESS)
                dwValue = 0xFFFFFFFF;
            else
                return DDERR_NORASTEROPHW;
        }
        return Fill(rcDst, dwValue);
    }

    // pFx is required for a copy only when alpha-constant or effects flags ask for it.
    if (!pSrc || pSrc->m_bReleased)
        return DDERR_INVALIDOBJECT;
    if ((dwFlags & (DDBLT_ALPHADESTCONSTOVERRIDE | DDBLT_DDFX)) && !pFx)
        return DDERR_GENERIC;
    DDRect rcSrc = ToRect(pSrcRect, pSrc->GetWidth(), pSrc->GetHeight());
    if (!RectInside(rcSrc, pSrc->GetWidth(), pSrc->GetHeight()))
        return DDERR_INVALIDRECT;
    return Copy(rcDst, pSrc, rcSrc, dwFlags, pFx);
}

// The source is synced because it may be the primary surface, whose page may lag behind the
// window. For a copy within one surface, spans() refuses the page's own runs.
HRESULT IDirectDrawSurface::Copy(const DDRect& rcDst, IDirectDrawSurface* pSrc,
                                 const DDRect& rcSrc, DWORD dwFlags, const DDBLTFX* pFx)
{
    DropSpans();
    pSrc->SyncPage();
    bool bComposite = IsCompositeDest() && !IsPrimary();
    // A memory destination takes the source's size at the destination's top left.
    DDRect rcTo = rcDst;
    // Onto a memory page nothing is stretched. A source of 32x16 copied to a destination rectangle
    // at (10,10) gives rcTo {10,10,42,26}, which must still fit the page.
    if (!IsCompositeDest())
    {
        rcTo.right = rcDst.left + rcSrc.Width();
        rcTo.bottom = rcDst.top + rcSrc.Height();
        if (!RectInside(rcTo, GetWidth(), GetHeight()))
            return DDERR_INVALIDRECT;
    }

    // A copy within one page reads from a snapshot when the rectangles overlap.
    DDPage src = pSrc->Page();
    DDRect rcFrom = rcSrc;
    DWORD* pSnapshot = nullptr;
    // The extra DWORD keeps the allocation non-zero for an empty rectangle. The snapshot has pitch
    // w, and rcFrom is moved to its origin.
    if (pSrc == this && Overlap(rcSrc, rcTo))
    {
        int w = rcSrc.Width(), h = rcSrc.Height();
        pSnapshot = (DWORD*)malloc((size_t)w * (size_t)h * sizeof(DWORD) + sizeof(DWORD));
        if (!pSnapshot)
            return DDERR_OUTOFMEMORY;
        DDPage snap = {pSnapshot, w, h, w};
        DDCopyPlain(snap, 0, 0, src, rcSrc, false, false);
        src = snap;
        rcFrom = {0, 0, w, h};
    }

    // Mirroring applies only when DDBLT_DDFX is set.
    bool bMirrorX = false, bMirrorY = false;
    if ((dwFlags & DDBLT_DDFX) && pFx)
    {
        bMirrorX = (pFx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
        bMirrorY = (pFx->dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
    }
    // A key is used only when the flag is set and the source has had SetColorKey.
    bool bKeyed = (dwFlags & DDBLT_KEYSRC) && pSrc->m_bColorKey;
    DWORD dwKey = pSrc->m_dwColorKey;
    // The source's runs serve copies at its own size from another surface.
    bool bSameSize = rcTo.Width() == rcFrom.Width() && rcTo.Height() == rcFrom.Height();
    auto spans = [&](bool bKeyedCopy) {
        return (pSrc != this && !bMirrorX && bSameSize) ? pSrc->SpansFor(bKeyedCopy, dwKey) : nullptr;
    };

    bool bSrcOpaque = pSrc->m_bOpaque != 0;
    bool bWhole = rcTo.left == 0 && rcTo.top == 0 && rcTo.right == GetWidth() && rcTo.bottom == GetHeight();
    // The fast path needs a whole-page, same-size, unmirrored copy with no snapshot and a ready
    // presenter. Otherwise the page is synced, stretched into and shown dirty-rectangle only.
    // Neither path applies the key or the alpha constant.
    if (IsPrimary())
    {
        // The primary surface is the window: the copy is shown as it is, alpha aside. A
        // whole page of the window's size is shown straight from the source's pixels.
        if (bWhole && bSameSize && !bMirrorX && !bMirrorY && !pSnapshot && m_pOwner &&
            m_pOwner->GetPresenter().IsReady())
        {
            // Starts at rcFrom's top-left corner: top 2, left 3 and pitch 640 give pBits + 1283.
            DDPage from = {src.pBits + (ptrdiff_t)rcFrom.top * src.nPitch + rcFrom.left, rcFrom.Width(),
                           rcFrom.Height(), src.nPitch};
            PresentFrom(from, bSrcOpaque);
        }
        else
        {
            SyncPage();
            NoteWritten(rcTo, bSrcOpaque);
            DDCopyStretched(Page(), rcTo, src, rcFrom);
            Present(&rcTo);
        }
    }
    else if (bComposite)
    {
        // The alpha constant is clamped, so 300 becomes 255. A key whose alpha is 255 forces the
        // composite path even for an opaque source, and the runs are offered only at full alpha.
        DWORD nAlpha = 255;
        if ((dwFlags & DDBLT_ALPHADESTCONSTOVERRIDE) && pFx)
            nAlpha = pFx->dwAlphaDestConst > 255 ? 255 : pFx->dwAlphaDestConst;
        // Blending keeps an opaque page opaque; a plain copy of a source that is not known
        // to be opaque may not.
        NoteWritten(rcTo, m_bOpaque || (bSrcOpaque && nAlpha == 255));
        // An opaque source at full alpha and its own size replaces the pixels: a plain copy.
        if (bSrcOpaque && nAlpha == 255 && bSameSize && !bMirrorX && !(bKeyed && (dwKey >> 24) == 255))
            DDCopyPlain(Page(), rcTo.left, rcTo.top, src, rcFrom, false, bMirrorY);
        else
            DDCopyComposite(Page(), rcTo, src, rcFrom, bKeyed, dwKey, nAlpha, bMirrorX, bMirrorY,
                            nAlpha == 255 ? spans(bKeyed) : nullptr);
        // Screen targets and back buffers are not presented here; they are marked changed instead.
        m_bChanged = 1;
    }
    else
    {
        // A keyed copy keeps the destination's alpha, and so its opacity.
        if (bKeyed)
            DDCopyKeyed(Page(), rcTo.left, rcTo.top, src, rcFrom, dwKey, bMirrorX, bMirrorY, spans(true),
                        m_bOpaque != 0);
        else
        {
            // For an unkeyed copy, the opacity follows the source only when the whole page is
            // written, as NoteWritten rules.
            NoteWritten(rcTo, bSrcOpaque);
            DDCopyPlain(Page(), rcTo.left, rcTo.top, src, rcFrom, bMirrorX, bMirrorY);
        }
        m_bChanged = 1;
    }
    // Free of a null pointer does nothing when no snapshot was taken.
    free(pSnapshot);
    return DD_OK;
}

// DDBLTFAST_SRCCOLORKEY is the only flag mapped; the rest are dropped. The null effects record
// means no fill can happen. x = 0x7FFF with w = 0x7FFF gives right = 0xFFFE, which fits LONG; Blt
// then checks it against the destination's size. An inverted source rectangle gives a negative
// width and is refused here.
HRESULT IDirectDrawSurface::BltFast(DWORD dwX, DWORD dwY, IDirectDrawSurface* pSrc, const RECT* pSrcRect,
                                    DWORD dwFlags)
{
    if (!pSrc || pSrc->m_bReleased)
        return DDERR_INVALIDOBJECT;
    // Worked out in 64 bits: a rectangle of any values is refused, never overflowed.
    long long w = pSrcRect ? (long long)pSrcRect->right - pSrcRect->left : pSrc->GetWidth();
    long long h = pSrcRect ? (long long)pSrcRect->bottom - pSrcRect->top : pSrc->GetHeight();
    if (dwX > (DWORD)0x7FFF || dwY > (DWORD)0x7FFF || w < 0 || h < 0 || w > 0x7FFF || h > 0x7FFF)
        return DDERR_INVALIDRECT;
    RECT rcDst;
    rcDst.left = (LONG)dwX;
    rcDst.top = (LONG)dwY;
    rcDst.right = (LONG)(dwX + w);
    rcDst.bottom = (LONG)(dwY + h);
    DWORD dwBltFlags = (dwFlags & DDBLTFAST_SRCCOLORKEY) ? DDBLT_KEYSRC : 0;
    return Blt(&rcDst, pSrc, pSrcRect, dwBltFlags, nullptr);
}

HRESULT IDirectDrawSurface::EnumAttachedSurfaces(void*, LPDDENUMSURFACESCALLBACK)
{
    return DDERR_GENERIC;
}

// A released or non-primary surface does nothing but still returns DD_OK. Without a ready
// presenter, a rectangle of the primary's size is copied from the back buffer before being shown.
HRESULT IDirectDrawSurface::Flip(IDirectDrawSurface*, DWORD)
{
    DropSpans();
    if (m_bReleased || !IsPrimary())
        return DD_OK;
    if (m_pBackBuffer && m_pBackBuffer->m_pPixels)
    {
        m_pBackBuffer->m_bChanged = 0;
        if (m_pOwner && m_pOwner->GetPresenter().IsReady())
        {
            // The window shows the back buffer's pixels as they are.
            PresentFrom(m_pBackBuffer->Page(), m_pBackBuffer->m_bOpaque != 0);
            return DD_OK;
        }
        DDPage back = m_pBackBuffer->Page();
        DDRect rc = {0, 0, GetWidth(), GetHeight()};
        DDCopyPlain(Page(), 0, 0, back, rc, false, false);
        m_bOpaque = m_pBackBuffer->m_bOpaque;
    }
    Present(nullptr);
    return DD_OK;
}

// A null ppSurface is accepted; only the answer is returned.
HRESULT IDirectDrawSurface::GetAttachedSurface(const DDSCAPS*, IDirectDrawSurface** ppSurface)
{
    if (!m_pBackBuffer || m_pBackBuffer->m_bReleased)
        return DDERR_SURFACENOTATTACHED;
    if (ppSurface)
        *ppSurface = m_pBackBuffer;
    return DD_OK;
}

// Only three creation bits are kept. A primary surface with a back buffer reports PRIMARYSURFACE,
// COMPLEX, VISIBLE and SYSTEMMEMORY, plus FRONTBUFFER if it was made with it.
HRESULT IDirectDrawSurface::GetCaps(DDSCAPS* pCaps)
{
    if (!pCaps)
        return DDERR_GENERIC;
    DWORD dwCaps = m_dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER | DDSCAPS_PRIMARYSURFACE);
    if (m_pBackBuffer)
        dwCaps |= DDSCAPS_COMPLEX;
    else if (!(m_dwCaps & DDSCAPS_BACKBUFFER))
        dwCaps |= DDSCAPS_OFFSCREENPLAIN;
    if (m_dwCaps & DDSCAPS_PRIMARYSURFACE)
        dwCaps |= DDSCAPS_VISIBLE;
    dwCaps |= DDSCAPS_SYSTEMMEMORY;
    pCaps->dwCaps = dwCaps;
    return DD_OK;
}

// The opaque mark is dropped before the checks, so even a failed call clears it. The world gets a
// pitch of width x 4 bytes at 32 bits.
HRESULT IDirectDrawSurface::GetDC(CPixelWorld** ppWorld)
{
    if (!ppWorld)
        return DDERR_GENERIC;
    DropSpans();
    SyncPage();
    m_bOpaque = 0;
    if (m_bReleased || !Is32() || !m_world.Attach(m_pPixels, GetWidth(), GetHeight(), GetWidth() * 4, 32))
        return DDERR_GENERIC;
    *ppWorld = &m_world;
    return DD_OK;
}

// The primary surface is presented whole, since drawing through the world may have touched any
// pixel.
HRESULT IDirectDrawSurface::ReleaseDC(CPixelWorld*)
{
    DropSpans();
    if (m_bReleased)
        return DD_OK;
    m_world.Destroy();
    if (IsPrimary())
        Present(nullptr);
    else
        m_bChanged = 1;
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetFlipStatus(DWORD)
{
    return DD_OK;
}

// Screen targets report the lock buffer, so a caller of this method alone writes into the buffer,
// not the page. For pixels that are not 32-bit, the stored format replaces the whole structure,
// dwSize included.
HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* pDesc)
{
    if (!pDesc)
        return DDERR_GENERIC;
    pDesc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    pDesc->dwHeight = m_desc.dwHeight;
    pDesc->dwWidth = m_desc.dwWidth;
    pDesc->lPitch = m_desc.lPitch;
    pDesc->lpSurface = IsScreenTarget() ? m_pLockBuf : m_pPixels;
    pDesc->ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    if (!Is32())
    {
        pDesc->ddpfPixelFormat = m_desc.ddpfPixelFormat;
        return DD_OK;
    }
    pDesc->ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    pDesc->ddpfPixelFormat.dwRGBBitCount = 32;
    pDesc->ddpfPixelFormat.dwRBitMask = 0x00FF0000;
    pDesc->ddpfPixelFormat.dwGBitMask = 0x0000FF00;
    pDesc->ddpfPixelFormat.dwBBitMask = 0x000000FF;
    pDesc->ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
    return DD_OK;
}

HRESULT IDirectDrawSurface::IsLost()
{
    return DD_OK;
}

// All checks come before any state change. At 32 bits with width 640 and rc {10,5,...}, the
// pointer is base + 3210 DWORDs. At 24 bits with pitch 1920, left 4 and top 2, it is base + 3852
// bytes.
HRESULT IDirectDrawSurface::Lock(const RECT* pRect, DDSURFACEDESC* pDesc, DWORD dwFlags, HANDLE)
{
    if (!pDesc)
        return DDERR_GENERIC;
    if (m_bReleased)
        return DDERR_INVALIDOBJECT;
    DDRect rc = ToRect(pRect, GetWidth(), GetHeight());
    if (!RectInside(rc, GetWidth(), GetHeight()))
        return DDERR_INVALIDRECT;
    DropSpans(); // the locker may write
    SyncPage();
    // A locker that writes only opaque pixels leaves an opaque page opaque.
    if (!(dwFlags & DDLOCK_OPAQUEWRITES))
        m_bOpaque = 0;
    GetSurfaceDesc(pDesc);
    DWORD* pBase = m_pPixels;
    if (IsScreenTarget())
    {
        // Whatever is drawn into the cleared buffer is laid over the page by Unlock.
        memset(m_pLockBuf, 0, (size_t)GetWidth() * (size_t)GetHeight() * sizeof(DWORD));
        pBase = m_pLockBuf;
    }
    if (!Is32())
        pDesc->lpSurface = (BYTE*)pBase + (ptrdiff_t)rc.top * m_desc.lPitch + (ptrdiff_t)rc.left * (GetBitsPerPixel() / 8);
    else
        pDesc->lpSurface = pBase + (ptrdiff_t)rc.top * GetWidth() + rc.left;
    m_bLocked = 1;
    return DD_OK;
}

// Memory surfaces are only marked changed. On screen targets, a second Unlock without a Lock does
// nothing, and the whole lock buffer is composited at alpha 255 with no key, whatever rectangle
// was locked.
HRESULT IDirectDrawSurface::Unlock(void*)
{
    DropSpans();
    if (m_bReleased)
        return DD_OK;
    if (!IsScreenTarget())
    {
        m_bChanged = 1;
        m_bLocked = 0;
        return DD_OK;
    }
    if (!m_bLocked)
        return DD_OK;
    m_bLocked = 0;
    DDPage lock = {m_pLockBuf, GetWidth(), GetHeight(), GetWidth()};
    DDRect rc = {0, 0, GetWidth(), GetHeight()};
    DDCopyComposite(Page(), rc, lock, rc, false, 0, 255, false, false);
    if (IsPrimary())
        Present(nullptr);
    else
        m_bChanged = 1;
    return DD_OK;
}

HRESULT IDirectDrawSurface::Restore()
{
    return DD_OK;
}

// The high value is ignored; a range or destination key is traced and then stored as a plain
// source key.
HRESULT IDirectDrawSurface::SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey)
{
    if (!pKey)
        return DDERR_GENERIC;
    if (pKey->dwColorSpaceLowValue != pKey->dwColorSpaceHighValue || (dwFlags & DDCKEY_DESTBLT))
        DDTrace("IDirectDrawSurface: colour-key range or destination key taken as a source key\n");
    m_dwColorKey = pKey->dwColorSpaceLowValue;
    m_bColorKey = 1;
    return DD_OK;
}

// The palette is accepted and ignored; pages are always 32-bit for blits.
HRESULT IDirectDrawSurface::SetPalette(IDirectDrawPalette*)
{
    return DD_OK;
}

HRESULT IDirectDrawSurface::UpdateOverlay(const RECT*, IDirectDrawSurface*, const RECT*, DWORD, void*)
{
    return DD_OK;
}
