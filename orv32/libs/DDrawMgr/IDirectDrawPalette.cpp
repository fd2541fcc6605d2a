/*
 * Both palette operations refuse with DDERR_GENERIC and leave the caller's buffers untouched.
 */
#include "orv32/libs/DDrawMgr/IDirectDrawPalette.h"

HRESULT IDirectDrawPalette::SetEntries(DWORD, DWORD, DWORD, const void*)
{
    return DDERR_GENERIC;
}

HRESULT IDirectDrawPalette::GetEntries(DWORD, DWORD, DWORD, void*)
{
    return DDERR_GENERIC;
}
