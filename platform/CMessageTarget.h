// The receiving side of posted and sent window messages: the main window (or a test)
// implements it and registers itself with SetApplicationMessageTarget or
// SetWindowMessageTarget (platform/WinMessages.h). Called on the main thread only, from
// PumpMessages, from the host window's event loop, or inside SendMessage.
#pragma once

#include "platform/WinTypes.h"

class CMessageTarget
{
public:
    virtual ~CMessageTarget() {}

    // A command message (273). wParam carries the command: code in the high 16 bits, id in
    // the low 16 bits. lParam is the 32-bit value, sign-extended. True when taken.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam) = 0;

    // A posted close request (message 16). True when taken.
    virtual bool OnClose() = 0;

    // A system command (message 274) posted or sent to the window: wParam is the command
    // (0xF020 minimise, 0xF030 maximise). True when taken.
    virtual bool OnSysCommand(WPARAM wParam, LPARAM lParam)
    {
        (void)wParam;
        (void)lParam;
        return false;
    }

    // The application became active (the window gained the input focus) or inactive;
    // dwThreadId is the current thread's id. True when taken.
    virtual bool OnActivateApp(bool bActive, DWORD dwThreadId)
    {
        (void)bActive;
        (void)dwThreadId;
        return false;
    }
};
