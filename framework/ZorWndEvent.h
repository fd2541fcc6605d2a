// The translation of one host event into the game window's operation: which operation a
// press, release, move, key or window event calls, with which mouse flags and coordinates.
// Pure: no window, no state. The window runs the result (CZorGameWnd::RunWndCall).
#pragma once

#include "platform/WinEvents.h"
#include "platform/WinTypes.h"

// Mouse flags of the window's and the states' mouse operations.
#define ZMK_LBUTTON 0x1 // left button pressed (press and double-click only)
#define ZMK_RBUTTON 0x2 // right button pressed (press and double-click only)
#define ZMK_SHIFT 0x4
#define ZMK_CONTROL 0x8

// The system command that a zoom request becomes: WindowProc(WM_SYSCOMMAND, SC_MAXIMIZE, 0).
#define SC_MAXIMIZE 0xF030

enum ZorWndOp
{
    ZWOP_NONE = 0,
    ZWOP_PAINT,         // OnPaint()
    ZWOP_MOVE,          // OnMove(a, b)
    ZWOP_SIZE,          // OnSize(0, a, b)
    ZWOP_CLOSE,         // OnClose()
    ZWOP_ZOOM,          // WindowProc(WM_SYSCOMMAND, SC_MAXIMIZE, 0)
    ZWOP_KEYDOWN,       // OnKeyDown(a = char, b = key code)
    ZWOP_CHAR,          // OnChar(a = char, 0)
    ZWOP_KEYUP,         // OnKeyUp(a = char, 0)
    ZWOP_LBUTTONDOWN,   // mouse operations: (wFlags, a = x, b = y)
    ZWOP_RBUTTONDOWN,
    ZWOP_LBUTTONDBLCLK,
    ZWOP_RBUTTONDBLCLK,
    ZWOP_LBUTTONUP,
    ZWOP_RBUTTONUP,
    ZWOP_MOUSEMOVE,
};

struct ZorWndCall
{
    int nOp;        // the operation offered first
    int nFallback;  // offered when nOp declines (a double click falls back to a press)
    int nThen;      // called after nOp whatever it returned (a key down is also a character)
    WORD wFlags;    // mouse flags (ZMK_*)
    int a, b;       // see ZorWndOp
};

// Fills pCall for the event. False when the event calls no operation: a mouse event above
// the playfield (y < 0), an unknown button or kind.
bool ZorTranslateWndEvent(const HostEvent& event, ZorWndCall* pCall);
