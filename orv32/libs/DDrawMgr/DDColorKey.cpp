/*
 * Holds the engine colour key in one process-wide value that starts at 0.
 */
#include "orv32/libs/DDrawMgr/DDColorKey.h"

namespace
{
DWORD g_dwEngineKey = 0;
}

void DDSetEngineColorKey(DWORD dwKey)
{
    g_dwEngineKey = dwKey;
}

DWORD DDGetEngineColorKey()
{
    return g_dwEngineKey;
}
