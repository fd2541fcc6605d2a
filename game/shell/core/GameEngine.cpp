// The engine's validity test; the engine pointer and the archives are defined with the
// other global objects in ShellGlobals.cpp.
#include "game/shell/core/GameEngine.h"

#include "orv32/COrv.h"

bool IsEngineValid()
{
    return g_pOrv && g_pOrv->IsValid();
}
