// The framework's game manager: driven once per tick by the application, it keeps the frame
// timing (a frame delta capped at 100 ms, an optional frame-rate limit held by spinning on
// the millisecond clock, a frames-per-second counter) and declares the input and command
// hooks, which a program's manager fills. Made and deleted by the application. Main thread.
#pragma once

#include "platform/WinTypes.h"

class CZorGameApp;
class CZorGameWnd;

// The largest frame delta: a longer stall advances the game by this much only.
const DWORD kZorMaxFrameDelta = 100;
// Length of the frames-per-second window: fps is counted once more than this has passed.
const DWORD kZorFpsWindowMs = 999;

class CZorGameMgr
{
public:
    CZorGameMgr();
    virtual ~CZorGameMgr();

    // False without a window or when the window has no host window.
    virtual bool Init(CZorGameWnd* pWindow, const char* pszExtraText);
    virtual void Term();
    virtual void Clear();
    virtual bool IsValid();
    // The frame timing; call once per frame, first. Always true.
    virtual bool Update();

    // Input and command hooks: by default not handled (false).
    virtual bool OnCommand(UINT nCode, UINT nId, LPARAM lParam);
    virtual bool OnPaint();
    virtual bool OnMouseMove(WORD wFlags, int x, int y);
    virtual bool OnLButtonDown(WORD wFlags, int x, int y);
    virtual bool OnRButtonDown(WORD wFlags, int x, int y);
    virtual bool OnLButtonUp(WORD wFlags, int x, int y);
    virtual bool OnRButtonUp(WORD wFlags, int x, int y);
    virtual bool OnKeyDown(UINT nChar, UINT nKeyCode);
    virtual bool OnKeyUp(UINT nChar, UINT nFlags);
    virtual bool OnChar(UINT nChar, UINT nFlags);

    // 0 removes the limit.
    void SetFpsLimit(int nFps);
    void ClearFpsLimit() { SetFpsLimit(0); }
    bool IsFpsLimit() const { return m_nFpsLimit != 0; }
    void ResetFpsCounter(bool bClearFps);
    // The next frame neither measures a long delta nor waits for the limit.
    void ResetFrameClock();
    // Spins on the clock until dwMs milliseconds have passed, across the clock's wrap.
    void WaitMs(DWORD dwMs);
    int GetFps() const { return m_nFps; }
    // Milliseconds between the last two updates, at most kZorMaxFrameDelta.
    DWORD GetFrameTime() const { return m_dwFrameDelta; }
    CZorGameWnd* GetGameWnd() const { return m_pWindow; }
    CZorGameApp* GetGameApp() const { return m_pApp; }

private:
    CZorGameMgr(const CZorGameMgr&);
    CZorGameMgr& operator=(const CZorGameMgr&);

    CZorGameWnd* m_pWindow;
    CZorGameApp* m_pApp;
    int m_nFps;
    int m_nFpsLimit;
    int m_nFrameCount;
    DWORD m_dwFpsWindowStart;
    DWORD m_dwFramePeriod;
    DWORD m_dwLastFrameTime;
    DWORD m_dwFrameDelta;
    DWORD m_dwLastLimitedFrameEnd; // 0: none yet
};
