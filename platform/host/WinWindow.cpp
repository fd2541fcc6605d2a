/*
 * Implements Win32-style window, screen and mouse calls over host window objects and SDL. Every
 * handle is resolved through CHostWindow::FromHandle; a handle that resolves to nothing makes the
 * call return FALSE or 0, with any output zeroed. Mouse positions come from SDL's global state,
 * are made window-relative and are mapped into playfield coordinates, unless a registered override
 * answers instead. Screen bounds come from display 0, with SDL video started only for that query.
 */
#include "platform/WinWindow.h"

#include "platform/host/CHostWindow.h"

#include <SDL.h>

HWND CreateHostWindow(LPCSTR pszTitle, int x, int y, int nWidth, int nHeight)
{
    CHostWindow* pWnd = CHostWindow::Create(pszTitle, nWidth, nHeight, false, true);
    if (!pWnd)
        return nullptr;
    // The window is moved only when both coordinates are given; if either is
    // WINDOWPOS_HOST_CHOICE, the host's own placement is kept.
    if (x != WINDOWPOS_HOST_CHOICE && y != WINDOWPOS_HOST_CHOICE)
        pWnd->SetPosition(x, y);
    return pWnd->GetHandle();
}

LPCSTR GetHostWindowError()
{
    return CHostWindow::GetCreateError();
}

BOOL DestroyWindow(HWND hWnd)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd)
        return FALSE;
    delete pWnd;
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return hWnd && CHostWindow::FromHandle(hWnd) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd)
        return FALSE;
    // Any show command other than SW_HIDE shows the window.
    pWnd->Show(nCmdShow != SW_HIDE);
    return TRUE;
}

BOOL SetWindowText(HWND hWnd, LPCSTR pszText)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd)
        return FALSE;
    pWnd->SetTitle(pszText);
    return TRUE;
}

BOOL GetMainScreenRect(RECT* pRect)
{
    if (!pRect)
        return FALSE;
    // Zeroed first, so a caller that ignores the FALSE result still reads an empty rectangle.
    pRect->left = pRect->top = pRect->right = pRect->bottom = 0;
    // SDL counts subsystem initialisations, so pairing this with SDL_QuitSubSystem leaves video
    // running if it was already started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return FALSE;
    SDL_Rect bounds;
    bool bOk = SDL_GetDisplayBounds(0, &bounds) == 0;
    if (bOk)
    {
        pRect->left = bounds.x;
        pRect->top = bounds.y;
        // Right and bottom are exclusive: a display 1920 wide at x 0 gives right 1920.
        pRect->right = bounds.x + bounds.w;
        pRect->bottom = bounds.y + bounds.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return bOk ? TRUE : FALSE;
}

BOOL GetClientRect(HWND hWnd, RECT* pRect)
{
    if (!pRect)
        return FALSE;
    pRect->left = pRect->top = pRect->right = pRect->bottom = 0;
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd)
        return FALSE;
    // The client origin is always 0,0; only the size comes from the window.
    pRect->right = pWnd->GetWidth();
    pRect->bottom = pWnd->GetHeight();
    return TRUE;
}

BOOL GetWindowMousePos(HWND hWnd, POINT* pPoint)
{
    if (!pPoint)
        return FALSE;
    pPoint->x = pPoint->y = 0;
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd || !pWnd->GetSDLWindow())
        return FALSE;
    int nGlobalX = 0, nGlobalY = 0, nWinX = 0, nWinY = 0;
    SDL_GetGlobalMouseState(&nGlobalX, &nGlobalY);
    SDL_GetWindowPosition(pWnd->GetSDLWindow(), &nWinX, &nWinY);
    int x = 0, y = 0;
    // Global position minus window position gives window-relative coordinates: a mouse at 500,300
    // over a window at 100,50 gives 400,250, which WindowToPlayfield then maps.
    pWnd->WindowToPlayfield(nGlobalX - nWinX, nGlobalY - nWinY, &x, &y);
    pPoint->x = x;
    pPoint->y = y;
    return TRUE;
}

namespace
{
// When set, GetMouse returns what this callback reports instead of asking SDL.
MOUSEPOSPROC s_pfnMousePos = nullptr;
} // namespace

void SetMousePosOverride(MOUSEPOSPROC pfnPos)
{
    s_pfnMousePos = pfnPos;
}

BOOL GetMouse(POINT* pPoint)
{
    if (!pPoint)
        return FALSE;
    if (s_pfnMousePos)
        return s_pfnMousePos(pPoint);
    CHostWindow* pMain = CHostWindow::GetMain();
    if (!pMain)
    {
        pPoint->x = pPoint->y = 0;
        return FALSE;
    }
    return GetWindowMousePos(pMain->GetHandle(), pPoint);
}

BOOL MinimizeWindow(HWND hWnd)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd)
        return FALSE;
    pWnd->Minimize();
    return TRUE;
}

int GetWindowMinimizeRequests(HWND hWnd)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    // An unknown handle counts as 0 requests.
    return pWnd ? pWnd->GetMinimizeRequests() : 0;
}

BOOL SetClientSizeCentred(HWND hWnd, int nWidth, int nHeight)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd)
        return FALSE;
    pWnd->SetPlayfieldSize(nWidth, nHeight);
    RECT rcScreen;
    // Centring: a screen from 0 to 1920 and a width of 800 give left 560. If the screen query
    // fails, the window is resized but not moved, and TRUE is still returned.
    if (GetMainScreenRect(&rcScreen))
        pWnd->SetPosition(rcScreen.left + (rcScreen.right - rcScreen.left - nWidth) / 2,
                          rcScreen.top + (rcScreen.bottom - rcScreen.top - nHeight) / 2);
    return TRUE;
}

LPARAM GetWindowLongPtr(HWND hWnd, int nIndex)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    // Only GWLP_USERDATA is supported; other indices read as 0.
    return pWnd && nIndex == GWLP_USERDATA ? pWnd->GetUserData() : 0;
}

LPARAM SetWindowLongPtr(HWND hWnd, int nIndex, LPARAM nValue)
{
    CHostWindow* pWnd = CHostWindow::FromHandle(hWnd);
    if (!pWnd || nIndex != GWLP_USERDATA)
        return 0;
    // The previous value is returned, as the Win32 call does.
    LPARAM nOld = pWnd->GetUserData();
    pWnd->SetUserData(nValue);
    return nOld;
}
