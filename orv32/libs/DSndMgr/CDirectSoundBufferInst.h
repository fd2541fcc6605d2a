// One playback of a sound: the sound itself or a duplicate that plays the sound's sample
// data through its own device buffer. Owned by its parent sound's instance list (the
// sound's own instance is the sound). Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundBufferBase.h"

class CDirectSoundBuffer;
class CDirectSoundBufferInst;

// The link of an instance in its sound's instance list; m_pInstance is the instance.
struct CDirectSoundInstLink : public CBaseListItem
{
    CDirectSoundBufferInst* m_pInstance;
};

class CDirectSoundBufferInst : public CDirectSoundBufferBase
{
public:
    // A sound's own instance.
    CDirectSoundBufferInst(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr);
    // A duplicate of pParent: size, restore hook and byte rates copied from it.
    CDirectSoundBufferInst(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr, CDirectSoundBuffer* pParent);

    CDirectSoundInstLink* GetInstanceLink() { return &m_instLink; }
    BOOL IsReusable() const { return m_dwReusable != 0; }
    CDirectSoundBuffer* GetParent() const { return m_pParent; }

protected:
    CDirectSoundBufferBase* GetLostHandler() override;

    friend class CDirectSoundBuffer;

    CDirectSoundInstLink m_instLink;
    DWORD m_dwReusable = 0;
    CDirectSoundBuffer* m_pParent;
};
