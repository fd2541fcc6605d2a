#include "orv32/libs/DDrawMgr/DDSimd.h"

bool g_bDDUseSimd = DD_HAVE_SSE2 != 0;

void DDSetUseSimd(bool bUse)
{
    g_bDDUseSimd = bUse && DD_HAVE_SSE2;
}
