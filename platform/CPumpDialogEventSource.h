// The dialogs' input in the running game: each wait is a step of the application's loop
// (RunPumpStep), whose filter takes the mouse and key events for the dialog and leaves
// painting, closing and the rest to the window. Commands posted while it waits come to the
// dialog (the modal command target of platform/WinMessages.h) in posting order. When the
// application's loop is told to quit, the dialog's input ends. Main thread only.
#pragma once

#include "platform/CDialogEventSource.h"
#include "platform/CMessageTarget.h"
#include "platform/WinEvents.h"

class CPumpDialogEventSource : public CDialogEventSource, private CMessageTarget
{
public:
    // The longest a single loop step waits for an event, in milliseconds.
    enum { kStepWaitMs = 50 };
    // Posted commands held for the dialog; more than that while one waits are dropped.
    enum { kMaxCommands = 16 };

    CPumpDialogEventSource();

    // A held command first, then the next input event; an input event and a command that
    // come in the same step leave the command for the next call.
    bool NextEvent(DIALOGEVENT* pEvent) override;

    // The dialog event of one host event; false for events a dialog does not take.
    static bool Translate(const HostEvent& event, DIALOGEVENT* pEvent);

private:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnClose() override { return false; }
    // The oldest held command as a DLGEV_COMMAND; false when none is held.
    bool TakeCommand(DIALOGEVENT* pEvent);

    WPARAM m_awCommands[kMaxCommands];
    int m_nFirstCommand;
    int m_nCommands;
};
