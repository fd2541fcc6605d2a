// The engine root's record of the main window's size, kept while the display is full
// screen so that the window gets its size back. Embedded in COrv. Main thread only.
#pragma once

#include "platform/WinTypes.h"
#include "platform/CRect.h"

class CWindowPlacement
{
public:
    CWindowPlacement() { Clear(); }

    void Clear();
    // Clears when saved.
    void Reset();
    // 0 for no window; else records the window, the requested size, the main screen's size
    // and the window's content size, and returns 1.
    int Save(HWND hWnd, int nWidth, int nHeight);
    // Records the window's current content size again.
    void RememberSize();
    // 0 when nothing is saved. The display device spreads the window over the screen; this
    // only records that full screen is active.
    int EnterFullScreen();
    // 0 when nothing is saved; else gives the window its remembered content size, centred
    // on the main screen.
    int LeaveFullScreen();

    BOOL IsSaved() const { return m_nSaved != 0; }
    BOOL IsFullScreenActive() const { return m_nFullScreen != 0; }
    HWND GetWindow() const { return m_hWnd; }
    int GetScreenWidth() const { return m_nScreenWidth; }
    int GetScreenHeight() const { return m_nScreenHeight; }
    int GetRequestedWidth() const { return m_nRequestedWidth; }
    int GetRequestedHeight() const { return m_nRequestedHeight; }
    const RECT& GetContentRect() const { return m_rcContent; }

private:
    int m_nSaved;
    HWND m_hWnd;
    int m_nFullScreen;
    int m_nScreenWidth;
    int m_nScreenHeight;
    DWORD m_dwAttributes; // what the host reports of the window; none here
    int m_nRequestedWidth;
    int m_nRequestedHeight;
    RECT m_rcContent;
};
