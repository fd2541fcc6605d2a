// Windows-style window messages over the host event queue. PostMessage queues a message
// and returns at once; the message reaches its target later, in posting order, when the
// queue is pumped (PumpMessages, or the host window's event loop). SendMessage delivers
// at once on the caller's stack. Post from any thread; pump and send on the main thread.
#pragma once

#include "platform/WinTypes.h"

class CMessageTarget;

#define WM_CLOSE 0x0010
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112

// Status codes of PostMessage and SendMessage (0 is success).
#define MSGERR_QUEUE (-1)        // the host queue refused the event
#define MSGERR_NOT_HANDLED (-2)  // no target took the message

// Queues the message. 273 becomes a command for the window's target (or the
// application's); 16 a close request for the application target; every other message a
// private event that no target takes. wParam and lParam travel as 32-bit values.
// Returns 0 when queued, MSGERR_QUEUE otherwise.
LONG PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Delivers the message now. A command goes to the window's target when one is
// registered for hWnd, then (when not taken) to the application target. Every other
// message is a private event that no target takes. Returns 0 when a target took it,
// MSGERR_NOT_HANDLED otherwise.
LONG SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Delivers the messages queued before the call, in posting order; messages posted by
// the handlers wait for the next pump. Returns how many were delivered.
int PumpMessages();

// The target of close requests and of commands that no window target takes; null
// removes it. The caller keeps ownership and removes the target before destroying it.
void SetApplicationMessageTarget(CMessageTarget* pTarget);

// The target of commands sent or posted to hWnd; a null target removes the entry.
void SetWindowMessageTarget(HWND hWnd, CMessageTarget* pTarget);

// While a modal loop (a dialog) waits for input, its target takes every posted command in
// place of the window's and the application's, as the focus window of a modal loop does;
// sent commands and close requests go where they always go. Null removes it. Returns the
// target it replaces, for the loop to put back. Main thread only.
CMessageTarget* SetModalCommandTarget(CMessageTarget* pTarget);
