// The game's one host window: an SDL window with an OpenGL context flag, holding an
// 800 x 600 logical playfield that is shown 1:1 in a window and scaled (aspect kept,
// centred) in full screen. Made and destroyed on the main thread by whoever owns the
// window (the framework later); the display back end attaches the primary surface to it.
#pragma once

#include "platform/WinTypes.h"

struct SDL_Window;

// A rectangle in pixels: left, top, width, height.
struct HostRect
{
    int x, y, w, h;
};

class CHostWindow
{
public:
    // Opens a window whose playfield is nWidth x nHeight, centred unless placed later;
    // hidden until Show when bHidden. Null when SDL cannot make it. The newest live
    // window is the main window until it is destroyed.
    static CHostWindow* Create(const char* pszTitle, int nWidth, int nHeight, bool bFullScreen,
                               bool bHidden = false);
    ~CHostWindow();

    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    // Why the last Create failed (the host's words); empty when it succeeded.
    static const char* GetCreateError();
    // The front window (the newest live one), or null.
    static CHostWindow* GetMain();
    // The window behind a handle handed out by GetHandle; null for anything else.
    static CHostWindow* FromHandle(HWND hWnd);
    HWND GetHandle() { return (HWND)this; }

    SDL_Window* GetSDLWindow() { return m_pWindow; }

    // The logical playfield size (what the primary surface covers).
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void Show(bool bShow);
    void SetTitle(const char* pszTitle);
    // Moves the window's top-left corner to (x, y) on the desktop.
    void SetPosition(int x, int y);

    // The window's one user value (0 when made).
    intptr_t GetUserData() const { return m_nUserData; }
    void SetUserData(intptr_t nValue) { m_nUserData = nValue; }

    // Changes the playfield size; a windowed window is resized to match.
    void SetPlayfieldSize(int nWidth, int nHeight);

    // Full screen covers the desktop without changing the display's mode; leaving it
    // gives the window back its playfield size. false when SDL refuses.
    bool SetFullScreen(bool bFullScreen);
    bool IsFullScreen() const { return m_bFullScreen; }
    // The zoom box stands in for a request: the window is given back its playfield size at
    // once (nothing in full screen, where the size is the desktop's).
    void UndoMaximize();

    // Where the playfield lies in the drawable (pixels, for OpenGL) and in the window
    // (window coordinates, for the mouse).
    HostRect GetDrawableViewport() const;
    HostRect GetWindowViewport() const;

    // Window coordinates to playfield coordinates and back. Points outside the shown
    // playfield map to coordinates outside 0..size-1.
    void WindowToPlayfield(int nWinX, int nWinY, int* pX, int* pY) const;
    void PlayfieldToWindow(int nX, int nY, int* pWinX, int* pWinY) const;

    // The largest rectangle of the playfield's aspect that fits an outer area, centred.
    static HostRect FitRect(int nInnerW, int nInnerH, int nOuterW, int nOuterH);

private:
    CHostWindow() {}

    SDL_Window* m_pWindow = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bFullScreen = false;
    intptr_t m_nUserData = 0;
    CHostWindow* m_pNext = nullptr; // live windows, newest first
};
