/*
 * Sets the engine's last logic tick by resetting, then advancing the frame time.
 */
#include "tests/orv32/EngineTestSupport.h"

#include "orv32/CLogic.h"

void SetEngineLastTick(DWORD dwTick)
{
    ResetEngineFrameTime();
    if (dwTick != 0)
        AdvanceEngineFrameTime(dwTick);
}
