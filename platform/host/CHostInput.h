// Turns SDL events into the host event record of platform/WinEvents.h (keys through the
// key table, mouse positions into playfield pixels) and runs the wait that hands them out.
// Main thread only.
#pragma once

#include "platform/WinEvents.h"

#include <SDL.h>

class CHostWindow;

class CHostInput
{
public:
    // Fills pEvent from an SDL event; false (kind HOSTEVENT_NONE) for an event of no
    // interest: other windows, key repeats, keys outside the table, focus changes.
    // uModifiers are SDL's modifier flags at the time (a key event carries its own); pWindow, when given, converts
    // window coordinates to playfield pixels.
    static bool Convert(const SDL_Event& event, Uint16 uModifiers, CHostWindow* pWindow,
                        HostEvent* pEvent);

    // See WaitHostEvent.
    static bool Wait(HostEvent* pEvent, DWORD dwTimeoutMs);
};
