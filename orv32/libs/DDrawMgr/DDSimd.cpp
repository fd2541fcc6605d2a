#include "orv32/libs/DDrawMgr/DDSimd.h"

namespace
{
bool g_bUseSimd = DD_HAVE_SSE2 != 0;
}

void DDSetUseSimd(bool bUse)
{
    g_bUseSimd = bUse && DD_HAVE_SSE2;
}

bool DDUseSimd()
{
    return g_bUseSimd;
}
