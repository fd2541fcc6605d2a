// The timed changes of a sound: a volume fade or a pan slide from a start value to a target
// over a duration on the millisecond tick, optionally stopping the sound at the end. Each
// is owned by the manager's effect list from FadeVolume or SlidePan until it ends, is
// replaced, finished or removed. Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"

class CDirectSoundMgr::CBaseEffect : public CBaseListItem
{
public:
    // dwStartTime (DWORD)-1 takes the current tick. dwDuration must not be 0.
    CBaseEffect(WORD wKind, int nTarget, int nStart, DWORD dwDuration, CDirectSoundBufferBase* pSound,
                BOOL bStopAtEnd, DWORD dwStartTime);
    virtual ~CBaseEffect() {}
    CBaseEffect(const CBaseEffect&) = delete;
    CBaseEffect& operator=(const CBaseEffect&) = delete;

    // Moves the value on to dwNow; false once the effect has ended (time up, stopping the
    // sound when asked, or the sound no longer playing).
    virtual bool Update(DWORD dwNow);
    // Jumps to the end at once: stops the sound when asked, else sets the target. True.
    virtual bool Finish();

    WORD GetKind() const { return m_wKind; }
    CDirectSoundBufferBase* GetSound() const { return m_pSound; }

protected:
    // Sets the sound's volume or pan.
    virtual void Apply(int nValue) = 0;

    WORD m_wKind;
    CDirectSoundBufferBase* m_pSound; // not owned
    DWORD m_dwStopAtEnd;
    int m_nTarget;
    int m_nStart;
    DWORD m_dwDuration;
    DWORD m_dwStartTime;
};

// Volume in percent, 0..100.
class CDirectSoundMgr::CVolumeEffect : public CDirectSoundMgr::CBaseEffect
{
public:
    CVolumeEffect(int nTarget, int nStart, DWORD dwDuration, CDirectSoundBufferBase* pSound, BOOL bStopAtEnd,
                  DWORD dwStartTime)
        : CBaseEffect(DS_EFFECT_VOLUME, nTarget, nStart, dwDuration, pSound, bStopAtEnd, dwStartTime)
    {
    }

protected:
    void Apply(int nValue) override;
};

// Pan, -100 (left) .. 100 (right).
class CDirectSoundMgr::CPanEffect : public CDirectSoundMgr::CBaseEffect
{
public:
    CPanEffect(int nTarget, int nStart, DWORD dwDuration, CDirectSoundBufferBase* pSound, BOOL bStopAtEnd,
               DWORD dwStartTime)
        : CBaseEffect(DS_EFFECT_PAN, nTarget, nStart, dwDuration, pSound, bStopAtEnd, dwStartTime)
    {
    }

protected:
    void Apply(int nValue) override;
};
