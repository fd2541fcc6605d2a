// CDirectDrawMgr: opening and closing the display, display modes and the display's
// pixel format, memory queries.
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"

#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDReportSites.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/host/CHostWindow.h"

#include <SDL.h>
#include <cstring>
#include <new>

int CDirectDrawMgr::Init(HWND hWnd, DWORD, int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCoopFlags)
{
    // Both default-palette fields are cleared on every Init, so a default set with
    // SetDefaultPalette before this call is forgotten.
    m_dwHasDefaultPalette = 0;
    m_dwDefaultPaletteFlags = 0;

    // The previous object goes unless surfaces made from it still live.
    if (m_pOwnDirectDraw && !m_listSurfaces.GetHeadPosition())
    {
        // m_pDirectDraw is cleared only when it points at the object being deleted, so no dangling
        // pointer is left behind.
        if (m_pDirectDraw == m_pOwnDirectDraw)
            m_pDirectDraw = nullptr;
        delete m_pOwnDirectDraw;
        m_pOwnDirectDraw = nullptr;
    }
    else if (m_pOwnDirectDraw)
    {
        // Registered surfaces still exist, so the old object is parked on m_listRetired instead of
        // being deleted; FreeDirectDraws deletes it later along with the current one.
        m_listRetired.AddTail(m_pOwnDirectDraw);
        m_pOwnDirectDraw = nullptr;
    }
    // If allocation fails, 0 is returned with both pointers null, and every later call that tests
    // m_pDirectDraw answers DDERR_GENERIC.
    m_pOwnDirectDraw = new (std::nothrow) IDirectDraw;
    m_pDirectDraw = m_pOwnDirectDraw;
    if (!m_pDirectDraw)
        return 0;

    // SetCooperativeLevel already reports its own failure; this step only adds the manager's error
    // code.
    if (SetCooperativeLevel(hWnd, dwCoopFlags) != DD_OK)
    {
        SetError(DDMGR_ERR_COOPERATIVELEVEL);
        return 0;
    }
    EnumerateDisplayModes();

    // A width or height below 1 keeps the current display mode. For example, Init(hWnd, 0, 0, 0,
    // 0, flags) only sets the cooperative level and reads the bit depth.
    if (nWidth >= 1 && nHeight >= 1)
    {
        // Only the width and height reach the device. SetDisplayMode ignores the bit depth,
        // refresh and flags, and on success rebuilds the display pixel format.
        HRESULT hr = SetDisplayMode(nWidth, nHeight, nBitsPerPixel, 0, 0);
        if (hr != DD_OK)
        {
            DDReportError(kDDMgrSource, kDDLineSetDisplay, hr);
            SetError(DDMGR_ERR_DISPLAYMODE);
            return 0;
        }
        // The requested depth is recorded, not the one the device reports; a request of 0 is
        // corrected just below.
        m_dwBitsPerPixel = (DWORD)nBitsPerPixel;
        // Once more, so that the window covers the screen at its new size.
        SetCooperativeLevel(hWnd, dwCoopFlags);
    }
    // A depth of 0 means the display's own depth, so a 32-bit mode gives m_dwBitsPerPixel = 32. If
    // the query fails, the value stays as it was (0 when a mode was just set).
    if (nBitsPerPixel == 0)
    {
        DDSURFACEDESC desc;
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(DDSURFACEDESC);
        if (GetDisplayMode(&desc) == DD_OK)
            m_dwBitsPerPixel = desc.ddpfPixelFormat.dwRGBBitCount;
    }
    // Only a successful Init makes this manager the current one; Shutdown clears it only while it
    // still is.
    s_pCurrent = this;
    return 1;
}

void CDirectDrawMgr::Shutdown(BOOL bRestoreMode)
{
    // Restoring needs a DirectDraw object. Surfaces are deleted before palettes, and the
    // DirectDraw objects themselves remain until FreeDirectDraws.
    if (bRestoreMode && m_pDirectDraw)
        RestoreDisplayMode();
    DeleteAllSurfaces();
    DeleteAllPalettes();
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CDirectDrawMgr::FreeDirectDraws()
{
    // Unlike Init, this does not look at m_listSurfaces: the own object and every retired one are
    // deleted, so this belongs after Shutdown has emptied the surface list.
    if (m_pDirectDraw == m_pOwnDirectDraw)
        m_pDirectDraw = nullptr;
    delete m_pOwnDirectDraw;
    m_pOwnDirectDraw = nullptr;
    POSITION pos = m_listRetired.GetHeadPosition();
    while (pos)
        delete (IDirectDraw*)m_listRetired.GetNext(pos);
    m_listRetired.RemoveAll();
}

HRESULT CDirectDrawMgr::SetDisplayMode(int nWidth, int nHeight, int, int, DWORD)
{
    if (!m_pDirectDraw)
        return DDERR_GENERIC;
    HRESULT hr = m_pDirectDraw->SetDisplayMode((DWORD)nWidth, (DWORD)nHeight);
    if (hr != DD_OK)
    {
        DDReportError(kDDMgrSource, kDDLineSetDisplayMode, hr);
        SetError(DDMGR_ERR_DISPLAYMODE);
        return hr;
    }
    // A new mode can change the channel masks, so the display format is rebuilt from them after
    // each successful switch.
    if (!ReadDisplayPixelFormat())
    {
        SetError(DDMGR_ERR_PIXELFORMAT);
        return DDERR_GENERIC;
    }
    return DD_OK;
}

BOOL CDirectDrawMgr::ReadDisplayPixelFormat()
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    // DirectDraw descriptors need dwSize filled in before the query; the rest of the structure is
    // zeroed first.
    desc.dwSize = sizeof(DDSURFACEDESC);
    HRESULT hr = GetDisplayMode(&desc);
    if (hr != DD_OK)
    {
        DDReportError(kDDMgrSource, kDDLineGetDisplayMode, hr);
        return FALSE;
    }
    const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
    // Only the red, green and blue masks are used; for example, a 16-bit 5-6-5 mode passes 0xF800,
    // 0x07E0 and 0x001F.
    DDSetDisplayFormatFromMasks(pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask);
    return TRUE;
}

HRESULT CDirectDrawMgr::GetDisplayMode(DDSURFACEDESC* pDesc)
{
    return m_pDirectDraw ? m_pDirectDraw->GetDisplayMode(pDesc) : (HRESULT)DDERR_GENERIC;
}

HRESULT CDirectDrawMgr::RestoreDisplayMode()
{
    return m_pDirectDraw ? m_pDirectDraw->RestoreDisplayMode() : (HRESULT)DDERR_GENERIC;
}

HRESULT CDirectDrawMgr::SetCooperativeLevel(HWND hWnd, DWORD dwFlags)
{
    // Failures, including the case with no DirectDraw object, are reported here, so callers need
    // not report them again.
    HRESULT hr = m_pDirectDraw ? m_pDirectDraw->SetCooperativeLevel(hWnd, dwFlags) : (HRESULT)DDERR_GENERIC;
    if (hr != DD_OK)
        DDReportError(kDDMgrHeader, kDDLineSetCooperativeLevel, hr);
    return hr;
}

int CDirectDrawMgr::GetDesktopMode(int* pnWidth, int* pnHeight, int* pnBits)
{
    // The defaults of 0 x 0 at 32 bits are kept when neither SDL nor a main window can give a
    // size.
    int nWidth = 0, nHeight = 0, nBits = 32;
    SDL_DisplayMode mode;
    CHostWindow* pWnd = CHostWindow::GetMain();
    // This picks the display that holds the main window, or display 0 without one; a negative
    // index, which is SDL's error value, is mapped to 0 below.
    int nDisplay = pWnd ? SDL_GetWindowDisplayIndex(pWnd->GetSDLWindow()) : 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(nDisplay < 0 ? 0 : nDisplay, &mode) == 0)
    {
        nWidth = mode.w;
        nHeight = mode.h;
        // SDL gives bytes per pixel, which are turned into bits: a 4-byte format gives 32 and a
        // 2-byte one gives 16.
        nBits = SDL_BYTESPERPIXEL(mode.format) * 8;
    }
    else if (pWnd)
    {
        // Without SDL video, the window's size is reported instead, with the default depth of 32.
        nWidth = pWnd->GetWidth();
        nHeight = pWnd->GetHeight();
    }
    // Each out pointer may be null, and the function returns 1 in every case.
    if (pnWidth)
        *pnWidth = nWidth;
    if (pnHeight)
        *pnHeight = nHeight;
    if (pnBits)
        *pnBits = nBits;
    return 1;
}

BOOL CDirectDrawMgr::GetAvailableVidMem(DWORD dwCaps, DWORD* pdwTotal, DWORD* pdwFree)
{
    if (!m_pDirectDraw)
        return FALSE;
    // The caps word goes first; the aggregate initialisation zeroes any other members.
    DDSCAPS caps = {dwCaps};
    return m_pDirectDraw->GetAvailableVidMem(&caps, pdwTotal, pdwFree) == DD_OK;
}

DWORD CDirectDrawMgr::GetFreeTextureMemory()
{
    DWORD dwTotal = 0, dwFree = 0;
    // A failed query gives 0, the same as no free texture memory, so callers cannot tell the two
    // apart.
    if (!GetAvailableVidMem(DDSCAPS_TEXTURE, &dwTotal, &dwFree))
        return 0;
    return dwFree;
}
