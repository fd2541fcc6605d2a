/*
 * Tracks a button's pressed state from focus and left-button events and, on release, posts
 * ZORGUI_WM_COMMAND with the command id in wParam to the control's window.
 */
#include "framework/CZorGuiButtonCtrl.h"

CZorGuiButtonCtrl::CZorGuiButtonCtrl()
{
    CZorGuiButtonCtrl::Clear();
}

CZorGuiButtonCtrl::~CZorGuiButtonCtrl()
{
    CZorGuiButtonCtrl::Term();
}

void CZorGuiButtonCtrl::Clear()
{
    CZorGuiCtrl::Clear();
    m_nCommandId = 0;
    m_nPressed = 0;
}

void CZorGuiButtonCtrl::Term()
{
    CZorGuiButtonCtrl::Clear();
}

bool CZorGuiButtonCtrl::Create(int nId, int nLeft, int nTop, int nRight, int nBottom,
                               int nCommandId, int nSoundFlag, DWORD dwFlags)
{
    if (!CZorGuiCtrl::Create(nId, nLeft, nTop, nRight, nBottom, nSoundFlag, dwFlags))
        return false;
    m_nCommandId = nCommandId;
    return true;
}

bool CZorGuiButtonCtrl::OnLButtonDown(WORD, int, int)
{
    m_nPressed = 1;
    SetDirty();
    return true;
}

bool CZorGuiButtonCtrl::OnLButtonUp(WORD, int, int)
{
    PlayClickSound();
    // Posted, not sent, so the command runs after the current mouse event returns; nothing goes
    // out when the control has no window.
    PostCommand(ZORGUI_WM_COMMAND, (WPARAM)(UINT)m_nCommandId, 0);
    m_nPressed = 0;
    SetDirty();
    return true;
}

void CZorGuiButtonCtrl::OnFocus(bool bFocused)
{
    m_nPressed = bFocused ? 1 : 0;
    SetDirty();
}
