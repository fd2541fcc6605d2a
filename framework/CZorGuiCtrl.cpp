/*
 * Holds the state every control shares, plus a flash timer. Create sets the rectangle, centre and
 * flags and marks the control dirty; Update, called each frame, advances flashing by elapsed
 * wall-clock time and toggles ZORGUI_FLASH_ON. The mouse handlers here decline every event except
 * a hover on a hover-hilite control. Commands go through the platform message calls to the window
 * set by SetWnd or by the manager.
 */
#include "framework/CZorGuiCtrl.h"

#include "platform/WinClock.h"
#include "platform/WinMessages.h"

CZorGuiCtrl::CZorGuiCtrl()
{
    // Clear is virtual; from here only this class's own runs, as intended.
    CZorGuiCtrl::Clear();
}

CZorGuiCtrl::~CZorGuiCtrl()
{
    CZorGuiCtrl::Term();
}

void CZorGuiCtrl::Clear()
{
    m_nId = -1;
    m_dwFlags = 0;
    m_nLeft = -1;
    m_nTop = 0;
    m_nRight = 0;
    m_nBottom = 0;
    m_nCenterX = -1;
    m_nCenterY = -1;
    m_hWnd = nullptr;
    m_nSoundFlag = 0;
    m_dwFlashRemaining = 0;
    m_dwFlashPeriod = 0;
    m_dwFlashCountdown = 0;
    m_dwFlashLastUpdate = 0;
}

void CZorGuiCtrl::Term()
{
    Clear();
}

bool CZorGuiCtrl::Create(int nId, int nLeft, int nTop, int nRight, int nBottom, int nSoundFlag,
                         DWORD dwFlags)
{
    m_nId = nId;
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nRight = nRight;
    m_nBottom = nBottom;
    m_dwFlags = dwFlags;
    m_nSoundFlag = nSoundFlag;
    m_dwFlashLastUpdate = timeGetTime();
    m_dwFlashRemaining = 0;
    m_dwFlashPeriod = 0;
    m_dwFlashCountdown = 0;
    // In 64 bits: the halves of wide rectangles must not overflow.
    m_nCenterX = (int)(nLeft + ((long long)nRight - nLeft) / 2);
    // Example: left 10 and right 31 give 10 + 21 / 2 = 20, the division truncating.
    m_nCenterY = (int)(nTop + ((long long)nBottom - nTop) / 2);
    SetDirty();
    return true;
}

bool CZorGuiCtrl::OnMouseMove(WORD, int, int)
{
    if (!TestFlags(ZORGUI_HILITE_ON_HOVER))
        return false;
    SetHilited();
    return true;
}

bool CZorGuiCtrl::OnLButtonDown(WORD, int, int) { return false; }
bool CZorGuiCtrl::OnRButtonDown(WORD, int, int) { return false; }
bool CZorGuiCtrl::OnLButtonUp(WORD, int, int) { return false; }
bool CZorGuiCtrl::OnRButtonUp(WORD, int, int) { return false; }
bool CZorGuiCtrl::OnLButtonDblClk(WORD, int, int) { return false; }
bool CZorGuiCtrl::OnRButtonDblClk(WORD, int, int) { return false; }

void CZorGuiCtrl::OnFocus(bool)
{
    SetDirty();
}

bool CZorGuiCtrl::Update()
{
    if (m_dwFlashRemaining == 0)
        return true;
    DWORD dwNow = timeGetTime();
    // Unsigned subtraction keeps the interval right across a timeGetTime wraparound. The stamp
    // moves only while flashing, so the first Update after Flash can see a long gap, which the
    // clamp cuts to 100 ms.
    DWORD dwElapsed = dwNow - m_dwFlashLastUpdate;
    if (dwElapsed > ZORGUI_FLASH_MAX_STEP_MS)
        dwElapsed = ZORGUI_FLASH_MAX_STEP_MS;
    m_dwFlashLastUpdate = dwNow;
    if (m_dwFlashRemaining > dwElapsed)
    {
        m_dwFlashRemaining -= dwElapsed;
        // Example: period 250 with 100 ms steps: the countdown goes 250, 150, 50, toggles on the
        // third step and restarts at 250, so the phase flips every 300 ms.
        if (m_dwFlashCountdown <= dwElapsed)
        {
            ToggleFlag(ZORGUI_FLASH_ON);
            SetDirty();
            m_dwFlashCountdown = m_dwFlashPeriod;
        }
        else
            m_dwFlashCountdown -= dwElapsed;
    }
    else
    {
        // The last step ends the flash with the phase off, whichever phase it was in.
        m_dwFlashRemaining = 0;
        ClearFlags(ZORGUI_FLASH_ON);
        SetDirty();
    }
    return true;
}

bool CZorGuiCtrl::Draw()
{
    return true;
}

bool CZorGuiCtrl::PlayClickSound()
{
    return false;
}

bool CZorGuiCtrl::IsPointInRect(int x, int y) const
{
    // Both edges count, so a control from 0 to 9 is ten pixels wide and x = 9 hits it.
    return m_nLeft <= x && x <= m_nRight && m_nTop <= y && y <= m_nBottom;
}

void CZorGuiCtrl::Flash(DWORD dwDurationMs, DWORD dwPeriodMs)
{
    m_dwFlashRemaining = dwDurationMs;
    m_dwFlashPeriod = dwPeriodMs;
    m_dwFlashCountdown = dwPeriodMs;
}

void CZorGuiCtrl::StopFlash()
{
    m_dwFlashRemaining = 0;
    ClearFlags(ZORGUI_FLASH_ON);
    SetDirty();
}

LONG CZorGuiCtrl::PostCommand(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    return PostMessage(m_hWnd, uMsg, wParam, lParam);
}

LONG CZorGuiCtrl::SendCommand(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    return SendMessage(m_hWnd, uMsg, wParam, lParam);
}
