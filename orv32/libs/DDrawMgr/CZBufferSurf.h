// A depth-buffer surface. Made and deleted by CDirectDrawMgr. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectSurf.h"

class CZBufferSurf : public CDirectSurf
{
public:
    using CDirectSurf::Create;

    int GetType() const override { return DIRSURF_TYPE_ZBUFFER; }
    int CreateFromDesc(CDirectDrawMgr* pMgr, const DDSURFACEDESC* pDesc) override;
    // Caps = memory caps | caps | z-buffer. 1 / 0.
    virtual int Create(CDirectDrawMgr* pMgr, int nWidth, int nHeight, DWORD dwMemCaps, DWORD dwCaps,
                       DWORD dwBitDepth);
};
