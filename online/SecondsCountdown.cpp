// The seconds countdown's tick.
#include "online/SecondsCountdown.h"

#include "platform/WinClock.h"
#include "platform/WinMessages.h"

namespace
{
// The longest step one tick counts.
const DWORD kMaxTickStepMs = 100;
const DWORD kSecondMs = 1000;
} // namespace

void SecondsCountdownTick(SecondsCountdown* pCountdown, HWND hWnd)
{
    if (!pCountdown || pCountdown->dwSeconds == 0 || pCountdown->bPaused)
        return;
    DWORD dwNow = GetTickCount();
    // Unsigned subtraction gives the right gap even when the tick wraps past its maximum.
    DWORD dwStep = dwNow - pCountdown->dwLastTick;
    if (dwStep > kMaxTickStepMs)
        dwStep = kMaxTickStepMs;
    pCountdown->dwLastTick = dwNow;
    // When dwMaxStepMs is below 100, a long pause (already capped to 100) is dropped: with a max
    // of 50, a 300 ms gap counts nothing. The last tick has already moved, so the next step starts
    // from now.
    if (dwStep > pCountdown->dwMaxStepMs)
        return;
    pCountdown->dwGatheredMs += dwStep;
    if (pCountdown->dwGatheredMs < kSecondMs)
        return;
    pCountdown->dwGatheredMs = 0;
    pCountdown->dwSeconds--;
    if (pCountdown->dwSeconds == 0 && pCountdown->nCommand > 0)
        PostMessage(hWnd, WM_COMMAND, (WPARAM)pCountdown->nCommand, 0);
}
