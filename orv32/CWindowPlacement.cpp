/*
 * Remembers the main window's content size so that it can be restored after full screen. Save must
 * come first, because EnterFullScreen and LeaveFullScreen return 0 until it has run. RememberSize
 * refreshes the remembered size later.
 */
#include "orv32/CWindowPlacement.h"

#include "platform/WinWindow.h"

void CWindowPlacement::Clear()
{
    m_nSaved = 0;
    m_hWnd = nullptr;
    m_nFullScreen = 0;
    m_nScreenWidth = m_nScreenHeight = 0;
    m_dwAttributes = 0;
    m_nRequestedWidth = m_nRequestedHeight = 0;
    m_rcContent.left = m_rcContent.top = m_rcContent.right = m_rcContent.bottom = 0;
}

void CWindowPlacement::Reset()
{
    if (m_nSaved)
        Clear();
}

int CWindowPlacement::Save(HWND hWnd, int nWidth, int nHeight)
{
    if (!hWnd)
        return 0;
    m_hWnd = hWnd;
    m_nRequestedWidth = nWidth;
    m_nRequestedHeight = nHeight;
    RECT rcScreen;
    GetMainScreenRect(&rcScreen);
    m_nScreenWidth = rcScreen.right - rcScreen.left;
    m_nScreenHeight = rcScreen.bottom - rcScreen.top;
    m_dwAttributes = 0;
    // GetClientRect gives left and top as 0, so right and bottom are the content's width and
    // height.
    GetClientRect(hWnd, &m_rcContent);
    m_nSaved = 1;
    return 1;
}

void CWindowPlacement::RememberSize()
{
    if (m_hWnd)
        GetClientRect(m_hWnd, &m_rcContent);
}

int CWindowPlacement::EnterFullScreen()
{
    if (!m_nSaved)
        return 0;
    m_nFullScreen = 1;
    return 1;
}

int CWindowPlacement::LeaveFullScreen()
{
    if (!m_nSaved)
        return 0;
    // An empty remembered size leaves the window as it is.
    if (m_rcContent.right > 0 && m_rcContent.bottom > 0)
        SetClientSizeCentred(m_hWnd, m_rcContent.right, m_rcContent.bottom);
    m_nFullScreen = 0;
    return 1;
}
