// The game's one window as the code above the portability layer sees it: made, shown,
// titled and destroyed through its handle, which is also the target handle of posted
// messages (platform/WinMessages.h). Decorations come from the desktop. Main thread only.
#pragma once

#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/WinTypes.h"

// A left or top of this value lets the host choose the window's place.
#define WINDOWPOS_HOST_CHOICE ((int)0x80000000)

// Opens a hidden window whose playfield is nWidth x nHeight, at (x, y) on the desktop.
// Null when the host cannot make it.
HWND CreateHostWindow(LPCSTR pszTitle, int x, int y, int nWidth, int nHeight);

// Why the last CreateHostWindow failed, in the host's words (for a message to the
// player); empty when it succeeded.
LPCSTR GetHostWindowError();

// Closes the window; false for a handle that is no live window.
BOOL DestroyWindow(HWND hWnd);

// True while hWnd is a live window.
BOOL IsWindow(HWND hWnd);

#define SW_HIDE 0
#define SW_SHOW 5
// Shows (SW_SHOW, raised and given the focus) or hides (SW_HIDE) the window.
BOOL ShowWindow(HWND hWnd, int nCmdShow);

BOOL SetWindowText(HWND hWnd, LPCSTR pszText);

// The main screen's bounds in desktop pixels; false (and an empty rectangle) when the
// host has no screen.
BOOL GetMainScreenRect(RECT* pRect);

// The playfield (the window's content) at origin (0, 0); false, and an empty rectangle,
// for a handle that is no live window.
BOOL GetClientRect(HWND hWnd, RECT* pRect);

// The pointer in playfield coordinates of the window (negative or past the playfield when
// it is outside); false, and (0, 0), for a handle that is no live window.
BOOL GetWindowMousePos(HWND hWnd, POINT* pPoint);

// The pointer's current place in playfield coordinates of the game's main window (the
// newest live window), read from the host at the call: what a logic that follows the cursor
// between frames asks. False, and (0, 0), when there is no main window. A test replaces
// the host's answer with SetMousePosOverride.
BOOL GetMouse(POINT* pPoint);
// Makes GetMouse ask the function instead of the host (tests); null restores the host's.
typedef BOOL (*MOUSEPOSPROC)(POINT* pPoint);
void SetMousePosOverride(MOUSEPOSPROC pfnPos);

// Asks the desktop to minimise the window (a desktop may refuse, and one without a window
// manager never does); false for a handle that is no live window.
BOOL MinimizeWindow(HWND hWnd);
// How many minimise requests the window has had; 0 for a handle that is no live window.
int GetWindowMinimizeRequests(HWND hWnd);

// Resizes the playfield to nWidth x nHeight and centres the window on the main screen;
// false for a handle that is no live window.
BOOL SetClientSizeCentred(HWND hWnd, int nWidth, int nHeight);

// The one user value a window carries (0 when made).
#define GWLP_USERDATA (-21)
// Set returns the previous value. Both give 0 for another index or a handle that is no
// live window.
LPARAM GetWindowLongPtr(HWND hWnd, int nIndex);
LPARAM SetWindowLongPtr(HWND hWnd, int nIndex, LPARAM nValue);
