/*
 * Turns a host window event into one ZorWndCall: an operation code, two arguments, modifier and
 * button flags, and for some events a second operation. ZorTranslateWndEvent resets the call,
 * handles window and key events itself and passes mouse events to TranslateMouse. When it returns
 * false, the call is left blank.
 */
#include "framework/ZorWndEvent.h"

namespace
{
WORD ModifierFlags(DWORD dwModifiers)
{
    WORD wFlags = 0;
    if (dwModifiers & HOSTMOD_CONTROL)
        wFlags |= ZMK_CONTROL;
    if (dwModifiers & HOSTMOD_SHIFT)
        wFlags |= ZMK_SHIFT;
    return wFlags;
}

// The secondary and middle buttons, and the primary one with Control (a one-button mouse).
bool IsRightButton(const HostEvent& event)
{
    return event.nButton == HOSTBUTTON_SECONDARY || event.nButton == HOSTBUTTON_MIDDLE ||
           (event.nButton == HOSTBUTTON_PRIMARY && (event.dwModifiers & HOSTMOD_CONTROL) != 0);
}

bool TranslateMouse(const HostEvent& event, ZorWndCall* pCall)
{
    // Points above the playfield are the title bar's, not the game's.
    if (event.y < 0)
        return false;
    // Modifiers are recorded for every mouse event that passes, moves included.
    pCall->wFlags = ModifierFlags(event.dwModifiers);
    pCall->a = event.x;
    pCall->b = event.y;
    if (event.nKind == HOSTEVENT_MOUSEMOVE)
    {
        pCall->nOp = ZWOP_MOUSEMOVE;
        return true;
    }
    // Only button codes from HOSTBUTTON_PRIMARY to HOSTBUTTON_MIDDLE pass; any other code gives no
    // call.
    if (event.nButton < HOSTBUTTON_PRIMARY || event.nButton > HOSTBUTTON_MIDDLE)
        return false;
    bool bRight = IsRightButton(event);
    // A release carries no button flag, while a press adds the flag of its button below.
    if (event.nKind == HOSTEVENT_MOUSEUP)
    {
        pCall->nOp = bRight ? ZWOP_RBUTTONUP : ZWOP_LBUTTONUP;
        return true;
    }
    pCall->wFlags |= bRight ? ZMK_RBUTTON : ZMK_LBUTTON;
    int nPress = bRight ? ZWOP_RBUTTONDOWN : ZWOP_LBUTTONDOWN;
    // Any multi-click becomes a double-click, with the single press kept in nFallback; a third
    // click also reports a double-click.
    if (event.nClicks > 1)
    {
        pCall->nOp = bRight ? ZWOP_RBUTTONDBLCLK : ZWOP_LBUTTONDBLCLK;
        pCall->nFallback = nPress;
    }
    else
        pCall->nOp = nPress;
    return true;
}
}

bool ZorTranslateWndEvent(const HostEvent& event, ZorWndCall* pCall)
{
    *pCall = ZorWndCall();
    switch (event.nKind)
    {
    case HOSTEVENT_PAINT:
        pCall->nOp = ZWOP_PAINT;
        return true;
    case HOSTEVENT_MOVED:
        pCall->nOp = ZWOP_MOVE;
        pCall->a = event.x;
        pCall->b = event.y;
        return true;
    case HOSTEVENT_RESIZED:
        pCall->nOp = ZWOP_SIZE;
        pCall->a = event.x;
        pCall->b = event.y;
        return true;
    case HOSTEVENT_CLOSE:
        pCall->nOp = ZWOP_CLOSE;
        return true;
    case HOSTEVENT_ZOOM:
        pCall->nOp = ZWOP_ZOOM;
        return true;
    case HOSTEVENT_KEYDOWN:
        pCall->nOp = ZWOP_KEYDOWN;
        // A key press asks for a character operation after the key-down, with the character in a
        // and the key code in b.
        pCall->nThen = ZWOP_CHAR;
        pCall->a = event.chChar;
        pCall->b = event.nKeyCode;
        return true;
    case HOSTEVENT_KEYUP:
        pCall->nOp = ZWOP_KEYUP;
        pCall->a = event.chChar;
        return true;
    case HOSTEVENT_MOUSEDOWN:
    case HOSTEVENT_MOUSEUP:
    case HOSTEVENT_MOUSEMOVE:
        if (TranslateMouse(event, pCall))
            return true;
        *pCall = ZorWndCall();
        // A rejected mouse event may already have set some fields, so the call is reset again
        // before false is returned.
        return false;
    default:
        return false;
    }
}
