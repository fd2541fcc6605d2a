// The engine's sound manager owned by the root: sounds by name over the root's sound
// device, which may be absent. Holds no sounds yet; its Term shuts the device down.
// Main thread only.
#pragma once

#include "orv32/COrvObj.h"

class CSoundMgr : public COrvObj
{
public:
    CSoundMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags) {}
    using COrvObj::Init;
    // nMode 1 is the engine's start. 1 / 0.
    virtual int Init(int nMode)
    {
        (void)nMode;
        return COrvObj::Init();
    }
    // Shuts the root's sound device down when there is one.
    void Term() override;
    // Stops everything the device plays and deletes every loaded sound.
    virtual void StopAll();
};
