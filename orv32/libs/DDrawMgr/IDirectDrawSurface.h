// One device surface of the display back end: a page of 32-bit pixels in memory
// (0xAARRGGBB, pitch = width x 4) with DirectDraw's surface operations. A plain memory
// surface asked for with a full RGB pixel format of 8, 16 or 24 bits gets pixels of that
// depth (rows padded to 4 bytes) that only Lock reaches; blits refuse it. Made only by
// IDirectDraw::CreateSurface and owned by that object (a released record may be handed
// out again by a later CreateSurface). The primary surface stands for the window: every
// write into it is presented at once. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CPixelWorld.h"

class DDSpanCache;

class IDirectDrawSurface
{
public:
    // Frees the pixels (and, for the primary surface, the window's OpenGL context and the
    // attached back buffer). A second call does nothing.
    void Release();

    // Colour fill (DDBLT_COLORFILL / DDBLT_ROP, effects record required) or copy (source
    // required). Null rectangles mean whole surfaces. A rectangle that is empty-inverted
    // or reaches outside its surface refuses the blit with DDERR_INVALIDRECT, drawing
    // nothing; an unknown raster operation gives DDERR_NORASTEROPHW; a missing source or
    // effects record DDERR_INVALIDOBJECT / DDERR_GENERIC. 0 when drawn.
    HRESULT Blt(const RECT* pDstRect, IDirectDrawSurface* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                const DDBLTFX* pFx);
    // Blt onto (x, y, x + source width, y + source height); DDBLTFAST_SRCCOLORKEY keys it.
    HRESULT BltFast(DWORD dwX, DWORD dwY, IDirectDrawSurface* pSrc, const RECT* pSrcRect, DWORD dwFlags);
    // Not offered: -1, the callback is not called.
    HRESULT EnumAttachedSurfaces(void* pContext, LPDDENUMSURFACESCALLBACK pfnCallback);
    // Primary surface: shows the back buffer (or, without one, the surface itself).
    HRESULT Flip(IDirectDrawSurface* pOverride, DWORD dwFlags);
    // The attached back buffer; DDERR_SURFACENOTATTACHED when there is none.
    HRESULT GetAttachedSurface(const DDSCAPS* pCaps, IDirectDrawSurface** ppSurface);
    HRESULT GetCaps(DDSCAPS* pCaps);
    // A 32-bit pixel world over the surface's own page (owned by the surface); ReleaseDC
    // gives it back and marks the page changed (and presents the primary surface).
    HRESULT GetDC(CPixelWorld** ppWorld);
    HRESULT GetFlipStatus(DWORD dwFlags);
    HRESULT GetSurfaceDesc(DDSURFACEDESC* pDesc);
    HRESULT IsLost();
    // Memory surfaces hand out their page. Surfaces that stand for the screen or a render
    // target hand out a cleared lock buffer instead; Unlock lays it over the surface by
    // its alpha (alpha 0 leaves a pixel alone). DDERR_INVALIDRECT for a rectangle outside.
    // The lock drops the opaque mark unless dwFlags holds DDLOCK_OPAQUEWRITES.
    HRESULT Lock(const RECT* pRect, DDSURFACEDESC* pDesc, DWORD dwFlags, HANDLE hEvent);
    HRESULT ReleaseDC(CPixelWorld* pWorld);
    HRESULT Restore();
    // Stores the key's low value as the source colour key.
    HRESULT SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey);
    HRESULT SetPalette(IDirectDrawPalette* pPalette);
    HRESULT Unlock(void* pRect);
    HRESULT UpdateOverlay(const RECT* pSrcRect, IDirectDrawSurface* pDst, const RECT* pDstRect,
                          DWORD dwFlags, void* pFx);

    // ---- Back-end state (read by tests and the display layer) ----
    int GetWidth() const { return (int)m_desc.dwWidth; }
    int GetHeight() const { return (int)m_desc.dwHeight; }
    DWORD GetCapsBits() const { return m_dwCaps; }
    bool IsPrimary() const { return (m_dwCaps & DDSCAPS_PRIMARYSURFACE) != 0; }
    bool IsReleased() const { return m_bReleased != 0; }
    bool HasColorKey() const { return m_bColorKey != 0; }
    DWORD GetColorKey() const { return m_dwColorKey; }
    // The pixels were written by the processor since the last presentation.
    bool IsChanged() const { return m_bChanged != 0; }
    // The surface's page (what is drawn and shown); null once released.
    const DWORD* GetPage() const
    {
        SyncPage();
        return m_pPixels;
    }
    // Every pixel of the page has alpha 255. Kept by fills, copies, loads and locks for
    // opaque writes, dropped by other locks, GetDC and writes of other alphas; keyed copies onto an opaque memory page then
    // store the source's opaque runs without reading the page.
    bool IsOpaque() const { return m_bOpaque != 0; }
    // Reads the whole page and notes whether it is opaque: for loaders, which write
    // through a lock.
    void CheckOpaque();
    int GetBitsPerPixel() const { return (int)m_desc.ddpfPixelFormat.dwRGBBitCount; }

private:
    friend class IDirectDraw;
    IDirectDrawSurface() {}
    ~IDirectDrawSurface();
    IDirectDrawSurface(const IDirectDrawSurface&) = delete;
    IDirectDrawSurface& operator=(const IDirectDrawSurface&) = delete;

    void Reset();
    // Allocates the page (and the lock buffer of screen surfaces); false when out of memory.
    bool AllocatePixels();
    // Surfaces that would draw into an OpenGL target: the primary and render targets.
    bool IsScreenTarget() const;
    // Destinations of composite copies: screen targets and back buffers.
    bool IsCompositeDest() const;
    DDPage Page() const;
    // The runs of this page for a keyed or alpha copy from it: made at the second such
    // copy after the pixels last changed (null before, or when out of memory).
    const DDSpanCache* SpansFor(bool bKeyed, DWORD dwKey);
    // Forgets the runs: called by everything that may change the pixels.
    void DropSpans();
    bool Is32() const { return m_desc.ddpfPixelFormat.dwRGBBitCount == 32; }
    HRESULT Fill(const DDRect& rc, DWORD dwValue);
    HRESULT Copy(const DDRect& rcDst, IDirectDrawSurface* pSrc, const DDRect& rcSrc,
                 DWORD dwFlags, const DDBLTFX* pFx);
    // Shows the page in the window (primary surfaces only).
    void Present(const DDRect* pDirty);
    // Shows another page of the primary's size straight from its pixels (no copy into
    // this page); the page then learns them from the window's texture when it is next
    // read or partly drawn (SyncPage).
    void PresentFrom(const DDPage& src, bool bOpaque);
    void SyncPage() const;
    // The opaque flag after rc of the page got pixels that are all opaque (bOpaque) or not.
    void NoteWritten(const DDRect& rc, bool bOpaque);

    IDirectDraw* m_pOwner = nullptr;
    IDirectDrawSurface* m_pNextRecord = nullptr; // the owner's records
    DDSURFACEDESC m_desc = {};
    DWORD* m_pPixels = nullptr;
    DWORD* m_pLockBuf = nullptr;
    DWORD m_dwCaps = 0;
    BYTE m_bChanged = 0;
    BYTE m_bColorKey = 0;
    BYTE m_bReleased = 0;
    BYTE m_bLocked = 0;
    BYTE m_bOpaque = 0;
    mutable BYTE m_bPageStale = 0; // the window shows a frame the page does not hold
    DWORD m_dwColorKey = 0;
    IDirectDrawSurface* m_pBackBuffer = nullptr;
    CPixelWorld m_world;
    DDSpanCache* m_pSpans = nullptr; // owned
    BYTE m_nSourceUses = 0;          // keyed or alpha copies from it since the last change
};
