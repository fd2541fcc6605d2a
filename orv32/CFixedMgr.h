// The fixed-object manager owned by the engine root. Holds no objects yet: it starts,
// stops and draws nothing until fixed objects are built on it. Main thread only.
#pragma once

#include "orv32/COrvObj.h"

class CVirtPage;

class CFixedMgr : public COrvObj
{
public:
    CFixedMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags) {}
    int GetType() override { return ORVTYPE_FIXEDMGR; }
    // Stamps the fixed objects onto pPage, pBackground taking what belongs to the background.
    virtual void Draw(CVirtPage* pPage, CVirtPage* pBackground)
    {
        (void)pPage;
        (void)pBackground;
    }
};
