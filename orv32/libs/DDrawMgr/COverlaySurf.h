// An overlay surface (shown over the primary by the device). The display back end shows
// no overlays, so it is drawn like any memory surface. Made and deleted by
// CDirectDrawMgr. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectSurf.h"

class COverlaySurf : public CDirectSurf
{
public:
    using CDirectSurf::Create;

    int GetType() const override { return DIRSURF_TYPE_OVERLAY; }
    // 1 / 0.
    virtual int Create(CDirectDrawMgr* pMgr, int nWidth, int nHeight, DWORD dwCaps);
    // The device result.
    virtual HRESULT UpdateOverlay(const RECT* pSrcRect, CDirectSurf* pDst, const RECT* pDstRect, DWORD dwFlags,
                                  void* pFx);
};
