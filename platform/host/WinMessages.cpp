/*
 * Forwards messages and message targets to CHostEventQueue, casting wParam and lParam to DWORD on
 * the way.
 */
#include "platform/WinMessages.h"

#include "platform/host/CHostEventQueue.h"

LONG PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CHostEventQueue::Post(hWnd, uMsg, (DWORD)wParam, (DWORD)lParam);
}

LONG SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CHostEventQueue::Send(hWnd, uMsg, (DWORD)wParam, (DWORD)lParam);
}

int PumpMessages()
{
    return CHostEventQueue::Pump();
}

void SetApplicationMessageTarget(CMessageTarget* pTarget)
{
    CHostEventQueue::SetApplicationTarget(pTarget);
}

void SetWindowMessageTarget(HWND hWnd, CMessageTarget* pTarget)
{
    CHostEventQueue::SetWindowTarget(hWnd, pTarget);
}

CMessageTarget* SetModalCommandTarget(CMessageTarget* pTarget)
{
    return CHostEventQueue::SetModalTarget(pTarget);
}
