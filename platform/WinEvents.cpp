/*
 * Holds the application's run-loop step, which modal loops call through; without one installed,
 * they fall back to a plain host-event wait.
 */
#include "platform/WinEvents.h"

namespace
{
// Main thread only, like the loop it stands for.
PUMPSTEPPROC g_pfnPumpStep = nullptr;
void* g_pPumpStepContext = nullptr;
}

void SetPumpStepProc(PUMPSTEPPROC pfnProc, void* pContext)
{
    g_pfnPumpStep = pfnProc;
    g_pPumpStepContext = pfnProc ? pContext : nullptr;
}

bool RunPumpStep(HOSTEVENTFILTER pfnFilter, void* pFilterContext, DWORD dwTimeoutMs)
{
    if (g_pfnPumpStep)
        return g_pfnPumpStep(pfnFilter, pFilterContext, g_pPumpStepContext);
    HostEvent event;
    if (WaitHostEvent(&event, dwTimeoutMs) && event.nKind != HOSTEVENT_NONE && pfnFilter)
        pfnFilter(event, pFilterContext);
    // Without an application loop nothing can ask to quit, so this path always lets the modal loop
    // go on; the filter's answer is not used.
    return true;
}
