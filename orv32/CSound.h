// One engine sound: a device buffer with play throttling, a group mask and the play
// panned by screen position. Created and filed by the sound manager, which deletes it;
// the device buffer goes back to the sound device when the sound ends. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "platform/WinTypes.h"

class CDirectSoundBuffer;
class CDirectSoundMgr;

class CSound : public COrvObj
{
public:
    CSound(COrv* pRoot, int nID, DWORD dwFlags);
    ~CSound() override;

    BOOL IsValid() override { return m_pBuffer != nullptr; }
    // Hands the buffer back to the device and clears the group mask; without a device
    // both stay.
    void Term() override;

    // The buffer and the device it came from (set by the sound manager).
    void SetBuffer(CDirectSoundMgr* pDevice, CDirectSoundBuffer* pBuffer);
    CDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }

    // Plays on a free instance unless sound is off or the sound started less than the
    // minimum interval ago (by the engine's last tick). A sound that never started is not
    // held back. The play result; 0 when nothing played.
    int PlayThrottled(int nVolume, int nPan, int nFreqPercent, BOOL bLoop);
    // PlayThrottled at the engine-wide volume, centre, own frequency, once.
    int Play();
    // Plays at the engine-wide volume, panned by nX's distance from nRefX; a reference or
    // range of 0 or less takes its default. Not throttled.
    int PlayAt(int nX, int nRefX, int nVolumeRange, int nPanRange);
    // Plays the buffer itself rather than a free instance.
    int PlayOnBuffer(int nVolume, int nPan, int nFreqPercent, BOOL bLoop);
    int FadeVolume(int nTarget, DWORD dwDuration, BOOL bStopAtEnd);
    // Stops every instance.
    void StopAll();
    int Stop();
    BOOL IsPlaying();
    // 0 when sound is off.
    int SlidePan(int nStartPan, int nTargetPan, DWORD dwDuration, BOOL bStopAtEnd);

    void SetGroupMask(DWORD dwMask) { m_dwGroupMask = dwMask; }
    DWORD GetGroupMask() const { return m_dwGroupMask; }
    DWORD TestGroup(DWORD dwMask) const { return dwMask & m_dwGroupMask; }
    void SetMinInterval(DWORD dwMs) { m_dwMinInterval = dwMs; }
    DWORD GetBufferSize() const;
    DWORD GetDuration() const;

    // The pan PlayAt gives for nX against nRefX once the defaults are in: the distance,
    // held within the smaller range, scaled to -100..100 by the pan range and truncated
    // toward zero; 0 without a pan range.
    static int PositionPan(int nX, int nRefX, int nVolumeRange, int nPanRange);
    // The volume PlayAt gives for the engine-wide percentage, computed in single precision
    // (53 and 59 come out one lower).
    static int PositionVolume(int nPercent);

private:
    CDirectSoundMgr* m_pDevice;
    CDirectSoundBuffer* m_pBuffer;
    DWORD m_dwLastStart;
    BOOL m_bStarted;
    DWORD m_dwMinInterval;
    DWORD m_dwGroupMask;
};
