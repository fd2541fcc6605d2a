// Where a running dialog takes its input from: the host window's events in the game, a
// scripted list in tests. Registered with SetDialogEventSource (WinDialogs.h); the caller
// keeps ownership. Main thread only.
#pragma once

#include "platform/WinTypes.h"

enum EDialogEventKind
{
    DLGEV_MOUSEMOVE,
    DLGEV_MOUSEDOWN, // left button
    DLGEV_MOUSEUP,
    DLGEV_KEY,       // nKey is one of EDialogKey
    DLGEV_TEXT,      // szText holds typed UTF-8 text
    DLGEV_COMMAND,   // a host command event with nCommand
};

enum EDialogKey
{
    DLGKEY_TAB = 1,
    DLGKEY_RETURN,
    DLGKEY_ESCAPE,
    DLGKEY_BACKSPACE,
    DLGKEY_DELETE,
    DLGKEY_LEFT,
    DLGKEY_RIGHT,
    DLGKEY_HOME,
    DLGKEY_END,
    DLGKEY_SPACE,
};

// Key and button flags of an event: the mouse flags of the game's input.
#define DLGFLAG_LBUTTON 1
#define DLGFLAG_SHIFT 4
#define DLGFLAG_CONTROL 8

struct DIALOGEVENT
{
    EDialogEventKind eKind;
    int x, y;        // playfield pixels (mouse events)
    DWORD dwFlags;   // DLGFLAG_*
    int nKey;        // DLGEV_KEY
    char szText[32]; // DLGEV_TEXT, terminated
    int nCommand;    // DLGEV_COMMAND
};

class CDialogEventSource
{
public:
    virtual ~CDialogEventSource() {}

    // Waits for the next event. False when no more events will come (the application is
    // closing, or a script ran out): the running dialog then ends.
    virtual bool NextEvent(DIALOGEVENT* pEvent) = 0;
};
