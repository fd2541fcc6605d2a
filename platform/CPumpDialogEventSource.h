// The dialogs' input in the running game: each wait is a step of the application's loop
// (RunPumpStep), whose filter takes the mouse and key events for the dialog and leaves
// painting, closing and the rest to the window. When the application's loop is told to
// quit, the dialog's input ends. Main thread only.
#pragma once

#include "platform/CDialogEventSource.h"
#include "platform/WinEvents.h"

class CPumpDialogEventSource : public CDialogEventSource
{
public:
    // The longest a single loop step waits for an event, in milliseconds.
    enum { kStepWaitMs = 50 };

    bool NextEvent(DIALOGEVENT* pEvent) override;

    // The dialog event of one host event; false for events a dialog does not take.
    static bool Translate(const HostEvent& event, DIALOGEVENT* pEvent);
};
