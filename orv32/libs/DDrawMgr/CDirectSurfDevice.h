// Internal to the drawing surface's sources: the source name under which surface
// failures are reported and the device-call helpers with the lost-surface rule.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"

static const char kDirSurfSource[] = "orv32/libs/DDrawMgr/Dirsurf";

template <typename Call>
HRESULT CDirectSurf::DeviceCall(Call call)
{
    if (s_nScriptedLost > 0)
    {
        --s_nScriptedLost;
        return DDERR_SURFACELOST;
    }
    return call();
}

// A lost device surface is restored once and the same call repeated once; a restore
// that fails gives DDERR_SURFACELOST at once, unreported. Other failures are reported.
template <typename Call>
HRESULT CDirectSurf::CallWithRestore(int nLine, Call call)
{
    HRESULT hr = DeviceCall(call);
    if (hr == DDERR_SURFACELOST)
    {
        if (!Restore())
            return DDERR_SURFACELOST;
        hr = DeviceCall(call);
    }
    if (hr != DD_OK)
        DDReportError(kDirSurfSource, nLine, hr);
    return hr;
}
