/*
 * Wraps one DirectDraw surface and caches what drawing needs from its description: depth, bytes
 * per pixel, row length, pitch in pixels and the full rectangle. ReadDescription refreshes that
 * cache after each creation or attach. A surface is either made here (Create, Recreate) or wrapped
 * from elsewhere (Attach), and Attach sets DIRSURF_ATTACHED so that Release leaves the device
 * surfaces alone. The manager remembered by Create serves Attach, MakeSysMemCopy and Recreate,
 * which take none. Locks write into m_desc, so its pointer and pitch describe the surface locked
 * last.
 */
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/CDirectSurfDevice.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawPalette.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Set by every Create, also to null when Create is handed none.
CDirectDrawMgr* CDirectSurf::s_pMgr = nullptr;
int CDirectSurf::s_nScriptedLost = 0;

namespace
{
// Collects the wrappers of attached surfaces while RefreshAttachedSurfaces runs.
CPtrArray* g_pEnumSurfaces = nullptr;

// 16, 24 and 32 bits give 2, 3 and 4 bytes; any other depth, 8 among them, counts as 1.
int BytesPerPixelOf(int nBits)
{
    switch (nBits)
    {
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 1;
    }
}
} // namespace

CDirectSurf::CDirectSurf()
    : m_posMgr(nullptr),
      m_pSurface(nullptr),
      m_pCreatedSurface(nullptr),
      m_pSysMemCopy(nullptr),
      m_pCreatedSysMemCopy(nullptr),
      m_bBypassCopy(0),
      m_dwFlags(0),
      m_nBitsPerPixel(0),
      m_nRowLength(0),
      m_nBytesPerPixel(0),
      m_nPitchInPixels(0),
      m_pfnRestore(nullptr),
      m_bColorKey(0),
      m_nSourceRowStride(0),
      m_dwColorKey(0),
      m_pAlphaPlane(nullptr),
      m_bAlphaChannel(0)
{
    memset(&m_desc, 0, sizeof(m_desc));
    memset(&m_descSysMemCopy, 0, sizeof(m_descSysMemCopy));
    m_rcFull.left = m_rcFull.top = m_rcFull.right = m_rcFull.bottom = 0;
    SelectLowFuncs(-2);
}

CDirectSurf::~CDirectSurf()
{
    Release();
}

// ---- Creation and life --------------------------------------------------------------

int CDirectSurf::Init(CDirectDrawMgr* pMgr, int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCaps)
{
    memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    m_desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_desc.dwWidth = (DWORD)nWidth;
    m_desc.dwHeight = (DWORD)nHeight;
    m_desc.ddsCaps.dwCaps = dwCaps;
    // Without a manager the display depth counts as 0, so any non-zero depth is asked for
    // explicitly.
    DWORD dwDisplayBits = pMgr ? pMgr->GetBitsPerPixel() : 0;
    // The pixel format is named only when it differs from the display's. On a 16-bit display, 32
    // adds it, while 16 or 0 leaves the format to the device.
    if (nBitsPerPixel != 0 && (DWORD)nBitsPerPixel != dwDisplayBits)
    {
        m_desc.dwFlags |= DDSD_PIXELFORMAT;
        m_desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        m_desc.ddpfPixelFormat.dwRGBBitCount = (DWORD)nBitsPerPixel;
    }
    return Create(pMgr);
}

int CDirectSurf::CreateFromDesc(CDirectDrawMgr* pMgr, const DDSURFACEDESC* pDesc)
{
    // A null description reuses the one already held.
    if (pDesc)
        memcpy(&m_desc, pDesc, sizeof(DDSURFACEDESC));
    return Create(pMgr);
}

void CDirectSurf::ReadDescription()
{
    memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    // A failed read is reported, but the cache is still filled from the zeroed description (depth
    // 0, one byte per pixel).
    HRESULT hr = m_pSurface->GetSurfaceDesc(&m_desc);
    if (hr != DD_OK)
        DDReportError(kDirSurfSource, __LINE__, hr);

    m_bColorKey = 0;
    m_dwColorKey = 0;
    m_nBitsPerPixel = (int)m_desc.ddpfPixelFormat.dwRGBBitCount;
    m_nBytesPerPixel = BytesPerPixelOf(m_nBitsPerPixel);
    m_nRowLength = (int)m_desc.dwWidth * m_nBytesPerPixel;
    // Example: a pitch of 1280 bytes at 16 bits gives 640 pixels.
    m_nPitchInPixels = (int)m_desc.lPitch / m_nBytesPerPixel;
    m_rcFull.left = 0;
    m_rcFull.top = 0;
    m_rcFull.right = (LONG)m_desc.dwWidth;
    m_rcFull.bottom = (LONG)m_desc.dwHeight;
}

int CDirectSurf::Create(CDirectDrawMgr* pMgr)
{
    s_pMgr = pMgr;
    IDirectDraw* pDD = pMgr ? pMgr->GetDirectDraw() : nullptr;
    if (!pDD)
        return 0;

    IDirectDrawSurface* pMade = nullptr;
    HRESULT hr = pDD->CreateSurface(&m_desc, &pMade, nullptr);
    if (hr != DD_OK)
    {
        DDReportError(kDirSurfSource, __LINE__, hr);
        // The device may leave a partly made record behind; it is not kept.
        if (pMade)
            pMade->Release();
        return 0;
    }
    m_pCreatedSurface = pMade;
    m_pSurface = pMade;
    // The surface made here is this object's own, also when it wrapped another before.
    m_dwFlags &= ~(DWORD)DIRSURF_ATTACHED;
    ReadDescription();

    // Cleared before a new copy may be made, so a failed or skipped copy leaves drawing on the
    // device surface.
    m_pSysMemCopy = nullptr;
    m_pCreatedSysMemCopy = nullptr;
    if (pMgr->GetUseSysMemCopies() && IsInVideoMemory())
        MakeSysMemCopy();
    return 1;
}

int CDirectSurf::Attach(IDirectDrawSurface* pSurface)
{
    m_pSurface = pSurface;
    if (m_pSurface)
        ReadDescription();
    m_dwFlags |= DIRSURF_ATTACHED;
    m_pSysMemCopy = nullptr;
    m_pCreatedSysMemCopy = nullptr;
    // Attach takes no manager and uses the one last passed to Create.
    if (m_pSurface && s_pMgr && s_pMgr->GetUseSysMemCopies() && IsInVideoMemory())
        MakeSysMemCopy();
    return 1;
}

void CDirectSurf::MakeSysMemCopy()
{
    // The primary surface never gets a copy.
    if (m_desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)
        return;
    IDirectDraw* pDD = s_pMgr ? s_pMgr->GetDirectDraw() : nullptr;
    if (!pDD)
        return;
    memset(&m_descSysMemCopy, 0, sizeof(m_descSysMemCopy));
    m_descSysMemCopy.dwSize = sizeof(DDSURFACEDESC);
    m_descSysMemCopy.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_descSysMemCopy.dwHeight = m_desc.dwHeight;
    m_descSysMemCopy.dwWidth = m_desc.dwWidth;
    // No pixel format is named, so the device picks the copy's format.
    m_descSysMemCopy.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN;

    IDirectDrawSurface* pMade = nullptr;
    HRESULT hr = pDD->CreateSurface(&m_descSysMemCopy, &pMade, nullptr);
    if (hr != DD_OK)
    {
        DDReportError(kDirSurfSource, __LINE__, hr);
        if (pMade)
            pMade->Release();
        m_pCreatedSysMemCopy = nullptr;
        m_pSysMemCopy = nullptr;
        return;
    }
    m_pCreatedSysMemCopy = pMade;
    m_pSysMemCopy = pMade;
    // The copy's description is read back for its pitch.
    memset(&m_descSysMemCopy, 0, sizeof(m_descSysMemCopy));
    m_descSysMemCopy.dwSize = sizeof(DDSURFACEDESC);
    hr = m_pSysMemCopy->GetSurfaceDesc(&m_descSysMemCopy);
    if (hr != DD_OK)
        DDReportError(kDirSurfSource, __LINE__, hr);
}

void CDirectSurf::Release()
{
    // Attached wrappers are deleted first. They carry DIRSURF_ATTACHED and so release no device
    // surface.
    for (int i = 0; i < m_arrayAttached.GetSize(); ++i)
        delete (CDirectSurf*)m_arrayAttached.GetAt(i);
    m_arrayAttached.RemoveAll();

    // Each device surface once, however many fields hold it.
    IDirectDrawSurface* apHeld[4] = {m_pSurface, m_pCreatedSurface, m_pCreatedSysMemCopy, m_pSysMemCopy};
    bool bOwn = (m_dwFlags & DIRSURF_ATTACHED) == 0;
    for (int i = 0; i < 4; ++i)
    {
        if (!apHeld[i] || !bOwn)
            continue;
        bool bSeen = false;
        for (int j = 0; j < i; ++j)
            bSeen = bSeen || apHeld[j] == apHeld[i];
        if (!bSeen)
            apHeld[i]->Release();
    }
    m_pSurface = nullptr;
    m_pCreatedSurface = nullptr;
    m_pCreatedSysMemCopy = nullptr;
    m_pSysMemCopy = nullptr;

    free(m_pAlphaPlane);
    m_pAlphaPlane = nullptr;
    m_bAlphaChannel = 0;
    m_pfnRestore = nullptr;
}

BOOL CDirectSurf::IsValid() const
{
    // Needs a device surface and a full rectangle of at least 1 x 1 from the last description
    // read.
    return m_pSurface != nullptr && m_rcFull.right - m_rcFull.left >= 1 && m_rcFull.bottom - m_rcFull.top >= 1;
}

int CDirectSurf::Restore()
{
    // The surface's own restore step wins. Otherwise the manager's hook runs, and 0 says this
    // surface was not restored.
    if (m_pfnRestore && m_pfnRestore(this))
        return 1;
    CDirectDrawMgr::CallRestoreHandler();
    return 0;
}

HRESULT CDirectSurf::IsLost()
{
    if (!m_pSurface)
        return DDERR_NOTFOUND;
    // Restores rather than only testing, so DD_OK means the surface is usable now.
    HRESULT hr = m_pSurface->Restore();
    if (hr == DD_OK)
        return DD_OK;
    // A display-mode change cannot be restored, so the surface is made anew.
    if (hr == DDERR_WRONGMODE)
        return Recreate() ? DD_OK : DDERR_WRONGMODE;
    return hr;
}

BOOL CDirectSurf::IsSurfaceLost()
{
    return !m_pSurface || m_pSurface->IsLost() != DD_OK;
}

// Keeps only width and height: whatever the surface was, it comes back as a plain off-screen
// surface in a format the device picks, and Create may make a copy again. A pointer held in two
// fields is released once.
int CDirectSurf::Recreate()
{
    if (!s_pMgr)
        return 0;
    DWORD dwWidth = m_desc.dwWidth, dwHeight = m_desc.dwHeight;
    if (m_pSurface)
        m_pSurface->Release();
    if (m_pCreatedSurface && m_pCreatedSurface != m_pSurface)
        m_pCreatedSurface->Release();
    m_pSurface = nullptr;
    m_pCreatedSurface = nullptr;
    if (m_pSysMemCopy)
    {
        m_pSysMemCopy->Release();
        if (m_pCreatedSysMemCopy && m_pCreatedSysMemCopy != m_pSysMemCopy)
            m_pCreatedSysMemCopy->Release();
        m_pSysMemCopy = nullptr;
        m_pCreatedSysMemCopy = nullptr;
    }

    memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    m_desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    m_desc.dwWidth = dwWidth;
    m_desc.dwHeight = dwHeight;
    return Create(s_pMgr) ? 1 : 0;
}

HRESULT CDirectSurf::EnumAttachedCallback(IDirectDrawSurface* pSurface, DDSURFACEDESC*, void*)
{
    // With nothrow, a failed allocation skips this surface and the enumeration goes on.
    CDirectSurf* pWrap = new (std::nothrow) CDirectSurf;
    if (pWrap)
    {
        // Attach always returns 1, so the wrapper is kept whenever a collector is set.
        if (pWrap->Attach(pSurface) && g_pEnumSurfaces)
            g_pEnumSurfaces->Add(pWrap);
        else
            delete pWrap;
    }
    return DDENUMRET_OK;
}

void CDirectSurf::RefreshAttachedSurfaces()
{
    // Wrappers handed out by GetAttachedSurface before this call are deleted here.
    for (int i = 0; i < m_arrayAttached.GetSize(); ++i)
        delete (CDirectSurf*)m_arrayAttached.GetAt(i);
    m_arrayAttached.RemoveAll();
    if (!m_pSurface)
        return;

    CPtrArray collected;
    g_pEnumSurfaces = &collected;
    HRESULT hr = m_pSurface->EnumAttachedSurfaces(nullptr, EnumAttachedCallback);
    // Cleared right after the call so that no later callback writes into the local array once it
    // is gone.
    g_pEnumSurfaces = nullptr;
    if (hr != DD_OK)
        DDReportError(kDirSurfSource, __LINE__, hr);
    for (int i = 0; i < collected.GetSize(); ++i)
        m_arrayAttached.Add(collected.GetAt(i));
    collected.RemoveAll();
}

CDirectSurf* CDirectSurf::GetAttachedSurface(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrayAttached.GetSize())
        return nullptr;
    return (CDirectSurf*)m_arrayAttached.GetAt(nIndex);
}

int CDirectSurf::SetPalette(CDirectPal* pPal)
{
    if (!m_pSurface)
        return 0;
    // A null palette detaches any palette.
    HRESULT hr = m_pSurface->SetPalette(pPal ? pPal->GetDevicePalette() : nullptr);
    if (hr != DD_OK)
    {
        DDReportError(kDirSurfSource, __LINE__, hr);
        return 0;
    }
    return 1;
}

// ---- Locking ------------------------------------------------------------------------

void* CDirectSurf::LockDeviceSurface(IDirectDrawSurface* pSurface, const RECT* pRect, DWORD dwExtraFlags)
{
    if (!pSurface)
        return nullptr;
    // The lock fills this object's description, so after the copy is locked, GetPitch and
    // lpSurface describe the copy.
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    HRESULT hr = DeviceCall(
        [&] { return pSurface->Lock(pRect, &m_desc, DDLOCK_NOSYSLOCK | DDLOCK_WAIT | dwExtraFlags, nullptr); });
    // One restore and one retry. A failed restore is reported, yet the retry still happens.
    if (hr == DDERR_SURFACELOST)
    {
        if (!Restore())
            DDReportError(kDirSurfSource, __LINE__, hr);
        hr = DeviceCall(
            [&] { return pSurface->Lock(pRect, &m_desc, DDLOCK_NOSYSLOCK | DDLOCK_WAIT | dwExtraFlags, nullptr); });
    }
    if (hr != DD_OK)
    {
        DDReportError(kDirSurfSource, __LINE__, hr);
        return nullptr;
    }
    return m_desc.lpSurface;
}

void* CDirectSurf::Lock(const RECT* pRect)
{
    return LockDeviceSurface(m_pSurface, pRect);
}

void* CDirectSurf::LockSysMemCopy(const RECT* pRect)
{
    if (!m_pSysMemCopy)
        return nullptr;
    return LockDeviceSurface(m_pSysMemCopy, pRect);
}

void* CDirectSurf::LockAny(const RECT* pRect, BOOL bOpaqueWrites)
{
    const DWORD dwFlags = bOpaqueWrites ? DDLOCK_OPAQUEWRITES : 0;
    // The copy is locked when it exists and the bypass is off.
    return LockDeviceSurface(CopyTakesPart() ? m_pSysMemCopy : m_pSurface, pRect, dwFlags);
}

HRESULT CDirectSurf::Unlock()
{
    return m_pSurface ? m_pSurface->Unlock(nullptr) : DDERR_INVALIDOBJECT;
}

HRESULT CDirectSurf::UnlockSysMemCopy()
{
    return m_pSysMemCopy ? m_pSysMemCopy->Unlock(nullptr) : DDERR_INVALIDOBJECT;
}

HRESULT CDirectSurf::UnlockAny(const RECT* pRect, BOOL bUpdate)
{
    // Needs the same bypass setting as the matching LockAny, since both choose the surface through
    // CopyTakesPart.
    if (!CopyTakesPart())
        return Unlock();
    HRESULT hr = UnlockSysMemCopy();
    // The push comes after the copy is unlocked. Its result is dropped, and the unlock's result is
    // returned.
    if (bUpdate)
        UpdateFromSysMemCopy(pRect);
    return hr;
}

// ---- Accessors ----------------------------------------------------------------------

BOOL CDirectSurf::IsInSystemMemory() const
{
    // Placement is asked of the device, not of the cached caps; a failed query answers FALSE.
    DDSCAPS caps = {0};
    if (!m_pSurface || m_pSurface->GetCaps(&caps) != DD_OK)
        return FALSE;
    return (caps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0;
}

BOOL CDirectSurf::IsInVideoMemory() const
{
    DDSCAPS caps = {0};
    if (!m_pSurface || m_pSurface->GetCaps(&caps) != DD_OK)
        return FALSE;
    return (caps.dwCaps & DDSCAPS_VIDEOMEMORY) != 0;
}

void CDirectSurf::DumpInfo(BOOL bVerbose)
{
    if (!m_pSurface)
        return;
    DWORD dwCaps = m_desc.ddsCaps.dwCaps;
    // Overwrites the description that locks filled, and keeps the old caps when the device leaves
    // DDSD_CAPS out.
    memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(DDSURFACEDESC);
    m_pSurface->GetSurfaceDesc(&m_desc);
    if (!(m_desc.dwFlags & DDSD_CAPS))
        m_desc.ddsCaps.dwCaps = dwCaps;
    const DDSURFACEDESC& d = m_desc;
    int nDepth = (int)d.ddpfPixelFormat.dwRGBBitCount;
    if (!bVerbose)
    {
        DDTrace("Surface: width = %i, height = %i, depth = %i, pitch = %i\n", (int)d.dwWidth,
                (int)d.dwHeight, nDepth, (int)d.lPitch);
        return;
    }
    DDTrace("Surface Information for surface pointer %p:\n", (void*)this);
    DDTrace("width = %i, height = %i, depth = %i, pitch = %i\n", (int)d.dwWidth, (int)d.dwHeight,
            nDepth, (int)d.lPitch);
    DDTrace("16-bit color bitmasks are: R = %04X, G = %04X, B = %04X\n",
            (unsigned)d.ddpfPixelFormat.dwRBitMask, (unsigned)d.ddpfPixelFormat.dwGBitMask,
            (unsigned)d.ddpfPixelFormat.dwBBitMask);
    // No newline, so the next trace continues this line.
    DDTrace("Source color key = %lu", (unsigned long)m_dwColorKey);
    char szDepth[16];
    snprintf(szDepth, sizeof(szDepth), "%u", (unsigned)d.dwZBufferBitDepth);
    DDTrace("Z Buffer bit depth = %s\n", szDepth);
    static const struct
    {
        DWORD dwBit;
        const char* pszText;
    } kCaps[] = {
        {DDSCAPS_ALPHA, "DDSCAPS_ALPHA is set\n"},
        {DDSCAPS_BACKBUFFER, "DDSCAPS_BACKBUFFER is set\n"},
        {DDSCAPS_COMPLEX, "DDSCAPS_COMPLEX is set\n"},
        {DDSCAPS_FLIP, "DDSCAPS_FLIP is set\n"},
        {DDSCAPS_FRONTBUFFER, "DDSCAPS_FRONTBUFFER is set\n"},
        {DDSCAPS_OFFSCREENPLAIN, "DDSCAPS_OFFSCREENPLAIN\tis set\n"},
        {DDSCAPS_OVERLAY, "DDSCAPS_OVERLAY is set\n"},
        {DDSCAPS_PALETTE, "DDSCAPS_PALETTE is set\n"},
        {DDSCAPS_PRIMARYSURFACE, "DDSCAPS_PRIMARYSURFACE is set\n"},
        {DDSCAPS_SYSTEMMEMORY, "DDSCAPS_SYSTEMMEMORY is set\n"},
        {DDSCAPS_VIDEOMEMORY, "DDSCAPS_VIDEOMEMORY is set\n"},
        {DDSCAPS_ZBUFFER, "DDSCAPS_ZBUFFER is set\n"},
    };
    for (const auto& c : kCaps)
    {
        if (d.ddsCaps.dwCaps & c.dwBit)
            DDTrace("%s", c.pszText);
    }
}
