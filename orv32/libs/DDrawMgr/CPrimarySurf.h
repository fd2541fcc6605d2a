// The visible display surface (the window's content, or the front of a flip chain). On
// creation it reads the display's pixel format from its description. Made and deleted by
// CDirectDrawMgr. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectSurf.h"

class CPrimarySurf : public CDirectSurf
{
public:
    using CDirectSurf::Create;

    int GetType() const override { return DIRSURF_TYPE_PRIMARY; }
    // The base creation, then ReadPixelFormat on success. 1 / 0.
    int CreateFromDesc(CDirectDrawMgr* pMgr, const DDSURFACEDESC* pDesc) override;
    // A primary surface with the caps (0x200 added), description flags and back-buffer
    // count. 1 / 0.
    virtual int Create(CDirectDrawMgr* pMgr, DWORD dwCaps, DWORD dwDescFlags, DWORD dwBackBufferCount);
    // The description's channel masks become the display format. Always 1.
    virtual int ReadPixelFormat();
};
