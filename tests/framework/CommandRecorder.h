// Collects the command ids posted to one fake window, for control tests. Registered as
// that window's message target for its lifetime; Drain pumps the queue.
#pragma once

#include "platform/CMessageTarget.h"
#include "platform/WinMessages.h"
#include "platform/host/CHostEventQueue.h"

#include <vector>

class CCommandRecorder : public CMessageTarget
{
public:
    static HWND Wnd() { return (HWND)0x2100; }

    CCommandRecorder() { SetWindowMessageTarget(Wnd(), this); }
    ~CCommandRecorder() override
    {
        PumpMessages();
        SetWindowMessageTarget(Wnd(), nullptr);
        CHostEventQueue::Term();
    }

    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        m_ids.push_back((int)LOWORD(wParam));
        return true;
    }
    bool OnClose() override { return true; }

    // The ids posted since the last call, in order.
    std::vector<int> Drain()
    {
        PumpMessages();
        std::vector<int> ids;
        ids.swap(m_ids);
        return ids;
    }

private:
    std::vector<int> m_ids;
};
