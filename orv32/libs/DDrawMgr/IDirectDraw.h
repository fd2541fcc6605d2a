// The display device of the back end: makes and owns the device surfaces, holds the
// window's presenter once the primary surface exists, and offers the display-level
// operations (modes, full screen, cooperative level, vertical blank). One per display
// manager initialisation; the newest object is the current one. Deleting it frees every
// surface record it made. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CGLPresenter.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"

class CHostWindow;

// A display mode as the host reports it (refresh 0 = unknown).
struct DDHostMode
{
    int nWidth;
    int nHeight;
    int nRefreshRate;
};

class IDirectDraw
{
public:
    IDirectDraw();
    ~IDirectDraw();

    IDirectDraw(const IDirectDraw&) = delete;
    IDirectDraw& operator=(const IDirectDraw&) = delete;

    // The object made last (null once it is deleted).
    static IDirectDraw* GetCurrent();

    // Palettes do not exist on this back end: -1, nothing is made.
    HRESULT CreatePalette(DWORD dwFlags, void* pEntries, IDirectDrawPalette** ppPalette, void* pOuter);
    // Makes a surface from the description and stores it in *ppSurface at once (a failed
    // creation leaves the partial record there; Release frees it). A width or height of 0
    // takes the main window's playfield size. -1 without a window for a primary surface or
    // when the window's OpenGL context cannot be made, DDERR_PRIMARYSURFACEALREADYEXISTS
    // for a second live primary surface, DDERR_TOOBIGSIZE beyond 32767 pixels a side,
    // DDERR_OUTOFMEMORY when the pixels cannot be had.
    HRESULT CreateSurface(const DDSURFACEDESC* pDesc, IDirectDrawSurface** ppSurface, void* pOuter);
    HRESULT FlipToGDISurface();
    HRESULT GetCaps(DDCAPS* pDevCaps, DDCAPS* pEmulCaps);
    // Not offered: 0, the outputs are not written.
    HRESULT GetGDISurface(IDirectDrawSurface** ppSurface);
    HRESULT GetAvailableVidMem(DDSCAPS* pCaps, DWORD* pdwTotal, DWORD* pdwFree);

    // ---- Display level ----
    // Full screen over the desktop with a playfield of width x height (16 bits each);
    // -1 when the window cannot switch. The full-screen flag is set either way.
    HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight);
    // Back to the window when switched; -1 when the window refuses, else 0.
    HRESULT RestoreDisplayMode();
    // DDSCL_FULLSCREEN together with DDSCL_EXCLUSIVE spreads the window over the screen;
    // anything else changes nothing. Always 0.
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags);
    // -1 when the refresh rate is unknown (the output is then not written).
    HRESULT GetMonitorFrequency(DWORD* pdwFrequency);
    HRESULT GetDisplayMode(DDSURFACEDESC* pDesc);
    // Every host mode, then the main window's playfield size when the host did not list
    // it; all 32 bits per pixel. The callback's answer is ignored.
    HRESULT EnumDisplayModes(DWORD dwFlags, DDSURFACEDESC* pDesc, void* pContext,
                             LPDDENUMMODESCALLBACK pfnCallback);
    HRESULT WaitForVerticalBlank(DWORD dwFlags, HANDLE hEvent);

    BYTE IsFullScreen() const { return m_bFullScreen; }
    // The presenter of the window (ready while a primary surface lives).
    CGLPresenter& GetPresenter() { return m_presenter; }

    // A scripted display for tests: its modes and current mode replace the host's; null
    // gives the host back. The arrays are copied.
    static void SetScriptedDisplay(const DDHostMode* pModes, int nCount, const DDHostMode* pCurrent);
    // A display in memory for tests, without window or OpenGL: primary surfaces are pages
    // that are never shown (a size of 0 takes the display's), a display mode is accepted
    // when it fits the display's size, and no window is switched. Null switches it off.
    static void SetMemoryDisplay(const DDHostMode* pDisplay);

private:
    friend class IDirectDrawSurface;
    IDirectDrawSurface* NewRecord();
    IDirectDrawSurface* FindLivePrimary() const;

    BYTE m_bFullScreen = 0;
    CGLPresenter m_presenter;
    IDirectDrawSurface* m_pRecords = nullptr; // every surface record made, newest first
};

// Moves the pointer to a point of the main window's playfield; -1 without a window.
HRESULT WarpMouseToWindowPoint(int nX, int nY);
// The mouse movement since the last call, in window coordinates.
void GetLastMouseDelta(int* pnDX, int* pnDY);
