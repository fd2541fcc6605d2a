// What every sound of the manager shares: a device buffer and the operations on it, with
// volume in percent and pan in -100..100 mapped through the volume table, frequency by
// percent of the base rate, and the lost-buffer retry. Every operation answers 0 while the
// manager is not initialised. Linked into the manager's sound list through its base item.
// Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/DSoundTypes.h"
#include "platform/CBaseList.h"

class CDirectSoundMgr;
class CDirectSoundBufferBase;

// A sound's restore hook: non-zero when it restored the sound's data.
typedef int (*DSSOUNDRESTOREHOOK)(CDirectSoundBufferBase* pSound, DWORD dwContext);

// The lowest and highest rate that a frequency change by percent gives, in Hz.
#define DS_FREQ_PERCENT_MIN 101
#define DS_FREQ_PERCENT_MAX 99999

class CDirectSoundBufferBase : public CBaseListItem
{
public:
    // Reads capabilities, then frequency, pan and volume where the capabilities allow.
    // pDeviceBuffer is owned from here on (may be null).
    CDirectSoundBufferBase(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr);
    virtual ~CDirectSoundBufferBase();

    CDirectSoundBufferBase(const CDirectSoundBufferBase&) = delete;
    CDirectSoundBufferBase& operator=(const CDirectSoundBufferBase&) = delete;

    // Plays with the stored play flags. 0 when the device refuses (already playing).
    BOOL Play();
    void SetLooping(BOOL bLoop);
    // Volume, pan, frequency percent, looping, then Play, each tried even when an earlier
    // one failed. 1 when the sound plays and every change asked for was made; a frequency
    // percent of 0 asks for no change, so a refused frequency step does not count then.
    BOOL PlayWith(int nVolume, int nPan, int nFreqPercent, BOOL bLoop);
    // Stops and rewinds; the result is that of the stop.
    BOOL Stop();
    BOOL IsPlaying();
    BOOL IsLost();
    BOOL IsInHardware();

    // nPercent 0..100 (beyond: the nearest end).
    BOOL SetVolume(int nPercent);
    BOOL SetVolumeDb(LONG lDb);
    int GetVolume();
    // 0 when unreadable.
    LONG GetVolumeDb();
    // nPan -100..100 (beyond: the nearest side).
    BOOL SetPan(int nPan);
    BOOL SetPanDb(LONG lDb);
    int GetPan();
    // Refused without CTRLFREQUENCY or while the manager's no-frequency-change option is set.
    BOOL SetFrequency(DWORD dwHz);
    // Base + base * percent / 100, clamped to DS_FREQ_PERCENT_MIN..MAX; the byte rate and
    // duration follow. nPercent must be above -100.
    BOOL SetFrequencyPercent(int nPercent);
    BOOL GetFormat(WAVEFORMATEX* pFormat, DWORD dwBytes);

    BOOL Lock(DWORD dwOffset, DWORD dwBytes, void** ppRegion1, DWORD* pdwSize1, void** ppRegion2,
              DWORD* pdwSize2, DWORD dwFlags);
    BOOL Unlock(void* pRegion1, DWORD dwSize1, void* pRegion2, DWORD dwSize2);
    // Copies dwBytes into the data at dwOffset (wrapping as Lock does) under the mixer's
    // lock: the way to change the bytes of a sound that may be playing.
    BOOL Write(DWORD dwOffset, const void* pData, DWORD dwBytes);
    BOOL GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite);
    BOOL SetCurrentPosition(DWORD dwPosition);
    BOOL Restore();
    // This sound's restore hook's answer when it has one and it succeeds, else the manager's.
    BOOL HandleLost();

    void SetRestoreHook(DSSOUNDRESTOREHOOK pfnHook, DWORD dwContext);

    // Fades the volume from where it stands to nTarget percent over dwDuration ms,
    // replacing this sound's running fade; 0 ms sets it at once. bStopAtEnd stops the sound
    // when the fade ends. 0 when not initialised.
    BOOL FadeVolume(int nTarget, DWORD dwDuration, BOOL bStopAtEnd);
    // Sets nStartPan, then slides to nTargetPan over dwDuration ms, replacing this sound's
    // running slide; as FadeVolume otherwise.
    BOOL SlidePan(int nStartPan, int nTargetPan, DWORD dwDuration, BOOL bStopAtEnd);

    IDirectSoundBuffer* GetDeviceBuffer() const { return m_pDeviceBuffer; }
    CDirectSoundMgr* GetManager() const { return m_pMgr; }
    DWORD GetSize() const { return m_dwSize; }
    DWORD GetDuration() const { return m_dwDuration; }
    DWORD GetBaseFrequency() const { return m_dwBaseFrequency; }
    DWORD GetCurrentFrequency() const { return m_dwFrequency; }
    DWORD GetByteRate() const { return m_dwByteRate; }
    DWORD GetCaps() const { return m_dwCaps; }

protected:
    // The sound whose hook handles a lost device buffer: this one, or an instance's parent.
    virtual CDirectSoundBufferBase* GetLostHandler() { return this; }
    bool Ready() const;
    void SetSizeAndRates(DWORD dwBytes, DWORD dwByteRate);
    void UpdateDuration();
    // Releases the device buffer (the manager does this before deleting a sound).
    void ReleaseDeviceBuffer();

    friend class CDirectSoundMgr;

    IDirectSoundBuffer* m_pDeviceBuffer;
    CDirectSoundMgr* m_pMgr;
    DWORD m_dwPlayFlags = 0;
    DWORD m_dwBaseFrequency = 0;
    LONG m_lDevicePan = 0;
    LONG m_lDeviceVolume = 0;
    DWORD m_dwFrequency = 0;
    DWORD m_dwDuration = 0;
    DWORD m_dwSize = 0;
    DSSOUNDRESTOREHOOK m_pfnRestoreHook = nullptr;
    DWORD m_dwRestoreContext = 0;
    DWORD m_dwBaseByteRate = 0;
    DWORD m_dwByteRate = 0;
    DWORD m_dwCaps = 0;
};
