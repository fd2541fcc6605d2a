// A source whose plain globals are partly left off its file's start values: the check
// must name exactly the four left off, and none of the listed, allowed or constant ones.
#include "game/shell/core/CStartValues.h"

int g_nListed = 1;
int g_nLeftOff = 2;
bool g_bLeftOffToo = true;
// Constant: the linker keeps it apart from the writable globals.
const char* const kNames[] = {"one", "two"};

namespace
{
int s_nHiddenLeftOff = 0;
// A hook of the kind the allow-list names.
int (*s_pfnHook)() = nullptr;
const StartValue s_aStartValues[] = {MakeStartValue(g_nListed)};
const CStartValues s_startValues(s_aStartValues);
} // namespace

int BumpLeftOff(int n)
{
    static int s_nCalls = 0;
    s_nHiddenLeftOff += n;
    return ++s_nCalls + s_nHiddenLeftOff + (s_pfnHook ? s_pfnHook() : 0) + kNames[n & 1][0];
}
