// A dynamic object that draws nothing: a logic with a depth. Owned by the dynamic-object
// manager. Main thread only.
#pragma once

#include "orv32/CDynamic.h"

class CProg : public CDynamic
{
public:
    CProg(COrv* pRoot, int nID, DWORD dwFlags) : CDynamic(pRoot, nID, dwFlags) {}

    int GetType() override { return ORVTYPE_PROG; }
    using CDynamic::Init;
    // At (0, 0) with depth nZ.
    virtual int Init(int nZ, CLogic* pLogic) { return CDynamic::Init(0, 0, nZ, pLogic); }
};
