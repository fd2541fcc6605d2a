/*
 * Init binds the manager to a window that has a host window and to that window's application, then
 * restarts both clocks. Each Update turns clock readings into a capped frame delta, waits out any
 * frame-rate limit and counts frames per window. Term and Clear zero every field, so a cleared
 * manager reports invalid.
 */
#include "framework/CZorGameMgr.h"

#include "framework/CZorGameWnd.h"
#include "platform/WinClock.h"

CZorGameMgr::CZorGameMgr()
{
    Clear();
}

CZorGameMgr::~CZorGameMgr()
{
    CZorGameMgr::Term();
}

bool CZorGameMgr::Init(CZorGameWnd* pWindow, const char* pszExtraText)
{
    (void)pszExtraText;
    if (!pWindow || !pWindow->IsValid())
        return false;
    m_pWindow = pWindow;
    m_pApp = pWindow->GetGameApp();
    // A limit set before Init is dropped here; set it afterwards.
    m_nFpsLimit = 0;
    ResetFpsCounter(true);
    ResetFrameClock();
    return true;
}

void CZorGameMgr::Term()
{
    Clear();
}

void CZorGameMgr::Clear()
{
    m_pWindow = nullptr;
    m_pApp = nullptr;
    m_nFps = 0;
    m_nFpsLimit = 0;
    m_nFrameCount = 0;
    m_dwFpsWindowStart = 0;
    m_dwFramePeriod = 0;
    m_dwLastFrameTime = 0;
    m_dwFrameDelta = 0;
    m_dwLastLimitedFrameEnd = 0;
}

bool CZorGameMgr::IsValid()
{
    return m_pWindow != nullptr;
}

bool CZorGameMgr::Update()
{
    DWORD dwNow = GetTickCount();
    // Unsigned difference: a wrapped clock gives a huge delta, which the cap turns into
    // the largest step.
    DWORD dwDelta = dwNow - m_dwLastFrameTime;
    // Example: last frame at 1000, now 1250: the delta is 250, stored as 100.
    m_dwFrameDelta = dwDelta > kZorMaxFrameDelta ? kZorMaxFrameDelta : dwDelta;
    m_dwLastFrameTime = dwNow;

    if (m_nFpsLimit != 0)
    {
        DWORD dwSinceLimited = dwNow - m_dwLastLimitedFrameEnd;
        // Example: 40 fps gives a period of 25; the last limited frame ended at 5000 and now is
        // 5010, so it waits 15. While the end is still 0 there is no wait.
        if (m_dwLastLimitedFrameEnd != 0 && m_dwFramePeriod > dwSinceLimited)
            WaitMs(m_dwFramePeriod - dwSinceLimited);
        // Read again after the wait, so the next period counts from this frame's real end.
        m_dwLastLimitedFrameEnd = GetTickCount();
    }
    else
        m_dwLastLimitedFrameEnd = dwNow;

    m_nFrameCount++;
    // Example: 40 updates in a window of just over 999 ms set fps to 40; the next window starts
    // now and the shown fps is kept.
    if (m_dwLastFrameTime - m_dwFpsWindowStart > kZorFpsWindowMs)
    {
        m_nFps = m_nFrameCount;
        ResetFpsCounter(false);
    }
    return true;
}

bool CZorGameMgr::OnCommand(UINT, UINT, LPARAM)
{
    return false;
}

bool CZorGameMgr::OnPaint()
{
    return false;
}

bool CZorGameMgr::OnMouseMove(WORD, int, int)
{
    return false;
}

bool CZorGameMgr::OnLButtonDown(WORD, int, int)
{
    return false;
}

bool CZorGameMgr::OnRButtonDown(WORD, int, int)
{
    return false;
}

bool CZorGameMgr::OnLButtonUp(WORD, int, int)
{
    return false;
}

bool CZorGameMgr::OnRButtonUp(WORD, int, int)
{
    return false;
}

bool CZorGameMgr::OnKeyDown(UINT, UINT)
{
    return false;
}

bool CZorGameMgr::OnKeyUp(UINT, UINT)
{
    return false;
}

bool CZorGameMgr::OnChar(UINT, UINT)
{
    return false;
}

void CZorGameMgr::SetFpsLimit(int nFps)
{
    m_nFpsLimit = nFps;
    // Integer period: 60 gives 16 ms, about 62 frames a second; above 1000 the period is 0 and
    // Update never waits.
    if (nFps > 0)
        m_dwFramePeriod = 1000 / (DWORD)nFps;
    else if (nFps != 0)
        m_nFpsLimit = 0; // a negative rate holds no limit
}

void CZorGameMgr::ResetFpsCounter(bool bClearFps)
{
    m_nFrameCount = 0;
    m_dwFpsWindowStart = GetTickCount();
    if (bClearFps)
        m_nFps = 0;
}

void CZorGameMgr::ResetFrameClock()
{
    m_dwLastFrameTime = GetTickCount();
    m_dwFrameDelta = 0;
    m_dwLastLimitedFrameEnd = 0;
}

void CZorGameMgr::WaitMs(DWORD dwMs)
{
    // Elapsed time by unsigned difference, so a wait that crosses the clock's wrap ends.
    DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < dwMs)
    {
    }
}
