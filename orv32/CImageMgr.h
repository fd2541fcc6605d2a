// The image manager owned by the engine root: image sets by name. Holds no sets yet; it
// starts and stops with the root. Main thread only.
#pragma once

#include "orv32/COrvObj.h"

class CImageMgr : public COrvObj
{
public:
    CImageMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags) {}
    int GetType() override { return ORVTYPE_IMAGEMGR; }
};
