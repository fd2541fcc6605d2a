// A loaded sound: its sample data in a device buffer, and the list of its play instances
// (itself first, then duplicates made on demand and reused least recently used first).
// Owned by the manager's sound list; owns its duplicates. Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundBufferInst.h"

class CFile;

class CDirectSoundBuffer : public CDirectSoundBufferInst
{
public:
    CDirectSoundBuffer(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr);
    ~CDirectSoundBuffer() override;

    using CDirectSoundBufferBase::Play;
    // Plays on a free instance with the volume, pan, frequency percent and looping given.
    // 0 when no instance could be had or PlayWith failed.
    BOOL Play(int nVolume, int nPan, int nFreqPercent, BOOL bLoop);
    // Plays a free instance with its stored play flags.
    BOOL PlayFree();
    // The first idle reusable instance from the head (given this sound's read volume, pan and
    // base frequency), else a new reusable duplicate; moved to the tail. Null when no
    // duplicate can be made.
    CDirectSoundBufferInst* GetFreeInstance();
    // A new instance over this sound's data, linked at the head. Null on a device failure.
    CDirectSoundBufferInst* Duplicate(BOOL bReusable);
    // Releases and deletes a duplicate; this sound's own instance is only unlinked.
    void DeleteInstance(CDirectSoundBufferInst* pInstance);
    void StopAllInstances();
    // Head of the instance list; walk with GetNext and read each link's m_pInstance.
    CDirectSoundInstLink* GetFirstInstanceLink() const { return (CDirectSoundInstLink*)m_listInstances.GetFirst(); }

    // Copies bytes of PCM into the buffer from its start, halving 16-bit samples to 8 bits
    // when bTo8Bit (then pPcm holds 2 * dwBytes bytes). 0 on a failed lock or unlock.
    BOOL FillFromMemory(const BYTE* pPcm, DWORD dwBytes, BOOL bTo8Bit);
    // Reads dwBytes from the file at dwOffset ((DWORD)-1: where it stands) into the buffer
    // from its start. 0 on a failed seek, lock, short read or unlock.
    BOOL FillFromFile(CFile* pFile, DWORD dwBytes, DWORD dwOffset);

private:
    CBaseList m_listInstances;
};
