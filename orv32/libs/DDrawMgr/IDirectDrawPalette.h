// The device palette of DirectDraw's interface. This back end shows 32-bit pages only
// and never makes one (IDirectDraw::CreatePalette refuses); the operations exist so that
// the palette code above compiles against the same interface. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/DDrawTypes.h"

class IDirectDrawPalette
{
public:
    // -1, nothing is stored.
    HRESULT SetEntries(DWORD dwFlags, DWORD dwFirst, DWORD dwCount, const void* pEntries);
    // -1, nothing is written.
    HRESULT GetEntries(DWORD dwFlags, DWORD dwFirst, DWORD dwCount, void* pEntries);
    void Release() {}

private:
    IDirectDrawPalette() {}
};
