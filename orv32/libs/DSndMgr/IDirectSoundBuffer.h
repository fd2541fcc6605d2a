// A sound buffer record of the back end: PCM sample data played by one mixer voice, with
// volume and pan in hundredths of a decibel, a playback rate in Hz, looping, and a ring-shaped
// Lock for writing the data. Duplicates share the sample data, which lives until the last
// record using it is released. Made by IDirectSound; Release deletes it. Main thread only;
// everything the mixer reads changes under the mixer's lock.
#pragma once

#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "orv32/libs/DSndMgr/DSoundTypes.h"

// Sample data shared by a buffer and its duplicates; counted on the main thread only.
struct CSoundSamples
{
    BYTE* m_pBytes;
    DWORD m_dwBytes;
    int m_nRefs;
};

class IDirectSoundBuffer
{
public:
    IDirectSoundBuffer(const IDirectSoundBuffer&) = delete;
    IDirectSoundBuffer& operator=(const IDirectSoundBuffer&) = delete;

    // The capability flags are DSBCAPS_CTRLVOLUME | CTRLPAN | CTRLFREQUENCY | LOCSOFTWARE.
    HRESULT GetCaps(DSBCAPS* pCaps);
    // Copies up to dwBytes of the 18-byte format; *pdwWritten (may be null) gets the count.
    HRESULT GetFormat(WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD* pdwWritten);
    HRESULT GetVolume(LONG* plDb);
    // The pan as kept on the 0..256 scale, in hundredths of a decibel.
    HRESULT GetPan(LONG* plDb);
    // The playback rate in Hz.
    HRESULT GetFrequency(DWORD* pdwHz);
    // DSBSTATUS_PLAYING, with DSBSTATUS_LOOPING for a looping play. Never BUFFERLOST.
    HRESULT GetStatus(DWORD* pdwStatus);
    // The sample data as a ring: region 1 from dwOffset, region 2 from the start when the
    // range wraps (else null, 0). DSERR_INVALIDPARAM for more bytes than the buffer holds or
    // a missing region-1 output. The regions are the data itself: write only what is not
    // being played. A buffer without data gives null regions.
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppRegion1, DWORD* pdwSize1, void** ppRegion2,
                 DWORD* pdwSize2, DWORD dwFlags);
    HRESULT Unlock(void* pRegion1, DWORD dwSize1, void* pRegion2, DWORD dwSize2);
    // Copies dwBytes from pData into the regions Lock(dwOffset, dwBytes) gives, under the
    // mixer's lock, so a playing voice never mixes bytes while they change. Lock's results.
    HRESULT Write(DWORD dwOffset, const void* pData, DWORD dwBytes);
    HRESULT SetFormat(const WAVEFORMATEX* pFormat);
    // DSERR_INVALIDPARAM outside DSBFREQUENCY_MIN..MAX; 0 restores the format's rate.
    HRESULT SetFrequency(DWORD dwHz);
    HRESULT Restore();
    // Byte offsets of the next frame the mixer plays (both cursors the same).
    HRESULT GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite);
    // Plays from the current position (the start after a play ran out). DSERR_GENERIC when
    // already playing; DSERR_NODRIVER once the device is gone. The primary buffer answers
    // DS_OK: the mixer always runs.
    HRESULT Play(DWORD dwReserved, DWORD dwPriority, DWORD dwFlags);
    // Moves the play position (rounded down to a frame); never starts or stops the buffer.
    // DSERR_INVALIDPARAM at or past the end.
    HRESULT SetCurrentPosition(DWORD dwPosition);
    HRESULT SetVolume(LONG lDb);
    HRESULT SetPan(LONG lDb);
    // Stops at the current position.
    HRESULT Stop();
    // Stops and deletes the record.
    ULONG Release();

    bool IsDuplicate() const { return m_bDuplicate; }
    // The data shared with duplicates (null for the primary buffer).
    const CSoundSamples* GetSamples() const { return m_pSamples; }

private:
    friend class IDirectSound;

    explicit IDirectSoundBuffer(IDirectSound* pDevice);
    ~IDirectSoundBuffer();
    void ApplyGains();
    DWORD BlockAlign() const;

    IDirectSound* m_pDevice;        // null once the device is gone
    IDirectSoundBuffer* m_pNextRecord = nullptr;
    IDirectSoundBuffer* m_pPrevRecord = nullptr;
    WAVEFORMATEX m_format;
    CSoundSamples* m_pSamples = nullptr;
    DWORD m_dwSize = 0;
    DWORD m_dwFrequency = 0;        // Hz
    LONG m_lVolume = DSBVOLUME_MAX; // hundredths of a decibel
    LONG m_lPanDb = 0;
    DWORD m_dwPan = 128;            // 0 full left, 128 centre, 256 full right
    bool m_bPrimary = false;
    bool m_bDuplicate = false;
    CSoundVoice m_voice;
};
