// The animation manager owned by the engine root: animations by name. Holds none yet; it
// starts and stops with the root. Main thread only.
#pragma once

#include "orv32/COrvObj.h"

class CAniMgr : public COrvObj
{
public:
    CAniMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags) {}
};
