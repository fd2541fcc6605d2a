/*
 * Keeps the checked state of a check box and drives it from the mouse. A press shows the box
 * checked and saves the prior state. The release decides the new state from the saved one and
 * posts a command. Losing focus during a press puts the saved state back.
 */
#include "framework/CZorGuiRadioCtrl.h"

CZorGuiRadioCtrl::CZorGuiRadioCtrl()
{
    CZorGuiRadioCtrl::Clear();
}

CZorGuiRadioCtrl::~CZorGuiRadioCtrl()
{
    CZorGuiRadioCtrl::Term();
}

void CZorGuiRadioCtrl::Clear()
{
    CZorGuiCtrl::Clear();
    m_nOffCommand = 0;
    m_nOnCommand = 0;
    m_nState = 0;
    m_nSavedState = 0;
    m_bTracking = 0;
}

void CZorGuiRadioCtrl::Term()
{
    CZorGuiRadioCtrl::Clear();
}

bool CZorGuiRadioCtrl::Create(int nId, int nLeft, int nTop, int nRight, int nBottom,
                              int nOffCommand, int nOnCommand, int nSoundFlag, DWORD dwFlags)
{
    if (!CZorGuiCtrl::Create(nId, nLeft, nTop, nRight, nBottom, nSoundFlag, dwFlags))
        return false;
    m_nOffCommand = nOffCommand;
    m_nOnCommand = nOnCommand;
    m_nState = 0;
    m_nSavedState = 0;
    m_bTracking = 0;
    return true;
}

bool CZorGuiRadioCtrl::OnLButtonDown(WORD, int, int)
{
    m_bTracking = 1;
    // Saved so that both the release and a focus loss work from the state before this press.
    m_nSavedState = m_nState;
    m_nState = 1;
    SetDirty();
    return true;
}

bool CZorGuiRadioCtrl::OnLButtonUp(WORD, int, int)
{
    // If it was unchecked, it becomes checked. If it was checked, it unchecks unless
    // ZORGUI_RADIO_STICKY is set; then it stays at the 1 the press set.
    if (m_nSavedState == 0)
    {
        m_nState = 1;
        if (m_nOnCommand != 0)
        {
            // The click sounds only when a command is posted.
            PlayClickSound();
            PostCommand(ZORGUI_WM_COMMAND, (WPARAM)(UINT)m_nOnCommand, 0);
        }
    }
    else if (!TestFlags(ZORGUI_RADIO_STICKY))
    {
        m_nState = 0;
        if (m_nOffCommand != 0)
        {
            PlayClickSound();
            PostCommand(ZORGUI_WM_COMMAND, (WPARAM)(UINT)m_nOffCommand, 0);
        }
    }
    m_bTracking = 0;
    SetDirty();
    return true;
}

void CZorGuiRadioCtrl::OnFocus(bool bFocused)
{
    if (bFocused || !m_bTracking)
        return;
    m_bTracking = 0;
    m_nState = m_nSavedState;
    SetDirty();
}

bool CZorGuiRadioCtrl::SetCheck(int nState)
{
    // An unchanged value returns true before the range check, and does not mark the control dirty.
    if (nState == m_nState)
        return true;
    if (nState != 0 && nState != 1)
        return false;
    m_nState = nState;
    SetDirty();
    return true;
}
