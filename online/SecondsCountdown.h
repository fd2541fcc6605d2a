// A countdown of whole seconds on the millisecond tick, which posts a command to a window
// when it runs out. The caller owns the record and ticks it; main thread only.
#pragma once

#include "platform/WinTypes.h"

// Each tick gathers the time since the last one, at most 100 ms (a step above dwMaxStepMs
// is dropped), and takes a second off per 1000 ms gathered; at 0 it posts the command
// (when above 0) with value 0 to the window.
struct SecondsCountdown
{
    DWORD dwSeconds;
    DWORD dwMaxStepMs;
    int nCommand;
    DWORD dwLastTick;
    DWORD dwGatheredMs;
    bool bPaused;
};
// Nothing for a null record, 0 seconds or a paused countdown.
void SecondsCountdownTick(SecondsCountdown* pCountdown, HWND hWnd);
