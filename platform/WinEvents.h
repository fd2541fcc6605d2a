// Input and window events of the host, as one small record of our own, and the wait that
// hands them out. Posted window messages and the window's focus changes never come out
// here: the wait delivers them to the message targets (platform/WinMessages.h) on the way.
// Main thread only.
#pragma once

#include "platform/WinMessages.h"
#include "platform/WinTypes.h"

enum HostEventKind
{
    HOSTEVENT_NONE = 0,   // nothing for the caller (timed out, or delivered on the way)
    HOSTEVENT_PAINT,      // the window's content must be drawn again
    HOSTEVENT_MOVED,      // x, y: the window's new left and top
    HOSTEVENT_RESIZED,    // x, y: the window's new width and height
    HOSTEVENT_CLOSE,      // the user or the desktop asks the window to close
    HOSTEVENT_ZOOM,       // the user asks to maximize the window
    HOSTEVENT_MOUSEDOWN,  // nButton, nClicks, x, y, dwModifiers
    HOSTEVENT_MOUSEUP,    // nButton, x, y, dwModifiers
    HOSTEVENT_MOUSEMOVE,  // x, y, dwModifiers (moved or dragged)
    HOSTEVENT_KEYDOWN,    // chChar, nKeyCode, dwModifiers; key repeats never arrive
    HOSTEVENT_KEYUP,      // chChar, nKeyCode, dwModifiers
};

// Mouse buttons of HostEvent::nButton.
#define HOSTBUTTON_PRIMARY 1
#define HOSTBUTTON_SECONDARY 2
#define HOSTBUTTON_MIDDLE 3

// Modifier bits of HostEvent::dwModifiers.
#define HOSTMOD_SHIFT 0x1
#define HOSTMOD_CONTROL 0x2

struct HostEvent
{
    int nKind;          // a HostEventKind
    int x, y;           // mouse: playfield pixels (y < 0 is above the playfield)
    int nButton;        // HOSTBUTTON_*
    int nClicks;        // 1 for a single press, 2 and up for a double press
    DWORD dwModifiers;  // HOSTMOD_* held when the event happened
    BYTE chChar;        // key: its character code (platform/WinKeys.h)
    BYTE nKeyCode;      // key: its virtual key code (platform/WinKeys.h)
};

#ifndef WM_LBUTTONDOWN
#define WM_LBUTTONDOWN 0x0201
#endif

// Waits at most dwTimeoutMs milliseconds of real time for the next host event. Returns
// true when an event was taken: pEvent holds it, or has kind HOSTEVENT_NONE when it was a
// posted message or a focus change already delivered to its target, or an event of no
// interest. False when the time ran out. Starts the host's event service when needed.
bool WaitHostEvent(HostEvent* pEvent, DWORD dwTimeoutMs);

// A filter that a modal loop (a dialog) hands to RunPumpStep: sees each host event first;
// true takes it from the window.
typedef bool (*HOSTEVENTFILTER)(const HostEvent& event, void* pContext);

// One step of the application's run loop with a filter in front of the window; false once
// the loop has been told to quit.
typedef bool (*PUMPSTEPPROC)(HOSTEVENTFILTER pfnFilter, void* pFilterContext, void* pContext);

// Installed by the application while its run loop runs; null removes it.
void SetPumpStepProc(PUMPSTEPPROC pfnProc, void* pContext);

// The step of a modal loop below the application (a dialog): with an application loop
// running, one step of it (its frame ticks keep running, pfnFilter sees every event
// before the window); without one, waits up to dwTimeoutMs for one host event and hands it
// to pfnFilter. False when the application's loop has been told to quit: the modal loop
// must end.
bool RunPumpStep(HOSTEVENTFILTER pfnFilter, void* pFilterContext, DWORD dwTimeoutMs);

// Drops the queued input events of one kind: WM_KEYDOWN (256) every key press,
// WM_LBUTTONDOWN (513) every mouse press. Other kinds do nothing.
void FlushHostEvents(UINT uKind);

// With bInstall, SIGTERM, SIGINT and SIGHUP become a request to close the game's window:
// the handler only notes the signal, and the application's loop posts the close message
// at its next step, so that shutdown runs (and saves) as for the window's close button.
// Without, the default actions come back. Main thread, outside any signal handler.
void InstallCloseSignals(bool bInstall);
// True once after such a signal arrived (any number of them) since the last call.
bool TakeCloseSignal();
