// The dialogs' input from the host: SDL mouse, key and text events of the main window
// mapped to dialog events in playfield coordinates. Posted messages that arrive meanwhile
// go on to their targets; a quit request ends the dialog and stays queued for the game's
// loop. Main thread only.
#pragma once

#include "platform/CDialogEventSource.h"

union SDL_Event;

class CHostDialogEventSource : public CDialogEventSource
{
public:
    bool NextEvent(DIALOGEVENT* pEvent) override;

    // The dialog event of one SDL event; false for events a dialog does not take.
    static bool Translate(const SDL_Event& event, DIALOGEVENT* pEvent);
};
