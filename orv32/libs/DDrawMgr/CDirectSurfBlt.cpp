// CDirectSurf: blits, fills, flips and colour keys. The device does the pixel work; this
// file chooses the device surfaces that take part, the flags, and the lost-surface rule.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "orv32/libs/DDrawMgr/CDirectSurfDevice.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <cstdlib>
#include <cstring>

// Picks the source surface for a blit onto this surface's device surface. A null source gives
// null, so colour fills and ROP blits reach the device with no source surface.
IDirectDrawSurface* CDirectSurf::DeviceSourceOf(CDirectSurf* pSrc) const
{
    if (!pSrc)
        return nullptr;
    // A source in video memory read onto a surface in system memory comes from its copy.
    if (pSrc->m_pSysMemCopy && pSrc->IsInVideoMemory() && IsInSystemMemory())
        return pSrc->m_pSysMemCopy;
    return pSrc->m_pSurface;
}

// Picks the source for a blit onto this surface's system-memory copy: the source's own copy when
// it has one, else its device surface.
IDirectDrawSurface* CDirectSurf::CopySourceOf(CDirectSurf* pSrc)
{
    if (!pSrc)
        return nullptr;
    return pSrc->m_pSysMemCopy ? pSrc->m_pSysMemCopy : pSrc->m_pSurface;
}

// ---- Blits --------------------------------------------------------------------------

HRESULT CDirectSurf::Blt(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                         DDBLTFX* pFx)
{
    // When the copy takes part, it gets the same blit first. The copy blit's result is dropped, so
    // the caller sees only the device blit's HRESULT.
    if (CopyTakesPart())
        BltSysMemCopy(pDstRect, pSrc, pSrcRect, dwFlags, pFx);
    return BltDevice(pDstRect, pSrc, pSrcRect, dwFlags, pFx);
}

HRESULT CDirectSurf::BltFast(int nX, int nY, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags)
{
    if (CopyTakesPart())
        BltFastSysMemCopy(nX, nY, pSrc, pSrcRect, dwFlags);
    return BltFastDevice(nX, nY, pSrc, pSrcRect, dwFlags);
}

// Copies the whole source, one full rectangle onto the other. Like Blt, it updates the copy first
// and returns only the device result.
HRESULT CDirectSurf::BltSurface(CDirectSurf* pSrc)
{
    if (CopyTakesPart())
        CopyFullSysMemCopy(pSrc);
    return CopyFull(pSrc);
}

HRESULT CDirectSurf::BltSysMemCopy(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect,
                                   DWORD dwFlags, DDBLTFX* pFx)
{
    // The null check sits inside the lambda because m_pSysMemCopy is read each time the lambda
    // runs, and a retry after a restore may find a different copy.
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSysMemCopy)
            return (HRESULT)DDERR_INVALIDOBJECT;
        return m_pSysMemCopy->Blt(pDstRect, CopySourceOf(pSrc), pSrcRect, dwFlags, pFx);
    });
}

HRESULT CDirectSurf::BltDevice(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                               DDBLTFX* pFx)
{
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSurface)
            return (HRESULT)DDERR_INVALIDOBJECT;
        return m_pSurface->Blt(pDstRect, DeviceSourceOf(pSrc), pSrcRect, dwFlags, pFx);
    });
}

HRESULT CDirectSurf::BltFastSysMemCopy(int nX, int nY, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags)
{
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSysMemCopy)
            return (HRESULT)DDERR_INVALIDOBJECT;
        return m_pSysMemCopy->BltFast((DWORD)nX, (DWORD)nY, CopySourceOf(pSrc), pSrcRect, dwFlags);
    });
}

HRESULT CDirectSurf::BltFastDevice(int nX, int nY, CDirectSurf* pSrc, const RECT* pSrcRect, DWORD dwFlags)
{
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSurface)
            return (HRESULT)DDERR_INVALIDOBJECT;
        return m_pSurface->BltFast((DWORD)nX, (DWORD)nY, DeviceSourceOf(pSrc), pSrcRect, dwFlags);
    });
}

HRESULT CDirectSurf::CopyFull(CDirectSurf* pSrc)
{
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSurface)
            return (HRESULT)DDERR_INVALIDOBJECT;
        // With no source, both the source surface and its rectangle are null.
        return m_pSurface->Blt(&m_rcFull, DeviceSourceOf(pSrc), pSrc ? &pSrc->m_rcFull : nullptr,
                               DDBLT_WAIT, nullptr);
    });
}

HRESULT CDirectSurf::CopyFullSysMemCopy(CDirectSurf* pSrc)
{
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSysMemCopy)
            return (HRESULT)DDERR_INVALIDOBJECT;
        return m_pSysMemCopy->Blt(&m_rcFull, CopySourceOf(pSrc), pSrc ? &pSrc->m_rcFull : nullptr,
                                  DDBLT_WAIT, nullptr);
    });
}

// ---- Fills --------------------------------------------------------------------------

namespace
{
// 1 when pRect (the whole surface when null) is filled with dwColor, 0 otherwise.
int ColorFill(CDirectSurf& surf, const RECT* pRect, DWORD dwColor)
{
    DDBLTFX fx;
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(DDBLTFX);
    fx.dwFillColor = dwColor;
    // A colour fill needs no source surface. It goes through Blt, so the system-memory copy is
    // filled too when it takes part.
    return surf.Blt(pRect, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx) == DD_OK ? 1 : 0;
}
} // namespace

int CDirectSurf::FillRect(const RECT* pRect, DWORD dwColor)
{
    // A null rectangle is refused here with 0, so only Fill covers the whole surface.
    return pRect ? ColorFill(*this, pRect, dwColor) : 0;
}

int CDirectSurf::Fill(DWORD dwColor)
{
    return ColorFill(*this, nullptr, dwColor);
}

// Returns 0 when the ROP blit succeeds on the device surface, which leaves the system-memory copy
// untouched. Otherwise it returns Fill's result, 1 on success, so the two success paths give
// different values.
int CDirectSurf::ClearBlackOrWhite(BOOL bWhite)
{
    DDBLTFX fx;
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(DDBLTFX);
    fx.dwROP = bWhite ? DDROP_WHITENESS : DDROP_BLACKNESS;
    HRESULT hr = m_pSurface ? m_pSurface->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_ROP, &fx)
                            : (HRESULT)DDERR_INVALIDOBJECT;
    if (hr == DD_OK)
        return 0;
    return Fill(bWhite ? 255 : 0);
}

// ---- Flips and the copy push --------------------------------------------------------

HRESULT CDirectSurf::Flip(CDirectSurf* pOverride)
{
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSurface)
            return (HRESULT)DDERR_INVALIDOBJECT;
        // A null override passes a null target, which DirectDraw takes as the next surface in the
        // flip chain.
        return m_pSurface->Flip(pOverride ? pOverride->m_pSurface : nullptr, DDFLIP_WAIT);
    });
}

HRESULT CDirectSurf::WaitForFlip()
{
    // Polls without CallWithRestore and without sleeping. It returns the first status that is not
    // DDERR_WASTILLDRAWING.
    if (!m_pSurface)
        return DDERR_INVALIDOBJECT;
    HRESULT hr;
    do
        hr = m_pSurface->GetFlipStatus(DDGFS_ISFLIPDONE);
    while (hr == DDERR_WASTILLDRAWING);
    return hr;
}

HRESULT CDirectSurf::UpdateFromSysMemCopy(const RECT* pRect)
{
    // A null rectangle means the whole surface. The destination point is the rectangle's own
    // corner, so each area maps onto itself: {10,20,50,60} copies a 40x40 block to (10,20) on the
    // device surface.
    const RECT* pFrom = pRect ? pRect : &m_rcFull;
    return CallWithRestore(__LINE__, [&] {
        if (!m_pSurface)
            return (HRESULT)DDERR_INVALIDOBJECT;
        // The copy is read afresh on a retry: a restore may have made a new one.
        return m_pSurface->BltFast((DWORD)pFrom->left, (DWORD)pFrom->top, m_pSysMemCopy, pFrom,
                                   DDBLTFAST_WAIT);
    });
}

void CDirectSurf::FlipVertical()
{
    int nHeight = GetHeight();
    // A surface under two rows tall has nothing to swap.
    if (nHeight < 2)
        return;
    bool bCopy = CopyTakesPart();
    // Works on the copy when it takes part and then pushes the whole copy to the device surface.
    // Otherwise it locks the device surface directly.
    BYTE* pBits = (BYTE*)(bCopy ? LockSysMemCopy(nullptr) : Lock(nullptr));
    if (!pBits)
        return;
    // Only the pixel bytes of each row are swapped, not the pitch padding. The malloc of at least
    // 1 byte avoids a zero-size request.
    size_t nRow = (size_t)GetWidth() * (size_t)m_nBytesPerPixel;
    BYTE* pRow = (BYTE*)malloc(nRow ? nRow : 1);
    if (!pRow)
    {
        if (bCopy)
            UnlockSysMemCopy();
        else
            Unlock();
        return;
    }
    ptrdiff_t nPitch = (ptrdiff_t)GetPitch();
    // Swaps row i with row height-1-i. For a height of 5, rows 0 and 4 swap, then 1 and 3, and row
    // 2 stays.
    for (int i = 0; i < nHeight / 2; ++i)
    {
        BYTE* pTop = pBits + (ptrdiff_t)i * nPitch;
        BYTE* pBottom = pBits + (ptrdiff_t)(nHeight - 1 - i) * nPitch;
        memcpy(pRow, pTop, nRow);
        memcpy(pTop, pBottom, nRow);
        memcpy(pBottom, pRow, nRow);
    }
    if (bCopy)
    {
        UnlockSysMemCopy();
        UpdateFromSysMemCopy(nullptr);
    }
    else
    {
        Unlock();
    }
    free(pRow);
}

// ---- Alpha bytes --------------------------------------------------------------------

namespace
{
// Byte 3 of every 32-bit pixel of a locked page := nValue.
void WriteAlphaBytes(BYTE* pBits, int nWidth, int nHeight, int nPitch, BYTE nValue)
{
    // When rows have no padding, the page is one run of DWORDs. Each pixel keeps its low three
    // bytes and takes nValue as its top byte: for 0x80, 0x00123456 becomes 0x80123456.
    if (nPitch == nWidth * 4)
    {
        DWORD* p = (DWORD*)pBits;
        DWORD* pEnd = p + (size_t)nWidth * (size_t)nHeight;
        DWORD dwAlpha = (DWORD)nValue << 24;
        for (; p != pEnd; ++p)
            *p = (*p & 0x00FFFFFF) | dwAlpha;
        return;
    }
    // Padded rows are walked one at a time, writing byte x*4+3 of each pixel.
    for (int y = 0; y < nHeight; ++y)
    {
        BYTE* pRow = pBits + (ptrdiff_t)y * nPitch;
        for (int x = 0; x < nWidth; ++x)
            pRow[x * 4 + 3] = nValue;
    }
}

// The alpha byte of every pixel of a 32-bit surface := nValue, through a lock.
void FillAlphaBytes(CDirectSurf& surf, BYTE nValue)
{
    // Only a non-empty surface with 4 bytes per pixel is touched.
    if (surf.GetWidth() < 1 || surf.GetHeight() < 1 || surf.GetBytesPerPixel() != 4)
        return;
    BYTE* pBits = (BYTE*)surf.Lock(nullptr);
    if (!pBits)
        return;
    WriteAlphaBytes(pBits, surf.GetWidth(), surf.GetHeight(), surf.GetPitch(), nValue);
    surf.Unlock();
}
} // namespace

void CDirectSurf::FillAlphaByte(BYTE nValue)
{
    // Both entry points write the same alpha bytes. This one acts only when there is no alpha
    // plane, and FillAlphaByteWithPlane only when there is one.
    if (!m_pAlphaPlane)
        FillAlphaBytes(*this, nValue);
}

void CDirectSurf::FillAlphaByteWithPlane(BYTE nValue)
{
    if (m_pAlphaPlane)
        FillAlphaBytes(*this, nValue);
}

// ---- Refusing blit and tiling -------------------------------------------------------

int CDirectSurf::BltClipped(const RECT* pDstRect, CDirectSurf* pSrc, const RECT* pSrcRect)
{
    // Returns 0 without blitting unless every check below passes. It uses the device surfaces
    // directly, never the copies.
    if (!pSrc || !m_pSurface)
        return 0;
    RECT rcDst = pDstRect ? *pDstRect : m_rcFull;
    RECT rcSrc = pSrcRect ? *pSrcRect : pSrc->m_rcFull;
    // The sizes must match exactly, so no stretching is done. The subtractions are widened to long
    // long. For example, dst {0,0,32,16} and src {8,8,40,24} are both 32x16 and pass.
    if ((long long)rcDst.right - rcDst.left != (long long)rcSrc.right - rcSrc.left ||
        (long long)rcDst.bottom - rcDst.top != (long long)rcSrc.bottom - rcSrc.top)
        return 0;
    if (rcDst.left < 0 || rcDst.top < 0 || rcDst.right > GetWidth() || rcDst.bottom > GetHeight())
        return 0;
    if (rcSrc.left < 0 || rcSrc.top < 0 || rcSrc.right > pSrc->GetWidth() || rcSrc.bottom > pSrc->GetHeight())
        return 0;
    // The original pointers are passed, and a null one means the full surface, as in the checks
    // above. The Blt result is ignored, and 1 means only that the checks passed.
    m_pSurface->Blt(pDstRect, pSrc->m_pSurface, pSrcRect, 0, nullptr);
    return 1;
}

int CDirectSurf::TileFrom(CDirectSurf* pSrc, BOOL bKeyed)
{
    // Returns 0 on every path, including after tiling.
    if (!pSrc || !m_pSurface)
        return 0;
    DWORD dwFlags = bKeyed ? (DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY) : DDBLTFAST_WAIT;
    int nWidth = GetWidth(), nHeight = GetHeight();
    int nTileW = pSrc->GetWidth(), nTileH = pSrc->GetHeight();
    if (nTileW < 1 || nTileH < 1)
        return 0;
    for (int y = 0; y < nHeight; y += nTileH)
    {
        for (int x = 0; x < nWidth; x += nTileW)
        {
            // Tiles start at the origin and step by the tile size. Any tile touching the right or
            // bottom edge takes the clipped path. For a 100x50 target and a 32x32 tile, x=96 gets
            // a width of 4 and y=32 gets a height of 18.
            if (x + nTileW < nWidth && y + nTileH < nHeight)
            {
                m_pSurface->BltFast((DWORD)x, (DWORD)y, pSrc->m_pSurface, nullptr, dwFlags);
                continue;
            }
            RECT rc;
            rc.left = 0;
            rc.top = 0;
            rc.right = nWidth - x < nTileW ? nWidth - x : nTileW;
            rc.bottom = nHeight - y < nTileH ? nHeight - y : nTileH;
            m_pSurface->BltFast((DWORD)x, (DWORD)y, pSrc->m_pSurface, &rc, dwFlags);
        }
    }
    return 0;
}

// ---- Colour keys --------------------------------------------------------------------

HRESULT CDirectSurf::SetColorKey(DWORD dwKey)
{
    m_dwColorKey = dwKey;
    // 0xFFFFFFFF clears m_bColorKey but is still handed to the device as the key value.
    m_bColorKey = dwKey != 0xFFFFFFFF;
    DDCOLORKEY key = {dwKey, dwKey};
    return SetColorKeyFlags(DDCKEY_SRCBLT, &key);
}

HRESULT CDirectSurf::SetColorKeyFlags(DWORD dwFlags, DDCOLORKEY* pKey)
{
    if (!m_pSurface)
        return DDERR_INVALIDOBJECT;
    // The copy receives the same key, and its result is ignored. Only a device failure is reported
    // and returned.
    HRESULT hr = m_pSurface->SetColorKey(dwFlags, pKey);
    if (m_pSysMemCopy)
        m_pSysMemCopy->SetColorKey(dwFlags, pKey);
    if (hr != DD_OK)
        DDReportError(kDirSurfSource, __LINE__, hr);
    return hr;
}

HRESULT CDirectSurf::SetColorKeyWithFlags(DWORD dwFlags, DWORD dwKey)
{
    DDCOLORKEY key = {dwKey, dwKey};
    return SetColorKeyFlags(dwFlags, &key);
}

HRESULT CDirectSurf::SetColorKeyRange(DWORD dwFlags, DWORD dwLow, DWORD dwHigh)
{
    // Keys every colour from dwLow through dwHigh.
    DDCOLORKEY key = {dwLow, dwHigh};
    return SetColorKeyFlags(dwFlags, &key);
}

HRESULT CDirectSurf::SetDestColorKey(DWORD dwKey)
{
    DDCOLORKEY key = {dwKey, dwKey};
    return SetColorKeyFlags(DDCKEY_DESTBLT, &key);
}
