// One frame of a loaded animation: the record's commands, duration and code, and the
// engine sounds its sound text names (resolved once at load; null for a name the sound
// manager lacks). Owned by its CAni. Main thread only.
#pragma once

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
};
