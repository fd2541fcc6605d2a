/*
 * Implements the DirectDraw device over the SDL host window. Surfaces are records on a singly
 * linked list owned by the device and are handed out again once released; a primary surface sets
 * up the presenter and the window's first frame. Display-mode calls act on one of three displays,
 * checked in this order: a memory display set by SetMemoryDisplay, a scripted mode list set by
 * SetScriptedDisplay, or the SDL display of the main window. Switching to full screen records the
 * window's size in g_saved so that RestoreDisplayMode can put it back, and g_pCurrent names the
 * device constructed last.
 */
#include "orv32/libs/DDrawMgr/IDirectDraw.h"

#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/host/CHostWindow.h"

#include <SDL.h>
#include <cstring>
#include <new>

namespace
{
// The device constructed last; its destructor clears this only while it is still the current one.
IDirectDraw* g_pCurrent = nullptr;

// The window state to go back to after full screen; bSwitched false when not switched.
struct SavedFullScreen
{
    bool bSwitched;
    HWND hWindow;
    int nWidth;
    int nHeight;
};
SavedFullScreen g_saved = {false, nullptr, 0, 0};

// The scripted display of tests.
bool g_bScripted = false;
// Holds up to 64 modes; SetScriptedDisplay cuts longer lists to that many.
DDHostMode g_scriptModes[64];
int g_nScriptModes = 0;
bool g_bScriptCurrent = false;
DDHostMode g_scriptCurrent = {0, 0, 0};

// The largest surface width or height; CreateSurface answers DDERR_TOOBIGSIZE above it.
const int kMaxSide = 32767;

// The memory display of tests: its size, and the mode set on it (equal to the size when none).
bool g_bMemory = false;
DDHostMode g_memoryDisplay = {0, 0, 0};
DDHostMode g_memoryMode = {0, 0, 0};

// Calls that a DirectDraw program may make but this system never does.
void SignalUnexpectedCall(const char* pszWhat)
{
    DDTrace("IDirectDraw: unexpected call of %s\n", pszWhat);
}

int DisplayIndex()
{
    // The display of the main window, or 0 when there is no main window or SDL reports an error
    // with a negative index.
    CHostWindow* pWnd = CHostWindow::GetMain();
    int n = pWnd ? SDL_GetWindowDisplayIndex(pWnd->GetSDLWindow()) : 0;
    return n < 0 ? 0 : n;
}

bool GetCurrentHostMode(DDHostMode* pMode)
{
    // The memory display wins over the scripted one. A scripted display without a current mode
    // answers false, and the SDL path answers false when video is not initialised or the query
    // fails.
    if (g_bMemory)
    {
        *pMode = g_memoryMode;
        return true;
    }
    if (g_bScripted)
    {
        if (!g_bScriptCurrent)
            return false;
        *pMode = g_scriptCurrent;
        return true;
    }
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) != 0)
        return false;
    pMode->nWidth = mode.w;
    pMode->nHeight = mode.h;
    pMode->nRefreshRate = mode.refresh_rate;
    return true;
}

void SetPixelFormat32(DDPIXELFORMAT* pFormat)
{
    // Alpha sits in the top byte, red in byte 2, green in byte 1 and blue in byte 0, the
    // 0x00RRGGBB layout that colour keys are compared in.
    memset(pFormat, 0, sizeof(*pFormat));
    pFormat->dwSize = sizeof(DDPIXELFORMAT);
    pFormat->dwFlags = DDPF_RGB;
    pFormat->dwRGBBitCount = 32;
    pFormat->dwRBitMask = 0x00FF0000;
    pFormat->dwGBitMask = 0x0000FF00;
    pFormat->dwBBitMask = 0x000000FF;
    pFormat->dwRGBAlphaBitMask = 0xFF000000;
}

// Where the display-level calls act: the window of the handle, else the main window.
CHostWindow* TargetWindow(HWND hWnd)
{
    // A handle that is not a host window gives null from FromHandle, and the main window is used
    // instead.
    CHostWindow* pWnd = hWnd ? CHostWindow::FromHandle(hWnd) : nullptr;
    return pWnd ? pWnd : CHostWindow::GetMain();
}

// Switches the window to full screen and remembers how to come back; false when refused.
bool SwitchToFullScreen(CHostWindow* pWnd)
{
    // The size is recorded only when nothing is switched yet or a different window is switched. A
    // second switch of the same window therefore keeps its size from before full screen rather
    // than its full-screen size.
    if (!g_saved.bSwitched || CHostWindow::FromHandle(g_saved.hWindow) != pWnd)
    {
        g_saved.hWindow = pWnd->GetHandle();
        g_saved.nWidth = pWnd->GetWidth();
        g_saved.nHeight = pWnd->GetHeight();
    }
    if (!pWnd->SetFullScreen(true))
        return false;
    // Set only after the host accepts full screen.
    g_saved.bSwitched = true;
    return true;
}
} // namespace

IDirectDraw::IDirectDraw()
{
    // A new device forgets any earlier switch, so its RestoreDisplayMode does nothing until it
    // switches itself.
    g_pCurrent = this;
    g_saved.bSwitched = false;
    g_saved.hWindow = nullptr;
}

IDirectDraw::~IDirectDraw()
{
    // The presenter is stopped before the records go; every record, released or not, is deleted.
    m_presenter.Term();
    while (m_pRecords)
    {
        IDirectDrawSurface* pNext = m_pRecords->m_pNextRecord;
        delete m_pRecords;
        m_pRecords = pNext;
    }
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
}

IDirectDraw* IDirectDraw::GetCurrent()
{
    return g_pCurrent;
}

HRESULT IDirectDraw::CreatePalette(DWORD, void*, IDirectDrawPalette**, void*)
{
    SignalUnexpectedCall("CreatePalette");
    return DDERR_GENERIC;
}

IDirectDrawSurface* IDirectDraw::NewRecord()
{
    // Released records are handed out again, so a long run does not pile them up.
    for (IDirectDrawSurface* p = m_pRecords; p; p = p->m_pNextRecord)
    {
        if (p->m_bReleased)
        {
            p->Reset();
            return p;
        }
    }
    IDirectDrawSurface* p = new (std::nothrow) IDirectDrawSurface;
    if (!p)
        return nullptr;
    p->m_pOwner = this;
    p->m_pNextRecord = m_pRecords;
    m_pRecords = p;
    return p;
}

IDirectDrawSurface* IDirectDraw::FindLivePrimary() const
{
    for (IDirectDrawSurface* p = m_pRecords; p; p = p->m_pNextRecord)
    {
        if (!p->m_bReleased && p->IsPrimary())
            return p;
    }
    return nullptr;
}

HRESULT IDirectDraw::CreateSurface(const DDSURFACEDESC* pDesc, IDirectDrawSurface** ppSurface, void*)
{
    if (!pDesc || !ppSurface)
        return DDERR_GENERIC;
    bool bPrimary = (pDesc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
    // Only one unreleased primary may exist at a time.
    if (bPrimary && FindLivePrimary())
        return DDERR_PRIMARYSURFACEALREADYEXISTS;

    IDirectDrawSurface* pSurf = NewRecord();
    if (!pSurf)
        return DDERR_OUTOFMEMORY;
    *ppSurface = pSurf;
    // The caller's description is copied whole, and dwSize is then set to this record's size
    // whatever the caller passed.
    memcpy(&pSurf->m_desc, pDesc, sizeof(DDSURFACEDESC));
    pSurf->m_desc.dwSize = sizeof(DDSURFACEDESC);
    pSurf->m_dwCaps = pDesc->ddsCaps.dwCaps;

    // A failed creation leaves a released record behind: a later Release does nothing.
    auto fail = [pSurf](HRESULT hr) {
        pSurf->Release();
        return hr;
    };

    CHostWindow* pWnd = CHostWindow::GetMain();
    // A zero width or height takes the memory display's current mode when there is one, and
    // otherwise the main window's size; with no main window the creation fails.
    if ((pDesc->dwWidth == 0 || pDesc->dwHeight == 0) && g_bMemory)
    {
        pSurf->m_desc.dwWidth = (DWORD)g_memoryMode.nWidth;
        pSurf->m_desc.dwHeight = (DWORD)g_memoryMode.nHeight;
    }
    else if (pDesc->dwWidth == 0 || pDesc->dwHeight == 0)
    {
        if (!pWnd)
            return fail(DDERR_GENERIC);
        pSurf->m_desc.dwWidth = (DWORD)pWnd->GetWidth();
        pSurf->m_desc.dwHeight = (DWORD)pWnd->GetHeight();
    }
    if (pSurf->m_desc.dwWidth > (DWORD)kMaxSide || pSurf->m_desc.dwHeight > (DWORD)kMaxSide)
        return fail(DDERR_TOOBIGSIZE);
    int w = (int)pSurf->m_desc.dwWidth, h = (int)pSurf->m_desc.dwHeight;
    // The default pitch is 4 bytes a pixel: a width of 640 gives 2560.
    pSurf->m_desc.lPitch = w * 4;
    const DDPIXELFORMAT& pf = pDesc->ddpfPixelFormat;
    DWORD dwBits = pf.dwRGBBitCount;
    // An 8-, 16- or 24-bit RGB request keeps its depth and the copied format only for a plain
    // surface that is not primary, flippable, a 3D device or a back buffer. Its pitch is rounded
    // up to 4 bytes: 101 pixels at 24 bits give 303 + 3 = 306, masked to 304.
    bool bOtherDepth = (pDesc->dwFlags & DDSD_PIXELFORMAT) && (pf.dwFlags & DDPF_RGB) &&
                       (dwBits == 8 || dwBits == 16 || dwBits == 24);
    if (bOtherDepth && !bPrimary && !(pDesc->ddsCaps.dwCaps & (DDSCAPS_FLIP | DDSCAPS_3DDEVICE | DDSCAPS_BACKBUFFER)))
    {
        pSurf->m_desc.lPitch = (LONG)(((DWORD)w * (dwBits / 8) + 3) & ~3u);
    }
    else
        SetPixelFormat32(&pSurf->m_desc.ddpfPixelFormat);

    if (bPrimary && !g_bMemory)
    {
        // Without a memory display, a primary needs the main window and a presenter of w by h
        // pixels.
        if (!pWnd || !m_presenter.Init(pWnd, w, h))
            return fail(DDERR_GENERIC);
    }
    if (bPrimary)
        pSurf->m_dwCaps |= DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
    if (!pSurf->AllocatePixels())
        return fail(DDERR_OUTOFMEMORY);
    // The window starts with the (black) page, so that a later partial present shows
    // defined pixels around what it uploads.
    if (bPrimary)
        pSurf->Present(nullptr);

    // A flippable surface gets one back-buffer record with the front's description. A failure here
    // releases the front record through fail.
    if (pDesc->ddsCaps.dwCaps & DDSCAPS_FLIP)
    {
        IDirectDrawSurface* pBack = NewRecord();
        if (!pBack)
            return fail(DDERR_OUTOFMEMORY);
        memcpy(&pBack->m_desc, &pSurf->m_desc, sizeof(DDSURFACEDESC));
        pBack->m_dwCaps = 0; // made as a plain memory page, then marked as the back buffer
        pSurf->m_pBackBuffer = pBack;
        if (!pBack->AllocatePixels())
            return fail(DDERR_OUTOFMEMORY);
        pBack->m_dwCaps = DDSCAPS_BACKBUFFER;
        pSurf->m_dwCaps |= DDSCAPS_FRONTBUFFER;
    }
    return DD_OK;
}

HRESULT IDirectDraw::FlipToGDISurface()
{
    // Accepted without doing anything.
    return DD_OK;
}

HRESULT IDirectDraw::GetCaps(DDCAPS* pDevCaps, DDCAPS*)
{
    // Only the device caps are filled; the second caps pointer is ignored.
    if (pDevCaps)
    {
        memset(pDevCaps, 0, sizeof(DDCAPS));
        pDevCaps->dwSize = sizeof(DDCAPS);
        pDevCaps->dwCaps = DDCAPS_BACKEND_CAPS;
    }
    return DD_OK;
}

HRESULT IDirectDraw::GetGDISurface(IDirectDrawSurface**)
{
    // Reported and answered DD_OK, without writing to the output.
    SignalUnexpectedCall("GetGDISurface");
    return DD_OK;
}

HRESULT IDirectDraw::GetAvailableVidMem(DDSCAPS*, DWORD*, DWORD*)
{
    // Reported and answered DD_OK, without writing to the outputs.
    SignalUnexpectedCall("GetAvailableVidMem");
    return DD_OK;
}

// ---- Display level ------------------------------------------------------------------

HRESULT IDirectDraw::SetDisplayMode(DWORD dwWidth, DWORD dwHeight)
{
    // Set on every call, whether or not the mode is taken.
    m_bFullScreen = 1;
    // Only the low 16 bits count: 0x10280 becomes 0x0280, 640.
    int w = (int)(dwWidth & 0xFFFF), h = (int)(dwHeight & 0xFFFF);
    if (g_bMemory)
    {
        // On the memory display, the mode must lie between 1 by 1 and the display's size.
        if (w < 1 || h < 1 || w > g_memoryDisplay.nWidth || h > g_memoryDisplay.nHeight)
            return DDERR_GENERIC;
        g_memoryMode.nWidth = w;
        g_memoryMode.nHeight = h;
        return DD_OK;
    }
    CHostWindow* pWnd = TargetWindow(nullptr);
    if (!pWnd || w < 1 || h < 1)
        return DDERR_GENERIC;
    if (!SwitchToFullScreen(pWnd))
        return DDERR_GENERIC;
    // The playfield size is set only after full screen is accepted.
    pWnd->SetPlayfieldSize(w, h);
    return DD_OK;
}

HRESULT IDirectDraw::RestoreDisplayMode()
{
    // The memory display goes back to its full size. Otherwise nothing happens unless a switch was
    // recorded, and a window that no longer exists ends the call with DD_OK. The size is restored
    // before full screen is left.
    if (g_bMemory)
    {
        g_memoryMode = g_memoryDisplay;
        return DD_OK;
    }
    if (!g_saved.bSwitched)
        return DD_OK;
    g_saved.bSwitched = false;
    CHostWindow* pWnd = CHostWindow::FromHandle(g_saved.hWindow);
    if (!pWnd)
        return DD_OK;
    pWnd->SetPlayfieldSize(g_saved.nWidth, g_saved.nHeight);
    return pWnd->SetFullScreen(false) ? DD_OK : DDERR_GENERIC;
}

HRESULT IDirectDraw::SetCooperativeLevel(HWND hWnd, DWORD dwFlags)
{
    const DWORD kBoth = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE;
    // Only both flags together switch to full screen, on the handle's window or the main one. A
    // refused switch is ignored, and the call answers DD_OK in every case.
    if ((dwFlags & kBoth) == kBoth && !g_bMemory)
    {
        CHostWindow* pWnd = TargetWindow(hWnd);
        if (pWnd)
            SwitchToFullScreen(pWnd);
    }
    return DD_OK;
}

HRESULT IDirectDraw::GetMonitorFrequency(DWORD* pdwFrequency)
{
    DDHostMode mode;
    // Fails when no mode is known or its rate is not positive; the output is written only on
    // success.
    if (!GetCurrentHostMode(&mode) || mode.nRefreshRate <= 0)
        return DDERR_GENERIC;
    if (pdwFrequency)
        *pdwFrequency = (DWORD)mode.nRefreshRate;
    return DD_OK;
}

HRESULT IDirectDraw::GetDisplayMode(DDSURFACEDESC* pDesc)
{
    if (!pDesc)
        return DDERR_GENERIC;
    pDesc->dwSize = sizeof(DDSURFACEDESC);
    pDesc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_ALPHABITDEPTH | DDSD_PIXELFORMAT |
                     DDSD_REFRESHRATE;
    DDHostMode mode = {0, 0, 0};
    // Falls back to the main window's size when no host mode is known, and to 0 by 0 without a
    // window.
    if (!GetCurrentHostMode(&mode))
    {
        CHostWindow* pWnd = CHostWindow::GetMain();
        if (pWnd)
        {
            mode.nWidth = pWnd->GetWidth();
            mode.nHeight = pWnd->GetHeight();
        }
    }
    pDesc->dwHeight = (DWORD)mode.nHeight;
    pDesc->dwWidth = (DWORD)mode.nWidth;
    pDesc->lPitch = mode.nWidth * 4;
    DWORD dwRate = 0;
    // dwRefreshRate is written only when a rate is known.
    if (GetMonitorFrequency(&dwRate) == DD_OK)
        pDesc->dwRefreshRate = dwRate;
    SetPixelFormat32(&pDesc->ddpfPixelFormat);
    return DD_OK;
}

HRESULT IDirectDraw::EnumDisplayModes(DWORD, DDSURFACEDESC*, void* pContext, LPDDENUMMODESCALLBACK pfnCallback)
{
    if (!pfnCallback)
        return DD_OK;
    // One description serves every callback, so fields set for one mode stay for the next. The
    // callback's answer is ignored.
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(DDSURFACEDESC);
    desc.dwFlags = DDSD_PIXELFORMAT;
    SetPixelFormat32(&desc.ddpfPixelFormat);

    CHostWindow* pWnd = CHostWindow::GetMain();
    bool bPlayfieldListed = false;
    auto report = [&](const DDHostMode& mode) {
        // Modes smaller than 1 by 1 are skipped.
        if (mode.nWidth < 1 || mode.nHeight < 1)
            return;
        // A rate carries over to later modes that have none.
        if (mode.nRefreshRate > 0)
        {
            desc.dwRefreshRate = (DWORD)mode.nRefreshRate;
            desc.dwFlags |= DDSD_REFRESHRATE;
        }
        desc.dwWidth = (DWORD)mode.nWidth;
        desc.dwHeight = (DWORD)mode.nHeight;
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        if (pWnd && mode.nWidth == pWnd->GetWidth() && mode.nHeight == pWnd->GetHeight())
            bPlayfieldListed = true;
        pfnCallback(&desc, pContext);
    };

    // A scripted list replaces the SDL modes completely.
    if (g_bScripted)
    {
        for (int i = 0; i < g_nScriptModes; ++i)
            report(g_scriptModes[i]);
    }
    else if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        int nDisplay = DisplayIndex();
        int n = SDL_GetNumDisplayModes(nDisplay);
        for (int i = 0; i < n; ++i)
        {
            SDL_DisplayMode sdl;
            if (SDL_GetDisplayMode(nDisplay, i, &sdl) != 0)
                continue;
            DDHostMode mode = {sdl.w, sdl.h, sdl.refresh_rate};
            report(mode);
        }
    }
    // Full screen shows the playfield scaled, so its size is always a mode.
    if (pWnd && !bPlayfieldListed)
    {
        // Rate 0, so it repeats the last reported mode's rate if there was one.
        DDHostMode mode = {pWnd->GetWidth(), pWnd->GetHeight(), 0};
        report(mode);
    }
    return DD_OK;
}

HRESULT IDirectDraw::WaitForVerticalBlank(DWORD, HANDLE)
{
    // Returns at once without waiting.
    return DD_OK;
}

void IDirectDraw::SetScriptedDisplay(const DDHostMode* pModes, int nCount, const DDHostMode* pCurrent)
{
    // Passing both null returns to the SDL display. Any other call turns scripting on, even with
    // an empty list, and keeps at most 64 modes.
    if (!pModes && !pCurrent)
    {
        g_bScripted = false;
        g_nScriptModes = 0;
        g_bScriptCurrent = false;
        return;
    }
    g_bScripted = true;
    const int kCap = (int)(sizeof(g_scriptModes) / sizeof(g_scriptModes[0]));
    g_nScriptModes = (pModes && nCount > 0) ? (nCount < kCap ? nCount : kCap) : 0;
    for (int i = 0; i < g_nScriptModes; ++i)
        g_scriptModes[i] = pModes[i];
    g_bScriptCurrent = pCurrent != nullptr;
    if (pCurrent)
        g_scriptCurrent = *pCurrent;
}

void IDirectDraw::SetMemoryDisplay(const DDHostMode* pDisplay)
{
    // A null display turns the memory display off, and the current mode is reset to the display's
    // full size.
    g_bMemory = pDisplay != nullptr;
    DDHostMode none = {0, 0, 0};
    g_memoryDisplay = pDisplay ? *pDisplay : none;
    g_memoryMode = g_memoryDisplay;
}

HRESULT WarpMouseToWindowPoint(int nX, int nY)
{
    CHostWindow* pWnd = CHostWindow::GetMain();
    if (!pWnd)
        return DDERR_GENERIC;
    int wx = 0, wy = 0;
    // Playfield coordinates are mapped to window coordinates, since full screen shows the
    // playfield scaled.
    pWnd->PlayfieldToWindow(nX, nY, &wx, &wy);
    SDL_WarpMouseInWindow(pWnd->GetSDLWindow(), wx, wy);
    return DD_OK;
}

void GetLastMouseDelta(int* pnDX, int* pnDY)
{
    // Both outputs are 0 when SDL video is not initialised; SDL reports the motion since its
    // previous query.
    int dx = 0, dy = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_GetRelativeMouseState(&dx, &dy);
    if (pnDX)
        *pnDX = dx;
    if (pnDY)
        *pnDY = dy;
}
