// Stand-ins for the player profiles.
#include "game/shell/ProfileStandIns.h"

#include <cstdio>

#include "game/shell/ShellGlobals.h"

const char* const kStandInUserGuid = "0-0-0-0-0-0-0-0-0-0-0";

void EnsureCurrentUser() {}

bool GetCurrentSaveFileName(char* pszBuffer, int nSize)
{
    if (!pszBuffer || nSize <= 0)
        return false;
    // snprintf returns the length it would have written, so n >= nSize means the name was cut. The
    // buffer then holds a cut, terminated text, but the call reports false.
    int n = snprintf(pszBuffer, (size_t)nSize, "%s%s_%s.sav", g_szDataFolder, "Quorvel", kStandInUserGuid);
    return n >= 0 && n < nSize;
}
