// One frame of a loaded animation: the record's commands, duration and code, and the
// engine sounds its sound text names (resolved at load, null for a name the sound manager
// lacks; a sound filed later under a name takes its place). Owned by its CAni. Main
// thread only.
#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CSound;
class CSoundMgr;

class CAniFrame
{
public:
    CAniFrame();
    ~CAniFrame();
    CAniFrame(const CAniFrame&) = delete;
    CAniFrame& operator=(const CAniFrame&) = delete;

    // Reads one frame record from the dwAvail bytes at pRecord and sets *pdwLength to the
    // record's length (with its sound text). 0 when the record or its zero-terminated
    // sound text runs past dwAvail. Sounds are resolved only when a
    // sound manager is given; a name over the length limit resolves to null like an
    // unknown one.
    int Parse(CSoundMgr* pSoundMgr, const BYTE* pRecord, DWORD dwAvail, DWORD* pdwLength);

    // Null without sounds; else one of them at random (the engine's generator).
    CSound* PickSound();
    // The picked sound's plain play, or its play panned by nX; 0 without a sound.
    int PlaySound();
    int PlaySoundAtX(int nX);

    // Clears every entry of the sound, which is being deleted; the name stays.
    void ForgetSound(const CSound* pSound);
    // A sound was filed under the name: every entry of that name plays it from now on.
    void AdoptSound(const char* pszName, CSound* pSound);

    int GetSoundCount() const { return m_nSounds; }
    CSound* GetSound(int nIndex) const { return nIndex >= 0 && nIndex < m_nSounds ? m_ppSounds[nIndex] : nullptr; }

    WORD m_wFlags;
    int m_nImageCmd;
    int m_nFlowCmd;
    int m_nPosCmd;
    int m_nFrameArg;
    int m_nDuration;
    int m_nCode;
    int m_nX;
    int m_nY;
    WORD m_wSpare;

private:
    void ClearSounds();

    int m_nSounds;
    CSound** m_ppSounds;
    // The name of each entry; empty for a name over the length limit.
    CString* m_pNames;
};
