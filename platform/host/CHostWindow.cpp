#include "platform/host/CHostWindow.h"

#include <SDL.h>

#include <cstdio>

namespace
{
CHostWindow* g_pWindows = nullptr; // live windows, newest first (main thread only)
char g_szCreateError[256];         // why the last Create failed (main thread only)

void NoteCreateError(const char* pszWhat)
{
    const char* pszHost = SDL_GetError();
    snprintf(g_szCreateError, sizeof(g_szCreateError), "%s: %s", pszWhat,
             pszHost && *pszHost ? pszHost : "no reason given");
}

// The OpenGL driver stays loaded for the rest of the process: SDL would unload it with the
// last window, and drivers do not all survive being loaded again. What SDL allocates for it
// is kept for good, and the leak checker's suppressions name KeepOpenGLDriverLoaded. SDL
// has no frame pointers, so a fast stack walk loses the frame that calls into it: the
// named frame is the one above, hence the two calls.
__attribute__((noinline)) bool LoadOpenGLDriver()
{
    return SDL_GL_LoadLibrary(nullptr) == 0;
}

__attribute__((noinline)) void KeepOpenGLDriverLoaded()
{
    static bool s_bGLLoaded = false;
    if (!s_bGLLoaded)
        s_bGLLoaded = LoadOpenGLDriver();
}
} // namespace

CHostWindow* CHostWindow::Create(const char* pszTitle, int nWidth, int nHeight, bool bFullScreen,
                                 bool bHidden)
{
    g_szCreateError[0] = 0;
    if (nWidth < 1 || nHeight < 1)
    {
        snprintf(g_szCreateError, sizeof(g_szCreateError), "no window of %i x %i", nWidth, nHeight);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        NoteCreateError("the video system could not start");
        return nullptr;
    }
    KeepOpenGLDriverLoaded();

    // Resizable, so that the desktop offers the zoom box; a zoom is undone at once
    // (UndoMaximize) and a window of another size shows the playfield scaled.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (bFullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (bHidden)
        flags |= SDL_WINDOW_HIDDEN;
    // The click that brings the window to the front is the player's click: X reports the
    // focus just before the press, and SDL would drop a press that close behind it. An
    // environment setting of the same name still decides over this.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_Window* pSDL = SDL_CreateWindow(pszTitle ? pszTitle : "", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, nWidth, nHeight, flags);
    if (!pSDL)
    {
        NoteCreateError("the window could not be made");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    CHostWindow* pWnd = new CHostWindow;
    pWnd->m_pWindow = pSDL;
    pWnd->m_nWidth = nWidth;
    pWnd->m_nHeight = nHeight;
    pWnd->m_bFullScreen = bFullScreen;
    pWnd->m_pNext = g_pWindows;
    g_pWindows = pWnd;
    return pWnd;
}

const char* CHostWindow::GetCreateError()
{
    return g_szCreateError;
}

CHostWindow::~CHostWindow()
{
    for (CHostWindow** pp = &g_pWindows; *pp; pp = &(*pp)->m_pNext)
    {
        if (*pp == this)
        {
            *pp = m_pNext;
            break;
        }
    }
    if (m_pWindow)
    {
        SDL_DestroyWindow(m_pWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

CHostWindow* CHostWindow::GetMain()
{
    return g_pWindows;
}

CHostWindow* CHostWindow::FromHandle(HWND hWnd)
{
    for (CHostWindow* p = g_pWindows; p; p = p->m_pNext)
    {
        if ((HWND)p == hWnd)
            return p;
    }
    return nullptr;
}

void CHostWindow::Show(bool bShow)
{
    if (bShow)
    {
        SDL_ShowWindow(m_pWindow);
        SDL_RaiseWindow(m_pWindow);
    }
    else
        SDL_HideWindow(m_pWindow);
}

void CHostWindow::SetTitle(const char* pszTitle)
{
    SDL_SetWindowTitle(m_pWindow, pszTitle ? pszTitle : "");
}

void CHostWindow::SetPosition(int x, int y)
{
    SDL_SetWindowPosition(m_pWindow, x, y);
}

void CHostWindow::Minimize()
{
    m_nMinimizeRequests++;
    SDL_MinimizeWindow(m_pWindow);
}

void CHostWindow::SetPlayfieldSize(int nWidth, int nHeight)
{
    if (nWidth < 1 || nHeight < 1)
        return;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    if (!m_bFullScreen)
        SDL_SetWindowSize(m_pWindow, nWidth, nHeight);
}

bool CHostWindow::SetFullScreen(bool bFullScreen)
{
    if (SDL_SetWindowFullscreen(m_pWindow, bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    m_bFullScreen = bFullScreen;
    if (!bFullScreen)
        SDL_SetWindowSize(m_pWindow, m_nWidth, m_nHeight);
    return true;
}

void CHostWindow::UndoMaximize()
{
    if (m_bFullScreen)
        return;
    SDL_RestoreWindow(m_pWindow);
    SDL_SetWindowSize(m_pWindow, m_nWidth, m_nHeight);
}

HostRect CHostWindow::FitRect(int nInnerW, int nInnerH, int nOuterW, int nOuterH)
{
    HostRect r = {0, 0, nOuterW, nOuterH};
    if (nInnerW < 1 || nInnerH < 1 || nOuterW < 1 || nOuterH < 1)
        return r;
    // Compare the aspects in integers: outer wider than inner -> bars left and right.
    long long wideLeft = (long long)nOuterW * nInnerH;
    long long wideRight = (long long)nInnerW * nOuterH;
    if (wideLeft > wideRight)
    {
        r.w = (int)(wideRight / nInnerH);
        r.x = (nOuterW - r.w) / 2;
    }
    else if (wideLeft < wideRight)
    {
        r.h = (int)(wideLeft / nInnerW);
        r.y = (nOuterH - r.h) / 2;
    }
    return r;
}

HostRect CHostWindow::GetDrawableViewport() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
    if (w < 1 || h < 1)
        SDL_GetWindowSize(m_pWindow, &w, &h);
    return FitRect(m_nWidth, m_nHeight, w, h);
}

HostRect CHostWindow::GetWindowViewport() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_pWindow, &w, &h);
    return FitRect(m_nWidth, m_nHeight, w, h);
}

void CHostWindow::WindowToPlayfield(int nWinX, int nWinY, int* pX, int* pY) const
{
    HostRect v = GetWindowViewport();
    int x = nWinX, y = nWinY;
    if (v.w > 0 && v.h > 0)
    {
        // Floor division, so that points left of or above the playfield stay negative.
        long long nx = (long long)(nWinX - v.x) * m_nWidth;
        long long ny = (long long)(nWinY - v.y) * m_nHeight;
        x = (int)(nx >= 0 ? nx / v.w : -((-nx + v.w - 1) / v.w));
        y = (int)(ny >= 0 ? ny / v.h : -((-ny + v.h - 1) / v.h));
    }
    if (pX)
        *pX = x;
    if (pY)
        *pY = y;
}

void CHostWindow::PlayfieldToWindow(int nX, int nY, int* pWinX, int* pWinY) const
{
    HostRect v = GetWindowViewport();
    int x = nX, y = nY;
    if (m_nWidth > 0 && m_nHeight > 0)
    {
        // The first window point that maps back onto the playfield point.
        auto up = [](long long n, long long d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); };
        x = v.x + (int)up((long long)nX * v.w, m_nWidth);
        y = v.y + (int)up((long long)nY * v.h, m_nHeight);
    }
    if (pWinX)
        *pWinX = x;
    if (pWinY)
        *pWinY = y;
}
